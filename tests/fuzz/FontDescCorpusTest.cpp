#include <gtest/gtest.h>

#include "_sdk/Pellor/Pellor_ImageFont.h"
#include "tests/fuzz/CorpusWalk.h"

namespace {

// Every seed loads, or with a "refused_" name fails; then the seeds, cut
// short and with single bytes changed, go through the fuzz target.
TEST(FontDescFuzzCorpus, SeedsAndCheapMutationsParseSafely) {
    const auto seeds = fuzzcorpus::ReadSeeds(FUZZ_CORPUS_DIR);
    ASSERT_FALSE(seeds.empty());
    const fuzzcorpus::Variations variations{16, 50, [](char byte) {
        return std::vector<char>{static_cast<char>(byte ^ 0xFF), '(', ';', '\''};
    }};
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.Path.string());
        Sorvik::FontData descriptor;
        descriptor.LoadDescriptorText(seed.Path.filename().c_str(), seed.Bytes.data(), seed.Bytes.size());
        EXPECT_EQ(descriptor.IsLoaded(), !seed.Refused);
        fuzzcorpus::FeedVariations(seed.Bytes, variations);
    }
}

}  // namespace
