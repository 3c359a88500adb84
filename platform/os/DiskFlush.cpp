#include "platform/os/DiskFlush.h"

#include <fcntl.h>
#include <unistd.h>

namespace os {
namespace {
DiskFlush gDiskFlush = nullptr;

bool SystemFlush(const char* path) {
    // A folder opens read-only as well; fsync then flushes its entries.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    const bool flushed = ::fsync(fd) == 0;
    return ::close(fd) == 0 && flushed;
}
}  // namespace

bool FlushToDisk(const char* path) { return gDiskFlush ? gDiskFlush(path) : SystemFlush(path); }

void SetDiskFlush(DiskFlush flush) { gDiskFlush = flush; }

}  // namespace os
