/*
 * Builds an Ogg test clip through oggwriter::WriteOgg, with a Theora picture stream, a Vorbis
 * tone, or both. By default each picture carries its frame number as eight 8-pixel-wide bands of
 * bright or dark luma. ReadFrameNumber recovers that number from a decoded frame.
 */
#include "tests/platform/video/TestVideo.h"

#include <cmath>

#include "tools/OggWriter.h"

namespace testsupport {
namespace {

constexpr int kAudioRate = 22050;

}  // namespace

YCbCr FrameNumberPixel(int frame, int x, int y) {
    int bit = x / 8;
    // Bit b lights columns 8b to 8b+7, and columns from 64 on stay dark; frame 5 lights columns
    // 0-7 and 16-23.
    bool set = bit < 8 && ((frame >> bit) & 1) != 0;
    return YCbCr{static_cast<uint8_t>(set ? 235 : 16), 128, 128};
}

int ReadFrameNumber(const uint32_t* pixels, int width) {
    int frame = 0;
    for (int bit = 0; bit < 8; ++bit) {
        // Samples row 4 at each band's middle column and compares the low byte with 128, between
        // levels 16 and 235.
        if ((pixels[4 * width + bit * 8 + 4] & 0xFF) > 128) frame |= 1 << bit;
    }
    return frame;
}

std::string MakeTestVideo(const TestVideoSpec& spec) {
    oggwriter::VideoSpec video;
    video.width = spec.width;
    video.height = spec.height;
    video.offsetX = spec.offsetX;
    video.offsetY = spec.offsetY;
    video.pixelFormat = spec.pixelFormat;
    video.fpsNumerator = spec.fpsNumerator;
    video.fpsDenominator = spec.fpsDenominator;
    video.frames = spec.frames;
    video.allKeyframes = spec.allKeyframes;
    video.framesPerPage = spec.framesPerPage;
    video.pageAlign = spec.pageAlign;
    video.pixel = spec.pixel ? spec.pixel : FrameNumberPixel;
    // A quiet mono tone as long as the pictures.
    oggwriter::AudioSpec audio;
    audio.rate = kAudioRate;
    // Matches the picture duration, so 48 frames at 24/1 fps give 2 s, or 44100 samples.
    audio.frames = static_cast<int64_t>(static_cast<double>(spec.frames) * spec.fpsDenominator / spec.fpsNumerator *
                                        kAudioRate);
    audio.sample = [](int64_t frame, int) { return 0.1f * std::sin(static_cast<float>(frame) * 0.05f); };
    // A null pointer leaves that stream out of the file.
    return oggwriter::WriteOgg(spec.theora ? &video : nullptr, spec.vorbis ? &audio : nullptr);
}

}  // namespace testsupport
