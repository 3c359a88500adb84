#include "platform/os/HeapReuse.h"

#include <malloc.h>

namespace os {

void KeepFreedHeapForReuse() {
    // Well above what a frame of the busiest screen frees, well below what
    // the game holds anyway.
    constexpr int kKeptBytes = 64 << 20;
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
    // Setting the trim threshold also stops the C library from raising its
    // mapping threshold as large blocks come and go, so every block above
    // 128 KB (a decoded picture, a texture's copy) would be mapped afresh
    // and given back at its free. Blocks up to the kept size come from the
    // heap instead, where a freed one serves the next.
    mallopt(M_MMAP_THRESHOLD, kKeptBytes);
}

}  // namespace os
