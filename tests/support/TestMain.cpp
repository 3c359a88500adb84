// The main() of every test executable: tests never show a real message box
// and never need a sound device, whatever the caller's environment holds.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/os/DiskFlush.h"

namespace {
// Copies by hand and unchecked: see __asan_default_options.
__attribute__((no_sanitize("address", "undefined"))) size_t Append(char* buffer, size_t size, size_t length,
                                                                   const char* text) {
    for (; *text != 0 && length + 1 < size; ++text) buffer[length++] = *text;
    buffer[length] = 0;
    return length;
}
}  // namespace

extern "C" {
// The program's own AddressSanitizer options, which game_test builds into it
// so that it runs alike under CTest and when started by hand; null when it
// has none.
extern const char kProgramAsanOptions[] __attribute__((weak));

// Read by the sanitizer runtimes before main(), before their checks and their
// hooks on the C library are ready: the options are joined by hand, unchecked.
__attribute__((no_sanitize("address", "undefined"))) const char* __asan_default_options() {
    static char options[256];
    size_t length = Append(options, sizeof(options), 0, "detect_leaks=1:strict_string_checks=1");
    if (kProgramAsanOptions != nullptr) {
        length = Append(options, sizeof(options), length, ":");
        Append(options, sizeof(options), length, kProgramAsanOptions);
    }
    return options;
}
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
