/*
 * Builds GIF files byte by byte for tests. GifImageData LZW-codes one frame's colour indices and
 * wraps the codes in sub-blocks. Gif writes the signature, screen descriptor, optional global
 * table and the caller's extension bytes, then for each frame a descriptor, optional local table
 * and that image data, then the trailer.
 */
#include "tests/platform/image/GifBuilder.h"

#include <algorithm>
#include <map>

#include "tests/platform/image/ImageTestUtil.h"

namespace imagetest {

namespace {

// Smallest k whose 2^(k+1) three-byte entries cover the table: 12 bytes gives 1, since 2 << 1
// entries times 3 is 12.
int TableBits(size_t bytes) {
    int bits = 0;
    while ((size_t(2) << bits) * 3 < bytes) ++bits;
    return bits;
}

}  // namespace

std::vector<uint8_t> GifImageData(const std::vector<uint8_t>& indices, int minimumCodeSize) {
    std::vector<uint8_t> bytes;
    uint32_t accumulator = 0;
    int bitCount = 0;
    int codeSize = minimumCodeSize + 1;
    auto emit = [&](int code) {
        // Codes are packed least significant bit first at the current width; whole bytes leave at
        // once and the rest waits in the accumulator.
        accumulator |= uint32_t(code) << bitCount;
        bitCount += codeSize;
        while (bitCount >= 8) {
            bytes.push_back(uint8_t(accumulator));
            accumulator >>= 8;
            bitCount -= 8;
        }
    };
    // With minimum size 2, clear is 4, end is 5, the first free code is 6, and codes start 3 bits
    // wide.
    const int clear = 1 << minimumCodeSize, end = clear + 1;
    int next = clear + 2;
    // The reader adds its table entry one code later than the writer, so the
    // width grows once the writer's next code passes the current range.
    auto addEntry = [&] {
        // The table stops at 4096 codes; no clear is sent, so later codes stay 12 bits wide and
        // add nothing to the table.
        if (next >= 4096) return;
        ++next;
        // E.g. from next 6 at 3 bits: adding entries 6 and 7 keeps the width, while adding 8 makes
        // next 9 and the width 4.
        if (next > (1 << codeSize) && codeSize < 12) ++codeSize;
    };
    std::map<std::pair<int, int>, int> dictionary;
    emit(clear);
    if (!indices.empty()) {
        int w = indices[0];
        // w is the code of the longest string matched so far; an unknown pair sends w and takes
        // the next code.
        for (size_t i = 1; i < indices.size(); ++i) {
            auto found = dictionary.find({w, indices[i]});
            if (found != dictionary.end()) {
                w = found->second;
                continue;
            }
            emit(w);
            if (next < 4096) dictionary[{w, indices[i]}] = next;
            addEntry();
            w = indices[i];
        }
        emit(w);
        addEntry();
    }
    emit(end);
    if (bitCount > 0) bytes.push_back(uint8_t(accumulator));

    std::vector<uint8_t> blocks = {uint8_t(minimumCodeSize)};
    for (size_t at = 0; at < bytes.size(); at += 255) {
        size_t length = std::min<size_t>(255, bytes.size() - at);
        blocks.push_back(uint8_t(length));
        blocks.insert(blocks.end(), bytes.begin() + at, bytes.begin() + at + length);
    }
    blocks.push_back(0);
    return blocks;
}

std::vector<uint8_t> Gif(uint16_t screenWidth, uint16_t screenHeight, const std::vector<uint8_t>& globalTable,
                         uint8_t background, const std::vector<GifFrame>& frames,
                         const std::vector<uint8_t>& extensions) {
    std::vector<uint8_t> file = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(file, screenWidth);
    Put16(file, screenHeight);
    // Bit 7 marks a global table and the low three bits give its size; the other bits stay zero.
    file.push_back(globalTable.empty() ? 0 : uint8_t(0x80 | TableBits(globalTable.size())));
    file.push_back(background);
    file.push_back(0);
    file.insert(file.end(), globalTable.begin(), globalTable.end());
    file.insert(file.end(), extensions.begin(), extensions.end());
    for (const GifFrame& frame : frames) {
        file.push_back(0x2C);
        Put16(file, frame.left);
        Put16(file, frame.top);
        Put16(file, frame.width);
        Put16(file, frame.height);
        uint8_t flags = frame.interlaced ? 0x40 : 0;
        if (!frame.localTable.empty()) flags |= uint8_t(0x80 | TableBits(frame.localTable.size()));
        file.push_back(flags);
        file.insert(file.end(), frame.localTable.begin(), frame.localTable.end());
        std::vector<uint8_t> data = GifImageData(frame.indices, frame.minimumCodeSize);
        file.insert(file.end(), data.begin(), data.end());
    }
    file.push_back(0x3B);
    return file;
}

}  // namespace imagetest
