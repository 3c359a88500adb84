#include "engine/widget/OFadeWidget.h"
#include "game/dialog/ODialogFromScript.h"
#include "game/dialog/ODialogSmall.h"
#include "game/gui/GameEvent.h"
#include "game/main/OGame.h"
#include "game/main/OProfile.h"
#include "game/play/OGameManager.h"
#include "game/play/hog/OHOGManager.h"
#include "game/play/minigame/OMinigameManager.h"
#include "game/play/hog/OReverseHOManager.h"
#include "game/play/hog/OSpiritHOManager.h"
#include "game/play/PlayAssert.h"
#include "game/script/ScriptEventNames.h"
#include "game/view/OGameView.h"

namespace {

bool IsActiveWorld(OGameLogic* logic, const char* id) { return std::string(logic->GetActiveWorldID()) == id; }

}  // namespace

OFadeWidget* OGameManager::NewBlackOverlay() {
    delete FadeWidget;
    FadeWidget = nullptr;
    OGameView* view = GetActiveView();
    const OVector2 pos = view->GetPos();
    auto* overlay = new OFadeWidget();
    overlay->Create(view, sRect{pos.x, pos.y, pos.x + view->GetWidth(), pos.y + view->GetHeight()},
                    sColor{0.0f, 0.0f, 0.0f, 1.0f});
    overlay->SetVisible(true);
    return overlay;
}

// The old world keeps running while the screen darkens.
void OGameManager::StartSwitch() {
    FadeWidget = NewBlackOverlay();
    FadeWidget->StartFadeIn(FADE_MODE_WORLD_SWITCH, kSwitchFadeSeconds);
    CallScriptForWorld(script_event::kOnAudioStop);
    if (LeaveAsked()) return;
    CallScriptForWorld(script_event::kOnWorldStop);
}

bool OGameManager::SwitchRefused() const { return !PendingWorld.WorldID.empty() || LeaveAsked(); }

bool OGameManager::DialogRefused() const { return LeaveAsked(); }

// A switch asked while another one's request runs (the scene it starts and
// the bubbles it closes raise script events) is ignored with a warning: the
// first one asked stands whole, so the world entered, the game mode and the
// scene's list or bar agree.
bool OGameManager::RefuseSwitch(const char* id) const {
    if (SwitchRefused()) return true;
    if (RequestingWorldID.empty()) return false;
    O_WARNING("Switch to '%s' ignored: asked while the switch to '%s' was being asked", id,
              RequestingWorldID.c_str());
    return true;
}

// Asked again here: a scene's start before it raises script events that may
// have asked for a leave.
void OGameManager::RequestSwitch(const char* id, int32_t mode) {
    if (SwitchRefused()) return;
    PendingWorld = sPendingWorld{id, mode};
    // Before the first world has started, the switch takes its place: the
    // opening's fade covers it, and no world stops that never started.
    // While a world's start is being told, its stop waits for the end of it.
    if (!FirstWorldStarted || AnnouncingWorld) return;
    StartSwitch();
}

void OGameManager::SetActiveWorld(const char* id) {
    if (RefuseSwitch(id)) return;
    sSwitchRequest request(*this, id);
    if (IsActiveWorld(GameLogic, id)) {
        ResetZoomAndSwipe();
        GameMode = GAME_MODE_ADVENTURE;
        OMinigameManager::G()->Start("");
        return;
    }
    DeleteAllWidgetsFromScript();
    DeleteAllCustomBubblesFromScript();
    // A bubble's closed event may have ended game play: the leave stands, and
    // this request goes.
    if (SwitchRefused()) return;
    MessageBubbleCloseRequested = true;
    MessageQueue.Messages.clear();
    RequestSwitch(id, GAME_MODE_ADVENTURE);
}

// No shortcut for the active world: a scene entered again fades too.
void OGameManager::SetActiveHOGWorld(const char* id, int32_t count, const char* red1, const char* red2,
                                     const char* finalItem) {
    if (RefuseSwitch(id)) return;
    sSwitchRequest request(*this, id);
    MessageBubbleCloseRequested = true;
    MessageQueue.Messages.clear();
    OHOGManager::G()->Start(id, count, red1, red2, finalItem);
    RequestSwitch(id, GAME_MODE_HOG);
}

template <typename Manager>
void OGameManager::SetActiveBarWorld(Manager* manager, const char* id, const char* layoutName, int32_t mode) {
    if (RefuseSwitch(id)) return;
    sSwitchRequest request(*this, id);
    if (IsActiveWorld(GameLogic, id)) {
        GameMode = mode;
        manager->Start(id, layoutName);
        if (LeaveAsked()) return;
        ResetZoomAndSwipe();
        return;
    }
    MessageBubbleCloseRequested = true;
    MessageQueue.Messages.clear();
    manager->Start(id, layoutName);
    RequestSwitch(id, mode);
}

void OGameManager::SetActiveSpiritHOWorld(const char* id, const char* layoutName) {
    SetActiveBarWorld(OSpiritHOManager::G(), id, layoutName, GAME_MODE_SPIRIT_HO);
}

void OGameManager::SetActiveReverseHOWorld(const char* id, const char* layoutName) {
    SetActiveBarWorld(OReverseHOManager::G(), id, layoutName, GAME_MODE_REVERSE_HO);
}

// The same world starts the mini-game at once; another starts it when the
// switch completes.
void OGameManager::SetActiveMinigameWorld(const char* id) {
    if (RefuseSwitch(id)) return;
    sSwitchRequest request(*this, id);
    if (IsActiveWorld(GameLogic, id)) {
        GameMode = GAME_MODE_MINIGAME;
        OMinigameManager::G()->Start(id);
        ResetZoomAndSwipe();
        return;
    }
    MessageBubbleCloseRequested = true;
    MessageQueue.Messages.clear();
    RequestSwitch(id, GAME_MODE_MINIGAME);
}

void OGameManager::SetActiveCutsceneWorld(const char* id) {
    if (RefuseSwitch(id)) return;
    sSwitchRequest request(*this, id);
    if (IsActiveWorld(GameLogic, id)) {
        GameMode = GAME_MODE_CUTSCENE;
        OMinigameManager::G()->Start("");
        ResetZoomAndSwipe();
        return;
    }
    MessageBubbleCloseRequested = true;
    MessageQueue.Messages.clear();
    RequestSwitch(id, GAME_MODE_CUTSCENE);
}

void OGameManager::CompleteSwitch() {
    sSequence sequence(*this);
    delete FadeWidget;
    FadeWidget = nullptr;
    // The save holds the switch still pending.
    if (AutoSaveEnabled && AutoSaveDue) SaveIfPossible();
    ActivatePendingWorld();
    AnnounceActiveWorld();
    // The new world's start may have ended game play or asked for a switch
    // of its own: that fade stands, and this switch does not brighten over
    // it.
    if (SwitchRefused()) return;
    FadeWidget = NewBlackOverlay();
    FadeWidget->StartFadeOut(kSwitchFadeSeconds);
}

void OGameManager::FadeOutAndExitGameplay(int32_t fadeMode) {
    O_PLAY_ASSERT(IsPaused(), "IsPaused()");
    // Only the first leave counts: a second one gives back its caller's
    // pause, and the first one's fade and mode stand.
    if (LeavingGameplay) {
        SetPause(false);
        return;
    }
    // Leaving has no way back: from here on no switch takes this fade, and
    // nothing stands on game play but the leave's own pause.
    if (FadeLeavesGameplay(fadeMode)) {
        LeavingGameplay = true;
        CloseDialogsForLeave();
    }
    FadeWidget = NewBlackOverlay();
    if (fadeMode >= FADE_MODE_SAVE_AND_LEAVE && fadeMode <= FADE_MODE_LEAVE_GAME_FINISHED)
        FadeWidget->StartFadeIn(fadeMode, kLeaveFadeSeconds);
    else
        FadeWidget->SetVisible(false);
    StopGeneralMusic();
    StopExcitementMusic();
    CallScriptForWorld(script_event::kOnAudioStop);
    CallScriptForWorld(script_event::kOnWorldStop);
    CallScript(script_event::kOnFadeOutAndExit);
}

// Each closes as the player's cancel closes it: its closing event gives its
// pause back and tells the scripts. What those events ask meets a game play
// that is leaving, so nothing opens again and no second leave counts.
void OGameManager::CloseDialogsForLeave() {
    if (DialogIngameMenu) Send(GAME_EVENT_INGAME_MENU_CONTINUE);
    if (DialogSmall) Send(DialogSmall->EventID, DialogSmall->CancelAnswer());
    if (DialogIngameOptions) Send(GAME_EVENT_OPTIONS_CLOSED);
    if (DialogIngameDifficulty) Send(GAME_EVENT_DIFFICULTY_CLOSED);
    if (DialogStrategyGuide) Send(GAME_EVENT_GUIDE_CLOSED);
    if (DialogTrophy) Send(GAME_EVENT_TROPHIES_CLOSED);
    if (DialogBook || DialogBookCE) Send(GAME_EVENT_BOOK_CLOSED);
    if (DialogMap) Send(GAME_EVENT_MAP_CLOSED);
    if (DialogFromScript) Send(GAME_EVENT_SCRIPT_DIALOG_CLOSED, DialogFromScript->CancelAnswer());
}

bool OGameManager::FadeLeavesGameplay(int32_t fadeMode) {
    return fadeMode == FADE_MODE_SAVE_AND_LEAVE || fadeMode == FADE_MODE_EXIT_FROM_SCRIPT ||
           fadeMode == FADE_MODE_LEAVE_GAME_FINISHED;
}

void OGameManager::ExitFromScript() { AskLeave(FADE_MODE_EXIT_FROM_SCRIPT); }

void OGameManager::ExitFromScriptGameFinished() { AskLeave(FADE_MODE_LEAVE_GAME_FINISHED); }

// Game play already on its way out, or with a leave waiting, keeps that
// leave and its own end.
void OGameManager::AskLeave(int32_t fadeMode) {
    if (LeaveAsked()) return;
    if (SequenceDepth > 0) {
        AskedLeaveMode = fadeMode;
        return;
    }
    StartScriptLeave(fadeMode);
}

void OGameManager::StartAskedLeave() {
    const int32_t fadeMode = AskedLeaveMode;
    AskedLeaveMode = -1;
    if (fadeMode >= 0 && !LeavingGameplay) StartScriptLeave(fadeMode);
}

// Nothing is saved on the way out, so a switch asked before goes with it.
void OGameManager::StartScriptLeave(int32_t fadeMode) {
    AutoSaveEnabled = false;
    OProfile* profile = OProfile::G();
    if (fadeMode == FADE_MODE_LEAVE_GAME_FINISHED && !OGame::G()->ExtraChapter &&
        !profile->StoryProgress.StoryFinished) {
        OGame::G()->StoryFinished = true;
        profile->StoryProgress.StoryFinished = true;
        profile->SaveProgress(profile->GetActiveProfileDirNum());
    }
    PendingWorld = sPendingWorld{};
    SetPause(true);
    FadeOutAndExitGameplay(fadeMode);
}
