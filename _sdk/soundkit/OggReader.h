#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct OggVorbis_File;

namespace sndkit {

// An Ogg Vorbis stream decoded from a file's bytes in memory. Each reader
// has its own position, so any number may read one file at once.
class OggReader {
public:
    OggReader();
    ~OggReader();
    OggReader(const OggReader&) = delete;
    OggReader& operator=(const OggReader&) = delete;

    static bool looksLikeOgg(const std::string& file);

    // Reads the headers; on failure `reason` says why. The reader decodes
    // front to back: libvorbisfile's seekable mode maps the whole file first
    // and then plays nothing of a file damaged in the middle.
    bool open(std::shared_ptr<const std::string> file, std::string& reason);
    // The frames the file's last page claims, from a separate look at the
    // whole file; 0 when damage hides them.
    static int64_t countFrames(std::shared_ptr<const std::string> file);
    int channels() const { return Channels; }
    int rate() const { return Rate; }

    // Up to `maxFrames` frames as interleaved floats. The count of frames;
    // 0 at the end; negative where the stream is damaged.
    long read(float* out, int maxFrames);
    // Back to the first sample (the stream is opened again).
    bool rewind();

private:
    static size_t Read(void* out, size_t size, size_t count, void* self);
    static int Seek(void* self, int64_t offset, int whence);
    static long Tell(void* self);
    int openAt(bool seekable);

    std::shared_ptr<const std::string> File;
    size_t Position = 0;
    std::unique_ptr<OggVorbis_File> Vorbis;
    bool Open = false;
    int Channels = 0;
    int Rate = 0;
};

}  // namespace sndkit
