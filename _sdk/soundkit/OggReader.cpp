/*
 * Decodes Ogg Vorbis from a file held in memory. libvorbisfile pulls the bytes through callbacks
 * that read a shared string at this reader's own position. open reads the headers unseekable and
 * records the channel count and rate. read interleaves the decoded floats and refuses a link whose
 * layout differs. rewind opens the stream again, and countFrames totals the frames through a
 * separate seekable reader.
 */
#include "_sdk/soundkit/OggReader.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace sndkit {
namespace {

// Turns an open error code into the reason open reports; any other code counts as a damaged
// stream.
const char* OpenError(int code) {
    switch (code) {
        case OV_EREAD: return "read error";
        case OV_ENOTVORBIS: return "no complete Vorbis stream";
        case OV_EVERSION: return "unsupported Vorbis version";
        case OV_EBADHEADER: return "damaged Vorbis headers";
        default: return "damaged Ogg stream";
    }
}

}  // namespace

OggReader::OggReader() : Vorbis(std::make_unique<OggVorbis_File>()) {}

OggReader::~OggReader() {
    if (Open) ov_clear(Vorbis.get());
}

bool OggReader::looksLikeOgg(const std::string& file) { return file.compare(0, 4, "OggS") == 0; }

int OggReader::openAt(bool seekable) {
    // The old decoder state is cleared before reopening. Position returns to 0 so the headers are
    // read from the file's start.
    if (Open) ov_clear(Vorbis.get());
    Open = false;
    Position = 0;
    // With no seek callback, libvorbisfile treats the stream as unseekable. There is no close
    // callback, since the bytes belong to the shared string.
    ov_callbacks callbacks{Read, seekable ? Seek : nullptr, nullptr, Tell};
    int result = ov_open_callbacks(this, Vorbis.get(), nullptr, 0, callbacks);
    // A failed open leaves nothing to clear.
    Open = result == 0;
    return result;
}

bool OggReader::open(std::shared_ptr<const std::string> file, std::string& reason) {
    File = std::move(file);
    int result = openAt(false);
    if (result != 0) {
        reason = OpenError(result);
        return false;
    }
    vorbis_info* info = ov_info(Vorbis.get(), -1);
    Channels = info->channels;
    Rate = static_cast<int>(info->rate);
    return true;
}

int64_t OggReader::countFrames(std::shared_ptr<const std::string> file) {
    OggReader reader;
    reader.File = std::move(file);
    if (reader.openAt(true) != 0) return 0;
    // A negative total is an error code, reported as 0.
    ogg_int64_t total = ov_pcm_total(reader.Vorbis.get(), -1);
    return total > 0 ? total : 0;
}

long OggReader::read(float* out, int maxFrames) {
    float** planes = nullptr;
    int section = 0;
    long frames = ov_read_float(Vorbis.get(), &planes, maxFrames, &section);
    if (frames <= 0) return frames;
    // A chained file may change its layout; the caller's converter cannot.
    vorbis_info* info = ov_info(Vorbis.get(), section);
    if (info->channels != Channels || info->rate != Rate) return OV_EBADLINK;
    for (long f = 0; f < frames; ++f) {
        for (int c = 0; c < Channels; ++c) *out++ = planes[c][f];
    }
    return frames;
}

bool OggReader::rewind() { return openAt(false) == 0; }

size_t OggReader::Read(void* out, size_t size, size_t count, void* self) {
    auto* reader = static_cast<OggReader*>(self);
    // Only whole elements are copied: with 10 bytes left, size 4 and count 3, it copies 8 bytes
    // and returns 2. A size of 0 copies nothing.
    size_t left = reader->File->size() - reader->Position;
    size_t bytes = size == 0 ? 0 : std::min(left, size * count) / size * size;
    std::memcpy(out, reader->File->data() + reader->Position, bytes);
    reader->Position += bytes;
    return size == 0 ? 0 : bytes / size;
}

int OggReader::Seek(void* self, int64_t offset, int whence) {
    auto* reader = static_cast<OggReader*>(self);
    int64_t base = whence == SEEK_SET ? 0
                 : whence == SEEK_CUR ? static_cast<int64_t>(reader->Position)
                                      : static_cast<int64_t>(reader->File->size());
    int64_t target = base + offset;
    // A target before the start or past the end fails with -1 and leaves Position unchanged.
    if (target < 0 || target > static_cast<int64_t>(reader->File->size())) return -1;
    reader->Position = static_cast<size_t>(target);
    return 0;
}

long OggReader::Tell(void* self) { return static_cast<long>(static_cast<OggReader*>(self)->Position); }

}  // namespace sndkit
