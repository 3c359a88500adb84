#pragma once

#include <cstdint>

#include "engine/core/OCollection.h"
#include "platform/os/Window.h"

class OPicture;
class OWidget;
class OXmlData;

// The cursors of one game window. Each cursor is a picture drawn at the
// mouse and an OS cursor from a cursor file of the data; the profile option
// custom_cursor chooses which of the two shows. The pictures hang under one
// small root widget that follows the mouse, so their layout positions are
// offsets from the hot spot, and the manager draws them after the whole tree.
class OMouseManager {
public:
    struct sMouseData {
        bool Visible = true;
        OPicture* Picture = nullptr;       // owned
        os::CursorHandle Cursor = nullptr;  // owned; none when no cursor file was read
    };

    OMouseManager() = default;
    // Every cursor must be gone.
    ~OMouseManager();
    OMouseManager(const OMouseManager&) = delete;
    OMouseManager& operator=(const OMouseManager&) = delete;

    // The root widget of the cursor pictures under the game window: 1 x 1,
    // out of its parent's update pass and never a mouse target.
    void CreateRootMouse(OWidget* gameWindow);
    // The picture of the layout element `name` and the OS cursor of
    // "cursors/<name>.cur", else "cursors/<name>.ani"; shown at first.
    int32_t CreateMouse(OXmlData* guiData, const char* xmlFileName, const char* name, bool setDefault);
    // Showing one cursor hides no other: callers hide first.
    void SetVisible(int32_t idx, bool visible);
    int32_t GetDefaultMouse();
    void DeleteMouse(int32_t& idx);
    // Every cursor must be gone.
    void DeleteRootMouse();
    // Once a frame while the window is active: follows custom_cursor, sets
    // the OS cursor or draws the pictures at the mouse.
    void Update(float frameMs);

    OWidget* RootMouse = nullptr;  // owned
    bool SystemCursorMode = false;
    os::CursorHandle CurrentCursor = nullptr;
    OCollection<sMouseData> MouseCollection;
    int32_t DefaultMouseIdx = -1;

private:
    // The OS cursor of the first readable file of that name; a damaged file
    // is reported.
    static os::CursorHandle LoadCursor(const char* name);
};
