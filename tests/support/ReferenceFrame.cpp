/*
 * Compares rendered 0xRRGGBB pixels with a PNG reference, or writes the reference instead when
 * GAME_RECORD_REFERENCE is "1". Pixels are swapped into red-first byte order when written and
 * swapped back when compared. Only the low 24 bits of each rendered pixel are compared.
 */
#include "tests/support/ReferenceFrame.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/image/KImage.h"

namespace testsupport {

namespace {

// 0xRRGGBB to the decoder's byte order (red first), opaque.
uint32_t ToImagePixel(uint32_t rgb) {
    // 0x123456 becomes 0xFF563412, which is bytes 12 34 56 FF in little-endian memory.
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16 | 0xFF000000u;
}

bool Write(const std::vector<uint32_t>& pixels, int width, int height, const std::string& file) {
    KImage image;
    image.width = width;
    image.height = height;
    image.pixels = KImage::allocatePixels(width, height);
    for (size_t i = 0; i < pixels.size(); ++i) image.pixels[i] = ToImagePixel(pixels[i]);
    uint8_t* bytes = nullptr;
    int32_t size = 0;
    const bool encoded = KImage::encodeToMemory(K_IMAGE_FORMAT_PNG, &bytes, &size, &image);
    if (encoded) std::ofstream(file, std::ios::binary).write(reinterpret_cast<char*>(bytes), size);
    delete[] bytes;
    return encoded;
}

bool Read(const std::string& file, KImage* image) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    // An empty or missing file fails before the decoder is called.
    return !bytes.empty() &&
           KImage::decodeFromMemory(K_IMAGE_FORMAT_PNG, reinterpret_cast<const uint8_t*>(bytes.data()),
                                    static_cast<uint32_t>(bytes.size()), image);
}

}  // namespace

bool OnReferenceRenderer() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Null renderer text, as when no GL context is current, counts as not the reference renderer.
    return renderer != nullptr && std::strstr(renderer, "llvmpipe") != nullptr;
}

bool RecordingReferences() {
    const char* record = std::getenv("GAME_RECORD_REFERENCE");
    return record != nullptr && std::strcmp(record, "1") == 0;
}

int CompareWithReferenceFile(const std::vector<uint32_t>& pixels, int width, int height, const std::string& file,
                             std::string* report) {
    // In recording mode nothing is compared: the result is 0 once the image is encoded, and -1 if
    // encoding failed.
    if (RecordingReferences()) return Write(pixels, width, height, file) ? 0 : -1;
    KImage reference;
    // -1 also covers an unreadable reference and a reference of another size.
    if (!Read(file, &reference) || reference.width != width || reference.height != height) return -1;
    std::ostringstream out;
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t at = size_t(y) * width + x;
            const uint32_t stored = reference.pixels[at];
            const uint32_t want = (stored & 0xFF) << 16 | (stored & 0xFF00) | (stored >> 16 & 0xFF);
            const uint32_t got = pixels[at] & 0xFFFFFF;
            // Every mismatch is counted, but only the first five, in row order, go into the
            // report.
            if (got != want && ++wrong <= 5)
                out << "pixel (" << x << ", " << y << ") is " << std::hex << got << " instead of " << want
                    << std::dec << "\n";
        }
    if (report) *report = out.str();
    return wrong;
}

}  // namespace testsupport
