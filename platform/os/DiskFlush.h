#pragma once

// Waits until what was written to a file, or to a folder's list of names,
// is on the disk, so that a file renamed into place after it cannot turn
// out empty or cut after a power loss.
namespace os {

// True when the file or folder at `path` was flushed.
bool FlushToDisk(const char* path);
// Tests install a flush that does not wait for the disk; null restores the
// system's.
using DiskFlush = bool (*)(const char* path);
void SetDiskFlush(DiskFlush flush);

}  // namespace os
