#include "platform/os/HeapReuse.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace os {

namespace {

// Well above what a frame of the busiest screen frees, well below what the
// game holds anyway.
constexpr int kKeptBytes = 64 << 20;
// While loading, the heap grows by this much beyond each request: room for
// a loading's textures within the mappings marked at its start.
constexpr int kLoadingHeapStep = 256 << 20;
// The C library's own step.
constexpr int kDefaultHeapStep = 128 << 10;

HeapTrim gHeapTrim = nullptr;

// Every mapping of the heap, marked or unmarked for large pages.
void AdviseHeap(int advice) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("[heap]") == std::string::npos) continue;
        std::istringstream range(line);
        uintptr_t begin = 0, end = 0;
        char dash = 0;
        range >> std::hex >> begin >> dash >> end;
        if (dash == '-' && end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, advice);
    }
}

}  // namespace

void KeepFreedHeapForReuse() {
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
    // Setting the trim threshold also stops the C library from raising its
    // mapping threshold as large blocks come and go, so every block above
    // 128 KB (a decoded picture, a texture's copy) would be mapped afresh
    // and given back at its free. Blocks up to the kept size come from the
    // heap instead, where a freed one serves the next.
    mallopt(M_MMAP_THRESHOLD, kKeptBytes);
}

void SetHeapLargePages(bool on) {
    if (!on) {
        AdviseHeap(MADV_NOHUGEPAGE);
        // The next trim gives back what the loading's step left unused.
        mallopt(M_TOP_PAD, kDefaultHeapStep);
        return;
    }
    mallopt(M_TOP_PAD, kLoadingHeapStep);
    // The heap grows now, by the loading's step, so that the mapping is there
    // to mark: one added later is not. A block just past the free room at
    // its top makes it grow, taken from the heap even when large.
    const size_t room = mallinfo2().keepcost;
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    void* volatile grown = malloc(room + (size_t(1) << 20));
    free(grown);
    mallopt(M_MMAP_THRESHOLD, kKeptBytes);
    AdviseHeap(MADV_HUGEPAGE);
}

void GiveFreedHeapBack() {
    // Nothing kept at the top: what the last screen freed there goes back too.
    constexpr size_t kKeptAtTop = 0;
    (gHeapTrim ? gHeapTrim : &malloc_trim)(kKeptAtTop);
}

void SetHeapTrim(HeapTrim trim) { gHeapTrim = trim; }

}  // namespace os
