/*
 * Turns game-play manager calls into plain functions and binds each one to a Lua global in
 * RegisterAll. Most wrappers fetch the OGameManager singleton through Game() and pass their
 * arguments straight on, sometimes in a different order or with one flag fixed. A few keep rules
 * of their own: the book page is range-checked before it is stored, cut-scene mode clears bubbles
 * when it starts and resets script variables when it ends, and the view measures return fixed
 * layout numbers. The functions hold no state; everything lives in the manager, OVariables and
 * book singletons.
 */
#include "game/script/GamePlayViewFunctions.h"

#include <cstdint>

#include "_sdk/luakit/State.h"
#include "engine/_include/IEngine.h"
#include "engine/core/Random.h"
#include "engine/core/StringTools.h"
#include "engine/main/Logger/ILogger.h"
#include "game/bubble/OFixedBubble.h"
#include "game/main/OGame.h"
#include "game/play/OGameManager.h"
#include "game/play/OVariables.h"
#include "game/play/book/OBookManager.h"
#include "game/play/book/OBookManagerCE.h"

namespace {

// The style used when a script creates a fixed bubble without naming one.
constexpr char kNormalBubbleStyle[] = "message_bubble_normal";
// Format for the wrong-item text ids; %02u pads the number to two digits, so 3 gives
// "actuation_wrong_item_03".
constexpr char kWrongItemText[] = "actuation_wrong_item_%02u";
// How many wrong-item texts ShowWrongItemUsedMessage picks from, numbered 1 up to this count
// inclusive.
constexpr unsigned kWrongItemTextCount = 5;

// The logical screen the layouts are made for.
constexpr int32_t kWindowWidth = 1366;
constexpr int32_t kWindowHeight = 854;
// Fixed offsets that scripts read back through the nook getters; they do not follow the real
// window size.
constexpr int32_t kNookPosX = 427;
constexpr int32_t kNookPosY = 120;
constexpr int32_t kNookPosDeltaY = 85;

// Both accessors look up the singleton on every call, so a wrapper always reaches the current
// instance.
OGameManager* Game() { return OGameManager::G(); }
OVariables::sScriptVariables& ScriptVariables() { return OVariables::G()->ScriptVariables; }

// Dialogs.

void CreateDialog(const char* typeID, const char* textID) { Game()->CreateDialogFromScript(textID, typeID); }
// True while a dialog is active, so a script can test it before calling _CreateDialog.
bool IsDialogCreateForbidden() { return Game()->IsActiveDialog(); }

// A page outside the book's stories would index past its arrays: the book
// opens on the page it had.
template <typename Book>
void AskBookPage(int32_t page) {
    // Valid pages are 1..kMedalCount. A page of 0, a negative page or a page above the count only
    // logs a warning and leaves PageIdx unchanged.
    if (page < 1 || page > Book::kMedalCount) {
        O_WARNING("_CreateDialogBook: page %d out of range", page);
        return;
    }
    // Scripts count pages from 1 and PageIdx counts from 0, so page 3 stores 2.
    Book::G()->PageIdx = page - 1;
}

// Picks the extra chapter's book or the main book by OGame's ExtraChapter flag, then opens the
// book dialog.
void CreateDialogBook(int32_t page) {
    // When the book cannot open, nothing changes: no highlight request is set and no page is
    // stored.
    if (!Game()->CanOpenDialogBook()) return;
    // Set even when the page is refused, because the book still opens, on the page it had before.
    ScriptVariables().JournalHighlightRequest = true;
    if (OGame::G()->ExtraChapter)
        AskBookPage<OBookManagerCE>(page);
    else
        AskBookPage<OBookManager>(page);
    // The dialog is created only after PageIdx is set, so it opens on the requested page.
    Game()->CreateDialogBook();
}

// Bubbles and messages.

void CreateFixedBubble(const char* textID, bool atTop, bool closeOnClick) {
    // The manager takes the style first and the text second, the reverse of this wrapper's
    // parameters.
    Game()->CreateFixedBubbleFromScript(kNormalBubbleStyle, textID, atTop, closeOnClick);
}
void CreateFixedBubbleWithFontID(const char* textID, const char* styleID, bool atTop, bool closeOnClick) {
    Game()->CreateFixedBubbleFromScript(styleID, textID, atTop, closeOnClick);
}
void DeleteFixedBubble() {
    // Only an existing script bubble fades out; with none, the call does nothing.
    if (Game()->FixedBubbleFromScript) Game()->FixedBubbleFromScript->FadeOut(1);
}
void CreateCustomBubble(const char* bubbleID, const char* textID, int32_t x, int32_t y, int32_t width, int32_t align,
                        bool closeOnClick) {
    // The trailing false is the only difference from the subtitle forms below, which pass true.
    Game()->CreateCustomBubbleFromScript(bubbleID, textID, x, y, width, align, closeOnClick, false);
}
void CreateCustomBubbleSubtitleV2(const char* bubbleID, const char* textID, int32_t x, int32_t y, int32_t width,
                                  int32_t align, bool closeOnClick) {
    Game()->CreateCustomBubbleFromScript(bubbleID, textID, x, y, width, align, closeOnClick, true);
}
void CreateCustomBubbleSubtitle(const char* bubbleID, const char* textID, int32_t x, int32_t y, int32_t width,
                                int32_t align) {
    // This subtitle form cannot close on click, because closeOnClick is fixed to false.
    Game()->CreateCustomBubbleFromScript(bubbleID, textID, x, y, width, align, false, true);
}
void DeleteCustomBubble(const char* bubbleID) { Game()->DeleteCustomBubbleFromScript(bubbleID); }
void DeleteAllCustomBubbles() { Game()->DeleteAllCustomBubblesFromScript(); }

void CreateMessageBubble(const char* textID) {
    OMessageResources::sMessage message;
    message.MainMessage = textID;
    // Appended behind any messages already waiting in the manager's queue; only the main text id
    // is set.
    Game()->MessageQueue.Messages.push_back(message);
}
void DeleteMessageBubble() {
    // Asks for the shown bubble to close and empties the queue, so no waiting message appears
    // after it.
    Game()->MessageBubbleCloseRequested = true;
    Game()->MessageQueue.Messages.clear();
}
void ShowWrongItemUsedMessage() {
    // The cast makes the remainder unsigned, in 0..4, and adding 1 gives 1..5. For example, if
    // Next returns 12, then 12 % 5 + 1 = 3, which selects "actuation_wrong_item_03".
    const unsigned number = static_cast<unsigned>(Random::Next()) % kWrongItemTextCount + 1;
    CreateMessageBubble(String_Format(kWrongItemText, number).c_str());
}
void AddToHistory(const char* textID) { Game()->AddToHistory(textID); }

// Widgets from layouts.

void CreateWidget(const char* scriptID, const char* elementID, const char* guiFile, int32_t x, int32_t y,
                  int32_t align) {
    // The manager takes the layout file first, ahead of the script id and element id.
    Game()->CreateWidgetFromScript(guiFile, scriptID, elementID, x, y, align);
}
void DeleteWidget(const char* scriptID) { Game()->DeleteWidgetFromScript(scriptID); }
void DeleteAllWidgets() { Game()->DeleteAllWidgetsFromScript(); }

// Worlds, scenes and nooks.

void SetActiveWorld(const char* id) { Game()->SetActiveWorld(id); }
void SetActiveHOGWorld(const char* id, int32_t count, const char* red1, const char* red2, const char* finalItem) {
    Game()->SetActiveHOGWorld(id, count, red1, red2, finalItem);
}
void SetActiveSpiritHOWorld(const char* id, const char* layoutName) { Game()->SetActiveSpiritHOWorld(id, layoutName); }
void SetActiveReverseHOWorld(const char* id, const char* layoutName) {
    Game()->SetActiveReverseHOWorld(id, layoutName);
}
void SetActiveMinigameWorld(const char* id) { Game()->SetActiveMinigameWorld(id); }
void SetActiveCutsceneWorld(const char* id) { Game()->SetActiveCutsceneWorld(id); }
void SetActiveNook(const char* id) { Game()->SetActiveNook(id); }
// A nook is not closed directly; a close request with its world and delay is stored in the script
// variables.
void CloseActiveNook(const char* worldID, float delay) { ScriptVariables().RequestNookClose(worldID, delay); }

// Game modes.

void SetMonologMode(bool on) {
    // Leaving monologue mode always sets adventure mode, whatever mode was active before monologue
    // began.
    if (!on) {
        Game()->GameMode = OGameManager::GAME_MODE_ADVENTURE;
        return;
    }
    Game()->GameMode = OGameManager::GAME_MODE_MONOLOGUE;
    // Zoom and swipe are reset only when monologue mode starts.
    Game()->ResetZoomAndSwipe();
}

// A scene's end clears what the scene put up; the mode it returns to
// depends on where it ran.
template <int32_t ModeAfter>
void SetCutsceneMode(bool on) {
    // Starting a scene removes the message bubbles and the fixed bubble; custom bubbles stay until
    // the scene ends.
    if (on) {
        Game()->GameMode = OGameManager::GAME_MODE_CUTSCENE;
        Game()->ResetZoomAndSwipe();
        DeleteMessageBubble();
        DeleteFixedBubble();
        return;
    }
    // ModeAfter is fixed at registration: _SetCutsceneMode returns to adventure, and the SpiritHO
    // and ReverseHO forms return to their own modes.
    Game()->GameMode = ModeAfter;
    // On exit the cut-scene id is cleared, the skip-button flag is reset and every custom bubble
    // the scripts created is removed.
    ScriptVariables().ActiveCutsceneID.clear();
    OVariables::G()->SkipCutsceneButton = false;
    Game()->DeleteAllCustomBubblesFromScript();
}

// View measures.

int32_t GetWorldCameraPosY() { return static_cast<int32_t>(Game()->GetLogic()->GetCameraPosY()); }
int32_t GetGameViewNookPosX() { return kNookPosX; }
int32_t GetGameViewNookPosY() { return kNookPosY; }
int32_t GetGameViewNookPosDeltaY() { return kNookPosDeltaY; }
int32_t GetWindowWidth() { return kWindowWidth; }
int32_t GetWindowHeight() { return kWindowHeight; }
// Reports true on every device.
bool IsWideScreenDevice() { return true; }
// Follows the engine's alternate-layout flag.
bool IsSmallDisplayDevice() { return gEngine->IsAlternateLayout(); }

// Saving and leaving.

void Save() { Game()->SaveAndContinueGameplay(); }
void ExitFromScript() { Game()->ExitFromScript(); }
void ExitFromScriptGameFinished() { Game()->ExitFromScriptGameFinished(); }

}  // namespace

namespace GamePlayViewFunctions {

// Each Lua name is the C++ function name with a "_" prefix; the three cut-scene names share one
// template.
void RegisterAll(luakit::State& state) {
    state.registerFunction("_CreateDialog", &CreateDialog);
    state.registerFunction("_IsDialogCreateForbidden", &IsDialogCreateForbidden);
    state.registerFunction("_CreateDialogBook", &CreateDialogBook);

    state.registerFunction("_CreateFixedBubble", &CreateFixedBubble);
    state.registerFunction("_CreateFixedBubbleWithFontID", &CreateFixedBubbleWithFontID);
    state.registerFunction("_DeleteFixedBubble", &DeleteFixedBubble);
    state.registerFunction("_CreateCustomBubble", &CreateCustomBubble);
    state.registerFunction("_CreateCustomBubbleSubtitleV2", &CreateCustomBubbleSubtitleV2);
    state.registerFunction("_CreateCustomBubbleSubtitle", &CreateCustomBubbleSubtitle);
    state.registerFunction("_DeleteCustomBubble", &DeleteCustomBubble);
    state.registerFunction("_DeleteAllCustomBubbles", &DeleteAllCustomBubbles);
    state.registerFunction("_CreateMessageBubble", &CreateMessageBubble);
    state.registerFunction("_DeleteMessageBubble", &DeleteMessageBubble);
    state.registerFunction("_ShowWrongItemUsedMessage", &ShowWrongItemUsedMessage);
    state.registerFunction("_AddToHistory", &AddToHistory);

    state.registerFunction("_CreateWidget", &CreateWidget);
    state.registerFunction("_DeleteWidget", &DeleteWidget);
    state.registerFunction("_DeleteAllWidgets", &DeleteAllWidgets);

    state.registerFunction("_SetActiveWorld", &SetActiveWorld);
    state.registerFunction("_SetActiveHOGWorld", &SetActiveHOGWorld);
    state.registerFunction("_SetActiveSpiritHOWorld", &SetActiveSpiritHOWorld);
    state.registerFunction("_SetActiveReverseHOWorld", &SetActiveReverseHOWorld);
    state.registerFunction("_SetActiveMinigameWorld", &SetActiveMinigameWorld);
    state.registerFunction("_SetActiveCutsceneWorld", &SetActiveCutsceneWorld);
    state.registerFunction("_SetActiveNook", &SetActiveNook);
    state.registerFunction("_CloseActiveNook", &CloseActiveNook);

    state.registerFunction("_SetMonologMode", &SetMonologMode);
    // The three registrations differ only in the mode that SetCutsceneMode sets when a scene ends.
    state.registerFunction("_SetCutsceneMode", &SetCutsceneMode<OGameManager::GAME_MODE_ADVENTURE>);
    state.registerFunction("_SetCutsceneModeSpiritHO", &SetCutsceneMode<OGameManager::GAME_MODE_SPIRIT_HO>);
    state.registerFunction("_SetCutsceneModeReverseHO", &SetCutsceneMode<OGameManager::GAME_MODE_REVERSE_HO>);

    state.registerFunction("_GetWorldCameraPosY", &GetWorldCameraPosY);
    state.registerFunction("_GetGameViewNookPosX", &GetGameViewNookPosX);
    state.registerFunction("_GetGameViewNookPosY", &GetGameViewNookPosY);
    state.registerFunction("_GetGameViewNookPosDeltaY", &GetGameViewNookPosDeltaY);
    state.registerFunction("_GetWindowWidth", &GetWindowWidth);
    state.registerFunction("_GetWindowHeight", &GetWindowHeight);
    state.registerFunction("_IsWideScreenDevice", &IsWideScreenDevice);
    state.registerFunction("_IsSmallDisplayDevice", &IsSmallDisplayDevice);

    state.registerFunction("_Save", &Save);
    state.registerFunction("_ExitFromScript", &ExitFromScript);
    state.registerFunction("_ExitFromScriptGameFinished", &ExitFromScriptGameFinished);
}

}  // namespace GamePlayViewFunctions
