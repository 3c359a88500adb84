// The main() of every test executable: tests never show a real message box
// and never need a sound device, whatever the caller's environment holds.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/os/DiskFlush.h"

extern "C" {
// Read by the sanitizer runtimes before main(). AddressSanitizer's, which
// differ between programs, are built into each by game_test
// (tests/CMakeLists.txt).
const char* __lsan_default_options() {
    return "suppressions=" TEST_SOURCE_DIR "/lsan.supp:print_suppressions=0";
}
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
// A data race fails its test at once.
const char* __tsan_default_options() { return "halt_on_error=1"; }
}

int main(int argc, char** argv) {
    setenv("GAME_HEADLESS", "1", 1);
    // Waiting for the disk at every player file written would make the
    // suites crawl; the order of writes and flushes is checked through the
    // file commit's step hook instead.
    os::SetDiskFlush([](const char*) { return true; });
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // A death test's child starts afresh instead of being forked from a
    // process whose other threads (decoders, the sound mixer, the GL driver)
    // may hold a lock the child then waits on for ever.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
