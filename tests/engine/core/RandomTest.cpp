/*
 * Checks that the global generator depends only on its seed: reseeding replays the same draws,
 * shuffles are permutations that repeat under one seed, and shuffling fewer than two elements uses
 * no draw.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

std::vector<int32_t> Draw(int count) {
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(Random::Next());
    return values;
}

TEST(Random, ReseedingReplaysTheSequence) {
    Random::Seed(1234);
    std::vector<int32_t> first = Draw(20);
    Random::Seed(1234);
    EXPECT_EQ(Draw(20), first);
    Random::Seed(1235);
    EXPECT_NE(Draw(20), first);
}

TEST(Random, ShuffleKeepsTheElementsAndReplaysUnderOneSeed) {
    std::vector<int> values(50);
    std::iota(values.begin(), values.end(), 0);
    std::vector<int> a = values, b = values;
    Random::Seed(7);
    Random::Shuffle(a.begin(), a.end());
    Random::Seed(7);
    Random::Shuffle(b.begin(), b.end());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, values);
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, values);
}

TEST(Random, ShuffleOfNoneOrOneElementDrawsNothing) {
    Random::Seed(99);
    // The first draw after seeding 99 is the reference. If either shuffle below drew a number, the
    // final Next would return a later value and differ from it.
    int32_t expected = Random::Next();
    Random::Seed(99);
    std::vector<int> none, one{5};
    Random::Shuffle(none.begin(), none.end());
    Random::Shuffle(one.begin(), one.end());
    EXPECT_EQ(one, std::vector<int>{5});
    EXPECT_EQ(Random::Next(), expected);
}

}  // namespace
