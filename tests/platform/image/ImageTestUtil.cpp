/*
 * Helpers for the image tests: KImage's memory codecs wrapped around byte vectors, a fixed test
 * pattern, raw file reads and writes, little-endian writers, and a bridge to ImageMagick's convert
 * that passes pixels through raw RGBA files beside the target path.
 */
#include "tests/platform/image/ImageTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace imagetest {

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool Decode(KImageFormat format, const std::vector<uint8_t>& file, KImage& image) {
    return KImage::decodeFromMemory(format, file.data(), static_cast<uint32_t>(file.size()), &image);
}

std::vector<uint8_t> Encode(KImageFormat format, const KImage& image) {
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    EXPECT_TRUE(KImage::encodeToMemory(format, &buffer, &size, &image));
    // Without a buffer the result is empty; any buffer returned is copied and then freed with
    // delete[].
    if (!buffer) return {};
    std::vector<uint8_t> bytes(buffer, buffer + size);
    delete[] buffer;
    return bytes;
}

std::vector<uint32_t> PixelsOf(const KImage& image) {
    if (!image.pixels) return {};
    return std::vector<uint32_t>(image.pixels, image.pixels + size_t(image.width) * image.height);
}

void SetPixels(KImage& image, int32_t width, int32_t height, bool alpha, const std::vector<uint32_t>& pixels) {
    // Old pixels are freed first; the caller supplies width*height entries, as only pixels.size()
    // of them are copied.
    KImage::freePixels(&image);
    image.width = width;
    image.height = height;
    image.alpha = alpha;
    image.pixels = new uint32_t[pixels.size()];
    std::memcpy(image.pixels, pixels.data(), pixels.size() * 4);
}

std::vector<uint32_t> Pattern(int32_t width, int32_t height, bool alpha) {
    std::vector<uint32_t> pixels;
    // Each channel mixes x and y differently, masked to a byte: (1, 0) gives red 37, green 5, blue
    // 7 and, with alpha, alpha 30.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            pixels.push_back(Rgba((x * 37 + y * 11) & 0xFF, (x * 5 + y * 71) & 0xFF, (x * y * 13 + 7) & 0xFF,
                                  alpha ? (x * 29 + y * 53 + 1) & 0xFF : 255));
    return pixels;
}

static void Run(const std::string& command) {
    // As an ASSERT in a void helper, a failure fails the test but returns from this helper only.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

void WriteWithConverter(const std::string& path, int32_t width, int32_t height, const std::vector<uint32_t>& pixels,
                        const std::string& options, const std::string& coder) {
    std::string raw = path + ".rgba";
    // On a little-endian host the Rgba layout lies in memory as R, G, B, A, which is what
    // convert's rgba: input reads.
    WriteBytes(raw, std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(pixels.data()),
                                         reinterpret_cast<const uint8_t*>(pixels.data() + pixels.size())));
    Run("/usr/bin/convert -size " + std::to_string(width) + "x" + std::to_string(height) + " -depth 8 'rgba:" + raw +
        "' " + options + " '" + coder + path + "'");
}

std::vector<uint32_t> ReadWithConverter(const std::string& path, int32_t width, int32_t height) {
    std::string raw = path + ".out.rgba";
    // -auto-orient applies any recorded orientation, such as a TGA origin, before the raw dump.
    Run("/usr/bin/convert '" + path + "' -auto-orient -depth 8 'rgba:" + raw + "'");
    std::vector<uint8_t> bytes = ReadBytes(raw);
    EXPECT_EQ(bytes.size(), size_t(width) * height * 4);
    std::vector<uint32_t> pixels(bytes.size() / 4);
    std::memcpy(pixels.data(), bytes.data(), pixels.size() * 4);
    return pixels;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file reads as empty.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    // Low half then high half: 0x12345678 becomes 78 56 34 12.
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

}  // namespace imagetest
