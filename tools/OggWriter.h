#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Writes Ogg files with a Theora stream, a Vorbis stream or both: the
// fixtures of the video tests, the kit's test tones and the demo's sounds.
namespace oggwriter {

struct YCbCr {
    uint8_t y, cb, cr;
};

struct VideoSpec {
    int width = 64;  // the picture
    int height = 16;
    int offsetX = 0;  // where the picture sits in the encoded frame
    int offsetY = 0;
    int pixelFormat = 0;  // 0 4:2:0, 2 4:2:2, 3 4:4:4
    int fpsNumerator = 25;
    int fpsDenominator = 1;
    int frames = 10;
    int quality = 63;  // Theora's, 0 .. 63
    bool allKeyframes = false;
    // >0: a page is flushed after every this many frames; 0: pages fill up.
    int framesPerPage = 0;
    // >0: zero bytes pad the file so every video data page starts at a
    // multiple of this (readers skip the bytes between pages).
    int pageAlign = 0;
    // The colour of picture pixel (x, y) in a frame.
    std::function<YCbCr(int frame, int x, int y)> pixel;
};

struct AudioSpec {
    int channels = 1;
    int rate = 22050;
    int64_t frames = 0;
    float quality = 0.0f;  // Vorbis VBR quality, -0.1 .. 1
    // Sample of one channel at a frame, -1 .. 1.
    std::function<float(int64_t frame, int channel)> sample;
};

// The file in memory; `video` or `audio` may be null (not both). Throws
// std::runtime_error when an encoder refuses its settings.
std::string WriteOgg(const VideoSpec* video, const AudioSpec* audio);

}  // namespace oggwriter
