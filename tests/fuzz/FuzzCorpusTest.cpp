#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/KImage.h"
#include "tests/platform/image/ImageTestUtil.h"

// The fuzz target linked into this executable.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Feed(const std::vector<uint8_t>& bytes) {
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

// Every seed decodes as expected; then the seeds, cut short and with single
// bytes changed, go through the fuzz target, where the sanitizers watch for
// reads and writes outside the buffers.
TEST(FUZZ_SUITE, SeedsAndCheapMutationsDecodeSafely) {
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(FUZZ_CORPUS_DIR)) seeds.push_back(entry.path());
    std::sort(seeds.begin(), seeds.end());
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.string());
        std::vector<uint8_t> bytes = imagetest::ReadBytes(seed.string());
        KImage image;
        const bool refused = seed.filename().string().rfind("refused_", 0) == 0;
        EXPECT_EQ(KImage::decodeFromMemory(FUZZ_FORMAT, bytes.data(), uint32_t(bytes.size()), &image), !refused);

        Feed(bytes);
        for (size_t cut = 0; cut < bytes.size(); cut += std::max<size_t>(1, bytes.size() / 16))
            Feed(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
        const size_t step = std::max<size_t>(1, bytes.size() / 200);
        for (size_t at = 0; at < bytes.size(); at += step) {
            for (uint8_t value : {uint8_t(bytes[at] ^ 0xFF), uint8_t(0), uint8_t(bytes[at] + 1)}) {
                std::vector<uint8_t> mutated = bytes;
                mutated[at] = value;
                Feed(mutated);
            }
        }
    }
}

}  // namespace
