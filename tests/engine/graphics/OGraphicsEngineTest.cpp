/*
 * Tests how OGraphicsEngine::Create turns a renderer number into a window kind and opens the game
 * window. It also tests what Create does when a window fails to open, does not fit the desktop, or
 * comes with no batch. Each engine is built through the fixture's Create helper and must be
 * removed with OGraphicsEngine::Delete before another is made in the same test. The
 * EngineTestSetup member steers window creation through its factory's kinds, opens, fits and
 * makesNone fields, and records the log, message boxes and system state that the checks read. The
 * death tests expect Create to end the process with a given panic text.
 */
#include "engine/graphics/OGraphicsEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/DuvoEventCallBack.h"
#include "platform/KDuvo.h"
#include "tests/support/EngineTestSetup.h"

namespace {

using testsupport::EngineTestSetup;
using testsupport::FakeWindow;

class OGraphicsEngineTest : public ::testing::Test {
protected:
    // New and Create are always paired here, so each test gets an engine that already has its
    // window and batch.
    OGraphicsEngine* Create(const sEngineParams& params) {
        OGraphicsEngine* graphics = OGraphicsEngine::New();
        graphics->Create(params);
        return graphics;
    }
    // Reads the window of the current global engine, so it only means something between a Create
    // and the matching OGraphicsEngine::Delete.
    FakeWindow* Window() { return static_cast<FakeWindow*>(OGraphicsEngine::G()->Window); }

    EngineTestSetup setup;
};

TEST_F(OGraphicsEngineTest, RendererChoosesTheWindowKindAndSaysSo) {
    struct sCase {
        int32_t renderer;
        int32_t kind;
        const char* line;
    };
    // Renderer values 3 and 1 both expect a Direct3D 9 window and the same log line, so value 1
    // takes the Direct3D 9 path too.
    const sCase kCases[] = {
        {0, K_RENDERER_OPENGL, "OGraphicsEngine is in openGL mode"},
        {2, K_RENDERER_DIRECT3D8, "OGraphicsEngine is in directX8 mode"},
        {3, K_RENDERER_DIRECT3D9, "OGraphicsEngine is in directX9 mode"},
        {1, K_RENDERER_DIRECT3D9, "OGraphicsEngine is in directX9 mode"},
    };
    for (const sCase& c : kCases) {
        SCOPED_TRACE(c.renderer);
        // Cleared for each case so the vector holds only this Create's windows; a single entry
        // shows no fallback window was made.
        setup.factory.kinds.clear();
        OGraphicsEngine* graphics = Create(EngineTestSetup::Params(c.renderer));
        EXPECT_EQ(setup.factory.kinds, std::vector<int32_t>{c.kind});
        EXPECT_EQ(KDuvo::rendererKind, c.kind);
        EXPECT_TRUE(setup.log.Contains(c.line));
        // Order matters: aspect correction is set on the window before it is opened.
        EXPECT_EQ(Window()->calls, (std::vector<std::string>{"setAspectCorrection 1",
                                                             "openGameWindow 1366 854 32 1 Game 0"}));
        EXPECT_EQ(Window()->eventCallback, &DuvoEventCallBack);
        EXPECT_NE(graphics->Batch, nullptr);
        EXPECT_FALSE(graphics->FullscreenForced);
        EXPECT_TRUE(KWindow::cursorHidden);
        EXPECT_FALSE(setup.system.cursorVisible);
        EXPECT_EQ(setup.system.title, "Game");
        // Deleted before the next case so every Create starts with no engine.
        OGraphicsEngine::Delete();
    }
    // No message box appears for any renderer when the window fits.
    EXPECT_TRUE(setup.boxes.Boxes().empty());
}

TEST_F(OGraphicsEngineTest, DirectX9ThatDoesNotOpenFallsBackToDirectX8Once) {
    // The first window fails to open and the second opens, so exactly one retry happens.
    setup.factory.opens = {false, true};
    sEngineParams params = EngineTestSetup::Params(3);
    // Aspect correction is turned off so the retried window can be seen to get the same parameters
    // as the first one.
    params.WindowParams[0].AspectCorrection = false;
    OGraphicsEngine* graphics = Create(params);
    EXPECT_EQ(setup.factory.kinds, (std::vector<int32_t>{K_RENDERER_DIRECT3D9, K_RENDERER_DIRECT3D8}));
    EXPECT_EQ(KDuvo::rendererKind, K_RENDERER_DIRECT3D8);
    EXPECT_TRUE(setup.log.Contains(
        "OGraphicsEngine::Create() - OGraphicsEngine directX9 mode create failed, try to re-create in directX8 mode"));
    // The second window is set up like the first and is the one kept.
    EXPECT_EQ(graphics->Window, setup.factory.last);
    EXPECT_EQ(Window()->calls, (std::vector<std::string>{"setAspectCorrection 0",
                                                         "openGameWindow 1366 854 32 1 Game 0"}));
    EXPECT_EQ(Window()->eventCallback, &DuvoEventCallBack);
    EXPECT_NE(graphics->Batch, nullptr);
}

TEST_F(OGraphicsEngineTest, WindowTooLargeForTheDesktopOpensFullScreenAfterOneWarning) {
    // The factory reports that the window is larger than the desktop.
    setup.factory.fits = false;
    OGraphicsEngine* graphics = Create(EngineTestSetup::Params(3));
    ASSERT_EQ(setup.boxes.Boxes().size(), 1u);
    EXPECT_EQ(setup.boxes.Boxes()[0].caption, EngineTestSetup::kWarningCaption);
    EXPECT_EQ(setup.boxes.Boxes()[0].text, EngineTestSetup::kWarningText);
    EXPECT_TRUE(graphics->FullscreenForced);
    // The fourth value of openGameWindow drops from 1 to 0 once full screen is forced.
    EXPECT_EQ(Window()->calls.back(), "openGameWindow 1366 854 32 0 Game 0");
    // A configured full screen needs no warning.
    OGraphicsEngine::Delete();
    sEngineParams fullscreen = EngineTestSetup::Params(3);
    fullscreen.WindowParams[0].Fullscreen = true;
    graphics = Create(fullscreen);
    // The count stays at the first test's single box, so the configured full screen adds none.
    EXPECT_EQ(setup.boxes.Boxes().size(), 1u);
    EXPECT_FALSE(graphics->FullscreenForced);
}

TEST_F(OGraphicsEngineTest, TitleGoesToTheWindowThroughUtf16) {
    OGraphicsEngine* graphics = Create(EngineTestSetup::Params(3));
    const char* title = "Wistmere \xC3\x84 \xF0\x9F\x94\x91";  // a letter outside ASCII and a surrogate pair
    graphics->SetWindowTitle(title);
    // Equality with the original bytes shows the title survives the conversion without loss.
    EXPECT_EQ(setup.system.title, title);
}

using OGraphicsEngineDeathTest = OGraphicsEngineTest;

// Panics are written to stderr by the headless box sink, not recorded.
void CreateUnrecorded(const sEngineParams& params) {
    os::SetMessageBoxSink(nullptr);
    OGraphicsEngine::New()->Create(params);
}

TEST_F(OGraphicsEngineDeathTest, WindowsThatDoNotOpenEndTheProgram) {
    // Every window fails to open, so even the DirectX8 retry cannot succeed.
    setup.factory.opens = {false, false};
    // Renderer 1 gets the shorter text even though it opens a Direct3D 9 window like renderer 3;
    // only renderer 3 gets the text that names DirectX8.
    EXPECT_PANIC(CreateUnrecorded(EngineTestSetup::Params(1)),
                 "Graphics engine initialization failed. The engine needs proper graphics card drivers!");
    EXPECT_PANIC(CreateUnrecorded(EngineTestSetup::Params(0)),
                 "Graphics engine initialization failed. The engine needs proper graphics card drivers!");
    EXPECT_PANIC(CreateUnrecorded(EngineTestSetup::Params(3)),
                 "Graphics engine initialization failed. The engine needs at least DirectX8 and proper "
                 "graphics card drivers!");
}

TEST_F(OGraphicsEngineDeathTest, NoWindowOrNoBatchIsFatal) {
    // With no window made, the assertion on DuvoGraphicsEngine fires.
    setup.factory.makesNone = true;
    EXPECT_PANIC(CreateUnrecorded(EngineTestSetup::Params(3)), "Assertion -> DuvoGraphicsEngine <- failed");
    setup.factory.makesNone = false;
    // Windows are made again, but the Direct3D 9 batch maker now returns null, which the DuvoBatch
    // assertion catches.
    KDuvo::setMakers(K_RENDERER_DIRECT3D9, nullptr, []() -> KBatch* { return nullptr; });
    EXPECT_PANIC(CreateUnrecorded(EngineTestSetup::Params(3)), "Assertion -> DuvoBatch <- failed");
    // Default parameters have no main window entry.
    EXPECT_PANIC(CreateUnrecorded(sEngineParams()), "MainWindow parameters not found");
}

}  // namespace
