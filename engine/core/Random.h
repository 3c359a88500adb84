#pragma once

#include <cstdint>
#include <utility>

// The program's one source of random numbers: the C library generator that
// start-up seeds with the time. Every "random" choice of the engine and the
// game draws from here, so a test that reseeds it replays a run exactly.
namespace Random {

// The next number of the generator, 0 to RAND_MAX (rand()).
int32_t Next();

// Restarts the generator at a seed (srand()).
void Seed(uint32_t seed);

// Fisher-Yates over Next(): each element ends at any place with the odds the
// generator gives; stands where a shuffle of a whole range is asked.
template <typename Iterator>
void Shuffle(Iterator first, Iterator last) {
    auto count = last - first;
    for (auto i = count - 1; i > 0; --i) {
        auto j = static_cast<decltype(i)>(Next()) % (i + 1);
        using std::swap;
        swap(first[i], first[j]);
    }
}

}  // namespace Random
