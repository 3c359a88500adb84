/*
 * Checks that KResource gives the same seek, tell and read results for one 100-byte file stored
 * three ways: loose in the data folder, as an entry of a protected zip, and as an entry of a
 * scrambled tar. The fixture registers both archives with TestKey before each test. The tests show
 * where the three differ: the position after a failed read, and what a zip read past the end
 * leaves in the buffer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/resource/KResource.h"
#include "tests/platform/resource/ArchiveFixtures.h"

using namespace archivetest;

namespace {

// The same 100-byte file as a loose file, in a zip and in a scrambled tar.
class ResourceFiles : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        std::string bytes;
        // Letters repeat A to Z, so a read at the wrong offset returns different bytes.
        for (int i = 0; i < 100; ++i) bytes += static_cast<char>('A' + i % 26);
        Content = bytes;
        WriteTree("src", {{"zip.bin", bytes}, {"tar.bin", bytes}});
        WriteTree("data", {{"loose.bin", bytes}});
        ASSERT_TRUE(RunProgram({"zip", "-q", "-P", TestKey().substr(0, 255), Temp / "z.pak",
                                "zip.bin"},
                               Temp / "src"));
        ASSERT_TRUE(RunProgram({"tar", "-cf", Temp / "t.pak", "tar.bin"}, Temp / "src"));
        // The tar command writes a plain archive; it is scrambled afterwards with the same key
        // that registration uses.
        ScrambleFile(Temp / "t.pak", TestKey());
        for (const char* pak : {"z.pak", "t.pak"})
            ASSERT_EQ(KResource::addArchive((Temp / pak).c_str(), TestKey().c_str()), K_RES_OK);
    }
    std::string Content;
};

TEST_F(ResourceFiles, ShortReadsAndSeeksBeforeTheStartFailOnEveryKind) {
    struct Case {
        const char* name;
        int64_t afterReadAtEnd;  // archive entries move on by the request
    };
    for (const auto& [name, afterReadAtEnd] :
         std::vector<Case>{{"loose.bin", 100}, {"zip.bin", 101}, {"tar.bin", 101}}) {
        SCOPED_TRACE(name);
        KResource file;
        ASSERT_EQ(file.open(name), K_RES_OK);
        int64_t position = -1;
        char buffer[100];

        // Seeks from each origin; none may go before the start.
        EXPECT_EQ(file.seek(2, -100), K_RES_OK);
        // Origin 2 counts from the end: 100 minus 100 lands on 0.
        EXPECT_EQ(file.tell(&position), K_RES_OK);
        EXPECT_EQ(position, 0);
        // From the end, 100 - 101 = -1, which is before the start and fails. Origin 0 with -1
        // fails for the same reason.
        EXPECT_EQ(file.seek(2, -101), K_RES_IO_ERROR);
        EXPECT_EQ(file.seek(0, -1), K_RES_IO_ERROR);
        EXPECT_EQ(file.seek(0, 40), K_RES_OK);
        // From position 40, 40 - 41 = -1 fails and leaves the position at 40, so the next seek of
        // -10 lands on 30.
        EXPECT_EQ(file.seek(1, -41), K_RES_IO_ERROR);
        EXPECT_EQ(file.seek(1, -10), K_RES_OK);
        EXPECT_EQ(file.tell(&position), K_RES_OK);
        EXPECT_EQ(position, 30);

        // Exactly the rest reads; more than the rest does not.
        EXPECT_EQ(file.seek(0, 90), K_RES_OK);
        EXPECT_EQ(file.read(buffer, 10), K_RES_OK);
        EXPECT_EQ(std::string(buffer, 10), Content.substr(90));
        EXPECT_EQ(file.seek(0, 90), K_RES_OK);
        // Asking for 100 bytes at 90 fails, yet the next line shows that the 10 available bytes
        // were still copied.
        EXPECT_EQ(file.read(buffer, 100), K_RES_IO_ERROR);
        EXPECT_EQ(std::string(buffer, 10), Content.substr(90));
        EXPECT_EQ(file.seek(0, 100), K_RES_OK);
        EXPECT_EQ(file.read(buffer, 1), K_RES_IO_ERROR);
        EXPECT_EQ(file.tell(&position), K_RES_OK);
        // At the end, a failed one-byte read leaves a loose file at 100, while the archive entries
        // move on to 101.
        EXPECT_EQ(position, afterReadAtEnd);
        EXPECT_EQ(file.seek(0, 500), K_RES_OK) << "past the end is a position like any other";
        EXPECT_EQ(file.read(buffer, 1), K_RES_IO_ERROR);
    }
}

// For a zip entry, a read past the end fills the rest of the buffer with zeros: 10 real bytes at
// 90 to 99, then 90 zero bytes where the '#' marks were.
TEST_F(ResourceFiles, ZipReadPastTheEndFillsZeros) {
    KResource file;
    ASSERT_EQ(file.open("zip.bin"), K_RES_OK);
    std::string buffer(100, '#');
    ASSERT_EQ(file.seek(0, 90), K_RES_OK);
    EXPECT_EQ(file.read(buffer.data(), 100), K_RES_IO_ERROR);
    EXPECT_EQ(buffer, Content.substr(90) + std::string(90, '\0'));
}

}  // namespace
