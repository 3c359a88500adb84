#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/KCursorFile.h"
#include "tests/fuzz/CorpusWalk.h"

namespace {

// Every seed is read or refused as its name says (".ani" as an animated
// cursor); then the seeds, cut at every length and with single bytes
// changed, go through the fuzz target.
TEST(CursorFuzzCorpus, SeedsAndCheapMutationsReadSafely) {
    const auto seeds = fuzzcorpus::ReadSeeds(FUZZ_CORPUS_DIR);
    ASSERT_FALSE(seeds.empty());
    const fuzzcorpus::Variations variations{std::numeric_limits<size_t>::max(), 200, [](char byte) {
        return std::vector<char>{char(byte ^ 0xFF), char(0), char(byte + 1), char(0x7F)};
    }};
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.Path.string());
        const auto* data = reinterpret_cast<const uint8_t*>(seed.Bytes.data());
        os::CursorAnimation cursor;
        const bool read = seed.Path.extension() == ".ani" ? KCursorFile::decodeAni(data, seed.Bytes.size(), &cursor)
                                                          : KCursorFile::decodeCur(data, seed.Bytes.size(), &cursor);
        EXPECT_EQ(read, !seed.Refused);
        fuzzcorpus::FeedVariations(seed.Bytes, variations);
    }
}

}  // namespace
