/*
 * Builds the more-info screen from its layout ids and answers only button releases. The back
 * button posts the options event through FollowWay. A release on any of the four info buttons is
 * taken and does nothing. Any other event, or a release from another widget, returns false and
 * goes on to the parent.
 */
#include "game/menu/OMoreInfoMenu.h"

#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"

namespace {

// Entry i names InfoButtons[i] in the layout, so the order here is the order of the buttons.
const char* const kInfoButtonIds[OMoreInfoMenu::kInfoButtonCount] = {
    "more_info_menu_tell_a_friend_button",
    "more_info_menu_terms_of_use_button",
    "more_info_menu_privacy_policy_button",
    "more_info_menu_support_button",
};
const char kCopyright[] = "more_info_menu_copyright";

}  // namespace

void OMoreInfoMenu::Create(OWidget* parent, OXmlData* guiData) {
    OpenScreen(parent);
    for (int32_t i = 0; i < kInfoButtonCount; ++i) InfoButtons[i].Create(this, guiData, nullptr, kInfoButtonIds[i]);
    BackButton.Create(this, guiData, nullptr, "more_info_menu_back_button");
    Back.Create(this, guiData, nullptr, "more_info_menu_back", nullptr);
    // The same id serves as the text key and as the layout name.
    Copyright.Create(this, guiData, kCopyright, kCopyright);
    SetKeyFocus();
}

bool OMoreInfoMenu::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id != WIDGET_EVENT_BUTTON_UP) return false;
    if (FollowWay(sender, {{&BackButton, GAME_EVENT_MENU_OPTIONS}})) return true;
    for (const OMenuButton& button : InfoButtons)
        if (sender == &button) return true;  // nothing to show in this game
    return false;
}
