// The demo run in-process on a real window through OpenGL and through
// Direct3D over our device, its frames read back at the same moments and
// compared pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/_include/IEngine.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/Random.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/graphics/EngineEvent.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/main/OEngine.h"
#include "engine/widget/OMessageWindow.h"
#include "game/cutscene/OCutsceneModule.h"
#include "game/cutscene/OCutsceneView.h"
#include "game/gui/OSplashScreen.h"
#include "game/main/OGame.h"
#include "game/menu/ODifficultyMenu.h"
#include "game/menu/OMainMenu.h"
#include "game/menu/OMenuModule.h"
#include "game/menu/OMenuView.h"
#include "game/menu/OProfileMenuNew.h"
#include "game/play/OGameManager.h"
#include "platform/KDuvo.h"
#include "platform/KWindow.h"
#include "platform/d3d/KWindowD3D.h"
#include "platform/gl/KWindowGL.h"
#include "platform/os/Window.h"
#include "platform/resource/KMiscTools.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/D3DSeams.h"
#include "tests/support/Death.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSoundKit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"
#include "tests/support/VirtualScreen.h"

namespace {

constexpr int kWidth = 1366, kHeight = 854;

using Frame = std::vector<uint32_t>;

struct sFrames {
    Frame splash, menu, intro, playFadingIn, play;
    std::string windowClass;
};

// The OpenGL run: the engine asks for Direct3D 9 and gets the OpenGL window,
// with pictures and batches of that kind.
KWindow* MakeOpenGLWindow(int32_t) {
    KDuvo::rendererKind = K_RENDERER_OPENGL;
    return new KWindowGL;
}

class ScopedWindowFactory {
public:
    explicit ScopedWindowFactory(OGraphicsEngine::WindowFactory factory) {
        OGraphicsEngine::SetWindowFactory(factory);
    }
    ~ScopedWindowFactory() { OGraphicsEngine::SetWindowFactory(nullptr); }
};

// One run of the demo from its own copy of the home folder and a user folder
// of its own, on the fake clock; everything it made goes with it.
class DemoRun {
public:
    DemoRun() {
        std::filesystem::copy(PROJECT_SOURCE_DIR "/demo", Home.Path(), std::filesystem::copy_options::recursive);
        OFileSystem::Reset();
        OFileSystem::SetHomePath(Home.Path().string());
        testsupport::FakeClock::Advance(1000u - KMiscTools::getMilliseconds());
    }
    ~DemoRun() {
        OGame::Delete();
        OEngine::Delete();
        OGraphicsEngine::Delete();
        OMessageResources::Delete();
        OFileSystem::Reset();
        KDuvo::rendererKind = K_RENDERER_OPENGL;
        KWindow::cursorHidden = false;
        os::ShowSystemCursor();
    }

    sFrames Run() {
        sFrames frames;
        // The shore's ripples start at random places.
        Random::Seed(1);
        OGame::New();
        OGame::G()->SetGameState(OGame::STATE_STARTUP);
        if (gEngine == nullptr) return frames;
        frames.windowClass = typeid(*OGraphicsEngine::G()->Window).name();
        // A third of a second into the splash: its picture fades in.
        for (int i = 0; i < 20; ++i) Step();
        frames.splash = Capture();
        if (!FramesUntil([] { return OMenuModule::Exists(); })) return frames;
        for (int i = 0; i < 30; ++i) Step();
        frames.menu = Capture();
        // A first start: the name and the difficulty are left as they are.
        OMenuView* view = OMenuModule::G()->MenuView;
        if (view->ProfileMenuNew) ClickOn(&view->ProfileMenuNew->CancelButton);
        if (!view->MainMenu) return frames;
        ClickOn(&view->MainMenu->PlayButton);
        if (!view->DifficultyMenu) return frames;
        ClickOn(&view->DifficultyMenu->OkButton);
        // The intro's first stage with its first subtitle, the fade from
        // black over.
        if (!FramesUntil([] {
                const OCutsceneView* cutscene = OCutsceneModule::Exists() ? OCutsceneModule::G()->CutsceneView : nullptr;
                return cutscene != nullptr && cutscene->FadeWidget == nullptr && cutscene->Subtitle != nullptr;
            }))
            return frames;
        for (int i = 0; i < 20; ++i) Step();
        frames.intro = Capture();
        if (!FramesUntil([] { return OGameManager::Exists() && OGameManager::G()->Created; })) return frames;
        for (int i = 0; i < 5; ++i) Step();
        frames.playFadingIn = Capture();
        for (int i = 0; i < 60; ++i) Step();
        frames.play = Capture();
        return frames;
    }

private:
    static void Step() {
        testsupport::FakeClock::Advance(17);
        gEngine->RenderFrame();
    }
    static bool FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) Step();
        return done();
    }
    // A frame drawn as the engine draws one and read back before its flip.
    static Frame Capture() {
        testsupport::FakeClock::Advance(17);
        KWindow* window = OGraphicsEngine::G()->Window;
        window->setViewTransform(0, 0, 0, 1, true);
        gEngine->GetMainMessageWindow()->Update(17.0f);
        Frame pixels = testsupport::ReadBackBuffer(kWidth, kHeight);
        window->flipBackBuffer(true);
        return pixels;
    }
    static void ClickOn(OWidget* widget) {
        const OVector2 centre = widget->GetAbsoluteCenterPos();
        Click(centre.x, centre.y);
    }
    static void Click(float x, float y) {
        sEngineEvent event;
        event.Type = ENGINE_EVENT_MOUSE_MOVE;
        event.X = x;
        event.Y = y;
        gEngine->GetMainMessageWindow()->ProcessEvent(event);
        event.Type = ENGINE_EVENT_MOUSE_DOWN;
        event.MouseButton = MOUSE_BUTTON_LEFT;
        gEngine->GetMainMessageWindow()->ProcessEvent(event);
        event.Type = ENGINE_EVENT_MOUSE_UP;
        gEngine->GetMainMessageWindow()->ProcessEvent(event);
    }

    testsupport::TempDir Home;
    testsupport::ScopedUserFolder User;
};

int Channel(uint32_t pixel, int shift) { return static_cast<int>(pixel >> shift & 0xFF); }

bool Within(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
    return true;
}

// True when each channel of `pixel` lies between the lowest and the highest
// of the OpenGL frame's pixels around (x, y), give or take 2: what an edge
// landing a fraction of a pixel away mixes.
bool BetweenNeighbours(const Frame& opengl, int x, int y, uint32_t pixel) {
    for (int shift : {0, 8, 16}) {
        int low = 255, high = 0;
        for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, kHeight - 1); ++ny)
            for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, kWidth - 1); ++nx) {
                const int value = Channel(opengl[size_t(ny) * kWidth + nx], shift);
                low = std::min(low, value);
                high = std::max(high, value);
            }
        const int value = Channel(pixel, shift);
        if (value < low - 2 || value > high + 2) return false;
    }
    return true;
}

// Every pixel within 2 per channel of the OpenGL frame; at most 0.1 % of
// them further off, and those only within one pixel of an edge, but for a
// few: a sprite at a fractional place over a sharp outline (the swarm's
// butterflies) mixes its edge texels a little apart in the two renderers.
void ExpectSameFrame(const Frame& opengl, const Frame& direct3d, const char* name) {
    SCOPED_TRACE(name);
    ASSERT_EQ(opengl.size(), size_t(kWidth) * kHeight);
    ASSERT_EQ(direct3d.size(), opengl.size());
    size_t off = 0, offEdge = 0;
    std::string first;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t at = size_t(y) * kWidth + x;
            if (Within(opengl[at], direct3d[at], 2)) continue;
            ++off;
            if (BetweenNeighbours(opengl, x, y, direct3d[at])) continue;
            ++offEdge;
            if (first.empty()) {
                char text[96];
                std::snprintf(text, sizeof text, "%d,%d OpenGL %06x Direct3D %06x", x, y, opengl[at], direct3d[at]);
                first = text;
            }
        }
    EXPECT_LE(off, opengl.size() / 1000);
    EXPECT_LE(offEdge, 4u) << "first at " << first;
}

class RendererFramesTest : public ::testing::Test {
protected:
    RendererFramesTest() {
        // No window manager hands out the focus under Xvfb.
        setenv("GAME_ASSUME_FOREGROUND", "1", 1);
    }

    void SetUp() override { ASSERT_TRUE(display.Started()) << "no virtual screen: " << display.ErrorText(); }

    static sFrames RunOpenGL() {
        ScopedWindowFactory factory(MakeOpenGLWindow);
        DemoRun run;
        return run.Run();
    }
    static sFrames RunDirect3D() {
        DemoRun run;
        return run.Run();
    }
    static void ExpectSameFrames(const sFrames& opengl, const sFrames& direct3d) {
        ExpectSameFrame(opengl.splash, direct3d.splash, "the splash fading in");
        ExpectSameFrame(opengl.menu, direct3d.menu, "the menu");
        ExpectSameFrame(opengl.intro, direct3d.intro, "the intro cut-scene");
        ExpectSameFrame(opengl.playFadingIn, direct3d.playFadingIn, "the shore fading in");
        ExpectSameFrame(opengl.play, direct3d.play, "the shore");
    }

    // No other test's window covers the game's, takes its focus or moves
    // the pointer over it.
    testsupport::OwnVirtualDisplay display{1920, 1080};
    testsupport::LogCapture log;
    testsupport::RecordingMessageBoxes boxes;
    testsupport::FakeSoundKit sound;
    testsupport::FakeClock clock;
};

TEST_F(RendererFramesTest, TheDemoLooksTheSameThroughDirect3D9AsThroughOpenGL) {
    const sFrames opengl = RunOpenGL();
    ASSERT_EQ(opengl.windowClass, typeid(KWindowGL).name());
    const sFrames direct3d = RunDirect3D();
    ASSERT_EQ(direct3d.windowClass, typeid(KWindowD3D9).name());
    EXPECT_TRUE(log.Contains("D3D9: game window successfully created"));
    ExpectSameFrames(opengl, direct3d);
}

// Direct3D 9 missing: the engine says so, opens the Direct3D 8 window and
// the game looks the same through it.
TEST_F(RendererFramesTest, WithoutDirect3D9TheDemoRunsThroughDirect3D8AndLooksTheSame) {
    const sFrames opengl = RunOpenGL();
    testsupport::D3DFaults faults(d3d::FaultPlan{}, 9);
    const sFrames direct3d = RunDirect3D();
    EXPECT_TRUE(log.Contains("D3D9: couldn't open d3d9.dll, ERROR"));
    EXPECT_TRUE(log.Contains("OGraphicsEngine directX9 mode create failed, try to re-create in directX8 mode"));
    ASSERT_EQ(direct3d.windowClass, typeid(KWindowD3D).name());
    EXPECT_TRUE(log.Contains("D3D8: game window successfully created"));
    ExpectSameFrames(opengl, direct3d);
}

}  // namespace
