#include "platform/os/HeapReuse.h"

#include <malloc.h>

namespace os {

void KeepFreedHeapForReuse() {
    // Well above what a frame of the busiest screen frees, well below what
    // the game holds anyway.
    constexpr int kKeptBytes = 64 << 20;
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
}

}  // namespace os
