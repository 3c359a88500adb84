/*
 * Builds the screen that confirms deleting a profile and answers its buttons. Delete removes the
 * active profile, then applies the window mode. Both Delete and Cancel lead back to the profile
 * menu through FollowWay.
 */
#include "game/menu/OProfileMenuDelete.h"

#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/main/OProfile.h"
#include "game/main/WindowMode.h"

void OProfileMenuDelete::Create(OWidget* parent, OXmlData* guiData) {
    OpenScreen(parent);
    PleaseConfirm.Create(this, guiData, "delete_profile_menu_please_confirm");
    Line.Create(this, guiData, nullptr, "delete_profile_menu_line", nullptr);
    DeleteButton.Create(this, guiData, nullptr, "delete_profile_menu_delete_button");
    CancelButton.Create(this, guiData, nullptr, "delete_profile_menu_cancel_button");
    SetKeyFocus();
}

// The profile before the deleted one becomes active, with its window mode.
bool OProfileMenuDelete::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    // Only button releases are handled; every other event goes back to the caller unhandled.
    if (id != WIDGET_EVENT_BUTTON_UP) return false;
    if (sender == &DeleteButton) {
        OProfile* profile = OProfile::G();
        profile->DeleteProfile(profile->ActiveProfile);
        // The deletion comes first, so the window mode applied is that of the profile now active.
        ApplyWindowMode();
    }
    return FollowWay(sender,
                     {{&DeleteButton, GAME_EVENT_MENU_PROFILES}, {&CancelButton, GAME_EVENT_MENU_PROFILES}});
}
