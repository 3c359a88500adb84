/*
 * Builds test sound files in memory and reads back what the disk driver wrote. Tones are a 440 Hz
 * sine at half of full scale, written either as a PCM WAV with a 44-byte header or as Ogg through
 * OggWriter. MakeOggWithoutSamples keeps an Ogg tone's first two pages and overwrites the body of
 * each later page. DiskOutput treats its file as 4-byte frames of two int16 samples, and Measure
 * scans such frames for peaks and for the first and last non-silent frame.
 */
#include "tests/_sdk/soundkit/TestTones.h"

#include <ogg/ogg.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "tools/OggWriter.h"

namespace testsupport {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kToneHz = 440.0;

float Tone(int64_t frame, int rate) {
    // At amplitude 0.5 the 16-bit peaks are about 16384; the same frame and rate always give the
    // same sample.
    return 0.5f * static_cast<float>(std::sin(2.0 * kPi * kToneHz * static_cast<double>(frame) / rate));
}

void PutLe(std::string& out, uint32_t value, int bytes) {
    // Little-endian, lowest byte first; for example, 16 in 4 bytes gives 10 00 00 00.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string MakeWavTone(int channels, int bits, int rate, int ms) {
    // For example, 22050 Hz for 200 ms is 4410 frames; 0 ms gives no data at all.
    int64_t frames = static_cast<int64_t>(rate) * ms / 1000;
    std::string data;
    for (int64_t f = 0; f < frames; ++f) {
        float s = Tone(f, rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                // 8-bit WAV samples are unsigned and centred on 128, so the ±0.5 tone spans about
                // 64 to 192.
                PutLe(data, static_cast<uint32_t>(std::lround(128 + s * 127)), 1);
            } else {
                // The cast through int16_t sign-extends, so the two low bytes PutLe writes hold
                // the signed sample; -1 becomes FF FF.
                PutLe(data, static_cast<uint32_t>(static_cast<int16_t>(std::lround(s * 32767))), 2);
            }
        }
    }
    std::string out = "RIFF";
    // The RIFF size counts everything after this field: the 36 header bytes that follow plus the
    // data.
    PutLe(out, static_cast<uint32_t>(36 + data.size()), 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, static_cast<uint32_t>(channels), 2);
    PutLe(out, static_cast<uint32_t>(rate), 4);
    // The byte rate, for example 44100 * 2 * 16 / 8 = 176400, followed by the block align, which
    // is 4 for 16-bit stereo.
    PutLe(out, static_cast<uint32_t>(rate * channels * bits / 8), 4);
    PutLe(out, static_cast<uint32_t>(channels * bits / 8), 2);
    PutLe(out, static_cast<uint32_t>(bits), 2);
    out += "data";
    PutLe(out, static_cast<uint32_t>(data.size()), 4);
    return out + data;
}

std::string MakeOggTone(int channels, int rate, int ms) {
    oggwriter::AudioSpec spec;
    spec.channels = channels;
    spec.rate = rate;
    spec.frames = static_cast<int64_t>(rate) * ms / 1000;
    // Every channel gets the same sample, because the channel argument is ignored.
    spec.sample = [rate](int64_t frame, int) { return Tone(frame, rate); };
    return oggwriter::WriteOgg(nullptr, &spec);
}

std::string MakeOggWithoutSamples(int ms) {
    std::string good = MakeOggTone(1, 22050, ms), out;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(good.size()));
    std::copy(good.begin(), good.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(good.size()));
    ogg_page page;
    // Every page is copied out in the order read, whether it was changed or not.
    while (ogg_sync_pageout(&sync, &page) == 1) {
        // Pages 0 and 1 carry the three headers; a packet whose first bit is
        // set is no audio packet.
        if (ogg_page_pageno(&page) >= 2) {
            std::fill(page.body, page.body + page.body_len, 0xFF);
            // The checksum is recomputed so the page stays valid as an Ogg page and only its
            // contents are wrong.
            ogg_page_checksum_set(&page);
        }
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }
    ogg_sync_clear(&sync);
    return out;
}

int64_t DiskOutput::Frames() const {
    std::error_code error;
    auto size = std::filesystem::file_size(Path, error);
    // A file that does not exist yet counts as 0 frames, not as an error.
    return error ? 0 : static_cast<int64_t>(size / 4);
}

std::vector<int16_t> DiskOutput::Read(int64_t from, int64_t to) const {
    // Two int16 samples per frame; a `from` at or past `to` gives an empty read.
    std::vector<int16_t> samples(static_cast<size_t>(std::max<int64_t>(0, to - from) * 2));
    std::ifstream in(Path, std::ios::binary);
    in.seekg(from * 4);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    // Trimmed to what was actually read, so reading past the end of the file returns fewer samples
    // than asked.
    samples.resize(static_cast<size_t>(in.gcount() / 2));
    return samples;
}

Levels Measure(const std::vector<int16_t>& frames) {
    Levels levels;
    // Steps one frame at a time; a trailing lone sample is skipped, and i / 2 is the frame index.
    for (size_t i = 0; i + 1 < frames.size(); i += 2) {
        int left = std::abs(frames[i]), right = std::abs(frames[i + 1]);
        levels.peakLeft = std::max(levels.peakLeft, left);
        levels.peakRight = std::max(levels.peakRight, right);
        if (left || right) {
            // first is set only at the first non-silent frame and last at every one. In silence
            // both keep their starting values, which the tests compare with -1.
            if (levels.first < 0) levels.first = static_cast<int64_t>(i / 2);
            levels.last = static_cast<int64_t>(i / 2);
        }
    }
    return levels;
}

}  // namespace testsupport
