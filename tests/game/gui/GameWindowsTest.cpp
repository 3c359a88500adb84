// Two game windows on fake engine windows: what the primary one alone does,
// Alt+Enter and the brightness overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/_include/IEngine.h"
#include "engine/_include/IVideoSystem.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/OTickTimer.h"
#include "engine/widget/OMessageWindow.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OMouseManager.h"
#include "game/gui/OWindowManager.h"
#include "game/play/OGameManager.h"
#include "game/main/OProfile.h"
#include "game/main/OSoundManager.h"
#include "platform/video/KVideo.h"
#include "tests/game/main/ModuleFixture.h"

using Calls = std::vector<std::string>;

namespace {

// Each test runs on the module test's two game windows; the destructor deletes the game manager
// and sound manager singletons that the activation test creates.
class GameWindows : public moduletest::ModuleTest {
protected:
    ~GameWindows() override {
        OGameManager::Delete();
        OSoundManager::Delete();
    }

    // Index 0 is the main message window, and every other index is the second one.
    static OMessageWindow* MessageWindow(size_t i) {
        return i == 0 ? gEngine->GetMainMessageWindow() : gEngine->GetSecondMessageWindow();
    }
    // A bare engine event of that type, delivered through that window's message window.
    static void Broadcast(size_t window, int32_t type) {
        sEngineEvent event;
        event.Type = type;
        MessageWindow(window)->ProcessEvent(event);
    }
    // One frame of the window, 17 ms after the last: one GUI tick.
    void Frame(size_t window) {
        // The clock moves before Update so the window sees the new time; starting from 1000, the
        // first Frame runs at 1017.
        Now += 17;
        SetNow(Now);
        GameWindow(window)->Update(17.0f);
    }
    static OProfile::sOptions& Options() { return OProfile::G()->Options; }
    // The sound kit's pause calls so far.
    Calls Pauses() const {
        Calls pauses;
        for (const std::string& call : setup.sound.calls)
            if (call.rfind("allPaused", 0) == 0) pauses.push_back(call);
        return pauses;
    }

    uint32_t Now = 1000;
};

TEST_F(GameWindows, ThePrimaryAloneAdvancesTheGuiTimers) {
    EXPECT_EQ(OWindowManager::G()->GetPrimaryGameWindow(), GameWindow(0));
    // The timer's value after three frames of each window shows which window's ticks advance it.
    OIdx timer = gGuiTickTimer.AddTimer(0, 100);
    for (int i = 0; i < 3; ++i) Frame(1);
    EXPECT_EQ(gGuiTickTimer.GetTimerValue(timer), 0);
    EXPECT_EQ(GameWindow(1)->GuiTickCounter, 3u);  // its own tree ticks all the same
    for (int i = 0; i < 3; ++i) Frame(0);
    EXPECT_EQ(gGuiTickTimer.GetTimerValue(timer), 3);
    gGuiTickTimer.DeleteTimer(timer);
}

TEST_F(GameWindows, ActivationReachesSoundAndVideoOnThePrimaryOnly) {
    OSoundManager::New();
    OGameManager::New();
    IVideoSystem* videos = gEngine->GetVideoSystem();
    OIdx proto, video;
    videos->LoadInternalVideoProto(proto, "data/videos/demo_loop.ogv", {}, false);
    videos->StartInternalVideo(video, proto);
    // The started video is the only decoder, so list.first is its own.
    ASSERT_EQ(KVideo::list.count, 1);
    KVideo* decoder = KVideo::list.first;
    EXPECT_FALSE(decoder->isPaused());

    // Window 1 is not the primary: its deactivation does not pause the video, and its activation
    // makes no pause call to the sound kit.
    Broadcast(1, ENGINE_EVENT_WINDOW_DEACTIVATED);
    EXPECT_FALSE(decoder->isPaused());
    Broadcast(1, ENGINE_EVENT_WINDOW_ACTIVATED);
    EXPECT_EQ(Pauses(), Calls{});

    // Deactivating the primary pauses all sounds, "allPaused 1", and the video; activating it
    // sends "allPaused 0" and resumes both.
    Broadcast(0, ENGINE_EVENT_WINDOW_DEACTIVATED);
    EXPECT_EQ(Pauses(), Calls{"allPaused 1"});
    EXPECT_TRUE(decoder->isPaused());
    Broadcast(0, ENGINE_EVENT_WINDOW_ACTIVATED);
    EXPECT_EQ(Pauses(), (Calls{"allPaused 1", "allPaused 0"}));
    EXPECT_FALSE(decoder->isPaused());
    videos->DeleteInternalVideo(video);
    videos->ReleaseInternalVideoProto(proto);

    // Without a sound manager the sounds are left alone; without game play
    // nobody is told.
    OSoundManager::Delete();
    OGameManager::Delete();
    Broadcast(0, ENGINE_EVENT_WINDOW_DEACTIVATED);
    Broadcast(0, ENGINE_EVENT_WINDOW_ACTIVATED);
    // Still the two calls from before: with both managers gone, neither broadcast reaches the
    // sound kit.
    EXPECT_EQ(Pauses().size(), 2u);
}

// Each case sets whether the fake desktop fits a window and sets the current options, then sends
// Alt+Enter to both windows; only the primary's event may flip FullScreen, drive the fake window
// and write the options file.
TEST_F(GameWindows, AltEnterFlipsTheFullScreenOptionAndSavesItOnce) {
    struct Case {
        const char* what;
        bool windowedPossible, fullScreen, aspect;
        bool fullScreenAfter;
        Calls windowCalls;
        int saves;  // of the options file
    };
    const Case cases[] = {
        {"desktop too small: nothing changes", false, false, true, false, {}, 0},
        {"to full screen through the aspect correction", true, false, true, true,
         {"toggleFullScreen 0", "setAspectCorrection 1", "toggleFullScreen 1"}, 1},
        {"to full screen without correction", true, false, false, true,
         {"toggleFullScreen 0", "setAspectCorrection 0", "toggleFullScreen 1"}, 1},
        {"back to a window", true, true, true, false, {"toggleFullScreen 0"}, 1},
    };
    // The fake engine window the factory made last; its calls are cleared and compared in each
    // case.
    testsupport::FakeWindow* window = setup.factory.last;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->fits = c.windowedPossible;
        Options().FullScreen = c.fullScreen;
        Options().AspectRatioCorrection = c.aspect;
        // Removed first, so the file's existence shows whether this case saved.
        const std::string saved = OFileSystem::MakeUserPath("data/00/options.xml");
        std::filesystem::remove(saved);
        Broadcast(1, ENGINE_EVENT_TOGGLE_FULLSCREEN);  // the second window does nothing
        EXPECT_EQ(Options().FullScreen, c.fullScreen);
        // Cleared after the second window's broadcast, so only the primary's calls are compared.
        window->calls.clear();
        Broadcast(0, ENGINE_EVENT_TOGGLE_FULLSCREEN);
        EXPECT_EQ(Options().FullScreen, c.fullScreenAfter);
        EXPECT_EQ(window->calls, c.windowCalls);
        EXPECT_EQ(std::filesystem::exists(saved), c.saves == 1);
        if (c.saves == 1) {
            // The saved file must hold the new value, not just exist.
            const char* line = c.fullScreenAfter ? "full_screen=\"true\"" : "full_screen=\"false\"";
            EXPECT_NE(testsupport::ReadFile(saved).find(line), std::string::npos);
        }
    }
}

// The four brightness pictures start hidden and are not updated with their parent, so a frame with
// the option off leaves their fade request pending; once ExtraBrightness is on, the next frame
// shows them and takes the request up, and turning the option off hides them again.
TEST_F(GameWindows, TheOverlayFollowsTheOptionAndIsUpdatedOnlyWhileOn) {
    OGameWindow* game = GameWindow(0);
    OPicture* pictures[] = {&game->BrightnessAdditiveP1, &game->BrightnessAdditiveP2, &game->BrightnessOverlayP1,
                            &game->BrightnessOverlayP2};
    // A fade request is taken up by the picture's first update.
    for (OPicture* picture : pictures) {
        EXPECT_FALSE(picture->IsVisible());
        EXPECT_FALSE(picture->UpdateWithParent);
        picture->FadeIn(0.5f);
    }
    Frame(0);
    for (OPicture* picture : pictures) EXPECT_TRUE(picture->FadeData.FadeInRequested);

    Options().ExtraBrightness = true;
    Frame(0);
    EXPECT_TRUE(game->BrightnessShown);
    for (OPicture* picture : pictures) {
        EXPECT_TRUE(picture->IsVisible());
        EXPECT_FALSE(picture->FadeData.FadeInRequested);
    }
    Options().ExtraBrightness = false;
    Frame(0);
    for (OPicture* picture : pictures) EXPECT_FALSE(picture->IsVisible());
}

}  // namespace
