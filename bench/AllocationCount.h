#pragma once

#include <cstdint>

// Heap allocations through operator new while counting is on, from any
// thread. Mesa's software renderer compiles shader variants with LLVM when
// a draw first meets a state, and those allocations are none of ours: an
// allocation with a frame of the OpenGL driver on its stack is counted apart.
namespace bench {

struct sAllocationCount {
    uint64_t own = 0;     // the engine's and the game's, and the library's for them
    uint64_t driver = 0;  // inside the OpenGL driver
};

// The stack walk loads its helper on first use: before any measurement.
void StartCountingAllocations();
void StopCountingAllocations();
sAllocationCount CountedAllocations();

}  // namespace bench
