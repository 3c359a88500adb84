#pragma once

#include <cstdint>

#include "engine/widget/OButton.h"
#include "engine/widget/OCheckBox.h"

// The game's buttons: the toolkit's button with a click sound, a hover sound,
// a game-view cursor while the mouse is over it, or the cheap press and
// release of the item bars. None adds a member; each is made as OButton is.

inline constexpr char kWoodenButtonClick[] = "wooden_button_click";
inline constexpr char kTabButtonClick[] = "tab_button_click";
inline constexpr char kMenuButtonClick[] = "menu_button_click";
inline constexpr char kItemButtonClick[] = "item_button_click";
inline constexpr char kButtonOver[] = "button_over";

namespace gamebuttons {

// At the button's centre, restarting a sound that still plays; null: none.
void PlaySound(OWidget* button, const char* id);
// One id 5 (7 for a double click when asked for) with no hit test, capture
// or follow-up id.
bool ShortPress(OButton* button);
bool ShortDoubleClick(OButton* button);
// Id 6 when (x, y) is inside the rectangle, nothing else.
bool ShortRelease(OButton* button, float x, float y);
void ShortLeave(OButton* button);
// The game-view cursor: overState while the mouse is over the button, else
// the default; left alone while the view sets one itself.
void UpdateCursor(const OButton* button, int32_t overState);

}  // namespace gamebuttons

// OButton with a click sound before its press and a hover sound before its
// hover.
template <const char* Click, const char* Over>
class OSoundingButton : public OButton {
public:
    bool OnMouseDown(int32_t button, float x, float y) override {
        gamebuttons::PlaySound(this, Click);
        return OButton::OnMouseDown(button, x, y);
    }
    bool OnMouseDoubleClick(int32_t button, float x, float y) override {
        gamebuttons::PlaySound(this, Click);
        return OButton::OnMouseDoubleClick(button, x, y);
    }
    void OnMouseOver() override {
        gamebuttons::PlaySound(this, Over);
        OButton::OnMouseOver();
    }
};

// The short press and release of the bars, which never capture the mouse,
// with the cursor overState while the mouse is over the button.
template <const char* Click, int32_t OverState>
class OShortPressButton : public OButton {
public:
    void OnMouseMove(float x, float y) override {
        OButton::OnMouseMove(x, y);
        UpdateMouse();
    }
    bool OnMouseDown(int32_t, float, float) override {
        gamebuttons::PlaySound(this, Click);
        return gamebuttons::ShortPress(this);
    }
    bool OnMouseUp(int32_t, float x, float y) override { return gamebuttons::ShortRelease(this, x, y); }
    void OnMouseOver() override {
        gamebuttons::PlaySound(this, kButtonOver);
        OButton::OnMouseOver();
    }
    void OnMouseOut() override {
        gamebuttons::ShortLeave(this);
        UpdateMouse();
    }
    bool OnMouseDoubleClick(int32_t, float, float) override {
        gamebuttons::PlaySound(this, Click);
        return gamebuttons::ShortDoubleClick(this);
    }
    void UpdateMouse() { gamebuttons::UpdateCursor(this, OverState); }
};

// Every in-game dialog button and the HUD panel buttons: silent hover.
class OWoodenButton : public OSoundingButton<kWoodenButtonClick, nullptr> {};
// The tabs of the map dialog.
class OTabButton : public OSoundingButton<kTabButtonClick, nullptr> {};
// The buttons of the main-menu and extras screens.
class OMenuButton : public OSoundingButton<kMenuButtonClick, kButtonOver> {};
// The item-name entries of the hidden-object list.
class OHOGItemButton : public OSoundingButton<kItemButtonClick, kButtonOver> {};
// An item slot of the bars, with the pick-up cursor.
class OItemButton : public OShortPressButton<kItemButtonClick, 24> {};
// A location of the map dialog: silent clicks, the up-arrow cursor.
class OMapFastTravelButton : public OShortPressButton<nullptr, 14> {};

// The check boxes of the options and difficulty screens: the press only
// sounds (no capture, no pressed look); the release toggles.
class OOptionsCheckBox : public OCheckBox {
public:
    bool OnMouseDown(int32_t button, float x, float y) override;
    bool OnMouseDoubleClick(int32_t button, float x, float y) override;
};
