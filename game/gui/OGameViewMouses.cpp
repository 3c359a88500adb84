/*
 * Loads twelve cursors from the pointer layout onto the mouse manager of a widget's game window,
 * and shows one of them or the default cursor to match the state of the entity under the mouse.
 * CreateMouses stores the cursor handles in Mouses, in the order of the Cursor enum, and
 * DeleteMouses removes them through the same widget's manager. SetActiveMouse always works on the
 * primary game window's manager, so it shows the handles in Mouses there whichever window's
 * manager CreateMouses used. It hides every cursor first and then shows one, so exactly one stays
 * visible.
 */
#include "game/gui/OGameViewMouses.h"

#include "engine/core/xmldata/OXmlDataCache.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OMouseManager.h"
#include "game/gui/OWindowManager.h"

namespace {

const char kPointerFile[] = "gui/pointer.gui";
const char kGuiRoot[] = "gui";
// The order must match the Cursor enum below, whose values index this array, Mouses and the state
// table alike.
const char* const kCursorNames[OGameViewMouses::kCursorCount] = {
    "actuation", "question", "up", "down", "left", "right", "magnifier", "pick_up", "watch", "grab", "push", "ability"};

// DEFAULT picks the window's default cursor instead of an entry of Mouses; every other value is an
// index 0-11.
enum Cursor { DEFAULT = -1, ACTUATION, QUESTION, UP, DOWN, LEFT, RIGHT, MAGNIFIER, PICK_UP, WATCH, GRAB, PUSH, ABILITY };

// The cursor of each state 0-30.
constexpr int32_t kStateCursors[] = {
    DEFAULT, DEFAULT, DEFAULT, DEFAULT,         // 0-3: invalid, not clickable, clickable (with or without sound)
    PUSH, ABILITY, ACTUATION, PUSH, PICK_UP,    // 4-8
    DEFAULT, DEFAULT, DEFAULT,                  // 9-11: actuations with the normal cursor
    QUESTION, QUESTION, UP, DOWN, DOWN,         // 12-16: 16 is back
    LEFT, RIGHT,                                // 17-18
    MAGNIFIER, MAGNIFIER, MAGNIFIER, MAGNIFIER, // 19-22
    PICK_UP, PICK_UP, PICK_UP, PICK_UP,         // 23-26
    DEFAULT, PICK_UP,                           // 27 pick-up to the spirit scene, 28 rotate
    WATCH, GRAB};                               // 29-30
// Adding a state without a table entry, or an entry without a state, stops the build here.
static_assert(sizeof(kStateCursors) / sizeof(kStateCursors[0]) == OGameViewMouses::kStateGrab + 1);

OMouseManager* MouseManagerOf(OWidget* widget) { return widget->GetGameWindow()->MouseManager; }

OMouseManager* PrimaryMouseManager() { return OWindowManager::G()->GetPrimaryGameWindow()->MouseManager; }

}  // namespace

void OGameViewMouses::CreateMouses(OWidget* w) {
    O_ASSERT(w);
    if (!w) return;
    OMouseManager* mice = MouseManagerOf(w);
    OXmlData* layout = OXmlDataCache::G()->Load(kPointerFile, true, kGuiRoot, true);
    for (int32_t i = 0; i < kCursorCount; ++i) {
        Mouses[i] = mice->CreateMouse(layout, kPointerFile, kCursorNames[i], false);
        mice->SetVisible(Mouses[i], false);
    }
    OXmlDataCache::G()->Release(layout);
}

void OGameViewMouses::DeleteMouses(OWidget* w) {
    O_ASSERT(w);
    if (!w) return;
    OMouseManager* mice = MouseManagerOf(w);
    for (int32_t& mouse : Mouses) mice->DeleteMouse(mouse);
}

void OGameViewMouses::SetActiveMouse(int32_t state) {
    // The state is recorded before it is checked.
    ActiveMouseOverEntityState = state;
    OMouseManager* mice = PrimaryMouseManager();
    mice->SetVisible(mice->GetDefaultMouse(), false);
    for (int32_t mouse : Mouses) mice->SetVisible(mouse, false);
    // Everything was hidden before this check, so a rejected state leaves no cursor shown.
    if (state < 0 || state > kStateGrab) {
        O_PANIC("Invalid MouseOverEntityState!");
        return;
    }
    // For example, state 13 maps to QUESTION and shows Mouses[1], state 9 maps to DEFAULT and
    // shows the manager's default cursor, and state 29 shows Mouses[8], the watch cursor.
    const int32_t cursor = kStateCursors[state];
    mice->SetVisible(cursor == DEFAULT ? mice->GetDefaultMouse() : Mouses[cursor], true);
}
