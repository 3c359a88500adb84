// Fuzz target for cursor files: the bytes are read as a still cursor and as
// an animated one; every picture's pixels and every step are then read, so
// a picture smaller than it claims shows up under the address sanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/KCursorFile.h"
#include "platform/image/KImage.h"

namespace {

void Check(const os::CursorAnimation& cursor) {
    if (cursor.images.empty() || cursor.steps.empty()) std::abort();
    uint32_t sum = 0;
    for (const os::CursorImage& image : cursor.images) {
        if (image.width < 1 || image.height < 1 || image.width > KCursorFile::kMaxSize ||
            image.height > KCursorFile::kMaxSize)
            std::abort();
        if (image.pixels.size() != size_t(image.width) * size_t(image.height)) std::abort();
        if (image.hotX < 0 || image.hotY < 0 || image.hotX >= image.width || image.hotY >= image.height) std::abort();
        for (uint32_t pixel : image.pixels) sum += pixel;
    }
    for (const os::CursorAnimation::Step& step : cursor.steps) {
        if (step.image < 0 || size_t(step.image) >= cursor.images.size() || step.jiffies < 1) std::abort();
    }
    volatile uint32_t sink = sum;
    (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // PNG entries may announce pictures of gigabytes; keep each run cheap.
    KImage::pixelByteLimit = 64 << 20;
    os::CursorAnimation cursor;
    if (KCursorFile::decodeCur(data, size, &cursor)) Check(cursor);
    os::CursorAnimation animation;
    if (KCursorFile::decodeAni(data, size, &animation)) Check(animation);
    return 0;
}
