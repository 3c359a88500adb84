#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/KImage.h"

namespace imagetest {

// A pixel in the KImage layout from its four bytes.
constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

std::vector<uint8_t> Bytes(const std::string& text);

// Decodes or fails the test; the image owns the pixels.
bool Decode(KImageFormat format, const std::vector<uint8_t>& file, KImage& image);
std::vector<uint8_t> Encode(KImageFormat format, const KImage& image);
std::vector<uint32_t> PixelsOf(const KImage& image);
void SetPixels(KImage& image, int32_t width, int32_t height, bool alpha, const std::vector<uint32_t>& pixels);

// A colourful test pattern, with varying alpha when asked.
std::vector<uint32_t> Pattern(int32_t width, int32_t height, bool alpha);

// Runs the system's image converter (ImageMagick, installed for tests only):
// raw RGBA bytes in, any format out, and back.
// `coder` may force the output format ("PNG32:", "BMP3:").
void WriteWithConverter(const std::string& path, int32_t width, int32_t height, const std::vector<uint32_t>& pixels,
                        const std::string& options = "", const std::string& coder = "");
std::vector<uint32_t> ReadWithConverter(const std::string& path, int32_t width, int32_t height);

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Little-endian writers for hand-built files.
void Put16(std::vector<uint8_t>& out, uint32_t value);
void Put32(std::vector<uint8_t>& out, uint32_t value);

}  // namespace imagetest
