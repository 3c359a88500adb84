/*
 * Builds the main menu from the layout. The profile-name text is filled with the active profile's
 * name, and each button release becomes a menu event through FollowWay.
 */
#include "game/menu/OMainMenu.h"

#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/main/OProfile.h"

namespace {
constexpr char kProfileNameText[] = "main_menu_profile_name";
}  // namespace

void OMainMenu::Create(OWidget* parent, OXmlData* guiData) {
    OpenScreen(parent);
    PlayButton.Create(this, guiData, nullptr, "main_menu_play_button");
    ExtrasButton.Create(this, guiData, nullptr, "main_menu_extras_button");
    OptionsButton.Create(this, guiData, nullptr, "main_menu_options_button");
    ExitButton.Create(this, guiData, nullptr, "main_menu_exit_button");
    ProfileName.Create(this, guiData, kProfileNameText);
    // The localized text with the same id is a template, and the profile name goes in as its only
    // string variable.
    OMessageResources::sVariables variables;
    variables.StringVariables.push_back(OProfile::G()->GetActiveProfileName());
    ProfileName.SetText(OMessageResources::G()->GetMessageLocalizedText(kProfileNameText, variables));
    Line.Create(this, guiData, nullptr, "main_menu_line", nullptr);
    ChangeProfileButton.Create(this, guiData, nullptr, "main_menu_change_profile_button");
    SetKeyFocus();
}

bool OMainMenu::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id != WIDGET_EVENT_BUTTON_UP) return false;
    // Only Play is marked checked before its event is posted. Any other sender, or any other
    // event, is left unhandled.
    return FollowWay(sender, {{&PlayButton, GAME_EVENT_MENU_PLAY, true},
                              {&ExtrasButton, GAME_EVENT_MENU_EXTRAS},
                              {&OptionsButton, GAME_EVENT_MENU_OPTIONS},
                              {&ExitButton, GAME_EVENT_MENU_EXIT},
                              {&ChangeProfileButton, GAME_EVENT_MENU_PROFILES}});
}
