#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fuzz/CorpusWalk.h"
#include "tests/support/Death.h"

namespace {

// The seeds and their cheap mutations load or throw; a panic fails the test
// at the seed that caused it. Whether each seed itself is refused, and with
// which text, the save tests check. FUZZ_POINTS says at how many places of
// a seed its bytes are changed: loads that build a whole module take fewer.
TEST(FUZZ_SUITE, SeedsAndCheapMutationsLoadOrThrow) {
    const auto seeds = fuzzcorpus::ReadSeeds(FUZZ_CORPUS_DIR);
    ASSERT_FALSE(seeds.empty());
    const fuzzcorpus::Variations variations{16, FUZZ_POINTS, [](char byte) {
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
