/*
 * Lists the profiles as a column of name buttons, with the active one checked. Pressing down on
 * another name makes that profile active at once: the list is saved, and its options and progress
 * are loaded. Leaving by new or ok applies the window mode when the profile has changed. New is
 * disabled once kMaxProfiles profiles exist, and delete is disabled while only one is left.
 */
#include "game/menu/OProfileMenu.h"

#include <algorithm>

#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/main/OProfile.h"
#include "game/main/WindowMode.h"

void OProfileMenu::Create(OWidget* parent, OXmlData* guiData) {
    OpenScreen(parent);
    const auto profiles = static_cast<int32_t>(OProfile::G()->Profiles.size());
    SelectProfile.Create(this, guiData, "profile_menu_select_profile");
    LineBelowSelectProfile.Create(this, guiData, nullptr, "profile_menu_line_below_select_profile", nullptr);
    CreateSlots(guiData);
    LineBelowNames.Create(this, guiData, nullptr, "profile_menu_line_below_names", nullptr);
    NewButton.Create(this, guiData, nullptr, "profile_menu_new_button");
    if (profiles >= kMaxProfiles) NewButton.SetEnabled(false);
    DeleteButton.Create(this, guiData, nullptr, "profile_menu_delete_button");
    // With one profile left, that last profile cannot be deleted.
    if (profiles == 1) DeleteButton.SetEnabled(false);
    OkButton.Create(this, guiData, nullptr, "profile_menu_ok_button");
    SetKeyFocus();
}

void OProfileMenu::CreateSlots(OXmlData* guiData) {
    OProfile* profile = OProfile::G();
    // Profiles beyond kMaxProfiles get no slot and cannot be chosen here.
    NumSlots = std::min(static_cast<int32_t>(profile->Profiles.size()), kMaxProfiles);
    for (int32_t i = 0; i < NumSlots; ++i) {
        OMenuButton& slot = Slots[i];
        // Every slot uses the same layout id, so GetPos returns the first slot's place. For
        // example, slot 2 moves to first.y + 2 * kSlotStep.
        slot.Create(this, guiData, nullptr, "profile_menu_name_button");
        // The layout places the first name; the others follow it down.
        const OVector2 first = slot.GetPos();
        slot.SetPos(first.x, first.y + kSlotStep * static_cast<float>(i));
        slot.SetText(profile->Profiles[i].Name.c_str());
        if (i == profile->ActiveProfile) slot.SetChecked(true);
    }
}

bool OProfileMenu::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    // A profile is chosen on the press rather than the release, and no other button acts on a
    // press.
    if (id == WIDGET_EVENT_BUTTON_DOWN) return ChooseProfile(sender);
    if (id != WIDGET_EVENT_BUTTON_UP) return false;
    if (sender == &NewButton) {
        Leave(GAME_EVENT_MENU_NEW_PROFILE);
        return true;
    }
    if (sender == &OkButton) {
        Leave(GAME_EVENT_MENU_MAIN);
        return true;
    }
    return FollowWay(sender, {{&DeleteButton, GAME_EVENT_MENU_DELETE_PROFILE}});
}

// The active profile's own name, pressed already, changes nothing.
bool OProfileMenu::ChooseProfile(OWidget* sender) {
    int32_t chosen = 0;
    while (chosen < NumSlots && (sender != &Slots[chosen] || Slots[chosen].IsChecked())) ++chosen;
    if (chosen == NumSlots) return false;
    for (int32_t i = 0; i < NumSlots; ++i) Slots[i].SetChecked(i == chosen);
    OProfile* profile = OProfile::G();
    // The active index is saved before the options and progress are loaded, so what is loaded
    // belongs to the new choice.
    profile->ActiveProfile = chosen;
    profile->SaveProfiles();
    profile->LoadOptions();
    profile->LoadProgress(profile->GetActiveProfileDirNum());
    // Only Leave reads this flag. The delete route uses FollowWay, so it leaves without applying
    // the window mode.
    ProfileChanged = true;
    return true;
}

void OProfileMenu::Leave(int32_t id) {
    if (ProfileChanged) ApplyWindowMode();
    Post(id);
}
