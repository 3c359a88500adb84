#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "_sdk/Pellor/Pellor_ImageFont.h"

// The fuzz target linked into this executable.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::string ReadSeed(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Feed(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Every seed loads, or with a "refused_" name fails; then the seeds, cut
// short and with single bytes changed, go through the fuzz target under the
// sanitizers.
TEST(FontDescFuzzCorpus, SeedsAndCheapMutationsParseSafely) {
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(FUZZ_CORPUS_DIR)) seeds.push_back(entry.path());
    std::sort(seeds.begin(), seeds.end());
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.string());
        const std::string bytes = ReadSeed(seed);
        const bool refused = seed.filename().string().rfind("refused_", 0) == 0;
        Sorvik::FontData descriptor;
        descriptor.LoadDescriptorText(seed.filename().c_str(), bytes.data(), bytes.size());
        EXPECT_EQ(descriptor.IsLoaded(), !refused);

        Feed(bytes);
        for (size_t cut = 0; cut < bytes.size(); cut += std::max<size_t>(1, bytes.size() / 16))
            Feed(bytes.substr(0, cut));
        const size_t step = std::max<size_t>(1, bytes.size() / 50);
        for (size_t at = 0; at < bytes.size(); at += step) {
            for (char value : {static_cast<char>(bytes[at] ^ 0xFF), '(', ';', '\''}) {
                std::string mutated = bytes;
                mutated[at] = value;
                Feed(mutated);
            }
        }
    }
}

}  // namespace
