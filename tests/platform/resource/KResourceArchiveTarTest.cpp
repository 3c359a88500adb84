/*
 * Builds real tar archives with the system tar in a temporary home, optionally scrambles them with
 * the test key, mounts them through KResource::addArchive or KResourceArchiveTar directly, and
 * reads their entries back. The checks cover long names in GNU and ustar headers, case-insensitive
 * lookup, reads that start mid-entry and wrap the key, two concurrent readers, zero-block
 * handling, files that are not archives, and stat data. Content comes from Pattern, so every byte
 * read can be compared with the file written beforehand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/resource/KResource.h"
#include "platform/resource/KResourceArchiveTar.h"
#include "tests/platform/resource/ArchiveFixtures.h"
#include "tests/support/LogCapture.h"

using namespace archivetest;

namespace {

std::string Pattern(size_t size, int seed) {
    std::string bytes(size, '\0');
    // Byte i is (i * 31 + seed) % 251, so content differs between seeds and with position. For
    // example, seed 7 gives 7, 38 and 69 at positions 0 to 2. The values repeat every 251 bytes.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + seed) % 251);
    return bytes;
}

class TarArchive : public ResourceTest {
protected:
    // GNU tar of the named files below "src" into data.pak, scrambled with
    // `key` (plain when empty).
    std::string MakeTar(const std::string& format, const std::vector<std::string>& names,
                        const std::string& key) {
        std::string pak = Temp / "data.pak";
        // Removed first so that, if tar fails, an archive left by an earlier case is not the one
        // mounted.
        std::filesystem::remove(pak);
        std::vector<std::string> argv = {"tar", "--format=" + format, "-cf", pak};
        argv.insert(argv.end(), names.begin(), names.end());
        // Runs in src, so member names are stored relative to it and match the names looked up
        // later.
        EXPECT_TRUE(RunProgram(argv, Temp / "src"));
        if (!key.empty()) ScrambleFile(pak, key);
        return pak;
    }
};

TEST_F(TarArchive, ScrambledGnuAndUstarArchivesKeepLongNames) {
    // A 120-character name needs a long-name header (GNU) or the prefix
    // field (ustar); a 300-character one only fits GNU's long name, whole.
    std::string name120 = "folder_" + std::string(40, 'f') + "/" + std::string(68, 'n') + ".txt";
    std::string name300 = std::string(150, 'd') + "/" + std::string(145, 'e') + ".txt";
    // The lengths add up as 7 + 40 + 1 + 68 + 4 = 120 and 150 + 1 + 145 + 4 = 300.
    ASSERT_EQ(name120.size(), 120u);
    ASSERT_EQ(name300.size(), 300u);
    std::string name100 = std::string(96, 'h') + ".txt";  // fills the name field
    WriteTree("src", {{"short.txt", "short"}, {name120, Pattern(700, 1)},
                      {name300, Pattern(1500, 2)}, {name100, "hundred"}});

    struct Case {
        std::string format;
        std::vector<std::string> names;
        int entries;
    };
    // ustar leaves out the 300-character name, so it mounts three entries against GNU's four.
    for (const Case& test : std::vector<Case>{
             {"gnu", {"short.txt", name120, name300, name100}, 4},
             {"ustar", {"short.txt", name120, name100}, 3}}) {
        KResource::cleanup();
        testsupport::LogCapture log;
        std::string pak = MakeTar(test.format, test.names, TestKey());
        ASSERT_EQ(KResource::addArchive(pak.c_str(), TestKey().c_str()), K_RES_OK);
        EXPECT_TRUE(log.Contains("Resource: added archive '" + pak + "' with " +
                                 std::to_string(test.entries) + " entries"))
            << test.format;
        for (const std::string& name : test.names) {
            std::string expected = testsupport::ReadFile(Temp / ("src/" + name));
            EXPECT_EQ(OpenAndRead(name.c_str()), expected) << test.format << " " << name;
            EXPECT_EQ(Load(name.c_str()), expected) << test.format << " " << name;
        }
        // The lookup ignores case: the upper-case name finds short.txt.
        EXPECT_EQ(Load("SHORT.TXT"), "short");
    }
}

TEST_F(TarArchive, ReadInTheMiddleOfAnEntryUnscramblesByArchiveOffset) {
    // The second member's data sits at archive offset 1536, so entry
    // position 10 is unscrambled with the key's character 1546.
    std::string second = Pattern(3000, 7);
    WriteTree("src", {{"first.bin", Pattern(512, 3)}, {"second.bin", second}});
    std::string pak = MakeTar("gnu", {"first.bin", "second.bin"}, TestKey());
    ASSERT_EQ(KResource::addArchive(pak.c_str(), TestKey().c_str()), K_RES_OK);
    std::string raw = testsupport::ReadFile(pak);
    // Offset 1536 covers the first header, the first member's single 512-byte data block and the
    // second header. This assert checks that layout straight from the raw file, apart from
    // KResource.
    ASSERT_EQ(static_cast<char>(raw[1546] ^ TestKey()[1546]), second[10]);

    KResource resource;
    ASSERT_EQ(resource.open("second.bin"), K_RES_OK);
    char bytes[100];
    ASSERT_EQ(resource.seek(0, 10), K_RES_OK);
    ASSERT_EQ(resource.read(bytes, sizeof bytes), K_RES_OK);
    EXPECT_EQ(std::string(bytes, sizeof bytes), second.substr(10, 100));
    // A key shorter than the archive wraps around.
    ASSERT_EQ(resource.seek(2, -990), K_RES_OK);
    ASSERT_EQ(resource.read(bytes, sizeof bytes), K_RES_OK);
    EXPECT_EQ(std::string(bytes, sizeof bytes), second.substr(2010, 100));
    // A file still open when the archives go keeps the archive file alive.
    KResource::cleanup();
    ASSERT_EQ(resource.seek(0, 0), K_RES_OK);
    ASSERT_EQ(resource.read(bytes, sizeof bytes), K_RES_OK);
    EXPECT_EQ(std::string(bytes, sizeof bytes), second.substr(0, 100));
}

TEST_F(TarArchive, TwoThreadsReadOneArchiveAtOnce) {
    // A video streams from its own thread while the main thread loads other
    // files from the same archive.
    std::string first = Pattern(4096, 1), second = Pattern(4096, 2);
    WriteTree("src", {{"video.ogv", first}, {"fonts.xml", second}});
    std::string pak = MakeTar("gnu", {"video.ogv", "fonts.xml"}, TestKey());
    ASSERT_EQ(KResource::addArchive(pak.c_str(), TestKey().c_str()), K_RES_OK);
    // Each thread opens its own KResource and counts its own mismatches, so only the archive
    // underneath is shared. Positions (round * 97) % 4000 plus 64 bytes stay below the 4096-byte
    // size.
    auto reader = [](const char* name, const std::string* expected, int* mismatches) {
        KResource file;
        if (file.open(name) != K_RES_OK) {
            ++*mismatches;
            return;
        }
        char block[64];
        for (int round = 0; round < 2000; ++round) {
            int64_t at = (round * 97) % 4000;
            if (file.seek(0, at) != K_RES_OK || file.read(block, sizeof block) != K_RES_OK ||
                std::string(block, sizeof block) != expected->substr(at, sizeof block))
                ++*mismatches;
        }
    };
    int videoMismatches = 0, fontMismatches = 0;
    std::thread video(reader, "video.ogv", &first, &videoMismatches);
    reader("fonts.xml", &second, &fontMismatches);
    video.join();
    EXPECT_EQ(videoMismatches, 0);
    EXPECT_EQ(fontMismatches, 0);
}

TEST_F(TarArchive, OneZeroBlockIsSkippedAndTwoEndTheScan) {
    WriteTree("src", {{"a.txt", "A"}, {"b.txt", "B"}, {"c.txt", "C"}});
    // Each member alone: one header block and one data block.
    std::string member[3];
    const char* names[] = {"a.txt", "b.txt", "c.txt"};
    // substr(0, 1024) keeps the header and the data block and drops the zero blocks tar appends at
    // the end of an archive.
    for (int i = 0; i < 3; ++i) member[i] = testsupport::ReadFile(MakeTar("gnu", {names[i]}, "")).substr(0, 1024);
    std::string zero(512, '\0');
    // The layout is a, one zero block, b, two zero blocks, c. The scan passes the single zero
    // block and stops at the pair, so c is never listed and the count is 2.
    Temp.Write("data.pak", member[0] + zero + member[1] + zero + zero + member[2]);
    KResourceArchiveTar archive;
    ASSERT_EQ(archive.open((Temp / "data.pak").c_str(), 1, ""), K_RES_OK);
    EXPECT_EQ(archive.entries().count, 2);
    unsigned char* buffer = nullptr;
    size_t size = 0;
    ASSERT_TRUE(archive.loadFile("b.txt", &buffer, &size));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), "B");
    delete[] buffer;
    EXPECT_FALSE(archive.loadFile("c.txt", &buffer, &size));
}

TEST_F(TarArchive, AnyReadableFileMountsPossiblyEmpty) {
    // A header whose size reads as negative ends the scan with a warning.
    std::string negative(512, '\0');
    // The fields sit at the ustar offsets: name at 0, size at 124 and type flag at 156, with type
    // '0' for a regular file. The size text begins with a minus sign.
    std::memcpy(&negative[0], "bad.txt", 7);
    std::memcpy(&negative[124], "-0000000001", 11);
    negative[156] = '0';
    struct Case {
        std::string bytes;
        const char* expected;
    };
    // Plain text, a run of x, an empty file and the bad header all still mount with K_RES_OK. Only
    // the log line differs, and bad.txt is never found.
    for (const Case& test : std::vector<Case>{
             {"This is not an archive at all, just a line of text.\n", "with 0 entries"},
             {std::string(3000, 'x'), "with 0 entries"},
             {"", "with 0 entries"},
             {negative + std::string(512, 'y'), "seems to be invalid, WARNING"}}) {
        KResource::cleanup();
        testsupport::LogCapture log;
        std::string pak = Temp.Write("garbage.pak", test.bytes);
        ScrambleFile(pak, TestKey());
        ASSERT_EQ(KResource::addArchive(pak.c_str(), TestKey().c_str()), K_RES_OK);
        EXPECT_TRUE(log.Contains(test.expected)) << test.expected;
        EXPECT_EQ(Load("bad.txt"), "<none>");
    }
}

TEST_F(TarArchive, StatReportsFoldersSizesAndTimes) {
    WriteTree("src", {{"dir/file.txt", "twelve bytes"}});
    // The modification time is set to a fixed count of seconds so that stat can be compared with
    // it exactly.
    std::filesystem::last_write_time(
        Temp / "src/dir/file.txt",
        std::filesystem::file_time_type::clock::from_sys(
            std::chrono::sys_seconds(std::chrono::seconds(1600000000))));
    // Archiving the folder adds both dir/ and dir/file.txt.
    std::string pak = MakeTar("ustar", {"dir"}, TestKey());
    KResourceArchiveTar archive;
    ASSERT_EQ(archive.open(pak.c_str(), 1, TestKey().c_str()), K_RES_OK);
    KResourceStat stat;
    // The upper-case lookup again finds the entry, and its size is the 12 bytes of the text.
    ASSERT_TRUE(archive.stat("DIR/FILE.TXT", &stat));
    EXPECT_FALSE(stat.isDirectory);
    EXPECT_TRUE(stat.inArchive);
    EXPECT_EQ(stat.size, 12);
    EXPECT_EQ(stat.modificationTime, 1600000000);
    ASSERT_TRUE(archive.stat("dir/", &stat));
    EXPECT_TRUE(stat.isDirectory);
    // A directory entry reports through stat but cannot be opened as a file.
    EXPECT_EQ(archive.openFile("dir/"), nullptr);
}

}  // namespace
