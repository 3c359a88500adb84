/*
 * Tests the zip archive reader, both directly and through the resource layer, on archives that the
 * zip command builds from a small tree of three files. Each test calls MakeZip to build data.pak
 * in the fixture's temporary folder. It then either registers the archive with
 * KResource::addArchive and reads entries through Load and OpenAndRead, or opens a
 * KResourceArchiveZip by itself. Protected archives are zipped with Password, but registration
 * gets the full key or a changed copy of it. The tests cover key length and logging, name
 * matching, wrong keys, damaged entry data, and the results of stat and enumerate.
 */
#include <gtest/gtest.h>

#include <utime.h>

#include <ctime>
#include <set>

#include "platform/resource/KMiscTools.h"
#include "platform/resource/KResource.h"
#include "platform/resource/KResourceArchiveZip.h"
#include "tests/platform/resource/ArchiveFixtures.h"
#include "tests/support/LogCapture.h"

using namespace archivetest;

namespace {

// Five thousand bytes computed from their index, so the expected content of images/a.png can be
// rebuilt and compared byte for byte; the cast to char keeps only the low eight bits of each
// shifted product.
const std::string kPicture = [] {
    std::string bytes;
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) >> 3);
    return bytes;
}();
// 3013 bytes whose last 13 differ from the rest, so a read that stops early or drops the tail
// fails the comparison.
const std::string kReadme = std::string(3000, 'r') + "end of readme";

class ZipArchive : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        WriteTree("src", {{"images/a.png", kPicture}, {"text/readme.txt", kReadme},
                          {"empty.txt", ""}});
    }
    // data.pak in the home folder, zipped (recursively) from the folder
    // "src" with the given extra arguments.
    std::string MakeZip(const std::vector<std::string>& extra) {
        // zip adds to an existing archive instead of replacing it, so a data.pak left by an
        // earlier call would keep its old entries.
        std::filesystem::remove(Temp / "data.pak");
        std::vector<std::string> argv = {"zip", "-q", "-r"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        // zip runs inside src, so entry names are relative ("images/a.png", not a full path). -r
        // also stores the folders as entries: images/, images/a.png, text/, text/readme.txt and
        // empty.txt make five.
        argv.insert(argv.end(), {Temp / "data.pak", "images", "text", "empty.txt"});
        EXPECT_TRUE(RunProgram(argv, Temp / "src"));
        return Temp / "data.pak";
    }
    // If TestKey is shorter than 255 characters, substr returns it whole.
    std::string Password() const { return TestKey().substr(0, 255); }
};

TEST_F(ZipArchive, ProtectedEntriesReadWithTheKeysFirst255Characters) {
    // The key must not be logged; a second key proves the first 255
    // characters are all that count.
    testsupport::LogCapture log;
    std::string pak = MakeZip({"-P", Password()});
    // This key matches the zip password in its first 255 characters and differs only after them.
    std::string otherTail = Password() + std::string(50, 'x');
    ASSERT_EQ(KResource::addArchive(pak.c_str(), otherTail.c_str()), K_RES_OK);
    EXPECT_TRUE(log.Contains("Resource: added archive '" + pak + "' with 5 entries"));

    for (const auto& [name, bytes] : std::vector<std::pair<const char*, std::string>>{
             {"images/a.png", kPicture}, {"text/readme.txt", kReadme}, {"empty.txt", ""}}) {
        EXPECT_EQ(Load(name), bytes) << name;
        EXPECT_EQ(OpenAndRead(name), bytes) << name;
    }
    size_t memoryLength = 0;
    // getMemoryLog writes the buffer's length into memoryLength; building the string with that
    // length keeps any zero bytes inside the log.
    std::string memoryLog(KMiscTools::getMemoryLog(&memoryLength), memoryLength);
    // Only a 40-character prefix is searched, so even a partial copy of the key in either log
    // fails the test.
    EXPECT_EQ(log.Text().find(Password().substr(0, 40)), std::string::npos);
    EXPECT_EQ(memoryLog.find(Password().substr(0, 40)), std::string::npos);
}

TEST_F(ZipArchive, NamesIgnoreCaseButSlashesAreLiteral) {
    std::string pak = MakeZip({"-P", Password()});
    ASSERT_EQ(KResource::addArchive(pak.c_str(), TestKey().c_str()), K_RES_OK);
    struct Case {
        const char* name;
        bool found;
    };
    for (const Case& test : std::vector<Case>{{"images/a.png", true},
                                              {"Images/A.PNG", true},
                                              {"IMAGES/a.Png", true},
                                              {"images\\a.png", false},
                                              {"/images/a.png", false},
                                              {"images/a.pn", false},
                                              {"images/", false},
                                              {"images", false}}) {
        // Lookup folds letter case only. It does not turn a backslash into a slash, does not drop
        // a leading slash, and does not match a prefix. A folder entry such as images/ never
        // counts as a loadable file.
        EXPECT_EQ(Load(test.name) != "<none>", test.found) << test.name;
        EXPECT_EQ(OpenAndRead(test.name) != "<none>", test.found) << test.name;
    }
}

TEST_F(ZipArchive, WrongOrMissingKeyFindsNothing) {
    std::string pak = MakeZip({"-P", Password()});
    std::string wrong = TestKey();
    // Changes character 100, which lies inside the 255 that count. Choosing 'B' when the character
    // is already 'A' ensures the key really differs.
    wrong[100] = wrong[100] == 'A' ? 'B' : 'A';
    // Registration succeeds with a wrong, empty or null key alike; the failure shows up only when
    // an entry is read.
    for (const char* key : {wrong.c_str(), "", static_cast<const char*>(nullptr)}) {
        // Drops the archive registered in the previous pass, which could otherwise still answer
        // the lookups.
        KResource::cleanup();
        ASSERT_EQ(KResource::addArchive(pak.c_str(), key), K_RES_OK);
        EXPECT_EQ(Load("text/readme.txt"), "<none>");
        EXPECT_EQ(OpenAndRead("images/a.png"), "<none>");
    }
}

TEST_F(ZipArchive, DamagedEntryIsNotHandedOut) {
    struct Case {
        std::vector<std::string> zipArguments;
        const char* key;
        bool warnsOfChecksum;
    };
    // Stored without a password: the damage only shows in the CRC. Deflated
    // with a password: the damage breaks the stream or the CRC.
    for (const Case& test : std::vector<Case>{{{"-0"}, "", true},
                                              {{"-P", Password()}, TestKey().c_str(), false}}) {
        // Each case starts from an empty archive list and its own log capture, so one case's
        // warning cannot satisfy the next.
        KResource::cleanup();
        testsupport::LogCapture log;
        std::string pak = MakeZip(test.zipArguments);
        std::string bytes = testsupport::ReadFile(pak);
        // The picture's data starts after its local header, whose name comes
        // first in the file.
        const std::string first = "images/a.png";
        // A zip local header has 30 fixed bytes before the file name. The name's first occurrence
        // minus 30 is the header, and the signature check confirms it.
        size_t header = bytes.find(first) - 30;
        ASSERT_EQ(bytes.compare(header, 4, "PK\x03\x04"), 0);
        // Bytes 28 and 29 of the local header hold the extra field's length, low byte first.
        size_t extraLength = static_cast<unsigned char>(bytes[header + 28]) |
                             (static_cast<unsigned char>(bytes[header + 29]) << 8);
        // Entry data begins after the 30-byte header, the name and the extra field. Flipping one
        // bit 40 bytes into it damages the data and leaves every header intact.
        bytes[header + 30 + first.size() + extraLength + 40] ^= 0x20;
        Temp.Write("data.pak", bytes);

        ASSERT_EQ(KResource::addArchive(pak.c_str(), test.key), K_RES_OK);
        EXPECT_EQ(Load("images/a.png"), "<none>");
        EXPECT_EQ(OpenAndRead("images/a.png"), "<none>");
        // The damage stays in one entry and does not disable the whole archive.
        EXPECT_NE(Load("text/readme.txt"), "<none>") << "the other entries stay readable";
        // Only the stored case checks the warning text, because in the deflated case the damage
        // may show as a broken stream instead of a checksum.
        if (test.warnsOfChecksum) {
            EXPECT_TRUE(log.Contains("Resource: checksum error in '" + first + "' of archive '" +
                                     pak + "', WARNING"));
        }
    }
}

TEST_F(ZipArchive, StatAndEnumerate) {
    // A local time the DOS date can hold exactly (even seconds).
    std::tm when{};
    when.tm_year = 2021 - 1900;
    when.tm_mon = 6;
    when.tm_mday = 14;
    when.tm_hour = 9;
    when.tm_min = 41;
    when.tm_sec = 58;
    // tm_year counts from 1900 and tm_mon from zero. With tm_isdst at -1, mktime decides daylight
    // saving itself, so stamp is the local wall-clock time that zip records.
    when.tm_isdst = -1;
    time_t stamp = std::mktime(&when);
    utimbuf times{stamp, stamp};
    // Sets both access and modification time on the source file before zipping, so the entry's
    // stored time is known in advance.
    ASSERT_EQ(utime((Temp / "src/images/a.png").c_str(), &times), 0);
    std::string pak = MakeZip({});
    KResourceArchiveZip archive;
    ASSERT_EQ(archive.open(pak.c_str(), 1, ""), K_RES_OK);

    KResourceStat stat;
    // stat matches names regardless of case, like the lookups above.
    ASSERT_TRUE(archive.stat("IMAGES/A.PNG", &stat));
    EXPECT_FALSE(stat.isDirectory);
    EXPECT_TRUE(stat.inArchive);
    EXPECT_EQ(stat.size, static_cast<int64_t>(kPicture.size()));
    EXPECT_EQ(stat.modificationTime, static_cast<int64_t>(stamp));
    // The folder entry that zip -r wrote is reported as a folder.
    ASSERT_TRUE(archive.stat("images/", &stat));
    EXPECT_TRUE(stat.isDirectory);
    EXPECT_FALSE(archive.stat("images/b.png", &stat));

    std::set<std::string> seen;
    // Adds " dir" to folder names so the set also records each entry's kind. Returning true asks
    // enumerate to go on.
    auto collect = [](const char* name, bool isDirectory, void* userData) {
        static_cast<std::set<std::string>*>(userData)->insert(name + std::string(isDirectory ? " dir" : ""));
        return true;
    };
    // An empty prefix lists only the top level, so images/a.png and text/readme.txt do not appear.
    EXPECT_TRUE(archive.enumerate("", collect, &seen));
    EXPECT_EQ(seen, (std::set<std::string>{"images/ dir", "text/ dir", "empty.txt"}));
    seen.clear();
    // The folder prefix matches regardless of case, and its entries come back as names relative to
    // it.
    EXPECT_TRUE(archive.enumerate("Images", collect, &seen));
    EXPECT_EQ(seen, (std::set<std::string>{"a.png"}));
    auto stop = [](const char*, bool, void*) { return false; };
    // A callback that returns false stops the walk, and enumerate then returns false. The null
    // user pointer is never touched, because this callback ignores it.
    EXPECT_FALSE(archive.enumerate("", stop, nullptr));
}

}  // namespace
