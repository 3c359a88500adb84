/*
 * Keeps the input side of one attached window in file-level state: the window, a client-to-game
 * offset and scale, a virtual-key map and the cursor picture. Mouse and cursor queries read the
 * system cursor in client coordinates and map it through the offset and scale; warpMouse applies
 * the inverse. attachWindow resets the mapping and makes a cursor picture that lives until
 * detachWindow or the next attach deletes it.
 */
#include "platform/input/KWindowInput.h"

#include "platform/KDuvo.h"
#include "platform/KGraphic.h"
#include "platform/KWindow.h"
#include "platform/KWindowEvent.h"
#include "platform/os/Window.h"

namespace {

// Null until attachWindow; every mouse and cursor query answers 0 or does nothing while it is
// null.
KWindow* gWindow = nullptr;
int gOffsetX = 0;
int gOffsetY = 0;
float gScaleX = 1.0f;
float gScaleY = 1.0f;

// The cursor in client coordinates of the attached window.
bool ClientCursor(int* x, int* y) {
    *x = *y = 0;
    if (!gWindow) return false;
    os::GetCursorPos(gWindow->getHwnd(), x, y);
    return true;
}

}  // namespace

// Shift and Control appear twice; the higher index wins in the key map.
const int32_t KWindowInput::keyTable[100] = {
    os::VK_LEFT, os::VK_UP, os::VK_DOWN, os::VK_RIGHT, os::VK_SPACE,
    os::VK_SHIFT, os::VK_SHIFT,
    os::VK_RETURN,
    os::VK_CONTROL, os::VK_CONTROL,
    os::VK_F1, os::VK_F1 + 1, os::VK_F1 + 2, os::VK_F1 + 3, os::VK_F1 + 4, os::VK_F1 + 5,
    os::VK_F1 + 6, os::VK_F1 + 7, os::VK_F1 + 8, os::VK_F1 + 9, os::VK_F1 + 10, os::VK_F1 + 11,
    os::VK_BACK, os::VK_TAB, os::VK_ESCAPE,
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',
    'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z',
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
    os::VK_NUMPAD0, os::VK_NUMPAD0 + 1, os::VK_NUMPAD0 + 2, os::VK_NUMPAD0 + 3, os::VK_NUMPAD0 + 4,
    os::VK_NUMPAD0 + 5, os::VK_NUMPAD0 + 6, os::VK_NUMPAD0 + 7, os::VK_NUMPAD0 + 8, os::VK_NUMPAD9,
    os::VK_MULTIPLY, os::VK_ADD, os::VK_SUBTRACT, os::VK_DECIMAL, os::VK_DIVIDE,
    os::VK_CLEAR, os::VK_MENU, os::VK_LWIN, os::VK_RWIN,
    os::VK_NUMLOCK, os::VK_SCROLL,
    os::VK_OEM_1, os::VK_OEM_PLUS, os::VK_OEM_COMMA, os::VK_OEM_MINUS, os::VK_OEM_PERIOD, os::VK_OEM_2,
    os::VK_OEM_3, os::VK_OEM_4, os::VK_OEM_5, os::VK_OEM_6, os::VK_OEM_7,
    os::VK_END, os::VK_HOME, os::VK_DELETE, os::VK_INSERT, os::VK_SNAPSHOT, os::VK_PRIOR, os::VK_NEXT,
};

int32_t KWindowInput::keyMap[256] = {};
KGraphic* KWindowInput::cursorGraphic = nullptr;
int32_t KWindowInput::lastTouchX = 0;
int32_t KWindowInput::lastTouchY = 0;

namespace {
void FillKeyMap() {
    for (int32_t& key : KWindowInput::keyMap) key = K_NO_KEY;
    // Each table entry's virtual key points back to its index, later entries overwriting earlier
    // ones; codes not in the table keep K_NO_KEY. Every table value must be below 256.
    for (int32_t index = 0; index < 100; ++index) KWindowInput::keyMap[KWindowInput::keyTable[index]] = index;
}

// Messages can arrive before the first attach (the window pumps while it
// opens), so the map is filled from the start.
const bool gKeyMapFilled = (FillKeyMap(), true);
}  // namespace

void KWindowInput::attachWindow(KWindow* window) {
    FillKeyMap();
    gOffsetX = gOffsetY = 0;
    gScaleX = gScaleY = 1.0f;
    gWindow = window;

    // A picture from an earlier attach is deleted before the new one is made, so repeated attaches
    // hold only one.
    delete cursorGraphic;
    cursorGraphic = KDuvo::createKGraphic();
    if (cursorGraphic) {
        cursorGraphic->setLinearFiltering(true);
        cursorGraphic->loadPictureFromPtr(".png", cursorPng, cursorPngSize, true, true, false, 0, nullptr);
    }
}

void KWindowInput::detachWindow() {
    delete cursorGraphic;
    cursorGraphic = nullptr;
    gWindow = nullptr;
}

KWindow* KWindowInput::attachedWindow() { return gWindow; }

bool KWindowInput::setMouseMapping(int offsetX, int offsetY, float scaleX, float scaleY) {
    // Exact comparison, floats included, so any change at all reports true.
    const bool changed = offsetX != gOffsetX || offsetY != gOffsetY || scaleX != gScaleX || scaleY != gScaleY;
    gOffsetX = offsetX;
    gOffsetY = offsetY;
    gScaleX = scaleX;
    gScaleY = scaleY;
    return changed;
}

int KWindowInput::getMouseX() {
    if (!gWindow) return 0;
    if (KWindow::touchEmulationActive) return lastTouchX;
    int x, y;
    ClientCursor(&x, &y);
    // Example: offset 80 and scale 0.5 map client x 480 to (480 - 80) * 0.5 = 200; the cast
    // truncates toward zero.
    return static_cast<int>(static_cast<float>(x - gOffsetX) * gScaleX);
}

int KWindowInput::getMouseY() {
    if (!gWindow) return 0;
    if (KWindow::touchEmulationActive) return lastTouchY;
    int x, y;
    ClientCursor(&x, &y);
    return static_cast<int>(static_cast<float>(y - gOffsetY) * gScaleY);
}

int KWindowInput::getCursorX() {
    int x, y;
    if (!ClientCursor(&x, &y)) return 0;
    // Sampling at the pixel centre: with offset 80 and scale 0.5, client x 481 gives (481.5 - 80)
    // * 0.5 = 200.75, truncated to 200.
    return static_cast<int>((static_cast<float>(x) + 0.5f - static_cast<float>(gOffsetX)) * gScaleX);
}

int KWindowInput::getCursorY() {
    int x, y;
    if (!ClientCursor(&x, &y)) return 0;
    return static_cast<int>((static_cast<float>(y) + 0.5f - static_cast<float>(gOffsetY)) * gScaleY);
}

void KWindowInput::warpMouse(int x, int y) {
    if (!gWindow) return;
    // Inverse of the getMouseX mapping: game x 200 with scale 0.5 and offset 80 goes back to 200 /
    // 0.5 + 80 = 480.
    const int clientX = static_cast<int>(static_cast<float>(x) / gScaleX + static_cast<float>(gOffsetX));
    const int clientY = static_cast<int>(static_cast<float>(y) / gScaleY + static_cast<float>(gOffsetY));
    os::SetCursorPos(gWindow->getHwnd(), clientX, clientY);
}

int KWindowInput::translateKey(int virtualKey) {
    // Range check before indexing the 256-entry map.
    if (virtualKey < 0 || virtualKey > 255) return K_NO_KEY;
    return keyMap[virtualKey];
}

void KWindowInput::drawSoftwareCursor() {
    if (!gWindow || !cursorGraphic) return;
    gWindow->resetViewTransform();
    // Subtracting 1 puts the picture's tip pixel at (1, 1) on the cursor; the int16_t cast wraps
    // values outside -32768..32767.
    const int x = static_cast<int16_t>(getCursorX() - 1);
    const int y = static_cast<int16_t>(getCursorY() - 1);
    cursorGraphic->blitRegionBlended(0, 0, cursorGraphic->getWidth(), cursorGraphic->getHeight(), x, y, false,
                                     false);
}
