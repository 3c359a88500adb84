/*
 * Runs what game scripts ask for on screen: message dialogs, one fixed bubble, keyed custom
 * bubbles and widgets built from layout files, all created under the active view. Each creation
 * keeps a parameter record beside its widget (FixedBubbleFromScriptDataToSave, CustomBubbles,
 * WidgetsFromScript) so the save code can rebuild it, and erasing a record deletes its widget.
 * Closings come back through OnBubbleEvent, which removes the record and then raises the script's
 * bubble-closed event with the bubble's ID. A fixed bubble asked for while one is shown waits in
 * NextFixedBubble until the shown one has closed.
 */
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/StringTools.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/OButton.h"
#include "engine/widget/OEffectWidget.h"
#include "engine/widget/OGuiDescription.h"
#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidget.h"
#include "engine/widget/OWidgetRef.h"
#include "game/bubble/OCustomBubble.h"
#include "game/bubble/OFixedBubble.h"
#include "game/dialog/ODialogFromScript.h"
#include "game/gui/GameEvent.h"
#include "game/play/OGameManager.h"
#include "game/play/OVariables.h"
#include "game/play/PlayAssert.h"
#include "game/script/ScriptEventNames.h"
#include "game/view/OGameView.h"

namespace {

// Thrown as a plain C string, so the const char* handler around save loading catches it and
// refuses the save.
constexpr char kBadAlign[] = "OGameManager::LoadGamePlay - Invalid widget alignment";

// Exact, case-sensitive names; all three element kinds become an OPicture.
bool IsPictureKind(const char* name) {
    return std::strcmp(name, "animation") == 0 || std::strcmp(name, "sprite") == 0 ||
           std::strcmp(name, "sprite_ex") == 0;
}

// The kinds that take the script's alignment.
bool TakesAlign(const std::string& name) { return IsPictureKind(name.c_str()) || name == "effect"; }

// A created widget forgets the layout and stands at (x, y) plus its
// layout offset, aligned when `align` is given.
template <typename W>
W* PlaceWithOffset(W* widget, float x, float y, const int32_t* align) {
    widget->GuiData = nullptr;
    if (align) widget->SetAlign(*align);
    // The offset is read only after SetAlign has run. Example: x = 100, y = 50 and an offset of
    // (-20, 10) put the widget at (80, 60).
    const OVector2 offset = widget->GetOffsetPos();
    widget->SetPos(x + offset.x, y + offset.y);
    return widget;
}

// The widget of a layout element, placed as its kind wants; null for a kind
// a script cannot place. The layout is read during Create only, so the
// widget forgets it: the caller gives the document back right after.
OWidget* NewLayoutWidget(const char* name, OWidget* parent, OXmlData* data, const char* id, float x, float y,
                         int32_t align) {
    // A button ignores both the alignment and the layout offset and stands exactly at (x, y).
    if (std::strcmp(name, "button") == 0) {
        auto* button = new OButton();
        button->Create(parent, data, nullptr, id);
        button->GuiData = nullptr;
        button->SetPos(x, y);
        return button;
    }
    if (IsPictureKind(name)) {
        auto* picture = new OPicture();
        picture->Create(parent, data, nullptr, id, nullptr);
        // Pictures and effects always take the script's alignment.
        return PlaceWithOffset(picture, x, y, &align);
    }
    if (std::strcmp(name, "effect") == 0) {
        auto* effect = new OEffectWidget();
        effect->Create(parent, data, id);
        return PlaceWithOffset(effect, x, y, &align);
    }
    if (std::strcmp(name, "text") == 0) {
        auto* text = new OTextWidget();
        text->Create(parent, data, id);
        // A text keeps its layout alignment and only gains the offset.
        return PlaceWithOffset(text, x, y, nullptr);
    }
    // The caller warns about the element and keeps no record.
    return nullptr;
}

}  // namespace

// The record owns its bubble: erasing it from CustomBubbles or clearing the list deletes the
// widget too.
OGameManager::sCustomBubbleParameters::~sCustomBubbleParameters() { delete Bubble; }

// Same ownership for script widgets: erasing an entry of WidgetsFromScript deletes its widget.
OGameManager::sWidgetFromScriptParameters::~sWidgetFromScriptParameters() { delete Widget; }

// Returns the newest queued message and drops the whole queue; an empty queue gives a default
// message. Example: queue A, B, C returns C and leaves nothing.
OMessageResources::sMessage OGameManager::PopLastMessage() {
    OMessageResources::sMessage last;
    if (!MessageQueue.Messages.empty()) last = MessageQueue.Messages.back();
    MessageQueue.Messages.clear();
    return last;
}

// Each custom bubble's press raises a script event that may create or
// delete bubbles: the walk goes over the bubbles as they were and skips
// those gone since.
void OGameManager::OnMouseDown(const OVector2& pos, int32_t button) {
    // The fixed bubble sees the press before any custom bubble.
    if (FixedBubbleFromScript) FixedBubbleFromScript->OnMouseDown(button, pos.x, pos.y);
    std::vector<OWidgetRef> bubbles;
    bubbles.reserve(CustomBubbles.size());
    // The snapshot holds OWidgetRef values rather than record pointers, so a bubble deleted by an
    // earlier press's script event tests false below instead of being reached.
    for (const auto& record : CustomBubbles) bubbles.emplace_back(record->Bubble);
    for (const OWidgetRef& bubble : bubbles)
        if (bubble) bubble->OnMouseDown(button, pos.x, pos.y);
    // Every press, whatever it hit, asks the message bubble to close and throws away the queued
    // messages.
    MessageBubbleCloseRequested = true;
    MessageQueue.Messages.clear();
}

// Kept in call order, duplicates included and without a limit; LoadHistory rebuilds this list.
void OGameManager::AddToHistory(const char* textID) { MessageHistory.emplace_back(textID); }

// Whether a modal dialog the player opened is up when a script event runs
// is the player's timing: such a request is dropped with a warning.
void OGameManager::CreateDialogFromScript(const char* textID, const char* typeID) {
    // When DialogRefused holds, nothing changes, not even a dialog still open from before.
    if (DialogRefused()) return;
    // An unclosed script dialog is replaced: it is deleted before the modal check, so it is gone
    // even when the new one is then dropped.
    if (DialogFromScript) {
        O_WARNING("Previous DialogFromScript has not been closed yet!\nPrev locTextID: '%s', new locTextID: '%s'",
                  DialogFromScript->LocTextID.c_str(), textID);
        delete DialogFromScript;
        DialogFromScript = nullptr;
    }
    if (IsActiveDialog()) {
        O_WARNING("CreateDialogFromScript - a modal dialog is open, '%s' not shown", textID);
        return;
    }
    // "Ok" and "YesNo" are the known types; any other text warns and falls back to an OK dialog.
    int32_t kind = ODialogSmall::KIND_OK;
    if (std::strcmp(typeID, "YesNo") == 0)
        kind = ODialogSmall::KIND_YES_NO;
    else if (std::strcmp(typeID, "Ok") != 0)
        O_WARNING("CreateDialogFromScript - Unknown typeID: %s", typeID);
    DialogFromScript = new ODialogFromScript();
    // While DialogFromScript is set, SaveIfPossible does not save.
    DialogFromScript->Create(GetActiveView(), textID, GAME_EVENT_SCRIPT_DIALOG_CLOSED, kind);
}

// Takes the style before the text, while the internal method takes the text first.
void OGameManager::CreateFixedBubbleFromScript(const char* styleID, const char* textID, bool atTop,
                                               bool closeOnClick) {
    if (!FixedBubbleFromScript) {
        CreateFixedBubbleFromScriptInternal(textID, styleID, atTop, closeOnClick);
        return;
    }
    // The shown bubble fades and the request waits for its close. Only one request waits: a third
    // call before the close overwrites the second.
    FixedBubbleFromScript->FadeOut(1);
    NextFixedBubble = sFixedBubbleParameters{true, textID, styleID, atTop, closeOnClick};
}

void OGameManager::CreateFixedBubbleFromScriptInternal(const char* textID, const char* styleID, bool atTop,
                                                       bool closeOnClick) {
    // Callers reach here only with no fixed bubble: directly when none is shown, or from
    // OnFixedBubbleClosed after deleting it.
    O_PLAY_ASSERT(!FixedBubbleFromScript, "!FixedBubbleFromScript");
    FixedBubbleFromScript = new OFixedBubble();
    FixedBubbleFromScript->Create(GetActiveView(), textID, styleID, atTop, closeOnClick);
    // The record of the shown bubble must be empty; OnFixedBubbleClosed resets it, and
    // SaveFixedBubble writes it while the bubble is open.
    O_PLAY_ASSERT(!FixedBubbleFromScriptDataToSave.IsValid, "!FixedBubbleFromScriptDataToSave.IsValid()");
    FixedBubbleFromScriptDataToSave = sFixedBubbleParameters{true, textID, styleID, atTop, closeOnClick};
}

void OGameManager::OnFixedBubbleClosed() {
    // The event runs while the closing bubble still exists, so a fixed bubble the script asks for
    // inside it goes to NextFixedBubble and opens just below, after the delete.
    CallScript(String_Format(script_event::kOnBubbleClosed, FixedBubbleFromScriptDataToSave.TextID.c_str()));
    delete FixedBubbleFromScript;
    FixedBubbleFromScript = nullptr;
    FixedBubbleFromScriptDataToSave = sFixedBubbleParameters{};
    // Nothing opens over a leave that the closed event began.
    if (!NextFixedBubble.IsValid || LeaveAsked()) return;
    // When the early return is taken the waiting request stays in NextFixedBubble; otherwise it is
    // copied, opened and cleared, so it is used once.
    const sFixedBubbleParameters next = NextFixedBubble;
    CreateFixedBubbleFromScriptInternal(next.TextID.c_str(), next.StyleID.c_str(), next.AtTop, next.CloseOnClick);
    NextFixedBubble = sFixedBubbleParameters{};
}

// Asking for an ID already shown replaces that bubble: the old record and bubble are deleted and
// its closed event fires before the new one is made.
void OGameManager::CreateCustomBubbleFromScript(const char* bubbleID, const char* textID, int32_t x, int32_t y,
                                                int32_t width, int32_t align, bool closeOnClick, bool subtitle) {
    for (auto it = CustomBubbles.begin(); it != CustomBubbles.end(); ++it) {
        if ((*it)->BubbleID != bubbleID) continue;
        // The ID is copied because erase destroys the record holding it.
        const std::string closed = (*it)->BubbleID;
        // Sampled before the event, so only a leave started by the event itself stops the new
        // bubble; one already asked for does not.
        const bool leaving = LeaveAsked();
        CustomBubbles.erase(it);
        CallScript(String_Format(script_event::kOnBubbleClosed, closed.c_str()));
        // Its successor does not open over a leave that the event began.
        if (!leaving && LeaveAsked()) return;
        // Erase invalidates the iterator, so the loop ends after the first match.
        break;
    }
    auto record = std::make_unique<sCustomBubbleParameters>();
    record->Bubble = new OCustomBubble();
    // The script's second argument is the font; the bubble's id names its text.
    record->Bubble->Create(GetActiveView(), bubbleID, textID, x, y, width, align, closeOnClick, subtitle);
    record->BubbleID = bubbleID;
    record->TextID = textID;
    // The parameters are kept so SaveCustomBubbles can write them and the bubble can be rebuilt on
    // load.
    record->Pos = OVector2(static_cast<float>(x), static_cast<float>(y));
    record->Width = width;
    record->Align = align;
    record->CloseOnClick = closeOnClick;
    record->Subtitle = subtitle;
    // Appended last: the list keeps creation order, which the save preserves.
    CustomBubbles.push_back(std::move(record));
}

// Only starts the fade; the record stays in CustomBubbles until OnCustomBubbleClosed erases it. An
// unknown ID does nothing.
void OGameManager::DeleteCustomBubbleFromScript(const char* bubbleID) {
    for (const auto& record : CustomBubbles) {
        if (record->BubbleID != bubbleID) continue;
        record->Bubble->FadeOut(1);
        return;
    }
}

// Matched by widget pointer; erasing deletes the sender itself, so the script event runs after it
// is gone. An unknown sender is ignored.
void OGameManager::OnCustomBubbleClosed(OWidget* sender) {
    for (auto it = CustomBubbles.begin(); it != CustomBubbles.end(); ++it) {
        if ((*it)->Bubble != sender) continue;
        const std::string closed = (*it)->BubbleID;
        CustomBubbles.erase(it);
        CallScript(String_Format(script_event::kOnBubbleClosed, closed.c_str()));
        return;
    }
}

// IDs are collected and the list cleared before any event, so scripts see no bubbles left; events
// then fire in creation order, and only when Created is set.
void OGameManager::DeleteAllCustomBubblesFromScript() {
    std::vector<std::string> closed;
    for (const auto& record : CustomBubbles) closed.push_back(record->BubbleID);
    CustomBubbles.clear();
    if (!Created) return;
    for (const std::string& id : closed) CallScript(String_Format(script_event::kOnBubbleClosed, id.c_str()));
}

// Returns true when it handled a bubble closing, false to let other handlers see the event.
bool OGameManager::OnBubbleEvent(OWidget* sender, int32_t id) {
    if (id == GAME_EVENT_FIXED_BUBBLE_CLOSED) {
        OnFixedBubbleClosed();
        return true;
    }
    if (id == GAME_EVENT_CUSTOM_BUBBLE_CLOSED) {
        OnCustomBubbleClosed(sender);
        return true;
    }
    return false;
}

// Script entry point; only RestoreWidgetFromSave sets fromSave.
void OGameManager::CreateWidgetFromScript(const char* guiFile, const char* scriptID, const char* widgetID, int32_t x,
                                          int32_t y, int32_t align) {
    CreateWidgetFromLayout(guiFile, scriptID, widgetID, x, y, align, false);
}

void OGameManager::RestoreWidgetFromSave(const std::string& scriptID, const sWidgetFromScriptParameters& record) {
    // The position is truncated to whole pixels; CheckPosition already refused values outside
    // int32.
    CreateWidgetFromLayout(record.GuiFile.c_str(), scriptID.c_str(), record.WidgetID.c_str(),
                           static_cast<int32_t>(record.Pos.x), static_cast<int32_t>(record.Pos.y), record.Align, true);
}

// The layout element with the given id decides the widget's kind by its element name.
void OGameManager::CreateWidgetFromLayout(const char* guiFile, const char* scriptID, const char* widgetID, int32_t x,
                                          int32_t y, int32_t align, bool fromSave) {
    // Every path after this that holds a document releases it back to the cache.
    OXmlData* data = OXmlDataCache::G()->Load(guiFile, true, OGuiDescription::kRootName, true);
    std::string name;
    if (data) {
        OGuiDescription description(data, guiFile, widgetID);
        if (description.IsFound()) name = description.GetElement().GetElementName();
    }
    // A missing file or id leaves any widget under scriptID untouched.
    if (name.empty()) {
        O_WARNING("Unknown widgetID: %s in gui file: %s", widgetID, guiFile);
        if (data) OXmlDataCache::G()->Release(data);
        return;
    }
    // A script's alignment without a corner stops the program; one read
    // from a save makes the save corrupt.
    if (fromSave && align <= 0 && TakesAlign(name)) {
        OXmlDataCache::G()->Release(data);
        // Thrown before an existing widget under scriptID is touched, so a refused save changes
        // nothing here.
        throw kBadAlign;
    }
    // A scriptID already in use is replaced: the old widget is deleted first, so it is gone even
    // when the new kind is then unhandled.
    if (WidgetsFromScript.count(scriptID)) DeleteWidgetFromScript(scriptID);
    OWidget* widget = NewLayoutWidget(name.c_str(), GetActiveView(), data, widgetID, static_cast<float>(x),
                                      static_cast<float>(y), align);
    // Released once Create has read it; the placed widgets no longer point at it.
    OXmlDataCache::G()->Release(data);
    if (!widget) {
        O_WARNING("Unhandled widget type: %s, widgetID: %s in gui file: %s", name.c_str(), widgetID, guiFile);
        return;
    }
    auto record = std::make_unique<sWidgetFromScriptParameters>();
    record->Widget = widget;
    record->WidgetID = widgetID;
    record->GuiFile = guiFile;
    record->Pos = OVector2(static_cast<float>(x), static_cast<float>(y));
    record->Align = align;
    // operator[] inserts or overwrites the entry for scriptID.
    WidgetsFromScript[scriptID] = std::move(record);
    ResetZoomAndSwipe();
    // The script variable tracks whether any widget from script exists; DeleteWidgetFromScript
    // sets it back when the map empties.
    OVariables::G()->ScriptVariables.NoScriptWidget = false;
}

// Unknown IDs do nothing; erase deletes the widget through its record.
void OGameManager::DeleteWidgetFromScript(const char* scriptID) {
    auto found = WidgetsFromScript.find(scriptID);
    if (found == WidgetsFromScript.end()) return;
    O_PLAY_ASSERT(found->second, "WidgetsFromScript[scriptID]");
    WidgetsFromScript.erase(found);
    if (WidgetsFromScript.empty()) OVariables::G()->ScriptVariables.NoScriptWidget = true;
}

void OGameManager::DeleteAllWidgetsFromScript() {
    // Emptied entry by entry in map order, each widget with its record.
    while (!WidgetsFromScript.empty()) WidgetsFromScript.erase(WidgetsFromScript.begin());
    // Written only while the OVariables instance exists.
    if (OVariables::Exists()) OVariables::G()->ScriptVariables.NoScriptWidget = true;
}
