/*
 * Tests how names resolve between loose files in the data folder and registered archives, how data
 * folders mount their archives through OFileSystem, what KResource::exists reports, and that only
 * regular files open. ResourceLookup builds data.pak, a protected zip, from one tree and
 * data_en-us.pak, a scrambled tar, from another. It sets the archive key before each test, and
 * TearDown clears it again. Some tests use no fixture and work in their own temporary folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/core/OFileSystem.h"
#include "platform/resource/KResource.h"
#include "tests/platform/resource/ArchiveFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StoredZip.h"
#include "tests/support/TempDir.h"

using namespace archivetest;

namespace {

class ResourceLookup : public ResourceTest {
protected:
    // "data.pak" (zip, protected) and "data_en-us.pak" (scrambled tar) beside
    // the loose data folder.
    void SetUp() override {
        ResourceTest::SetUp();
        WriteTree("data", {{"fonts.xml", "loose fonts"}, {"images/p.png", "loose picture"}});
        WriteTree("zipped", {{"fonts.xml", "zipped fonts"},
                             {"images/p.png", "zipped picture"},
                             {"only.txt", "zipped only"}});
        WriteTree("tarred", {{"only.txt", "tarred only"}, {"tar.txt", "tarred"}});
        // Zipping "." from inside zipped keeps entry names relative, such as images/p.png.
        ASSERT_TRUE(RunProgram({"zip", "-q", "-r", "-P", TestKey().substr(0, 255),
                                Temp / "data.pak", "."},
                               Temp / "zipped"));
        ASSERT_TRUE(RunProgram({"tar", "-cf", Temp / "data_en-us.pak", "only.txt", "tar.txt"},
                               Temp / "tarred"));
        ScrambleFile(Temp / "data_en-us.pak", TestKey());
        KResource::setArchiveKey(TestKey());
    }
    void TearDown() override {
        KResource::setArchiveKey("");
        ResourceTest::TearDown();
    }
};

TEST_F(ResourceLookup, OpenPrefersLooseFilesAndLoadPrefersArchives) {
    // data.pak is registered before data_en-us.pak, so for a name stored in both archives the zip
    // copy comes first.
    ASSERT_EQ(KResource::addArchive((Temp / "data.pak").c_str(), TestKey().c_str()), K_RES_OK);
    ASSERT_EQ(KResource::addArchive((Temp / "data_en-us.pak").c_str(), TestKey().c_str()),
              K_RES_OK);
    struct Case {
        const char* name;
        const char* opened;
        const char* loaded;
    };
    for (const Case& test : std::vector<Case>{
             {"fonts.xml", "loose fonts", "zipped fonts"},
             {"FONTS.XML", "loose fonts", "zipped fonts"},
             {"images/p.png", "loose picture", "zipped picture"},
             {"only.txt", "zipped only", "zipped only"},  // registration order
             {"Tar.txt", "tarred", "tarred"},
             {"missing.txt", "<none>", "<none>"}}) {
        EXPECT_EQ(OpenAndRead(test.name), test.opened) << test.name;
        EXPECT_EQ(Load(test.name), test.loaded) << test.name;
    }
    // Callers that count in 32 bits get the same bytes.
    void* bytes = nullptr;
    // This overload reports the size as an int. The caller owns the buffer and frees it with
    // delete[] as unsigned char.
    int size = 0;
    ASSERT_TRUE(KResource::loadResource("fonts.xml", &bytes, &size));
    EXPECT_EQ(std::string(static_cast<char*>(bytes), size), "zipped fonts");
    delete[] static_cast<unsigned char*>(bytes);

    // A full path opens the file itself, never an archive's copy.
    std::string full = Temp / "data/fonts.xml";
    EXPECT_EQ(OpenAndRead(full.c_str()), "loose fonts");
    EXPECT_EQ(Load(full.c_str()), "loose fonts");

    // cleanup drops every registered archive. Names found only in an archive disappear, while
    // loose files still open.
    KResource::cleanup();
    EXPECT_EQ(OpenAndRead("only.txt"), "<none>");
    EXPECT_EQ(OpenAndRead("fonts.xml"), "loose fonts");
}

TEST_F(ResourceLookup, DataFoldersMountTheirArchivesWithTheKey) {
    testsupport::LogCapture log;
    // Neither folder exists as a folder. Only the archive beside the first one is present, and the
    // missing one must be skipped quietly.
    OFileSystem::AddDataDirectory("data_en-us");
    OFileSystem::AddDataDirectory("data_missing");
    // The adder is set before AddPakFiles, which passes each archive path to it. The log line
    // below shows that data.pak went through KResource::addPakFile.
    OFileSystem::SetArchiveAdder(KResource::addPakFile);
    OFileSystem::AddPakFiles();
    // The last data folder's archive is searched first.
    EXPECT_EQ(Load("only.txt"), "tarred only");
    EXPECT_EQ(Load("fonts.xml"), "zipped fonts");
    EXPECT_TRUE(log.Contains("Add .pak file: " + Temp / "data.pak"));
    EXPECT_FALSE(log.Contains("data_missing.pak")) << "a missing archive logs nothing";
    // Registering a path with no file behind it returns K_RES_UNKNOWN_ARCHIVE and not K_RES_OK.
    EXPECT_EQ(KResource::addArchive((Temp / "data_missing.pak").c_str(), ""),
              K_RES_UNKNOWN_ARCHIVE);
}

// Whether a file is there is looked up where open looks, without reading
// it: a damaged entry is there, and only its open fails and warns.
TEST_F(ResourceLookup, ExistsFindsFilesWhereOpenLooksWithoutReadingThem) {
    // broken.pak holds one stored entry. The checksum warning expected at the end shows that the
    // entry's data does not match its header.
    ASSERT_TRUE(testsupport::WriteStoredZip(Temp / "broken.pak", {{"maps/m_resources.xml", "<resources/>", true}}));
    for (const char* archive : {"data.pak", "data_en-us.pak", "broken.pak"})
        ASSERT_EQ(KResource::addArchive((Temp / archive).c_str(), TestKey().c_str()), K_RES_OK) << archive;
    struct Case {
        std::string name;
        bool there;
    };
    // Folders count as absent in every form: a loose folder, a zip folder entry with or without
    // the slash, and maps, which appears only as the start of an entry name in broken.pak.
    for (const Case& test : std::vector<Case>{{"fonts.xml", true},
                                              {"FONTS.XML", true},
                                              {"only.txt", true},
                                              {"Tar.txt", true},
                                              {"maps/m_resources.xml", true},
                                              {Temp / "data/fonts.xml", true},
                                              {"missing.txt", false},
                                              {Temp / "data/missing.txt", false},
                                              {"images", false},  // a loose folder and a zip folder entry
                                              {"images/", false},
                                              {"maps", false}}) {
        testsupport::LogCapture log;
        EXPECT_EQ(KResource::exists(test.name.c_str()), test.there) << test.name;
        // An empty log shows that exists neither opened nor read the damaged entry.
        EXPECT_TRUE(log.Lines().empty()) << test.name << ": " << log.Text();
    }
    // A null name is answered with false.
    EXPECT_FALSE(KResource::exists(nullptr));

    testsupport::LogCapture log;
    EXPECT_EQ(OpenAndRead("maps/m_resources.xml"), "<none>");
    EXPECT_TRUE(log.Contains("Resource: checksum error in 'maps/m_resources.xml' of archive '" + Temp / "broken.pak" +
                             "', WARNING"));
}

// Only regular files open, and the open never waits: a pipe without a
// writer would block it for good.
TEST(KResource, APipeAFolderAndADeviceDoNotOpen) {
    testsupport::TempDir temp;
    // mkfifo creates a named pipe with no writer. Opening it for reading in blocking mode would
    // wait for one.
    ASSERT_EQ(mkfifo((temp / "pipe").c_str(), 0600), 0);
    std::filesystem::create_directories(temp / "folder");
    // /dev/zero is a character device and endless, so it is refused as well.
    for (const std::string& path : {temp / "pipe", temp / "folder", std::string("/dev/zero")}) {
        KResource file;
        EXPECT_NE(file.open(path.c_str()), K_RES_OK) << path;
    }
    KResource file;
    EXPECT_EQ(file.open(temp.Write("file", "x").c_str()), K_RES_OK);
}

// A freshly built KResource has no file, and each call returns K_RES_NOT_OPEN instead of failing
// in some other way.
TEST(KResource, WithoutAnOpenFileEveryOperationSaysSo) {
    KResource resource;
    char byte;
    int64_t position;
    EXPECT_EQ(resource.read(&byte, 1), K_RES_NOT_OPEN);
    EXPECT_EQ(resource.seek(KResource::kSeekStart, 0), K_RES_NOT_OPEN);
    EXPECT_EQ(resource.tell(&position), K_RES_NOT_OPEN);
    EXPECT_EQ(resource.getSize(&position), K_RES_NOT_OPEN);
}

}  // namespace
