/*
 * Builds the notice from gui ids prefixed "ce_available_menu" and sizes its text into rows from
 * kTextID; FollowWay turns a release of OK into the main-menu event.
 */
#include "game/menu/OCEAvailableMenu.h"

#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"

OCEAvailableMenu::~OCEAvailableMenu() = default;

void OCEAvailableMenu::Create(OWidget* parent, OXmlData* guiData) {
    OpenScreen(parent);
    BlackArea.Create(this, guiData, nullptr, "ce_available_menu_black_area", nullptr);
    Line.Create(this, guiData, nullptr, "ce_available_menu_line", nullptr);
    OkButton.Create(this, guiData, nullptr, "ce_available_menu_ok_button");
    Text.CalculateNumRows(guiData, "ce_available_menu_text", kTextID);
    Text.CreateTextWidgets(this);
    SetKeyFocus();
}

bool OCEAvailableMenu::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    // Only button releases are handled; every other event returns false.
    if (id != WIDGET_EVENT_BUTTON_UP) return false;
    return FollowWay(sender, {{&OkButton, GAME_EVENT_MENU_MAIN}});
}
