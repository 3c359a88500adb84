#include "platform/os/HeapReuse.h"

#include <dlfcn.h>
#include <gnu/lib-names.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Whether malloc is the C library's own: a sanitizer's allocator takes its
// place and keeps its blocks in mappings of its own, not in the heap.
bool MallocIsTheCLibrarys() {
    void* library = dlopen(LIBC_SO, RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return false;
    const bool own = dlsym(RTLD_DEFAULT, "malloc") == dlsym(library, "malloc");
    dlclose(library);
    return own;
}

// The "VmFlags" line of every mapping of the heap; each mapping's entry in
// smaps begins with its address line and ends with that line.
std::vector<std::string> HeapFlags() {
    std::ifstream smaps("/proc/self/smaps");
    std::vector<std::string> flags;
    bool heap = false;
    for (std::string line; std::getline(smaps, line);) {
        if (line.ends_with("[heap]")) {
            heap = true;
        } else if (line.starts_with("VmFlags:")) {
            if (heap) flags.push_back(line);
            heap = false;
        }
    }
    return flags;
}

bool HasFlag(const std::string& line, const std::string& flag) {
    std::istringstream words(line);
    for (std::string word; words >> word;)
        if (word == flag) return true;
    return false;
}

TEST(HeapReuse, TheHeapCarriesTheLargePageAdviceWhileOnAndNotOnceOff) {
    if (!MallocIsTheCLibrarys())
        GTEST_SKIP() << "malloc is not the C library's in this build (a sanitizer's allocator replaces it): "
                        "the heap holds none of its blocks";
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage"))
        GTEST_SKIP() << "the kernel has no large pages for the heap";
    // Twice: advice taken back is given again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        os::SetHeapLargePages(true);
        const std::vector<std::string> on = HeapFlags();
        os::SetHeapLargePages(false);
        const std::vector<std::string> off = HeapFlags();
        ASSERT_FALSE(on.empty());
        for (const std::string& flags : on) EXPECT_TRUE(HasFlag(flags, "hg")) << flags;
        ASSERT_FALSE(off.empty());
        for (const std::string& flags : off) EXPECT_FALSE(HasFlag(flags, "hg")) << flags;
    }
}

}  // namespace
