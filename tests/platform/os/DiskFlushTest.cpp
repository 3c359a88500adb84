/*
 * Checks os::FlushToDisk against the real system: a file and a folder flush, and a missing path
 * fails.
 */
#include "platform/os/DiskFlush.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

// The test programs flush nowhere; this one asks the system.
TEST(DiskFlush, TheSystemFlushesFilesAndFoldersAndRefusesWhatIsMissing) {
    testsupport::TempDir temp;
    const std::string file = temp.Write("saved", "bytes");
    // nullptr selects the system's own flush. The always-true hook is put back before any check,
    // so later tests keep it whatever happens here.
    os::SetDiskFlush(nullptr);
    const bool fileFlushed = os::FlushToDisk(file.c_str());
    const bool folderFlushed = os::FlushToDisk(temp.Path().c_str());
    const bool missingFlushed = os::FlushToDisk((temp / "missing").c_str());
    os::SetDiskFlush([](const char*) { return true; });
    EXPECT_TRUE(fileFlushed);
    EXPECT_TRUE(folderFlushed);
    EXPECT_FALSE(missingFlushed);
}

}  // namespace
