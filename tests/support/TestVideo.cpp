/*
 * Builds Ogg test videos in memory through the OggWriter tool: a Theora picture whose pixels
 * encode the frame number, and optionally a quiet Vorbis tone of the same length. ReadFrameNumber
 * decodes that number from a decoded frame. MakeVideoWithGarbageData walks the Ogg page headers of
 * such a file, keeps only its leading header pages and appends bytes that can never start a page.
 */
#include "tests/support/TestVideo.h"

#include <cmath>

#include "tools/OggWriter.h"

namespace testsupport {
namespace {

constexpr int kAudioRate = 22050;
constexpr size_t kGarbageSize = 16384;

// Ogg page layout: "OggS", version, flags, granule position (8 bytes, from
// byte 6), ..., segment count at 26, then the segment table.
constexpr size_t kPageHeaderSize = 27;
constexpr size_t kGranuleAt = 6;
constexpr size_t kSegmentCountAt = 26;

// Reads the 64-bit granule position little-endian, as Ogg stores it, starting from its highest
// byte.
int64_t Granule(const std::string& bytes, size_t page) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[page + kGranuleAt + i]);
    return static_cast<int64_t>(value);
}

// A page is its 27-byte header, one lacing byte per segment and the sum of those lacing values;
// e.g. segments of 255 and 10 give 27 + 2 + 265 = 294.
size_t PageSize(const std::string& bytes, size_t page) {
    const size_t segments = static_cast<uint8_t>(bytes[page + kSegmentCountAt]);
    size_t size = kPageHeaderSize + segments;
    for (size_t i = 0; i < segments; ++i) size += static_cast<uint8_t>(bytes[page + kPageHeaderSize + i]);
    return size;
}

}  // namespace

// Column x/8 selects that bit of the frame, so for frame 5 (binary 101) x 0-7 and 16-23 are white
// (luma 235) and the rest black (16); from x 64 on it is always black, and chroma 128 keeps it
// grey.
YCbCr FrameNumberPixel(int frame, int x, int y) {
    int bit = x / 8;
    bool set = bit < 8 && ((frame >> bit) & 1) != 0;
    return YCbCr{static_cast<uint8_t>(set ? 235 : 16), 128, 128};
}

int ReadFrameNumber(const uint32_t* pixels, int width) {
    int frame = 0;
    for (int bit = 0; bit < 8; ++bit) {
        // Samples row 4 at the middle of each 8-pixel column (x = bit*8+4), away from edges
        // smeared by lossy coding; red above 128 counts as white.
        if ((pixels[4 * width + bit * 8 + 4] & 0xFF) > 128) frame |= 1 << bit;
    }
    return frame;
}

std::string MakeVideoWithGarbageData(const TestVideoSpec& spec) {
    const std::string video = MakeTestVideo(spec);
    // Header pages carry granule position 0; the first data page does not.
    size_t end = 0;
    // Stops at the first page with a non-zero granule, a missing capture pattern or too few bytes
    // for a header; end is then the length of the header pages.
    while (end + kPageHeaderSize <= video.size() && video.compare(end, 4, "OggS") == 0 && Granule(video, end) == 0) {
        end += PageSize(video, end);
    }
    std::string bytes = video.substr(0, end);
    // No 'O' among them, so no page can ever be found.
    for (size_t i = 0; i < kGarbageSize; ++i) bytes.push_back(static_cast<char>(0x80 | ((i * 37) & 0x7F)));
    return bytes;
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
    // A spec without a pixel function draws the frame number.
    video.pixel = spec.pixel ? spec.pixel : FrameNumberPixel;
    // A quiet mono tone as long as the pictures.
    oggwriter::AudioSpec audio;
    audio.rate = kAudioRate;
    // Samples are frames / fps * rate; e.g. 10 frames at 25/1 fps last 0.4 s, 8820 samples.
    audio.frames = static_cast<int64_t>(static_cast<double>(spec.frames) * spec.fpsDenominator / spec.fpsNumerator *
                                        kAudioRate);
    audio.sample = [](int64_t frame, int) { return 0.1f * std::sin(static_cast<float>(frame) * 0.05f); };
    return oggwriter::WriteOgg(spec.theora ? &video : nullptr, spec.vorbis ? &audio : nullptr);
}

}  // namespace testsupport
