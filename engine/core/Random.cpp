/*
 * Thin wrappers that forward to the C library's rand and srand.
 */
#include "engine/core/Random.h"

#include <cstdlib>

namespace Random {

int32_t Next() { return std::rand(); }

void Seed(uint32_t seed) { std::srand(seed); }

}  // namespace Random
