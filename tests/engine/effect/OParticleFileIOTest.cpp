// The kit's file reader over loose files and both kinds of .pak, and the
// real kit refusing broken files through it.
#include "engine/effect/OParticleFileIO.h"

#include <gtest/gtest.h>

#include <string>

#include "_sdk/particles/ParticleKit.h"
#include "engine/core/OFileSystem.h"
#include "engine/effect/OEffectSystem.h"
#include "platform/resource/KResource.h"
#include "tests/support/FakeParticleTextures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingParticleDevice.h"
#include "tests/support/TempDir.h"
#include "tools/PakBuilder.h"

namespace {

// Ten distinct digits, so each read shows by its digits which bytes arrived; the file is exactly
// 10 bytes long, which fixes the end position used by Seek(-3, 2) below.
const std::string kBytes = "0123456789";

class OParticleFileIOTest : public ::testing::Test {
protected:
    // This gives each test a fresh file system rooted at its own temporary home with "data" as the
    // data folder, and no registered archives. The destructor's cleanup drops the archives a test
    // added so they cannot serve files to the next test.
    OParticleFileIOTest() {
        OFileSystem::Reset();
        OFileSystem::SetHomePath(Home.Path().string());
        OFileSystem::AddDataDirectory("data");
        KResource::cleanup();
    }
    ~OParticleFileIOTest() override {
        KResource::cleanup();
        OFileSystem::Reset();
    }

    testsupport::LogCapture log;
    testsupport::TempDir Home;
};

TEST_F(OParticleFileIOTest, ReadsCountWhatArrivedWhereverTheFileLives) {
    Home.Write("data/effects/loose.ptk", kBytes);
    Home.Write("packed/effects/zipped.ptk", kBytes);
    Home.Write("tarred/effects/tarred.ptk", kBytes);
    std::string error;
    // The archives are built from the "packed" and "tarred" folders, so their entries are named
    // relative to them, which is why "effects/zipped.ptk" and "effects/tarred.ptk" resolve. Those
    // folders lie outside "data", so those two files can only come from the archives.
    ASSERT_TRUE(pak::BuildZip(Home / "packed", Home / "a.pak", "key", &error)) << error;
    ASSERT_TRUE(pak::BuildTar(Home / "tarred", Home / "b.pak", "key", &error)) << error;
    ASSERT_EQ(KResource::addArchive((Home / "a.pak").c_str(), "key"), K_RES_OK);
    ASSERT_EQ(KResource::addArchive((Home / "b.pak").c_str(), "key"), K_RES_OK);

    // Every check runs against all three sources, so any difference between loose, zip and tar
    // reading fails with the path named in the trace.
    for (const char* path : {"effects/loose.ptk", "effects/zipped.ptk", "effects/tarred.ptk"}) {
        SCOPED_TRACE(path);
        OParticleFileIO reader(path);
        EXPECT_STREQ(reader.GetName(), path);
        ASSERT_FALSE(reader.IsFailed());
        // The start is a position like any other and spoils nothing.
        EXPECT_EQ(reader.Tell(), 0);
        char buffer[16] = {};
        EXPECT_EQ(reader.Read(buffer, 4), 4);
        EXPECT_EQ(std::string(buffer, 4), "0123");
        EXPECT_EQ(reader.Tell(), 4);
        // Only the six bytes left arrive, and the reader says so.
        EXPECT_EQ(reader.Read(buffer, 16), 6);
        EXPECT_EQ(std::string(buffer, 6), "456789");
        EXPECT_EQ(reader.Tell(), 10);
        // As these checks show, origin 0 counts from the start, 1 from the current position and 2
        // from the end: -3 from the end of 10 bytes lands at 7, leaving "789".
        EXPECT_EQ(reader.Seek(-3, 2), 0);
        EXPECT_EQ(reader.Read(buffer, 3), 3);
        EXPECT_EQ(std::string(buffer, 3), "789");
        // Seek returns 0 on success. The position goes to 2, then one more from the current
        // position gives 3, which Tell confirms after the unknown-origin call.
        EXPECT_EQ(reader.Seek(2, 0), 0);
        EXPECT_EQ(reader.Seek(1, 1), 0);
        EXPECT_EQ(reader.Seek(5, 7), 0);  // an unknown origin moves nothing
        EXPECT_EQ(reader.Tell(), 3);
        // Write is refused with 0 bytes, and the refusal does not mark the reader failed.
        EXPECT_EQ(reader.Write(buffer, 3), 0);
        EXPECT_FALSE(reader.IsFailed());
    }
}

// A reader on an absent path opens failed. Read then yields 0 bytes, Seek returns 1 where a
// working reader returns 0, and Tell stays at 0.
TEST_F(OParticleFileIOTest, AMissingFileReadsNothingAndRefusesSeeks) {
    OParticleFileIO reader("effects/none.ptk");
    EXPECT_TRUE(reader.IsFailed());
    char buffer[4];
    EXPECT_EQ(reader.Read(buffer, 4), 0);
    EXPECT_EQ(reader.Seek(0, 0), 1);
    EXPECT_EQ(reader.Tell(), 0);
}

// The real kit on a recording device under the effect system.
class RealKitTest : public OParticleFileIOTest {
protected:
    // Members are built before this body runs, so device exists when AttachDevice takes its
    // address. The effect system singleton owns the kit library made for kParticleKitVersion, and
    // OEffectSystem::Delete in the destructor runs before the members go.
    RealKitTest() {
        OEffectSystem* system = OEffectSystem::New();
        ParticleKit::IParticleLibrary* library = ParticleKit::CreateParticleLibrary(ParticleKit::kParticleKitVersion);
        system->SetLibrary(library);
        library->AttachDevice(&device);
    }
    ~RealKitTest() override { OEffectSystem::Delete(); }

    testsupport::FakeParticleTextures textures{true};
    testsupport::RecordingParticleDevice device;
};

TEST_F(RealKitTest, BrokenAndMissingFilesAreWarnedWithTheKitsTextNamingThem) {
    const std::string good =
        "<particle_effect version=\"1\"><emitter name=\"e\"><layer texture=\"p.png\"/></emitter></particle_effect>";
    Home.Write("data/effects/broken.ptk", "<particle_effect version=\"2\"/>");
    Home.Write("data/effects/good.ptk", good);

    OEffectSystem* system = OEffectSystem::G();
    for (const char* name : {"broken", "missing"}) {
        SCOPED_TRACE(name);
        OIdx idx = 5;
        // Failure shows as -1 in the returned value, for a file with the wrong version and for one
        // that does not exist alike.
        EXPECT_EQ(int32_t(system->LoadInternalEffectProto(idx, name, true)), -1);
        // Each failure is logged with the file's path, then ":1: ", then the kit's message.
        EXPECT_TRUE(log.Contains(std::string("effects/") + name + ".ptk:1: ")) << log.Text();
    }
    EXPECT_TRUE(log.Contains("effects/broken.ptk:1: \"version\" is \"2\", not \"1\""));
    // Only the good file counts, so a loaded count of 1 proves the two failures left nothing
    // loaded.
    OIdx idx;
    system->LoadInternalEffectProto(idx, "good", true);
    EXPECT_TRUE(idx.IsValid());
    EXPECT_EQ(system->GetLoadedCount(), 1);
}

}  // namespace
