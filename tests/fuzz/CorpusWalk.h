#pragma once

// The seed walk shared by the fuzz targets' corpus tests: every seed is
// checked by the test itself, then fed to the fuzz target whole, cut short
// and with single bytes changed, where the sanitizers watch for reads and
// writes outside the buffers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

// The fuzz target linked into the test executable.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzzcorpus {

struct Seed {
    std::filesystem::path Path;
    std::string Bytes;
    // Seeds named "refused_*" must be refused by the reader, all others read.
    bool Refused = false;
};

// The seeds of a corpus folder, in name order.
inline std::vector<Seed> ReadSeeds(const char* folder) {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<Seed> seeds;
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        seeds.push_back({path, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                         path.filename().string().rfind("refused_", 0) == 0});
    }
    return seeds;
}

inline void Feed(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// How a seed is varied: cut at about `Cuts` lengths, and at about `Points`
// places each byte replaced in turn by every value `Values` gives for it.
struct Variations {
    size_t Cuts = 16;
    size_t Points = 200;
    std::function<std::vector<char>(char)> Values;
};

// Seeds larger than this are hostile shapes (huge nesting, huge counts) whose
// point mutations would each cost a parse of the whole file; they go in
// whole and cut short only.
constexpr size_t kMaxPointMutatedSeed = 64 << 10;

inline void FeedVariations(const std::string& bytes, const Variations& variations) {
    Feed(bytes);
    const size_t cutStep = std::max<size_t>(1, bytes.size() / variations.Cuts);
    for (size_t cut = 0; cut < bytes.size(); cut += cutStep) Feed(bytes.substr(0, cut));
    if (bytes.size() > kMaxPointMutatedSeed) return;
    const size_t step = std::max<size_t>(1, bytes.size() / variations.Points);
    for (size_t at = 0; at < bytes.size(); at += step) {
        for (char value : variations.Values(bytes[at])) {
            std::string mutated = bytes;
            mutated[at] = value;
            Feed(mutated);
        }
    }
}

}  // namespace fuzzcorpus
