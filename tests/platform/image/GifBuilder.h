#pragma once

#include <cstdint>
#include <vector>

namespace imagetest {

// Hand-built GIF files for tests and seeds.
struct GifFrame {
    uint16_t left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    std::vector<uint8_t> localTable;  // red, green, blue per entry; 2^k entries
    std::vector<uint8_t> indices;     // in stream order
    int minimumCodeSize = 2;
};

// The LZW stream of a frame, in sub-blocks with their terminator.
std::vector<uint8_t> GifImageData(const std::vector<uint8_t>& indices, int minimumCodeSize);

std::vector<uint8_t> Gif(uint16_t screenWidth, uint16_t screenHeight, const std::vector<uint8_t>& globalTable,
                         uint8_t background, const std::vector<GifFrame>& frames,
                         const std::vector<uint8_t>& extensions = {});

}  // namespace imagetest
