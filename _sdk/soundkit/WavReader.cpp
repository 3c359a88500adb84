/*
 * Parses RIFF/WAVE bytes in place. `ReadWav` walks the chunks after the 12-byte header, reads the
 * format through `ReadFormat`, and returns the first data chunk that follows a format. The result
 * is a pointer into the file and a count of whole-frame bytes, so the file string must outlive the
 * `PcmData` it fills.
 */
#include "_sdk/soundkit/WavReader.h"

#include <algorithm>
#include <cstdint>

namespace sndkit {
namespace {

constexpr size_t kRiffHeaderBytes = 12;
constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kFmtBytes = 16;
constexpr uint16_t kFormatPcm = 1;

// The caller keeps `at` + 4 within the string.
uint32_t ReadLe32(const std::string& s, size_t at) {
    auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}
uint16_t ReadLe16(const std::string& s, size_t at) {
    auto b = [&](size_t i) { return static_cast<uint16_t>(static_cast<unsigned char>(s[at + i])); };
    return static_cast<uint16_t>(b(0) | b(1) << 8);
}

// Reads only the fields used: tag at 0, channels at 2, rate at 4 and bits per sample at 14; the
// bytes between are not checked.
bool ReadFormat(const std::string& file, size_t at, uint32_t size, PcmData& out, std::string& reason) {
    if (size < kFmtBytes) {
        reason = "damaged WAV format chunk";
        return false;
    }
    uint16_t tag = ReadLe16(file, at);
    uint16_t channels = ReadLe16(file, at + 2);
    uint32_t rate = ReadLe32(file, at + 4);
    uint16_t bits = ReadLe16(file, at + 14);
    // The rate must also fit the `int` in `PcmData`.
    if (tag != kFormatPcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate == 0 ||
        rate > INT32_MAX) {
        reason = "unsupported WAV format (PCM 8 or 16 bit, mono or stereo only)";
        return false;
    }
    // 8-bit WAV is unsigned; 16-bit is signed little-endian.
    out.format = bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    out.channels = channels;
    out.rate = static_cast<int>(rate);
    return true;
}

}  // namespace

bool LooksLikeWav(const std::string& file) {
    // Checks the header tags only; the chunks are checked by `ReadWav`.
    return file.size() >= kRiffHeaderBytes && file.compare(0, 4, "RIFF") == 0 && file.compare(8, 4, "WAVE") == 0;
}

bool ReadWav(const std::string& file, PcmData& out, std::string& reason) {
    PcmData pcm;
    bool haveFormat = false;
    size_t at = kRiffHeaderBytes;
    // Stops once no full chunk header fits.
    while (at + kChunkHeaderBytes <= file.size()) {
        uint32_t size = ReadLe32(file, at + 4);
        size_t body = at + kChunkHeaderBytes;
        // A size past the end is cut to the bytes present: a chunk claiming 1000 bytes with 600
        // left counts as 600.
        size_t present = std::min<size_t>(size, file.size() - body);
        if (file.compare(at, 4, "fmt ") == 0) {
            if (!ReadFormat(file, body, static_cast<uint32_t>(present), pcm, reason)) return false;
            haveFormat = true;
        } else if (file.compare(at, 4, "data") == 0 && haveFormat) {
            size_t frameBytes = static_cast<size_t>(pcm.channels) * (pcm.format == AUDIO_U8 ? 1 : 2);
            pcm.samples = reinterpret_cast<const unsigned char*>(file.data()) + body;
            // Drops a trailing partial frame: 601 bytes of 16-bit stereo keep 600.
            pcm.bytes = present - present % frameBytes;
            out = pcm;
            return true;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    reason = haveFormat ? "WAV file without data" : "WAV file without format";
    return false;
}

}  // namespace sndkit
