#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tools/OggWriter.h"

namespace testsupport {

using YCbCr = oggwriter::YCbCr;

// What MakeTestVideo writes: an Ogg file with a Theora stream (optional), a
// Vorbis stream (optional) or both.
struct TestVideoSpec {
    int width = 64;  // the picture
    int height = 16;
    int offsetX = 0;  // where the picture sits in the encoded frame
    int offsetY = 0;
    int pixelFormat = 0;  // 0 4:2:0, 2 4:2:2, 3 4:4:4
    int fpsNumerator = 25;
    int fpsDenominator = 1;
    int frames = 10;
    bool theora = true;
    bool vorbis = false;
    bool allKeyframes = false;
    // >0: a page is flushed after every this many frames; 0: pages fill up.
    int framesPerPage = 0;
    // >0: zero bytes pad the file so every video data page starts at a
    // multiple of this (readers skip the bytes between pages).
    int pageAlign = 0;
    // The colour of picture pixel (x, y) in a frame; default: the frame
    // number drawn by FrameNumberPixel.
    std::function<YCbCr(int frame, int x, int y)> pixel;
};

// Builds the file in memory.
std::string MakeTestVideo(const TestVideoSpec& spec);
// A video whose stream headers are followed by bytes that hold no Ogg page:
// it opens, and its decoder never gives a frame.
std::string MakeVideoWithGarbageData(const TestVideoSpec& spec);

// The default picture writes the frame number in binary: eight 8-pixel
// columns, black for 0 and white for 1, lowest bit on the left, so that it
// survives lossy coding. Needs a picture of at least 64 x 8.
YCbCr FrameNumberPixel(int frame, int x, int y);
// Reads the number back from a decoded picture (32-bit pixels, red in the
// low byte).
int ReadFrameNumber(const uint32_t* pixels, int width);

// RGBA bytes of a pixel as the player stores it (red in the low byte).
inline uint8_t Red(uint32_t p) { return p & 0xFF; }
inline uint8_t Green(uint32_t p) { return (p >> 8) & 0xFF; }
inline uint8_t Blue(uint32_t p) { return (p >> 16) & 0xFF; }

}  // namespace testsupport
