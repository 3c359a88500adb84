#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/_include/IEngine.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/Random.h"
#include "engine/graphics/EngineEvent.h"
#include "engine/widget/OMessageWindow.h"
#include "game/bubble/OCustomBubble.h"
#include "game/cutscene/OCutsceneModule.h"
#include "game/cutscene/OCutsceneView.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OWindowManager.h"
#include "game/hud/OGuiPanels.h"
#include "game/main/OGame.h"
#include "game/menu/ODifficultyMenu.h"
#include "game/menu/OMenuModule.h"
#include "game/menu/OMainMenu.h"
#include "game/menu/OMenuView.h"
#include "game/menu/OPlayContinueMenu.h"
#include "game/menu/OProfileMenuNew.h"
#include "game/play/OGameManager.h"
#include "game/view/OGameView.h"
#include "platform/resource/KMiscTools.h"
#include "tests/game/ShownScreen.h"
#include "tests/support/EngineTestSetup.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GameObject.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolder.h"

namespace gametest {

// The game run in-process on a fake window, from a copy of the demo's home
// folder that a test may change before it starts the game.
class DemoGame : public ::testing::Test {
protected:
    DemoGame() {
        std::filesystem::copy(PROJECT_SOURCE_DIR "/demo", Home.Path(), std::filesystem::copy_options::recursive);
        OFileSystem::Reset();
        OFileSystem::SetHomePath(Home.Path().string());
        // The program clock counts from its own start: begin it at 1000 ms,
        // far from its wrap.
        testsupport::FakeClock::Advance(1000u - KMiscTools::getMilliseconds());
        // Every test draws the same random choices, whatever ran before it.
        Random::Seed(1);
    }
    ~DemoGame() override { OFileSystem::Reset(); }
    void TearDown() override { OGame::Delete(); }

    // A file of the copy's data folder, replaced or (null) removed.
    void SetDataFile(const std::string& name, const char* text) {
        if (text)
            Home.Write("data/" + name, text);
        else
            std::filesystem::remove(Home.Path() / "data" / name);
    }

    void Start() {
        testsupport::NewGame();
        OGame::G()->SetGameState(OGame::STATE_STARTUP);
    }
    // A frame `ms` milliseconds after the last.
    void Frame(uint32_t ms = 17) {
        testsupport::FakeClock::Advance(ms);
        gEngine->RenderFrame();
        if (AfterFrame) AfterFrame();
    }
    // A frame a whole GUI step after the primary window's last tick:
    // exactly one tick runs.
    void TickFrame() {
        OGameWindow* window = GameWindow();
        if (window->LastGuiTickTime != 0) {
            const uint64_t due = window->LastGuiTickTime + static_cast<uint64_t>(std::ceil(window->GuiTickStep));
            const uint64_t now = KMiscTools::getMilliseconds();
            if (due > now) testsupport::FakeClock::Advance(static_cast<uint32_t>(due - now));
        }
        gEngine->RenderFrame();
        if (AfterFrame) AfterFrame();
    }
    // Frames until `done` answers true, at most `limit` of them; false when
    // it never did. A cut-scene on the way is skipped unless the test plays
    // cut-scenes.
    bool FramesUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if (!PlayCutscenes) SkipCutscene();
            Frame();
        }
        return done();
    }
    static void SkipCutscene() {
        if (!OCutsceneModule::Exists() || !OCutsceneModule::G()->CutsceneView) return;
        OCutsceneView* view = OCutsceneModule::G()->CutsceneView;
        if (!view->Skipping) view->SendEvent(view, GAME_EVENT_CUTSCENE_SKIP, 0);
    }
    // The game started and its main menu faded in: the fade takes clicks
    // while it is on screen. A first start asks for a name, which is
    // cancelled: the default profile in folder 00 stays.
    void ReachMenu() {
        Start();
        ASSERT_TRUE(FramesUntil([] { return OMenuModule::Exists(); }));
        ASSERT_TRUE(FramesUntil([] { return MenuView()->FadeWidget == nullptr; }));
        if (OProfileMenuNew* names = MenuView()->ProfileMenuNew) ClickOn(&names->CancelButton);
        ASSERT_NE(MenuView()->MainMenu, nullptr);
    }
    // The main menu's play: a new game goes through the choice of difficulty,
    // taken as it stands, and the intro; a started one offers to continue.
    static void PressPlay() {
        ClickOn(&MenuView()->MainMenu->PlayButton);
        if (ODifficultyMenu* difficulty = MenuView()->DifficultyMenu) ClickOn(&difficulty->OkButton);
    }
    // Play, then continue the started chapter.
    void PressPlayAndContinue() {
        PressPlay();
        ASSERT_NE(MenuView()->PlayContinueMenu, nullptr);
        ClickOn(&MenuView()->PlayContinueMenu->ContinueButton);
    }
    static OMenuView* MenuView() { return OMenuModule::G()->MenuView; }
    // Frames until the HUD's left panel stands in its place, its top at
    // 678, as after a monologue or a location's arrival it slides back in.
    bool HudLeftPanelIn() {
        return FramesUntil([] {
            float x = 0.0f, y = 0.0f;
            OGameManager::G()->GetActiveView()->GuiPanels->GuiLeft.GetAbsolutePos(x, y);
            return y == 678.0f;
        });
    }
    // A dialog there and faded in, taking clicks.
    static bool Shown(const OWidget* dialog) {
        return dialog && dialog->FadeData.FadeState == OWidget::FADE_STATE_NONE;
    }
    // The script's custom bubble of that id; null when there is none.
    static OCustomBubble* CustomBubble(const std::string& id) {
        for (const auto& record : OGameManager::G()->CustomBubbles)
            if (record->BubbleID == id) return record->Bubble;
        return nullptr;
    }
    // No screen but a loading screen or a fade loaded anything after its
    // first frame.
    static void ExpectNoLoadsAfterFirstFrames(const ScreenLoads& loads) {
        for (const auto& [screen, files] : loads.Loading) {
            if (IsTransition(screen)) continue;
            std::string list;
            for (const std::string& file : files) list += " " + file;
            ADD_FAILURE() << screen << ": " << files.size() << " frames loaded after the first:" << list;
        }
    }
    // Saves game play, leaves to the menu and continues the save until
    // `playing` answers true; false when the menu or game play never came.
    bool SaveLeaveAndContinue(const std::function<bool()>& playing) {
        OGameManager::G()->SaveGamePlayRoot();
        OWidget* view = OGameManager::G()->GetActiveView();
        view->SendEvent(view, GAME_EVENT_LEAVE_TO_MENU, 0);
        if (!FramesUntil([] { return OMenuModule::Exists() && !MenuView()->FadeWidget; })) return false;
        PressPlayAndContinue();
        return FramesUntil(playing);
    }
    static OGameWindow* GameWindow() { return OWindowManager::G()->GetPrimaryGameWindow(); }
    static uint32_t Now() { return KMiscTools::getMilliseconds(); }

    static void Send(const sEngineEvent& event) { gEngine->GetMainMessageWindow()->ProcessEvent(event); }
    // The mouse moved there; its left button pressed or released there.
    static void MoveTo(float x, float y) { Mouse(ENGINE_EVENT_MOUSE_MOVE, x, y); }
    static void Mouse(int32_t type, float x, float y) {
        sEngineEvent event;
        event.Type = type;
        event.X = x;
        event.Y = y;
        Send(event);
    }
    static void Click(float x, float y) {
        MoveTo(x, y);
        Mouse(ENGINE_EVENT_MOUSE_DOWN, x, y);
        Mouse(ENGINE_EVENT_MOUSE_UP, x, y);
    }
    // The middle of a widget, as the player would click it.
    static void ClickOn(OWidget* widget) {
        const OVector2 centre = widget->GetAbsoluteCenterPos();
        Click(centre.x, centre.y);
    }
    // A press on the middle of a widget, held until a release on its middle
    // where it then stands.
    static void PressOn(OWidget* widget) {
        const OVector2 centre = widget->GetAbsoluteCenterPos();
        MoveTo(centre.x, centre.y);
        Mouse(ENGINE_EVENT_MOUSE_DOWN, centre.x, centre.y);
    }
    static void ReleaseOn(OWidget* widget) {
        const OVector2 centre = widget->GetAbsoluteCenterPos();
        MoveTo(centre.x, centre.y);
        Mouse(ENGINE_EVENT_MOUSE_UP, centre.x, centre.y);
    }
    static void Key(int32_t key) {
        sEngineEvent event;
        event.Type = ENGINE_EVENT_KEY_DOWN;
        event.Key = key;
        Send(event);
        event.Type = ENGINE_EVENT_KEY_UP;
        Send(event);
    }

    bool PlayCutscenes = false;
    // Called after every frame the test runs.
    std::function<void()> AfterFrame;
    testsupport::TempDir Home;
    testsupport::ScopedUserFolder User;  // the profiles' files
    testsupport::EngineTestSetup setup{false};
    testsupport::FakeClock clock;
};

}  // namespace gametest
