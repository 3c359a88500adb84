/*
 * Shared helpers for the game's button templates: sounds at a button's centre, short presses and
 * releases that send button events straight to the button itself, and a cursor update guarded
 * against nested calls. Also defines the options check box's press.
 */
#include "game/gui/GameButtons.h"

#include "engine/main/Logger/ILogger.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/OGameViewMouses.h"
#include "game/main/OSoundManager.h"

namespace gamebuttons {

void PlaySound(OWidget* button, const char* id) {
    if (id) OSoundManager::G()->PlaySfxAtPosition(id, button->GetAbsoluteCenterPos(), false);
}

// The event goes to the button itself, skipping OButton's press handling.
bool ShortPress(OButton* button) { return button->SendEvent(button, WIDGET_EVENT_BUTTON_DOWN, 0); }

bool ShortDoubleClick(OButton* button) {
    return button->SendEvent(
        button, button->DoubleClickEvents ? WIDGET_EVENT_BUTTON_DOUBLE_CLICK : WIDGET_EVENT_BUTTON_DOWN, 0);
}

bool ShortRelease(OButton* button, float x, float y) {
    // Local coordinates, half-open: with Width 40, x = 40 counts as outside.
    button->MouseInside = 0.0f <= x && x < static_cast<float>(button->Width) && 0.0f <= y &&
                          y < static_cast<float>(button->Height);
    if (!button->MouseInside) return false;
    return button->SendEvent(button, WIDGET_EVENT_BUTTON_UP, 0);
}

void ShortLeave(OButton* button) {
    button->MouseInside = false;
    button->ResetAnimations();
}

void UpdateCursor(const OButton* button, int32_t overState) {
    O_ASSERT_NAMED(OGameViewMouses::Exists(), "OGameViewMouses::IsInstance()", __FILE__, __LINE__, "UpdateMouse");
    if (!OGameViewMouses::Exists()) return;
    OGameViewMouses* mouses = OGameViewMouses::G();
    // A nested call made while the cursor is being set returns at once instead of recursing.
    if (mouses->Updating) return;
    mouses->Updating = true;
    // 0 is the default cursor.
    const int32_t wanted = button->MouseInside ? overState : 0;
    if (wanted != mouses->ActiveMouseOverEntityState) mouses->SetActiveMouse(wanted);
    mouses->Updating = false;
}

}  // namespace gamebuttons

bool OOptionsCheckBox::OnMouseDown(int32_t, float, float) {
    gamebuttons::PlaySound(this, kMenuButtonClick);
    // Returning false without calling OCheckBox keeps the press from capturing the mouse or
    // showing the pressed look. The toggle is left to the release.
    HeldDown = false;
    return false;
}

// A double click only sounds, like a press.
bool OOptionsCheckBox::OnMouseDoubleClick(int32_t button, float x, float y) { return OnMouseDown(button, x, y); }
