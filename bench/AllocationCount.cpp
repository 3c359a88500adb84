#include "bench/AllocationCount.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<bool> gCounting{false};
std::atomic<uint64_t> gOwn{0};
std::atomic<uint64_t> gDriver{0};
thread_local bool tInsideCount = false;

bool IsDriverObject(const char* file) {
    return std::strstr(file, "/dri/") || std::strstr(file, "libLLVM") || std::strstr(file, "libgallium") ||
           std::strstr(file, "libGLX_mesa") || std::strstr(file, "libglapi");
}

// The object of each return address through the loader's object lookup:
// dladdr would also search the object's symbols, a linear walk over tens of
// thousands in the compiler library, and make the count cost more than the
// frames it counts.
bool CalledFromDriver() {
    void* frames[64];
    const int count = backtrace(frames, 64);
    for (int i = 1; i < count; ++i) {
        dl_find_object found;
        if (_dl_find_object(frames[i], &found) != 0 || found.dlfo_link_map == nullptr) continue;
        const char* file = found.dlfo_link_map->l_name;
        if (file != nullptr && IsDriverObject(file)) return true;
    }
    return false;
}

void Count() {
    if (!gCounting.load(std::memory_order_relaxed) || tInsideCount) return;
    tInsideCount = true;
    (CalledFromDriver() ? gDriver : gOwn).fetch_add(1, std::memory_order_relaxed);
    tInsideCount = false;
}

}  // namespace

void* operator new(std::size_t size) {
    Count();
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace bench {

void StartCountingAllocations() {
    void* frame[1];
    backtrace(frame, 1);
    gCounting = true;
}

void StopCountingAllocations() { gCounting = false; }

sAllocationCount CountedAllocations() { return {gOwn.load(), gDriver.load()}; }

}  // namespace bench
