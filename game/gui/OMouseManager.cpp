/*
 * Keeps the cursors of one game window. Each cursor pairs a picture widget under one shared root
 * widget with an OS cursor handle read from the data folder. CreateRootMouse must run before
 * CreateMouse and Update, which assert on the root, and every cursor must be deleted before
 * DeleteRootMouse or destruction. SetVisible and DeleteMouse keep CurrentCursor on a live handle.
 * Each frame Update either hands that handle to the OS or shows the root widget, and it always
 * moves the root to the mouse position.
 */
#include "game/gui/OMouseManager.h"

#include <string>

#include "engine/_include/IEngine.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/StringTools.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/OPicture.h"
#include "game/main/OProfile.h"
#include "platform/KCursorFile.h"

namespace {
// LoadCursor tries these in this order and puts the cursor name in place of %s, so the name arrow
// looks for cursors/arrow.cur and then cursors/arrow.ani.
const char* const kCursorFiles[] = {"cursors/%s.cur", "cursors/%s.ani"};
}  // namespace

OMouseManager::~OMouseManager() {
    O_ASSERT(MouseCollection.GetOccupied() == 0);
    // Only reached without a log: leave no widget behind.
    delete RootMouse;
    RootMouse = nullptr;
}

void OMouseManager::CreateRootMouse(OWidget* gameWindow) {
    RootMouse = new OWidget;
    RootMouse->SetPosSize(0.0f, 0.0f, 1, 1);
    RootMouse->Create(gameWindow);
    RootMouse->UpdateWithParent = false;
    // It sits under the pointer: as a target it would take the hover from
    // whatever lies below.
    RootMouse->SetEnabled(false);
}

os::CursorHandle OMouseManager::LoadCursor(const char* name) {
    // Returns the first file that loads. A damaged .cur is warned about and the .ani is still
    // tried, while any other failed result passes on silently.
    for (const char* pattern : kCursorFiles) {
        const std::string path = OFileSystem::MakeDataPath(String_Format(pattern, name).c_str());
        os::CursorAnimation animation;
        const KCursorFile::Result result = KCursorFile::load(path.c_str(), &animation);
        // The OS builds the handle from the loaded animation, and from here on the manager owns it
        // until DeleteMouse destroys it.
        if (result == KCursorFile::LOADED) return os::CreateCursor(animation);
        if (result == KCursorFile::DAMAGED) O_WARNING("Cursor file '%s' is damaged", path.c_str());
    }
    // With no readable file the cursor keeps a null handle, so in system cursor mode SetCursor is
    // passed null while that cursor is shown.
    return nullptr;
}

int32_t OMouseManager::CreateMouse(OXmlData* guiData, const char* xmlFileName, const char* name, bool setDefault) {
    O_ASSERT(RootMouse);
    // Without a root the picture would have no parent, so no cursor is made and -1, the value used
    // for no index, is returned.
    if (!RootMouse) return -1;
    sMouseData mouse;
    mouse.Picture = new OPicture;
    // The picture's layout element and the cursor files share the one name.
    mouse.Picture->Create(RootMouse, guiData, xmlFileName, name, nullptr);
    mouse.Cursor = LoadCursor(name);
    const int32_t idx = MouseCollection.Add(mouse);
    // A later call with setDefault replaces the earlier default.
    if (setDefault) DefaultMouseIdx = idx;
    return idx;
}

void OMouseManager::SetVisible(int32_t idx, bool visible) {
    O_ASSERT(MouseCollection.IsValid(idx));
    sMouseData& mouse = MouseCollection[idx];
    mouse.Visible = visible;
    if (visible) {
        // The cursor made visible last takes the OS cursor, even while another is still marked
        // visible.
        CurrentCursor = mouse.Cursor;
    } else if (CurrentCursor == mouse.Cursor) {
        // The OS cursor is cleared only if it belongs to this cursor, so hiding a cursor that was
        // already replaced leaves the newer one shown.
        CurrentCursor = nullptr;
    }
    mouse.Picture->SetVisible(visible);
}

int32_t OMouseManager::GetDefaultMouse() {
    O_ASSERT(MouseCollection.IsValid(DefaultMouseIdx));
    // This is -1 when no cursor was made default or when the default was deleted.
    return DefaultMouseIdx;
}

void OMouseManager::DeleteMouse(int32_t& idx) {
    O_ASSERT(MouseCollection.IsValid(idx));
    sMouseData& mouse = MouseCollection[idx];
    // The shown cursor would otherwise be set again next frame after the
    // handle is gone.
    if (CurrentCursor == mouse.Cursor) CurrentCursor = nullptr;
    os::DestroyCursor(mouse.Cursor);
    delete mouse.Picture;
    MouseCollection.Remove(idx);
    // The default is forgotten along with its cursor, and GetDefaultMouse then asserts.
    if (DefaultMouseIdx == idx) DefaultMouseIdx = -1;
    // The caller's index is reset through the reference, so the caller cannot reuse the removed
    // slot.
    idx = -1;
}

void OMouseManager::DeleteRootMouse() {
    O_ASSERT(MouseCollection.GetOccupied() == 0);
    delete RootMouse;
    RootMouse = nullptr;
}

void OMouseManager::Update(float frameMs) {
    O_ASSERT(RootMouse);
    if (!RootMouse) return;
    const bool custom = OProfile::G()->Options.CustomCursor;
    // Visibility and the engine cursor switch only when the option changes. SystemCursorMode
    // starts false, so this runs on the first frame when custom_cursor is off.
    if (SystemCursorMode != !custom) {
        RootMouse->SetVisible(custom);
        // The mode flag is updated even when there is no engine.
        if (gEngine) gEngine->SetCursorVisible(!custom);
        SystemCursorMode = !custom;
    }
    if (SystemCursorMode) os::SetCursor(CurrentCursor);
    // Set directly: the root is no mouse target, so the hover need not be
    // searched again every frame.
    if (OMessageWindow* window = RootMouse->GetMessageWindow()) RootMouse->Pos = window->MousePos;
    RootMouse->Update(frameMs);
}
