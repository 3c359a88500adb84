/*
 * Loads a sound file into an `SdlSoundSource`. `load` reads the whole file, accepts only Ogg or
 * RIFF/WAVE content and picks a path. A streamed Ogg keeps its bytes shared, and `checkStream`
 * vets them once and finds the length. Anything else is decoded through a `PcmConverter` into
 * `Samples`, the buffer the mixer chunk points at. `convert` feeds slices and `drain` empties the
 * converter after each one; `finishChunk` flushes the tail and sets up the chunk. Every failure
 * leaves a reason that `load` logs before returning null.
 */
#include "_sdk/soundkit/SdlSoundSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "_sdk/soundkit/ISoundEngine.h"
#include "_sdk/soundkit/OggReader.h"
#include "_sdk/soundkit/PcmConverter.h"
#include "_sdk/soundkit/WavReader.h"
#include "platform/resource/KPlatformLog.h"

namespace sndkit {
namespace {

// Frames per Ogg read when decoding a whole file.
constexpr int kDecodeFrames = 4096;
// Both the slice size fed to the converter and the size of the stack buffer `drain` empties it
// into.
constexpr int kConvertBytes = 16 * 1024;

// An open failure gives `strerror(errno)` as the reason. An empty file reads as an empty string,
// which `load` then rejects as neither format.
bool ReadFile(const char* path, std::string& out, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = std::strerror(errno);
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        reason = "read error";
        return false;
    }
    out = std::move(bytes).str();
    return true;
}

// Truncates toward zero: 44100 frames at 44100 Hz give 1000 ms, and 100 frames give 2 ms.
uint32_t FramesToMs(int64_t frames, int rate) { return static_cast<uint32_t>(frames * 1000 / rate); }

}  // namespace

// NaN fails `value > 0`, so NaN and every value at or below 0 give 0.
float ClampUnit(float value) {
    if (!(value > 0.0f)) return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

std::unique_ptr<SdlSoundSource> SdlSoundSource::load(const char* path, int streamMode) {
    std::unique_ptr<SdlSoundSource> source(new SdlSoundSource());
    source->Name = path;
    std::string file, reason;
    bool ok = ReadFile(path, file, reason);
    // The content decides the format, not the file name.
    if (ok && !OggReader::looksLikeOgg(file) && !LooksLikeWav(file)) {
        ok = false;
        reason = "not an Ogg Vorbis or PCM WAV file";
    }
    if (ok && streamMode == kStreamed && OggReader::looksLikeOgg(file)) {
        // Streamed WAV is decoded whole: it costs no decoding while it plays.
        source->Streamed = true;
        // The bytes move into a shared string that each playing sound's reader can share after
        // `load` returns.
        source->FileBytes = std::make_shared<const std::string>(std::move(file));
        ok = source->checkStream(reason);
    } else if (ok) {
        ok = source->decodeWhole(file, reason);
    }
    if (!ok) {
        platformLog("Sound: cannot read '%s': %s", path, reason.c_str());
        return nullptr;
    }
    return source;
}

void SdlSoundSource::setDefaultVolume(float volume) { DefaultVolume = ClampUnit(volume); }

bool SdlSoundSource::checkStream(std::string& reason) {
    // A reader used only to vet the stream and read its rate; each sound opens its own reader.
    OggReader reader;
    if (!reader.open(FileBytes, reason)) return false;
    // Damage may hide the last page's position: the length is then 0, and
    // the sound plays what decodes.
    LengthMs = FramesToMs(OggReader::countFrames(FileBytes), reader.rate());
    return true;
}

bool SdlSoundSource::decodeWhole(const std::string& file, std::string& reason) {
    PcmConverter converter;
    if (LooksLikeWav(file)) {
        PcmData pcm;
        if (!ReadWav(file, pcm, reason)) return false;
        if (!converter.open(pcm.format, pcm.channels, pcm.rate)) return failConvert(reason);
        convert(converter, pcm.samples, pcm.bytes);
        // 16-bit stereo makes 4-byte frames, so 1764 bytes are 441 frames, or 10 ms at 44100 Hz.
        // `pcm.samples` points into `file`, which outlives the conversion here.
        int frameBytes = pcm.channels * static_cast<int>(SDL_AUDIO_BITSIZE(pcm.format) / 8);
        return finishChunk(converter, static_cast<int64_t>(pcm.bytes) / frameBytes, pcm.rate, reason);
    }
    OggReader reader;
    // A copy, because the reader takes its bytes as a shared pointer.
    auto bytes = std::make_shared<const std::string>(file);
    if (!reader.open(bytes, reason)) return false;
    if (!converter.open(AUDIO_F32SYS, reader.channels(), reader.rate())) return failConvert(reason);
    // Reserves the source frames rescaled to the device rate, plus one, times the device frame
    // size. For example, 22050 frames at 22050 Hz reserve 44101 frames.
    Samples.reserve(static_cast<size_t>(OggReader::countFrames(bytes) * kDeviceRate / reader.rate() + 1) *
                    kDeviceFrameBytes);
    // A stream damaged part way keeps what decoded before the damage.
    std::vector<float> piece(static_cast<size_t>(kDecodeFrames * reader.channels()));
    int64_t frames = 0;
    // Runs until `read` returns 0 or less. `frames` counts the source-rate frames actually
    // decoded, which sets the length.
    for (long got; (got = reader.read(piece.data(), kDecodeFrames)) > 0; frames += got) {
        convert(converter, piece.data(), static_cast<size_t>(got * reader.channels()) * sizeof(float));
    }
    return finishChunk(converter, frames, reader.rate(), reason);
}

bool SdlSoundSource::failConvert(std::string& reason) {
    // Takes the reason from SDL's error string.
    reason = SDL_GetError();
    return false;
}

void SdlSoundSource::convert(PcmConverter& converter, const void* samples, size_t bytes) {
    const auto* in = static_cast<const uint8_t*>(samples);
    // At most `kConvertBytes` per slice, each drained before the next: 40 KiB of input goes in as
    // 16, 16 and 8 KiB.
    for (size_t done = 0; done < bytes;) {
        size_t n = std::min<size_t>(bytes - done, kConvertBytes);
        converter.put(in + done, static_cast<int>(n));
        done += n;
        drain(converter);
    }
}

void SdlSoundSource::drain(PcmConverter& converter) {
    uint8_t out[kConvertBytes];
    // Appends each batch of device-format bytes until `get` returns 0 or less.
    for (int got; (got = converter.get(out, kConvertBytes)) > 0;) Samples.insert(Samples.end(), out, out + got);
}

bool SdlSoundSource::finishChunk(PcmConverter& converter, int64_t frames, int rate, std::string& reason) {
    // `flush` then one last `drain` collects what the converter still holds, so the tail of the
    // sound is kept.
    converter.flush();
    drain(converter);
    // A file that converts to nothing fails here instead of making an empty chunk.
    if (Samples.empty()) {
        reason = "no samples";
        return false;
    }
    LengthMs = FramesToMs(frames, rate);
    // `allocated` 0: the mixer does not free `abuf`. `Samples` owns the bytes and must not change
    // after this, since the chunk points into it.
    Chunk.allocated = 0;
    Chunk.abuf = Samples.data();
    Chunk.alen = static_cast<Uint32>(Samples.size());
    Chunk.volume = MIX_MAX_VOLUME;
    return true;
}

}  // namespace sndkit
