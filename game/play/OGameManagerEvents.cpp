/*
 * Answers the game events that reach the game-play module from its views. OnEvent first refuses
 * the events that open a dialog once game play is leaving, then offers the event to the fade,
 * dialog, menu and bubble groups in that order. Each in-game dialog is made over the active view
 * and takes a pause when it opens, and its close event deletes it and gives that pause back. A
 * fade-in's end either completes a world switch or, in the leaving modes, saves if asked and goes
 * back to the menu. Keyboard shortcuts are answered here too.
 */
#include <cstring>

#include "engine/core/StringTools.h"
#include "engine/graphics/EngineEvent.h"
#include "engine/widget/OFadeWidget.h"
#include "game/dialog/ODialogBook.h"
#include "game/dialog/ODialogBookCE.h"
#include "game/dialog/ODialogFromScript.h"
#include "game/dialog/ODialogIngameDifficulty.h"
#include "game/dialog/ODialogIngameMenu.h"
#include "game/dialog/ODialogIngameOptions.h"
#include "game/dialog/ODialogMap.h"
#include "game/dialog/ODialogSmall.h"
#include "game/dialog/ODialogStrategyGuide.h"
#include "game/dialog/ODialogTrophy.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OWindowManager.h"
#include "game/main/OGame.h"
#include "game/play/OGameManager.h"
#include "game/play/hog/OHOGManager.h"
#include "game/play/OHintManager.h"
#include "game/play/minigame/OMinigameManager.h"
#include "game/play/OVariables.h"
#include "game/play/PlayAssert.h"
#include "game/script/ScriptEventNames.h"
#include "game/view/OGameView.h"

namespace {

// The answer of the exit dialog that confirms the leave; any other value resumes game play.
constexpr int32_t kAnswerYes = 1;

// Clears the member as well, so the asserts on it and a second close see the dialog gone; deleting
// a null pointer does nothing.
template <typename T>
void DeleteDialog(T*& dialog) {
    delete dialog;
    dialog = nullptr;
}

// The events that open a dialog over game play.
bool OpensDialog(int32_t id) {
    // Only these ids are refused while game play leaves; close and answer events still pass, so an
    // open dialog can give its pause back.
    switch (id) {
        case GAME_EVENT_EXIT_DIALOG_OPEN:
        case GAME_EVENT_TROPHIES_OPEN:
        case GAME_EVENT_GUIDE_OPEN:
        case GAME_EVENT_BOOK_OPEN:
        case GAME_EVENT_MAP_OPEN:
        case GAME_EVENT_INGAME_MENU_OPEN:
        case GAME_EVENT_OPTIONS_OPEN:
        case GAME_EVENT_DIFFICULTY_OPEN:
            return true;
        default:
            return false;
    }
}

// A new dialog over the view, made with the arguments its class takes.
template <typename T, typename... Args>
T* NewDialog(OWidget* view, Args... args) {
    // The view becomes the dialog's parent and the rest go to its Create, e.g.
    // NewDialog<ODialogStrategyGuide>(view, true) calls Create(view, true).
    auto* dialog = new T();
    dialog->Create(view, args...);
    return dialog;
}

}  // namespace

// The event leaves from the active view with the view as sender; the menu's choices ask for their
// next dialog this way.
void OGameManager::Send(int32_t id, int32_t param) {
    OGameView* view = GetActiveView();
    view->SendEvent(view, id, param);
}

bool OGameManager::OnEvent(OGameWindow* window, OWidget* sender, int32_t id, int32_t param) {
    // A refused opening counts as handled, so no group below sees it.
    if (OpensDialog(id) && DialogRefused()) return true;
    // Each group returns false for ids it does not own, so the first group that owns the id ends
    // the chain.
    if (OnFadeEvent(id) || OnDialogEvent(id, param) || OnMenuEvent(id) || OnBubbleEvent(sender, id)) return true;
    if (id == GAME_EVENT_SAVE_IF_POSSIBLE) {
        SaveIfPossible();
        return true;
    }
    // An event no group took must come from the first or second game window; false lets the caller
    // go on with it.
    const std::vector<OGameWindow*>& windows = OWindowManager::G()->GameWindows;
    const bool known = (!windows.empty() && window == windows[0]) || (windows.size() > 1 && window == windows[1]);
    if (!known) O_PANIC("Unknown GameWindow");
    return false;
}

bool OGameManager::OnFadeEvent(int32_t id) {
    // The overlay is finished once its fade-out ends; the field is cleared with it.
    if (id == OFadeWidget::EVENT_FADE_OUT_ENDED) {
        DeleteDialog(FadeWidget);
        return true;
    }
    if (id != OFadeWidget::EVENT_FADE_IN_ENDED) return false;
    O_PLAY_ASSERT(FadeWidget, "FadeWidget");
    // The widget's FadeInParam carries the fade mode the fade was started with.
    OnFadeInEnded(FadeWidget->FadeInParam);
    return true;
}

// Leaving deletes this module on the way: nothing of it is touched after
// the event 125 is sent.
void OGameManager::OnFadeInEnded(int32_t fadeMode) {
    if (fadeMode == FADE_MODE_WORLD_SWITCH) {
        CompleteSwitch();
        return;
    }
    // Modes that neither switch nor leave end here with nothing done.
    if (!FadeLeavesGameplay(fadeMode)) return;
    // A leave's fade runs paused; the pause is lifted only around the save and taken again before
    // the menu is asked for. The script's exit and the story's end skip the save.
    O_PLAY_ASSERT(IsPaused(), "IsPaused()");
    SetPause(false);
    O_PLAY_ASSERT(!IsPaused(), "!IsPaused()");
    if (fadeMode == FADE_MODE_SAVE_AND_LEAVE) SaveGamePlayRoot();
    SetPause(true);
    Send(GAME_EVENT_LEAVE_TO_MENU);
}

bool OGameManager::OnDialogEvent(int32_t id, int32_t param) {
    switch (id) {
        case GAME_EVENT_EXIT_DIALOG_OPEN:
            O_PLAY_ASSERT(!DialogSmall, "!DialogSmall");
            DialogSmall = NewDialog<ODialogSmall>(GetActiveView(), "dialog_exit",
                                                  static_cast<int32_t>(GAME_EVENT_EXIT_DIALOG_ANSWER), 0);
            DialogSmall->UpdateWithParent = false;
            SetPause(true);
            return true;
        // The dialog goes first; on yes its pause is kept for the leave's fade, whose end asserts
        // a pause.
        case GAME_EVENT_EXIT_DIALOG_ANSWER:
            DeleteDialog(DialogSmall);
            if (param == kAnswerYes)
                FadeOutAndExitGameplay(FADE_MODE_SAVE_AND_LEAVE);
            else
                SetPause(false);
            return true;
        // The notice shares the DialogSmall field with the exit dialog.
        case GAME_EVENT_NOTICE_CLOSED:
            DeleteDialog(DialogSmall);
            O_PLAY_ASSERT(IsPaused(), "IsPaused()");
            SetPause(false);
            return true;
        case GAME_EVENT_TROPHIES_OPEN:
            O_PLAY_ASSERT(!DialogTrophy, "!DialogTrophy");
            DialogTrophy = NewDialog<ODialogTrophy>(GetActiveView());
            SetPause(true);
            return true;
        case GAME_EVENT_TROPHIES_CLOSED:
            O_PLAY_ASSERT(DialogTrophy, "DialogTrophy");
            DeleteDialog(DialogTrophy);
            SetPause(false);
            return true;
        case GAME_EVENT_GUIDE_OPEN:
            O_PLAY_ASSERT(!DialogStrategyGuide, "!DialogStrategyGuide");
            DialogStrategyGuide = NewDialog<ODialogStrategyGuide>(GetActiveView(), true);
            SetPause(true);
            return true;
        // The guide is made again, with false where opening passes true; the pause taken at
        // opening stays in force, so none is taken here.
        case GAME_EVENT_GUIDE_REBUILD:
            O_PLAY_ASSERT(DialogStrategyGuide, "DialogStrategyGuide");
            DeleteDialog(DialogStrategyGuide);
            DialogStrategyGuide = NewDialog<ODialogStrategyGuide>(GetActiveView(), false);
            return true;
        case GAME_EVENT_GUIDE_CLOSED:
            O_PLAY_ASSERT(DialogStrategyGuide, "DialogStrategyGuide");
            DeleteDialog(DialogStrategyGuide);
            SetPause(false);
            // The script hears of the close after the pause was given back.
            CallScript(script_event::kOnDialogStrategyGuideClosed);
            return true;
        case GAME_EVENT_BOOK_OPEN:
            CreateDialogBook();
            return true;
        // The ExtraChapter flag picks which journal is rebuilt; as with the guide, the pause is
        // left as it is.
        case GAME_EVENT_BOOK_REBUILD:
            if (OGame::G()->ExtraChapter) {
                O_PLAY_ASSERT(DialogBookCE, "DialogBookCE");
                DeleteDialog(DialogBookCE);
                DialogBookCE = NewDialog<ODialogBookCE>(GetActiveView(), false);
            } else {
                O_PLAY_ASSERT(DialogBook, "DialogBook");
                DeleteDialog(DialogBook);
                DialogBook = NewDialog<ODialogBook>(GetActiveView(), false);
            }
            return true;
        case GAME_EVENT_BOOK_CLOSED:
            OnBookClosed();
            return true;
        case GAME_EVENT_MAP_OPEN:
            O_PLAY_ASSERT(!DialogMap, "!DialogMap");
            DialogMap = NewDialog<ODialogMap>(GetActiveView());
            SetPause(true);
            return true;
        case GAME_EVENT_MAP_CLOSED:
            O_PLAY_ASSERT(DialogMap, "DialogMap");
            DeleteDialog(DialogMap);
            SetPause(false);
            return true;
        // The text id is copied before the dialog is deleted; the answer goes into
        // EventData.IntValue before the script event named with that id runs. No pause is given
        // back here.
        case GAME_EVENT_SCRIPT_DIALOG_CLOSED: {
            const std::string textID = DialogFromScript ? DialogFromScript->LocTextID : std::string();
            DeleteDialog(DialogFromScript);
            OScriptSystem::G()->EventData.IntValue = param;
            CallScript(String_Format(script_event::kOnDialogClosed, textID.c_str()));
            return true;
        }
        default:
            return false;
    }
}

// Only a journal that was open takes its pause back: another dialog's pause
// is never lost, and the counter never goes below 0.
void OGameManager::OnBookClosed() {
    // The same ExtraChapter flag as at opening picks the field, so a close of the other kind of
    // journal warns.
    const bool extra = OGame::G()->ExtraChapter;
    const bool open = extra ? DialogBookCE != nullptr : DialogBook != nullptr;
    if (!open) {
        O_WARNING("Book dialog closed but none is open");
        return;
    }
    if (extra)
        DeleteDialog(DialogBookCE);
    else
        DeleteDialog(DialogBook);
    SetPause(false);
}

bool OGameManager::OnMenuEvent(int32_t id) {
    switch (id) {
        case GAME_EVENT_INGAME_MENU_OPEN:
            // With the MenuButton variable off, the opening is swallowed and no dialog is made.
            if (!OVariables::G()->MenuButton) return true;
            O_PLAY_ASSERT(!DialogIngameMenu, "!DialogIngameMenu");
            DialogIngameMenu = NewDialog<ODialogIngameMenu>(GetActiveView(), true);
            DialogIngameMenu->UpdateWithParent = false;
            SetPause(true);
            return true;
        case GAME_EVENT_INGAME_MENU_CONTINUE:
        case GAME_EVENT_INGAME_MENU_GUIDE:
        case GAME_EVENT_INGAME_MENU_TROPHIES:
        case GAME_EVENT_INGAME_MENU_OPTIONS:
        case GAME_EVENT_INGAME_MENU_EXIT:
            // Only a menu that is open gives its pause back: a choice that
            // comes after the menu was closed takes no other dialog's pause,
            // nor a leave's.
            if (!DialogIngameMenu) break;
            // The menu's pause is given back before the menu goes.
            SetPause(false);
            DeleteDialog(DialogIngameMenu);
            break;
        case GAME_EVENT_OPTIONS_OPEN:
            O_PLAY_ASSERT(!DialogIngameOptions, "!DialogIngameOptions");
            DialogIngameOptions = NewDialog<ODialogIngameOptions>(GetActiveView());
            DialogIngameOptions->UpdateWithParent = false;
            SetPause(true);
            return true;
        case GAME_EVENT_OPTIONS_CLOSED:
            O_PLAY_ASSERT(DialogIngameOptions, "DialogIngameOptions");
            DeleteDialog(DialogIngameOptions);
            SetPause(false);
            return true;
        case GAME_EVENT_DIFFICULTY_OPEN:
            // The options' pause stays in force for the difficulty dialog.
            O_PLAY_ASSERT(DialogIngameOptions, "DialogIngameOptions");
            DeleteDialog(DialogIngameOptions);
            O_PLAY_ASSERT(!DialogIngameDifficulty, "!DialogIngameDifficulty");
            DialogIngameDifficulty = NewDialog<ODialogIngameDifficulty>(GetActiveView());
            DialogIngameDifficulty->UpdateWithParent = false;
            return true;
        case GAME_EVENT_DIFFICULTY_CLOSED:
            O_PLAY_ASSERT(DialogIngameDifficulty, "DialogIngameDifficulty");
            DeleteDialog(DialogIngameDifficulty);
            SetPause(false);
            return true;
        default:
            return false;
    }
    // The menu is gone; its choice opens the next dialog, which pauses again.
    switch (id) {
        case GAME_EVENT_INGAME_MENU_GUIDE:
            Send(GAME_EVENT_GUIDE_OPEN);
            break;
        case GAME_EVENT_INGAME_MENU_TROPHIES:
            Send(GAME_EVENT_TROPHIES_OPEN);
            break;
        case GAME_EVENT_INGAME_MENU_OPTIONS:
            Send(GAME_EVENT_OPTIONS_OPEN);
            break;
        case GAME_EVENT_INGAME_MENU_EXIT:
            Send(GAME_EVENT_EXIT_DIALOG_OPEN);
            break;
        default:
            break;
    }
    return true;
}

// A script timer may ask while a script dialog or the journal is up: the
// message window takes one modal dialog only.
bool OGameManager::CanOpenDialogBook() {
    // Leaving refuses quietly; only an open modal dialog warns.
    if (DialogRefused()) return false;
    if (!IsActiveDialog()) return true;
    O_WARNING("CreateDialogBook - a modal dialog is open, the journal not shown");
    return false;
}

void OGameManager::CreateDialogBook() {
    if (!CanOpenDialogBook()) return;
    if (OGame::G()->ExtraChapter) {
        O_PLAY_ASSERT(!DialogBookCE, "!DialogBookCE");
        DialogBookCE = NewDialog<ODialogBookCE>(GetActiveView(), true);
    } else {
        O_PLAY_ASSERT(!DialogBook, "!DialogBook");
        DialogBook = NewDialog<ODialogBook>(GetActiveView(), true);
    }
    // The pause is taken only when a journal was made.
    SetPause(true);
}

// Space finds every hidden item only in the hidden-object mode, H readies both the hint and the
// skip in any mode, and S skips only in the minigame mode.
void OGameManager::HandleKeyboardShortcut(int32_t key) {
    switch (key) {
        case ENGINE_KEY_SPACE:
            if (GameMode == GAME_MODE_HOG) OHOGManager::G()->Cheat_AutomaticallyFindsAllHOItems();
            break;
        case ENGINE_KEY_H:
            OHintManager::G()->MakeHintReady();
            OMinigameManager::G()->MakeSkipReady();
            break;
        case ENGINE_KEY_S:
            if (GameMode == GAME_MODE_MINIGAME) OMinigameManager::G()->SkipNow();
            break;
        default:
            break;
    }
}
