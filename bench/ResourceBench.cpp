// Resource-block loading on the game window: a generated data folder of
// 256 x 256 PNGs and a resource file of two blocks that list the entries over
// those pictures, names in mixed letter case (shared by the case-insensitive
// lookup). Prints the StartLoading time, the mean and worst LoadOneResource
// call against the loading screens' 16.67 ms frame budget, and the time to
// unload both blocks.
//
//   resource_bench [entries=2000] [files=200]
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchSetup.h"
#include "engine/_include/CreateEngine.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/OEngine.h"

namespace {

// Each picture is 256 x 256 with four bytes a pixel, so its raw rows come to 256 * (1 + 256 * 4) =
// 262,400 bytes before compression.
constexpr int kPictureSize = 256;
// 1000 / 60 gives the 16.67 ms budget; any LoadOneResource call longer than this is counted in
// overBudget.
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
const char kResourceFile[] = "resources.xml";

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Writes the most significant byte first, so 256 becomes the bytes 00 00 01 00.
void PutBig32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Follows the PNG chunk layout: the length counts only the data and not the four-letter kind,
// while the CRC covers the kind and the data. For IEND the data is empty, so the length is 0 and
// the CRC covers only the kind.
void PutChunk(std::string& out, const char* kind, const std::string& data) {
    PutBig32(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(kind, 4) + data;
    out += body;
    PutBig32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                              static_cast<uInt>(body.size()))));
}

// An RGBA PNG: a gradient tinted by the picture's number.
std::string MakePng(int number) {
    // Each row starts with a zero byte, which PNG reads as that row's filter type, followed by 256
    // pixels in R, G, B, A order.
    std::string rows;
    for (int y = 0; y < kPictureSize; ++y) {
        rows += '\0';
        for (int x = 0; x < kPictureSize; ++x) {
            // x and y each run from 0 to 255, so they fit a byte without wrapping. The blue byte
            // wraps modulo 256, and alpha is always 255.
            rows += static_cast<char>(x);
            rows += static_cast<char>(y);
            rows += static_cast<char>(number * 37);
            rows += static_cast<char>(255);
        }
    }
    // compressBound sizes the buffer for the worst case, and compress2 writes the real length back
    // into packedSize, which is the length sent as IDAT.
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(rows.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
              static_cast<uLong>(rows.size()), 6);
    std::string header;
    PutBig32(header, kPictureSize);
    PutBig32(header, kPictureSize);
    header += std::string("\x08\x06\x00\x00\x00", 5);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
    PutChunk(png, "IEND", "");
    return png;
}

// "pics/pic_0042.png" with the case of each letter flipped by the entry's bits.
std::string MixedCaseName(int file, int entry) {
    // The bit counter advances only on letters. Entry 5 (binary 101) with file 5 gives
    // "PiCs/pic_0005.pNg": letters 0, 2 and 8 use bits 0, 2 and 0 again, and all three are set.
    // Entry 0 leaves the name in lower case.
    char name[64];
    std::snprintf(name, sizeof name, "pics/pic_%04d.png", file);
    std::string mixed = name;
    int bit = 0;
    for (char& c : mixed)
        if (std::isalpha(static_cast<unsigned char>(c)) && ((entry >> (bit++ % 8)) & 1))
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return mixed;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    // The "pics" folder must exist before the first picture is written. The temporary stream
    // closes, and so flushes, at the end of the statement.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void MakeDataFolder(const std::filesystem::path& data, int entries, int files) {
    for (int i = 0; i < files; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "pics/pic_%04d.png", i);
        WriteFile(data / name, MakePng(i));
    }
    std::string xml = "<?xml version=\"1.0\"?>\n<resources>\n";
    // Block "first" takes the even entries and "second" the odd ones. Entry i names picture i %
    // files, so with 2000 entries over 200 pictures each picture is listed 10 times, 5 in each
    // block, in spellings that differ only in case.
    for (int block = 0; block < 2; ++block) {
        xml += std::string("<resource_block id=\"") + (block == 0 ? "first" : "second") + "\">\n";
        for (int i = block; i < entries; i += 2)
            xml += "  <image id=\"" + MixedCaseName(i % files, i) + "\"/>\n";
        xml += "</resource_block>\n";
    }
    WriteFile(data / kResourceFile, xml + "</resources>\n");
}

}  // namespace

int main(int argc, char** argv) {
    const int entries = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int files = argc > 2 ? std::atoi(argv[2]) : 200;
    if (entries <= 0 || files <= 0) {
        std::fprintf(stderr, "usage: %s [entries=2000] [files=200]\n", argv[0]);
        return 2;
    }
    // An empty path means the temporary home could not be made.
    const std::filesystem::path home = bench::MakeTempHome("resource_bench");
    if (home.empty()) return 1;
    MakeDataFolder(home / "data", entries, files);

    // The home path needs a trailing slash, and "data" is named relative to it, which matches the
    // folder written just above.
    OFileSystem::SetHomePath(home.string() + "/");
    OFileSystem::AddDataDirectory("data");
    OXmlDataCache::New();
    OMessageResources::New();
    CreateEngine(bench::GameWindowParams("Resource benchmark"));
    OResourceManager* manager = OResourceManager::New();

    // Both blocks are queued before StartLoading, and its return value decides whether the loading
    // loop runs at all.
    manager->AddResourceBlockToLoad(kResourceFile, "first");
    manager->AddResourceBlockToLoad(kResourceFile, "second");
    Clock::time_point start = Clock::now();
    const int32_t total = manager->StartLoading();
    const double startMs = MsSince(start);

    double sumMs = 0, worstMs = 0;
    int calls = 0, overBudget = 0;
    // Each LoadOneResource call is timed on its own. The last call, which returns false, is also
    // counted and timed.
    for (bool more = total > 0; more;) {
        start = Clock::now();
        more = manager->LoadOneResource();
        const double ms = MsSince(start);
        sumMs += ms;
        worstMs = std::max(worstMs, ms);
        // The bool comparison adds 1 for each call that goes over the budget.
        overBudget += ms > kFrameBudgetMs;
        ++calls;
    }
    // This count is taken before unloading, while the one printed at 331 is taken after it.
    const int32_t images = manager->ImageCollection.GetOccupied();

    start = Clock::now();
    manager->UnloadResourceBlock("first", kResourceFile);
    manager->UnloadResourceBlock("second", kResourceFile);
    const double unloadMs = MsSince(start);

    std::printf("%d entries over %d pictures of %dx%d: total %d, %d calls, %d images loaded\n", entries, files,
                kPictureSize, kPictureSize, total, calls, images);
    std::printf("StartLoading %.3f ms\n", startMs);
    std::printf("LoadOneResource mean %.3f ms  worst %.3f ms  (frame budget %.2f ms, %d calls over it)\n",
                calls ? sumMs / calls : 0.0, worstMs, kFrameBudgetMs, overBudget);
    std::printf("unload both blocks %.3f ms  (%d images left)\n", unloadMs, manager->ImageCollection.GetOccupied());

    OResourceManager::Delete();
    OEngine::Delete();
    OXmlDataCache::Delete();
    // The generated folder is removed only after the engine objects are deleted.
    std::filesystem::remove_all(home);
    return 0;
}
