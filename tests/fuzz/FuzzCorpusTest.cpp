#include <gtest/gtest.h>

#include <cstdint>

#include "platform/image/KImage.h"
#include "tests/fuzz/CorpusWalk.h"

namespace {

// Every seed decodes as expected; then the seeds, cut short and with single
// bytes changed, go through the fuzz target.
TEST(FUZZ_SUITE, SeedsAndCheapMutationsDecodeSafely) {
    const auto seeds = fuzzcorpus::ReadSeeds(FUZZ_CORPUS_DIR);
    ASSERT_FALSE(seeds.empty());
    const fuzzcorpus::Variations variations{16, 200, [](char byte) {
        return std::vector<char>{char(byte ^ 0xFF), char(0), char(byte + 1)};
    }};
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.Path.string());
        KImage image;
        const auto* data = reinterpret_cast<const uint8_t*>(seed.Bytes.data());
        EXPECT_EQ(KImage::decodeFromMemory(FUZZ_FORMAT, data, uint32_t(seed.Bytes.size()), &image), !seed.Refused);
        fuzzcorpus::FeedVariations(seed.Bytes, variations);
    }
}

}  // namespace
