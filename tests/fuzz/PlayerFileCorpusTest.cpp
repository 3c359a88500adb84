#include <gtest/gtest.h>

#include "tests/fuzz/CorpusWalk.h"
#include "tests/fuzz/PlayerFileFuzz.h"

namespace {

// Every seed is read without a warning, or with a "refused_" name with one;
// then the seeds, cut short and with single bytes changed, go through the
// fuzz target, which checks that each start ends in a usable profile.
TEST(PlayerFileFuzzCorpus, SeedsAndCheapMutationsEndInAUsableProfile) {
    const auto seeds = fuzzcorpus::ReadSeeds(FUZZ_CORPUS_DIR);
    ASSERT_FALSE(seeds.empty());
    const fuzzcorpus::Variations variations{8, 24, [](char byte) {
        return std::vector<char>{char(byte ^ 0x20), '-', '"', '9'};
    }};
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.Path.string());
        const bool warned = playerfuzz::Environment::Get().Run(
            PLAYER_FILE, reinterpret_cast<const uint8_t*>(seed.Bytes.data()), seed.Bytes.size());
        EXPECT_EQ(warned, seed.Refused);
        fuzzcorpus::FeedVariations(seed.Bytes, variations);
    }
}

}  // namespace
