#include "platform/os/HeapReuse.h"

#include <dlfcn.h>
#include <gnu/lib-names.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The C library's own allocator, found by name in the library. Where a
// sanitizer's allocator takes malloc's place, the C library's still serves
// the calls made to it so, from the heap that the give-back trims.
struct sCLibraryHeap {
    void* (*allocate)(size_t) = nullptr;
    void (*release)(void*) = nullptr;
    int (*setOption)(int, int) = nullptr;
    int (*trim)(size_t) = nullptr;
    struct mallinfo2 (*info)() = nullptr;
};

sCLibraryHeap CLibraryHeap() {
    sCLibraryHeap heap;
    void* library = dlopen(LIBC_SO, RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return heap;
    heap.allocate = reinterpret_cast<void* (*)(size_t)>(dlsym(library, "malloc"));
    heap.release = reinterpret_cast<void (*)(void*)>(dlsym(library, "free"));
    heap.setOption = reinterpret_cast<int (*)(int, int)>(dlsym(library, "mallopt"));
    heap.trim = reinterpret_cast<int (*)(size_t)>(dlsym(library, "malloc_trim"));
    heap.info = reinterpret_cast<struct mallinfo2 (*)()>(dlsym(library, "mallinfo2"));
    // The library stays loaded: the program links it.
    dlclose(library);
    return heap;
}

// Whether nothing in use lies past a block of the C library's heap: the free
// room at the heap's top begins where the block ends.
bool LiesAtTheTop(const sCLibraryHeap& heap, const char* block, size_t size) {
    const char* end = static_cast<const char*>(sbrk(0));
    return block + size <= end && static_cast<size_t>(end - (block + size)) <= heap.info().keepcost;
}

// Whether malloc is the C library's own: a sanitizer's allocator takes its
// place and keeps its blocks in mappings of its own, not in the heap.
bool MallocIsTheCLibrarys() {
    const void* own = reinterpret_cast<void*>(CLibraryHeap().allocate);
    return own != nullptr && dlsym(RTLD_DEFAULT, "malloc") == own;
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

// A freed block at the heap's top, nothing live above it, goes back to the
// system when the heap is given back: the heap's end moves down. The block
// comes from the C library's allocator by name, so that this runs in every
// build.
TEST(HeapReuse, AFreedBlockAtTheHeapsTopGoesBackToTheSystemWhenTheHeapIsGivenBack) {
    const sCLibraryHeap heap = CLibraryHeap();
    ASSERT_TRUE(heap.allocate && heap.release && heap.setOption && heap.trim && heap.info);
    constexpr size_t kBlock = 32u << 20;
    constexpr int kKept = 64 << 20;
    // More free room at the top than the heap keeps (a loading's step leaves
    // that much) would go back at the block's free already: it goes first.
    heap.trim(0);
    // As the game keeps its freed heap: the block is taken from the heap,
    // and its free alone gives nothing back.
    ASSERT_EQ(heap.setOption(M_TRIM_THRESHOLD, kKept), 1);
    ASSERT_EQ(heap.setOption(M_MMAP_THRESHOLD, kKept), 1);
    // Free room below blocks in use serves a block that fits before the top
    // does. Earlier tests leave such room: their small blocks, once freed,
    // stay in the C library's per-thread cache, which never merges them with
    // their neighbours. Blocks taken from such room are held until one comes
    // from the top.
    constexpr size_t kMostRooms = 16;
    std::vector<void*> rooms;
    auto* block = static_cast<char*>(heap.allocate(kBlock));
    while (block && !LiesAtTheTop(heap, block, kBlock) && rooms.size() < kMostRooms) {
        rooms.push_back(block);
        block = static_cast<char*>(heap.allocate(kBlock));
    }
    for (void* room : rooms) heap.release(room);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, kBlock);
    asm volatile("" : : "r"(block) : "memory");
    ASSERT_TRUE(LiesAtTheTop(heap, block, kBlock)) << "the block lies at the heap's top";
    const char* end = static_cast<const char*>(sbrk(0));
    heap.release(block);
    ASSERT_EQ(static_cast<const char*>(sbrk(0)), end) << "the freed block stays for reuse";
    os::GiveFreedHeapBack();
    const char* givenBack = static_cast<const char*>(sbrk(0));
    // The heap now ends within the block's first quarter, whatever free room
    // lay past it.
    EXPECT_LT(givenBack, block + kBlock / 4) << "the heap's end moved down by " << end - givenBack << " bytes";
}

}  // namespace
