#include "platform/os/HeapReuse.h"

#include <dlfcn.h>
#include <gnu/lib-names.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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

// The lines of one field ("VmFlags", "Rss") of every mapping of the heap:
// each mapping's entry in smaps is its address line, then its fields, each
// named with a colon.
std::vector<std::string> HeapFields(const std::string& field) {
    std::ifstream smaps("/proc/self/smaps");
    std::vector<std::string> lines;
    bool heap = false;
    for (std::string line; std::getline(smaps, line);) {
        const std::string first = line.substr(0, line.find(' '));
        if (!first.ends_with(":"))
            heap = line.ends_with("[heap]");
        else if (heap && first == field + ":")
            lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> HeapFlags() { return HeapFields("VmFlags"); }

// The resident size of the heap's mappings, in bytes.
size_t HeapResidentBytes() {
    size_t bytes = 0;
    for (const std::string& line : HeapFields("Rss"))
        bytes += std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10) * 1024;
    return bytes;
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

// A freed block the heap keeps for reuse stays resident until the heap is
// given back, also from between blocks still in use.
TEST(HeapReuse, AFreedBlockKeptForReuseGoesBackToTheSystemWhenTheHeapIsGivenBack) {
    if (!MallocIsTheCLibrarys())
        GTEST_SKIP() << "malloc is not the C library's in this build (a sanitizer's allocator replaces it): "
                        "the heap holds none of its blocks";
    constexpr size_t kBlock = 32u << 20;
    os::KeepFreedHeapForReuse();
    auto* block = static_cast<char*>(std::malloc(kBlock));
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, kBlock);
    // The pages are written: no compiler may drop the writes before the free.
    asm volatile("" : : "r"(block) : "memory");
    // Blocks after it keep it off the heap's top. A small block is taken
    // from free room below it first, where there is some: as many as it
    // takes until one lies above it.
    std::vector<void*> after;
    do {
        after.push_back(std::malloc(64 << 10));
    } while (reinterpret_cast<uintptr_t>(after.back()) < reinterpret_cast<uintptr_t>(block) && after.size() < 10000);
    const size_t used = HeapResidentBytes();
    std::free(block);
    const size_t freed = HeapResidentBytes();
    os::GiveFreedHeapBack();
    const size_t givenBack = HeapResidentBytes();
    EXPECT_GT(used, kBlock);
    EXPECT_GT(freed + kBlock / 4, used) << "the freed block stays for reuse";
    EXPECT_LT(givenBack + kBlock * 3 / 4, used) << "given back";
    for (void* kept : after) std::free(kept);
}

}  // namespace
