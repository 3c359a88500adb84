/*
 * Brings the engine up the way the game does, over a temporary home folder that holds one
 * scrambled tar archive, and checks which window each renderer setting opens. SetUp builds the
 * archive from a single file, scrambles it with the test key and deletes the loose copy, so the
 * file can only come from the archive, then mounts it. TearDown deletes the engine before it
 * releases resources, then restores the process-wide renderer kind, cursor flag and quit message
 * so the next test starts from the defaults. The tests cover a Direct3D 9 engine from creation to
 * deletion, a table of renderer settings with injected runtime faults, and the program ending when
 * no Direct3D runtime loads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/_include/CreateEngine.h"
#include "engine/_include/IEngine.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/main/OEngine.h"
#include "platform/KDuvo.h"
#include "platform/d3d/KWindowD3D.h"
#include "platform/gl/KWindowGL.h"
#include "platform/os/Window.h"
#include "platform/resource/KResource.h"
#include "tests/platform/resource/ArchiveFixtures.h"
#include "tests/support/D3DSeams.h"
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
        // With the loose file gone, any later successful open of only.txt can only be served by
        // the mounted archive.
        std::filesystem::remove(Temp / "only.txt");
        OFileSystem::Reset();
        OFileSystem::SetHomePath(Temp.Path().string());
        OFileSystem::AddDataDirectory("data");
        KResource::cleanup();
        // The key passed here is the same one that scrambled the archive above.
        ASSERT_EQ(KResource::addArchive((Temp / "data.pak").c_str(), archivetest::TestKey().c_str()), K_RES_OK);
    }
    void TearDown() override {
        // The engine is deleted first. Its shutdown closes the archives itself, as the first test
        // shows when only.txt no longer opens afterwards.
        OEngine::Delete();
        OMessageResources::Delete();
        KResource::cleanup();
        OFileSystem::Reset();
        // These settings are process-wide and would otherwise carry over into the next test.
        os::ClearQuitMessage();
        KDuvo::rendererKind = K_RENDERER_OPENGL;
        KWindow::cursorHidden = false;
        os::ShowSystemCursor();
    }

    // Probes whether only.txt can still be read through the resource layer, which tells whether
    // the archive is still mounted.
    static bool Opens(const char* path) {
        KResource file;
        return file.open(path) == K_RES_OK;
    }

    testsupport::LogCapture log;
    // Records message boxes instead of showing them, so an empty list means engine creation raised
    // no error box.
    testsupport::RecordingMessageBoxes boxes;
};

TEST_F(EngineWindowTest, DirectX9OpensTheDirect3D9WindowRendersAndClosesTheArchivesAtTheEnd) {
    ASSERT_TRUE(Opens("only.txt"));
    CreateEngine(testsupport::EngineTestSetup::Params(sEngineParams::RENDERER_DIRECTX9, 640, 480));
    ASSERT_NE(gEngine, nullptr);
    EXPECT_TRUE(log.Contains("OGraphicsEngine is in directX9 mode"));
    EXPECT_TRUE(log.Contains("D3D9: game window successfully created"));
    EXPECT_TRUE(log.Contains("D3D9: display adapter is '"));
    EXPECT_EQ(KDuvo::rendererKind, K_RENDERER_DIRECT3D9);
    EXPECT_NE(dynamic_cast<KWindowD3D9*>(OGraphicsEngine::G()->Window), nullptr);
    EXPECT_NE(OGraphicsEngine::G()->Batch, nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());
    // The dummy audio driver stands for a sound device.
    ASSERT_NE(gEngine->GetSoundSystem(), nullptr);
    EXPECT_TRUE(gEngine->GetSoundSystem()->IsCreated());

    // Three rendered frames must not set the quit request. Quit then sets it, and IsQuitRequested
    // reports it.
    for (int frame = 0; frame < 3; ++frame) gEngine->RenderFrame();
    EXPECT_FALSE(gEngine->IsQuitRequested());
    gEngine->Quit();
    EXPECT_TRUE(gEngine->IsQuitRequested());

    OEngine::Delete();
    EXPECT_EQ(gEngine, nullptr);
    // The open now fails, so deleting the engine unmounted the archive that SetUp mounted.
    EXPECT_FALSE(Opens("only.txt"));
}

// Each renderer setting and the window it opens, the Direct3D 9 runtime
// missing in the last row.
TEST_F(EngineWindowTest, EachRendererSettingOpensItsWindowAndAMissingDirect3D9FallsBackTo8) {
    // renderer is the setting asked for. missingVersion is the Direct3D runtime the fault seam
    // removes, with 0 for none. kind is the renderer kind expected to result.
    struct Case {
        int32_t renderer;
        int missingVersion;
        int32_t kind;
    };
    for (const Case& c : {Case{sEngineParams::RENDERER_OPENGL, 0, K_RENDERER_OPENGL},
                          Case{sEngineParams::RENDERER_DIRECTX8, 0, K_RENDERER_DIRECT3D8},
                          Case{sEngineParams::RENDERER_DIRECTX9, 9, K_RENDERER_DIRECT3D8}}) {
        SCOPED_TRACE(c.renderer);
        // Only log lines written after this point count, so messages from earlier rows cannot
        // satisfy a later row's checks.
        const size_t linesBefore = log.Lines().size();
        const auto logged = [&](const std::string& text) {
            const std::vector<std::string> lines = log.Lines();
            return std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(linesBefore), lines.end(),
                               [&](const std::string& line) { return line.find(text) != std::string::npos; });
        };
        // In the last row DirectX9 is asked for while version 9 is missing. Creation logs both
        // failures and falls back, which is why that row expects K_RENDERER_DIRECT3D8.
        testsupport::D3DFaults faults(d3d::FaultPlan{}, c.missingVersion);
        CreateEngine(testsupport::EngineTestSetup::Params(c.renderer, 640, 480));
        ASSERT_NE(gEngine, nullptr);
        EXPECT_EQ(KDuvo::rendererKind, c.kind);
        KWindow* window = OGraphicsEngine::G()->Window;
        // Exactly one cast should succeed: KWindowGL for the OpenGL kind, KWindowD3D for the
        // Direct3D 8 kind.
        EXPECT_EQ(dynamic_cast<KWindowGL*>(window) != nullptr, c.kind == K_RENDERER_OPENGL);
        EXPECT_EQ(dynamic_cast<KWindowD3D*>(window) != nullptr, c.kind == K_RENDERER_DIRECT3D8);
        EXPECT_EQ(logged("OGraphicsEngine directX9 mode create failed, try to re-create in directX8 mode"),
                  c.missingVersion == 9);
        EXPECT_EQ(logged("D3D9: couldn't open d3d9.dll, ERROR"), c.missingVersion == 9);
        gEngine->RenderFrame();
        // Deleting at the end of each row lets the next row create a fresh engine.
        OEngine::Delete();
    }
}

using EngineWindowDeathTest = EngineWindowTest;

TEST_F(EngineWindowDeathTest, WithBothDirect3DRuntimesMissingTheProgramEnds) {
    // With runtimeMissing set, no fallback renderer is left, so CreateEngine is expected to panic
    // with the message below.
    testsupport::D3DFaults faults(d3d::FaultPlan{.runtimeMissing = true});
    // Panics are written to stderr by the headless box sink, not recorded.
    os::SetMessageBoxSink(nullptr);
    EXPECT_PANIC(CreateEngine(testsupport::EngineTestSetup::Params(sEngineParams::RENDERER_DIRECTX9, 640, 480)),
                 "Graphics engine initialization failed. The engine needs at least DirectX8 and proper "
                 "graphics card drivers!");
}

}  // namespace
