#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fuzz/CorpusWalk.h"
#include "tests/support/Death.h"

namespace {

// The seeds and their cheap mutations load or throw; a panic fails the test
// at the seed that caused it. Whether each seed itself is refused, and with
// which text, the world-save tests check.
TEST(WorldSaveFuzzCorpus, SeedsAndCheapMutationsLoadOrThrow) {
    const auto seeds = fuzzcorpus::ReadSeeds(FUZZ_CORPUS_DIR);
    ASSERT_FALSE(seeds.empty());
    const fuzzcorpus::Variations variations{16, 40, [](char byte) {
        return std::vector<char>{'9', '-', '[', char(byte + 1)};
    }};
    testsupport::ScopedExitThrows exits;
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.Path.string());
        try {
            fuzzcorpus::FeedVariations(seed.Bytes, variations);
        } catch (const testsupport::ProcessExit&) {
            ADD_FAILURE() << "a variation of the seed ended the program";
        }
    }
}

}  // namespace
