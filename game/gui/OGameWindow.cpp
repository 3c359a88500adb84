#include "game/gui/OGameWindow.h"

#include <cmath>

#include "engine/_include/IEngine.h"
#include "engine/core/OTickTimer.h"
#include "engine/widget/OMessageWindow.h"
#include "game/cutscene/OCutsceneModule.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OWindowManager.h"
#include "game/main/OGame.h"
#include "game/main/OGameManager.h"
#include "game/main/OProfile.h"
#include "game/main/OProfileProgressData.h"
#include "platform/resource/KMiscTools.h"

void OGameWindow::Create(OMessageWindow* messageWindow) {
    SetGameWindow(this);
    OWidget::Create(messageWindow);
}

bool OGameWindow::Update(float frameMs) {
    OWidgetRef self(this);
    UpdateGuiClock();
    if (!self) return true;
    return OWidget::Update(frameMs);
}

namespace {
// The cut-scene number that ends in the menu instead of a new game.
constexpr int32_t kCutsceneBackToMenu = 99;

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
            OGame::G()->LoadGamePlay = true;
            OGame::G()->SetGameState(OGame::STATE_LOADING_BEFORE_GAME);
            return true;
        case GAME_EVENT_NEW_GAME:
            StartNewGame();
            return true;
        case GAME_EVENT_CUTSCENE_FINISHED:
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
    if (OGameManager::Exists() || OCutsceneModule::Exists()) OGame::G()->SetGameState(OGame::STATE_LOADING_BEFORE_MENU);
}

void OGameWindow::UpdateGuiClock() {
    const uint64_t now = KMiscTools::getMilliseconds();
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
    if (now == LastGuiTickTime) return;
    if (now - LastGuiTickTime > kMaxCatchUpMs) {
        UpdateGuiPreciseTick(now, true);
        return;
    }
    OWidgetRef self(this);
    while (now > LastGuiTickTime &&
           static_cast<double>(now - LastGuiTickTime) >= static_cast<double>(GuiTickStep)) {
        const double offset = std::trunc(static_cast<double>(GuiTickStep) * GuiTicksSinceBase);
        UpdateGuiPreciseTick(GuiBaseTime + static_cast<uint64_t>(offset), false);
        // A tick may switch the game state and with it delete this window.
        if (!self) return;
    }
}

void OGameWindow::UpdateGuiPreciseTick(uint64_t guiTickTime, bool rebase) {
    O_ASSERT(guiTickTime >= LastGuiTickTime);
    LastGuiTickTime = guiTickTime;
    // The GUI timers are global: only the primary window advances them.
    if (OWindowManager::Exists() && !OWindowManager::G()->GameWindows.empty() &&
        OWindowManager::G()->GameWindows.front() == this)
        gGuiTickTimer.TickAll();
    OWidgetRef self(this);
    TickTree(GuiTickCounter, kGuiTicksPerSecond);
    if (!self) return;
    ++GuiTickCounter;
    ++GuiTicksSinceBase;
    if (rebase || GuiTicksSinceBase > kTicksPerBase) {
        GuiBaseTime = guiTickTime;
        GuiTicksSinceBase = 1;
    }
}
