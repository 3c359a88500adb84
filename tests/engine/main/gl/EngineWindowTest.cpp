#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/_include/CreateEngine.h"
#include "engine/_include/IEngine.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/main/OEngine.h"
#include "platform/KDuvo.h"
#include "platform/gl/KWindowGL.h"
#include "platform/os/Window.h"
#include "platform/resource/KResource.h"
#include "tests/platform/resource/ArchiveFixtures.h"
#include "tests/support/Death.h"
#include "engine/_include/ISoundSystem.h"
#include "tests/support/EngineTestSetup.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// The engine as the game creates it, with the default window maker, over a
// home folder whose one archive is mounted.
class EngineWindowTest : public testsupport::TempDirTest {
protected:
    void SetUp() override {
        // No window manager hands out the focus under Xvfb.
        setenv("GAME_ASSUME_FOREGROUND", "1", 1);
        OMessageResources::New();
        Temp.Write("only.txt", "inside");
        ASSERT_TRUE(archivetest::RunProgram({"tar", "-cf", Temp / "data.pak", "only.txt"}, Temp.Path().string()));
        archivetest::ScrambleFile(Temp / "data.pak", archivetest::TestKey());
        std::filesystem::remove(Temp / "only.txt");
        OFileSystem::Reset();
        OFileSystem::SetHomePath(Temp.Path().string());
        OFileSystem::AddDataDirectory("data");
        KResource::cleanup();
        ASSERT_EQ(KResource::addArchive((Temp / "data.pak").c_str(), archivetest::TestKey().c_str()), K_RES_OK);
    }
    void TearDown() override {
        OEngine::Delete();
        OMessageResources::Delete();
        KResource::cleanup();
        OFileSystem::Reset();
        os::ClearQuitMessage();
        KDuvo::rendererKind = K_RENDERER_OPENGL;
        KWindow::cursorHidden = false;
        os::ShowSystemCursor();
    }

    static bool Opens(const char* path) {
        KResource file;
        return file.open(path) == K_RES_OK;
    }

    testsupport::LogCapture log;
    testsupport::RecordingMessageBoxes boxes;
};

TEST_F(EngineWindowTest, DirectX9OpensTheOpenGLWindowRendersAndClosesTheArchivesAtTheEnd) {
    ASSERT_TRUE(Opens("only.txt"));
    CreateEngine(testsupport::EngineTestSetup::Params(sEngineParams::RENDERER_DIRECTX9, 640, 480));
    ASSERT_NE(gEngine, nullptr);
    EXPECT_TRUE(log.Contains("OGraphicsEngine opens the openGL window in place of directX9"));
    EXPECT_TRUE(log.Contains("OGraphicsEngine is in directX9 mode"));
    EXPECT_EQ(KDuvo::rendererKind, K_RENDERER_OPENGL);
    EXPECT_NE(dynamic_cast<KWindowGL*>(OGraphicsEngine::G()->Window), nullptr);
    EXPECT_NE(OGraphicsEngine::G()->Batch, nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());
    // The dummy audio driver stands for a sound device.
    ASSERT_NE(gEngine->GetSoundSystem(), nullptr);
    EXPECT_TRUE(gEngine->GetSoundSystem()->IsCreated());

    for (int frame = 0; frame < 3; ++frame) gEngine->RenderFrame();
    EXPECT_FALSE(gEngine->IsQuitRequested());
    gEngine->Quit();
    EXPECT_TRUE(gEngine->IsQuitRequested());

    OEngine::Delete();
    EXPECT_EQ(gEngine, nullptr);
    EXPECT_FALSE(Opens("only.txt"));
}

}  // namespace
