#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/KCursorFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Feed(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Every seed is read or refused as its name says (".ani" as an animated
// cursor); then the seeds, cut short and with single bytes changed, go
// through the fuzz target under the sanitizers.
TEST(CursorFuzzCorpus, SeedsAndCheapMutationsReadSafely) {
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(FUZZ_CORPUS_DIR)) seeds.push_back(entry.path());
    std::sort(seeds.begin(), seeds.end());
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.string());
        std::ifstream in(seed, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        const bool refused = seed.filename().string().rfind("refused_", 0) == 0;
        os::CursorAnimation cursor;
        const bool read = seed.extension() == ".ani" ? KCursorFile::decodeAni(data, bytes.size(), &cursor)
                                                     : KCursorFile::decodeCur(data, bytes.size(), &cursor);
        EXPECT_EQ(read, !refused);

        Feed(bytes);
        for (size_t cut = 0; cut < bytes.size(); ++cut) Feed(bytes.substr(0, cut));
        const size_t step = std::max<size_t>(1, bytes.size() / 200);
        for (size_t at = 0; at < bytes.size(); at += step) {
            for (char value : {char(bytes[at] ^ 0xFF), char(0), char(bytes[at] + 1), char(0x7F)}) {
                std::string mutated = bytes;
                mutated[at] = value;
                Feed(mutated);
            }
        }
    }
}

}  // namespace
