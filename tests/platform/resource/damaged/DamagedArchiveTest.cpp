/*
 * Tests that tar and zip archives whose size fields were changed after building refuse the damaged
 * entry on every reading path, while their other entries still read. DamagedArchive builds
 * data.pak from src with the tar or zip command, then edits the size fields in the raw bytes and
 * writes the file back. Tar archives are scrambled only after that edit. Each case is read through
 * KResource open and load, then through the XML cache or KVideo depending on the extension, and
 * the expected warning is checked. Another test calls the archive classes directly. A third checks
 * that a real, highly compressed entry is not mistaken for damage.
 */
#include <gtest/gtest.h>
#include <unzip.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/core/xmldata/OXmlDataCache.h"
#include "platform/resource/KResource.h"
#include "platform/resource/KResourceArchiveTar.h"
#include "platform/resource/KResourceArchiveZip.h"
#include "platform/video/KVideo.h"
#include "tests/platform/resource/ArchiveFixtures.h"
#include "tests/support/LogCapture.h"

using namespace archivetest;

namespace {

const std::string kXml = "<settings>" + std::string(2000, ' ') + "</settings>";

// Writes value low byte first, the byte order zip uses for its fields.
void Put32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Identity transform: leaves a size field as it was.
uint32_t Same(uint32_t size) { return size; }

// Reads four bytes low byte first; each byte is cast to unsigned char first, so it is not
// sign-extended.
uint32_t Get32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

// Sets the sizes of `name` in its local header and its central directory
// entry alike, so the damage is only in the numbers.
void SetZipSizes(std::string& bytes, const std::string& name, const std::function<uint32_t(uint32_t)>& compressed,
                 const std::function<uint32_t(uint32_t)>& uncompressed) {
    int patched = 0;
    // The bound keeps the 46-byte fixed part of a central directory entry, plus the name, inside
    // the buffer before any compare reads it.
    for (size_t at = 0; at + 46 + name.size() <= bytes.size(); ++at) {
        size_t sizes = 0;
        // In a local header the name starts at 30, with the compressed and uncompressed sizes at
        // 18 and 22. In a central directory entry the name starts at 46, with the sizes at 20 and
        // 24.
        if (bytes.compare(at, 4, "PK\x03\x04") == 0 && bytes.compare(at + 30, name.size(), name) == 0)
            sizes = at + 18;
        else if (bytes.compare(at, 4, "PK\x01\x02") == 0 && bytes.compare(at + 46, name.size(), name) == 0)
            sizes = at + 20;
        if (!sizes) continue;
        Put32(bytes, sizes, compressed(Get32(bytes, sizes)));
        Put32(bytes, sizes + 4, uncompressed(Get32(bytes, sizes + 4)));
        ++patched;
    }
    // There must be exactly two copies, one local and one central. Any other count means the name
    // was not found, or was found somewhere else as well.
    ASSERT_EQ(patched, 2) << name;
}

class DamagedArchive : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        // The cache is created here and deleted in TearDown, because the test reaches it through
        // OXmlDataCache::G().
        OXmlDataCache::New();
        WriteTree("src", {{"a.xml", kXml}, {"data/x.xml", kXml}, {"data/x.ogv", std::string(3000, 'v')}});
    }
    void TearDown() override {
        OXmlDataCache::Delete();
        ResourceTest::TearDown();
    }
    std::string Build(const std::vector<std::string>& argv) {
        std::filesystem::remove(Temp / "data.pak");
        EXPECT_TRUE(RunProgram(argv, Temp / "src"));
        return testsupport::ReadFile(Temp / "data.pak");
    }
    // A scrambled tar whose entry `name` claims `size` (twelve octal digits).
    std::string Tar(const std::string& name, const char* size) {
        std::string bytes =
            Build({"tar", "--format=gnu", "-cf", Temp / "data.pak", "a.xml", "data/x.ogv", "data/x.xml"});
        // Tar headers sit on 512-byte block boundaries and begin with the entry name.
        for (size_t header = 0; header + 512 <= bytes.size(); header += 512) {
            // The compare includes the name's terminating zero, so a longer name with the same
            // start does not match.
            if (bytes.compare(header, name.size() + 1, name.c_str(), name.size() + 1) != 0) continue;
            // The 12-byte size field of a tar header begins at offset 124 and holds octal digits.
            std::memcpy(&bytes[header + 124], size, 12);
            std::string pak = Temp.Write("data.pak", bytes);
            // Scrambling comes after the edit, so the header is changed while still in plain form.
            ScrambleFile(pak, TestKey());
            return pak;
        }
        ADD_FAILURE() << name << " not found";
        return "";
    }
    // A zip of the tree, deflated (or stored) and protected with the key.
    std::string Zip(bool stored, const std::string& name, const std::function<uint32_t(uint32_t)>& compressed,
                    const std::function<uint32_t(uint32_t)>& uncompressed) {
        // -0 stores the files and -9 deflates at the highest level. The password is the key's
        // first 255 characters, as in the other zip tests.
        std::string bytes = Build({"zip", "-q", stored ? "-0" : "-9", "-P", TestKey().substr(0, 255), Temp / "data.pak",
                                   "a.xml", "data/x.ogv", "data/x.xml"});
        SetZipSizes(bytes, name, compressed, uncompressed);
        return Temp.Write("data.pak", bytes);
    }
};

// Sizes that run past the archive are damage: nothing is sized from them,
// the entry is neither opened nor loaded, and the other entries stay readable.
TEST_F(DamagedArchive, SizesBeyondTheArchiveAreRefused) {
    // Fits in 32 bits, yet far exceeds any of these small archives.
    const uint32_t kFourGb = 4000000000u;
    const char* const kInvalid = "seems to be invalid, WARNING";
    const char* const kChecksum = "checksum error";
    auto fourGb = [&](uint32_t) { return kFourGb; };
    auto oneMore = [](uint32_t size) { return size + 1; };
    struct Case {
        const char* label;
        std::function<std::string()> make;
        std::string name;
        const char* warning;
    } cases[] = {
        // Twelve octal digits hold at most 64 GiB less one byte.
        {"tar, 8 GiB", [&] { return Tar("data/x.xml", "100000000000"); }, "data/x.xml", kInvalid},
        {"tar, 64 GiB", [&] { return Tar("data/x.xml", "777777777777"); }, "data/x.xml", kInvalid},
        {"tar video, 8 GiB", [&] { return Tar("data/x.ogv", "100000000000"); }, "data/x.ogv", kInvalid},
        {"zip, compressed 4 GB", [&] { return Zip(false, "data/x.xml", fourGb, Same); }, "data/x.xml", kChecksum},
        {"zip, inflates to 4 GB", [&] { return Zip(false, "data/x.xml", Same, fourGb); }, "data/x.xml", kChecksum},
        {"zip video, both 4 GB", [&] { return Zip(false, "data/x.ogv", fourGb, fourGb); }, "data/x.ogv", kChecksum},
        {"zip stored, a byte more", [&] { return Zip(true, "data/x.xml", Same, oneMore); }, "data/x.xml", kChecksum},
    };
    for (const Case& c : cases) {
        KResource::cleanup();
        testsupport::LogCapture log;
        // KResource::cleanup above removed the previous case's archive before this one is built
        // and registered.
        std::string pak = c.make();
        ASSERT_EQ(KResource::addArchive(pak.c_str(), TestKey().c_str()), K_RES_OK) << c.label;
        EXPECT_EQ(OpenAndRead(c.name.c_str()), "<none>") << c.label;
        EXPECT_EQ(Load(c.name.c_str()), "<none>") << c.label;
        EXPECT_EQ(Load("a.xml"), kXml) << c.label;
        // An XML entry goes through the data cache as well, which must return null and log the
        // open failure. The video entry is tried through KVideo instead.
        if (c.name.ends_with(".xml")) {
            EXPECT_EQ(OXmlDataCache::G()->Load(c.name.c_str(), true, "settings", true), nullptr) << c.label;
            EXPECT_TRUE(log.Contains("Load file error: " + c.name + ", Desc: Failed to open file")) << c.label;
        } else {
            KVideo video;
            EXPECT_FALSE(video.open(c.name.c_str(), true, false)) << c.label;
        }
        // Tar cases warn that the entry seems invalid; zip cases report a checksum error.
        EXPECT_TRUE(log.Contains(c.warning)) << c.label;
    }
}

// The archives themselves, without the resource layer's fallbacks.
TEST_F(DamagedArchive, ArchivesHandOutNothingForADamagedSize) {
    std::string tar = Tar("data/x.xml", "777777777777");
    KResourceArchiveTar tarArchive;
    ASSERT_EQ(tarArchive.open(tar.c_str(), 1, TestKey().c_str()), K_RES_OK);
    // An uncompressed size just short of the 32-bit maximum, while the compressed size stays as it
    // was.
    std::string zip = Zip(false, "data/x.xml", Same, [](uint32_t) { return 0xFFFFFFF0u; });
    KResourceArchiveZip zipArchive;
    ASSERT_EQ(zipArchive.open(zip.c_str(), 1, TestKey().c_str()), K_RES_OK);
    for (KResourceArchive* archive :
         {static_cast<KResourceArchive*>(&tarArchive), static_cast<KResourceArchive*>(&zipArchive)}) {
        EXPECT_EQ(archive->openFile("data/x.xml"), nullptr);
        unsigned char* buffer = nullptr;
        size_t size = 0;
        EXPECT_FALSE(archive->loadFile("data/x.xml", &buffer, &size));
        // buffer stays null on failure, so nothing is allocated from the damaged size.
        EXPECT_EQ(buffer, nullptr);
        // The same archive object still loads a.xml correctly after the refusal.
        ASSERT_TRUE(archive->loadFile("a.xml", &buffer, &size));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), kXml);
        delete[] buffer;
    }
}

// Zeros deflate at about 1028 to 1, close to the format's limit: the bound
// must not refuse them.
TEST_F(DamagedArchive, DeflateAtItsBestRatioStillLoads) {
    // Ten MiB of zero bytes replace data/x.ogv in src before the zip is built.
    const std::string zeros(10 << 20, '\0');
    WriteTree("src", {{"data/x.ogv", zeros}});
    std::string zip = Zip(false, "data/x.ogv", Same, Same);
    KResourceArchiveZip archive;
    ASSERT_EQ(archive.open(zip.c_str(), 1, TestKey().c_str()), K_RES_OK);
    for (const KResourceArchiveZipEntry* entry : archive.entries()) {
        if (entry->name == "data/x.ogv") {
            // Checks that the built entry really reaches a ratio above 1000, so a load that
            // succeeds here proves something.
            EXPECT_GT(entry->info->uncompressed_size / entry->info->compressed_size, 1000u);
        }
    }
    unsigned char* buffer = nullptr;
    size_t size = 0;
    ASSERT_TRUE(archive.loadFile("data/x.ogv", &buffer, &size));
    // Compared as a whole rather than with EXPECT_EQ, so a failure does not print ten MiB.
    EXPECT_TRUE(std::string(reinterpret_cast<char*>(buffer), size) == zeros);
    delete[] buffer;
}

}  // namespace
