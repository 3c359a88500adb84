/*
 * Drives a game window's GUI clock and turns game events into game-state switches. Create must run
 * first, because Update and Tick use the tooltip and mouse managers it makes without checking
 * them. Update runs UpdateGuiClock, which turns elapsed milliseconds into 60-a-second calls of
 * UpdateGuiPreciseTick, each of which ticks the whole widget tree. Each tick time is computed from
 * a base time and a tick count, not from the previous tick. Any tick or state switch may delete
 * the window, so the code holds an OWidgetRef and checks it after such calls.
 */
#include "game/gui/OGameWindow.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/_include/IEngine.h"
#include "engine/_include/ISoundSystem.h"
#include "engine/_include/IVideoSystem.h"
#include "engine/core/OTickTimer.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/widget/OGuiDescription.h"
#include "engine/widget/OMessageWindow.h"
#include "game/cutscene/OCutsceneModule.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OMouseManager.h"
#include "game/gui/OTooltipManager.h"
#include "game/gui/OWindowManager.h"
#include "game/main/OGame.h"
#include "game/play/OGameManager.h"
#include "game/main/OProfile.h"
#include "game/main/WindowMode.h"
#include "game/main/OProfileProgressData.h"
#include "game/main/OSoundManager.h"
#include "platform/resource/KMiscTools.h"

namespace {
const char kPointerFile[] = "gui/pointer.gui";
const char kDefaultMouse[] = "default";
}  // namespace

OGameWindow::~OGameWindow() {
    delete TooltipManager;
    TooltipManager = nullptr;
    if (MouseManager) {
        // A value of -1 means Create never made the default cursor; the cursor goes before the
        // root mouse and the manager.
        if (DefaultMouse != -1) MouseManager->DeleteMouse(DefaultMouse);
        MouseManager->DeleteRootMouse();
        delete MouseManager;
        MouseManager = nullptr;
    }
    // The brightness pictures go with the members, before the widget.
}

void OGameWindow::Create(OMessageWindow* messageWindow) {
    SetGameWindow(this);
    OWidget::Create(messageWindow);
    TooltipManager = new OTooltipManager(this);
    MouseManager = new OMouseManager;
    MouseManager->CreateRootMouse(this);

    // The layout is held only while the cursor is made, then released to the cache.
    OXmlData* pointer = OXmlDataCache::G()->Load(kPointerFile, true, OGuiDescription::kRootName, true);
    DefaultMouse = MouseManager->CreateMouse(pointer, kPointerFile, kDefaultMouse, true);
    // It starts hidden; OLoadingScreenSmall shows and hides it through DefaultMouse.
    MouseManager->SetVisible(DefaultMouse, false);
    OXmlDataCache::G()->Release(pointer);
    CreateBrightness();
}

void OGameWindow::CreateBrightness() {
    OXmlData* layout = OXmlDataCache::G()->Load(kBrightnessFile, true, OGuiDescription::kRootName, true);
    const std::pair<OPicture*, const char*> pictures[] = {
        {&BrightnessAdditiveP1, "brightness_additive_p1"},
        {&BrightnessAdditiveP2, "brightness_additive_p2"},
        {&BrightnessOverlayP1, "brightness_overlay_p1"},
        {&BrightnessOverlayP2, "brightness_overlay_p2"},
    };
    // UpdateWithParent is turned off, so the tree's update does not drive these pictures;
    // UpdateBrightness updates them itself, and only while the option is on.
    for (const auto& [picture, id] : pictures) {
        picture->Create(this, layout, kBrightnessFile, id, nullptr);
        picture->SetVisible(false);
        picture->UpdateWithParent = false;
    }
    OXmlDataCache::G()->Release(layout);
}

bool OGameWindow::Update(float frameMs) {
    OWidgetRef self(this);
    UpdateGuiClock();
    // The clock's ticks can delete this window; the rest of the update is then skipped.
    if (!self) return true;
    const bool result = OWidget::Update(frameMs);
    if (!self) return result;
    TooltipManager->Update(frameMs);
    // The cursor does not move while there is no message window or it is inactive.
    if (MessageWindow && !MessageWindow->WindowInactive) MouseManager->Update(frameMs);
    UpdateBrightness(frameMs);
    return result;
}

void OGameWindow::UpdateBrightness(float frameMs) {
    OPicture* pictures[] = {&BrightnessAdditiveP1, &BrightnessAdditiveP2, &BrightnessOverlayP1,
                            &BrightnessOverlayP2};
    const bool wanted = OProfile::G()->Options.ExtraBrightness;
    // Visibility changes only when the option flips: turning ExtraBrightness on shows all four
    // pictures once, and after that each frame only updates them.
    if (wanted != BrightnessShown) {
        BrightnessShown = wanted;
        for (OPicture* picture : pictures) picture->SetVisible(wanted);
    }
    if (!BrightnessShown) return;
    for (OPicture* picture : pictures) picture->Update(frameMs);
}

// Only the rate reaches the tooltips; the tick number is unused.
void OGameWindow::Tick(uint64_t tick, int32_t ticksPerSecond) { TooltipManager->Tick(ticksPerSecond); }

bool OGameWindow::IsPrimary() const {
    if (!OWindowManager::Exists()) return false;
    const std::vector<OGameWindow*>& windows = OWindowManager::G()->GameWindows;
    // The primary window is the first one in the window manager's list; it is false before that
    // manager exists or while the list is empty.
    return !windows.empty() && windows.front() == this;
}

void OGameWindow::OnWindowActivated() {
    if (!IsPrimary()) return;
    if (OSoundManager::Exists()) {
        if (ISoundSystem* sound = gEngine->GetSoundSystem()) sound->ContinueAllSounds();
    }
    if (IVideoSystem* video = gEngine->GetVideoSystem()) video->ContinueAllInternalVideos();
}

void OGameWindow::OnWindowDeactivated() {
    if (!IsPrimary()) return;
    // Game play hears of the deactivation before sound and video are paused.
    if (OGameManager::Exists()) OGameManager::G()->OnGameWindowDeactivated();
    if (OSoundManager::Exists()) {
        if (ISoundSystem* sound = gEngine->GetSoundSystem()) sound->PauseAllSounds();
    }
    if (IVideoSystem* video = gEngine->GetVideoSystem()) video->PauseAllInternalVideos();
}

void OGameWindow::OnToggleFullscreen() {
    if (!IsPrimary() || !gEngine->IsWindowedModePossible()) return;
    OProfile* profile = OProfile::G();
    OProfile::sOptions& options = profile->Options;
    // The option is flipped and applied, then saved so that the choice persists in the profile.
    options.FullScreen = !options.FullScreen;
    ApplyWindowMode();
    profile->SaveOptions();
}

namespace {
// The cut-scene number that ends in the menu instead of a new game.
constexpr int32_t kCutsceneBackToMenu = 99;

// It marks the chapter started and saves progress before the state switch; LoadGamePlay false
// makes the loading start a new game instead of continuing one.
void StartNewGame() {
    OProfile* profile = OProfile::G();
    profile->GetProgressData()->ChapterStarted = true;
    profile->SaveProgress(profile->GetActiveProfileDirNum());
    OGame::G()->LoadGamePlay = false;
    OGame::G()->SetGameState(OGame::STATE_LOADING_BEFORE_GAME);
}
}  // namespace

bool OGameWindow::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    switch (id) {
        case GAME_EVENT_SPLASH_FINISHED:
            OGame::G()->SetGameState(OGame::STATE_BIG_LOADING);
            return true;
        case GAME_EVENT_BIG_LOADING_FINISHED:
        case GAME_EVENT_SMALL_LOADING_TO_MENU:
            OGame::G()->SetGameState(OGame::STATE_MENU);
            return true;
        case GAME_EVENT_PLAY_INTRO_CUTSCENE:
        case GAME_EVENT_PLAY_CUTSCENE:
            OGame::G()->SetGameState(OGame::STATE_CUTSCENE);
            return true;
        case GAME_EVENT_CONTINUE_GAME:
            // This is set before the switch so that the loading state sees a continued game.
            OGame::G()->LoadGamePlay = true;
            OGame::G()->SetGameState(OGame::STATE_LOADING_BEFORE_GAME);
            return true;
        case GAME_EVENT_NEW_GAME:
            StartNewGame();
            return true;
        case GAME_EVENT_CUTSCENE_FINISHED:
            // For example, cut-scene 99 leads back to the menu, while any other number starts a
            // new game.
            if (OProfile::G()->GetProgressData()->CutsceneNumber == kCutsceneBackToMenu)
                OGame::G()->SetGameState(OGame::STATE_LOADING_BEFORE_MENU);
            else
                StartNewGame();
            return true;
        case GAME_EVENT_LEAVE_TO_MENU:
            OGame::G()->SetGameState(OGame::STATE_LOADING_BEFORE_MENU);
            return true;
        case GAME_EVENT_SMALL_LOADING_TO_GAME:
            OGame::G()->SetGameState(OGame::STATE_GAME_PLAY);
            return true;
        case GAME_EVENT_QUIT:
            gEngine->Quit();
            return true;
        default:
            return false;
    }
}

void OGameWindow::OnApplicationEvent(int32_t code) {
    if (code != kApplicationEventLeaveToMenu) return;
    // In the menu, with no game play and no cut-scene, the code does nothing.
    if (OGameManager::Exists() || OCutsceneModule::Exists()) OGame::G()->SetGameState(OGame::STATE_LOADING_BEFORE_MENU);
}

void OGameWindow::UpdateGuiClock() {
    const uint64_t now = KMiscTools::getMilliseconds();
    // On the first call, it ticks once at the current time and sets the base there.
    if (LastGuiTickTime == 0) {
        UpdateGuiPreciseTick(now, true);
        return;
    }
    if (now < LastGuiTickTime) {
        // The 32-bit clock wrapped: start counting again from here rather
        // than wait 49 days for it to pass the last tick.
        LastGuiTickTime = now;
        UpdateGuiPreciseTick(now, true);
        return;
    }
    // The same millisecond as the last tick runs nothing.
    if (now == LastGuiTickTime) return;
    // For example, a 500 ms gap gives one tick at the current time instead of 30.
    if (now - LastGuiTickTime > kMaxCatchUpMs) {
        UpdateGuiPreciseTick(now, true);
        return;
    }
    OWidgetRef self(this);
    // With base 1000 and one tick since the base, the next ticks fall at 1000+trunc(16.67*1)=1016,
    // then 1033, then 1050. At now=1040 the loop ticks at 1016 and 1033 and then stops, because 7
    // ms is less than a step.
    while (now > LastGuiTickTime &&
           static_cast<double>(now - LastGuiTickTime) >= static_cast<double>(GuiTickStep)) {
        const double offset = std::trunc(static_cast<double>(GuiTickStep) * GuiTicksSinceBase);
        UpdateGuiPreciseTick(GuiBaseTime + static_cast<uint64_t>(offset), false);
        // A tick may switch the game state and with it delete this window.
        if (!self) return;
    }
}

void OGameWindow::UpdateGuiPreciseTick(uint64_t guiTickTime, bool rebase) {
    // Tick times must not go backwards; a wrap or a large gap rebases instead.
    O_ASSERT(guiTickTime >= LastGuiTickTime);
    LastGuiTickTime = guiTickTime;
    // One clock for the GUI timers of every window.
    if (IsPrimary()) gGuiTickTimer.TickAll();
    OWidgetRef self(this);
    // The counter passed here is the one before the increment, so the first tick is 0.
    TickTree(GuiTickCounter, kGuiTicksPerSecond);
    if (!self) return;
    ++GuiTickCounter;
    ++GuiTicksSinceBase;
    // The count restarts at 1, not 0, because the base tick itself has run. After 100 ticks the
    // base moves to the latest tick time, for example base+1666, so the next tick is computed as
    // new base+16.
    if (rebase || GuiTicksSinceBase > kTicksPerBase) {
        GuiBaseTime = guiTickTime;
        GuiTicksSinceBase = 1;
    }
}
