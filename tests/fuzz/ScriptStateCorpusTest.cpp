#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "_sdk/luakit/State.h"
#include "_sdk/luakit/ValueReader.h"
#include "tests/fuzz/CorpusWalk.h"

namespace {

// Every seed is read or refused as its name says; then the seeds, cut short
// and with single bytes changed, go through the fuzz target.
TEST(ScriptStateFuzzCorpus, SeedsAreReadOrRefusedAndTheirMutationsReadSafely) {
    const auto seeds = fuzzcorpus::ReadSeeds(FUZZ_CORPUS_DIR);
    ASSERT_FALSE(seeds.empty());
    const fuzzcorpus::Variations variations{16, 200, [](char byte) {
        return std::vector<char>{'{', '"', '\\', char(byte + 1)};
    }};
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.Path.string());
        luakit::State state;
        luakit::ValueReader reader(state);
        EXPECT_EQ(reader.readGlobal("f", seed.Bytes.data(), seed.Bytes.size()), !seed.Refused)
            << reader.errorMessage();
        fuzzcorpus::FeedVariations(seed.Bytes, variations);
    }
}

}  // namespace
