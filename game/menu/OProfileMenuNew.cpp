#include "game/menu/OProfileMenuNew.h"

#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/main/OProfile.h"

void OProfileMenuNew::Create(OWidget* parent, OXmlData* guiData) {
    OpenScreen(parent);
    EnterYourName.Create(this, guiData, "new_profile_menu_enter_your_name");
    LineBelowEnterYourName.Create(this, guiData, nullptr, "new_profile_menu_line_below_enter_your_name", nullptr);
    InputField.Create(this, guiData);
    InputField.SetText("");
    LineBelowInputField.Create(this, guiData, nullptr, "new_profile_menu_line_below_input_field", nullptr);
    OkButton.Create(this, guiData, nullptr, "new_profile_menu_ok_button");
    OkButton.SetEnabled(false);
    CancelButton.Create(this, guiData, nullptr, "new_profile_menu_cancel_button");
    AlreadyUsed.Create(this, guiData, "new_profile_menu_already_used_profile_name", nullptr);
    AlreadyUsed.SetVisible(false);
    InputField.SetKeyFocus();
}

bool OProfileMenuNew::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    switch (id) {
        case WIDGET_EVENT_INPUT_TEXT_CHANGED: OnTextChanged(param); return true;
        case WIDGET_EVENT_INPUT_ENTER:
            if (OkButton.IsEnabled()) Accept();
            return true;
        case WIDGET_EVENT_BUTTON_UP:
            if (sender == &OkButton) {
                Accept();
                return true;
            }
            if (sender == &CancelButton) {
                Cancel();
                return true;
            }
            return false;
        default: return false;
    }
}

// On the first start the default profile's name may be taken again: that
// profile goes when the new one is accepted.
void OProfileMenuNew::OnTextChanged(int32_t length) {
    OProfile* profile = OProfile::G();
    const bool taken = length > 0 && !profile->NewDefaultProfile && profile->ProfileExists(InputField.GetText());
    OkButton.SetEnabled(length > 0 && !taken);
    AlreadyUsed.SetVisible(taken);
}

// The new profile keeps the window, cursor and brightness the player has
// now. They are saved at once: otherwise the defaults that adding the
// profile saved would come back at the next start.
void OProfileMenuNew::Accept() {
    OProfile* profile = OProfile::G();
    const OProfile::sOptions kept = profile->Options;
    profile->AddProfile(InputField.GetText());
    OProfile::sOptions& options = profile->Options;
    options.FullScreen = kept.FullScreen;
    options.AspectRatioCorrection = kept.AspectRatioCorrection;
    options.CustomCursor = kept.CustomCursor;
    options.ExtraBrightness = kept.ExtraBrightness;
    profile->SaveOptions();
    if (!profile->NewDefaultProfile) {
        Post(GAME_EVENT_MENU_PROFILES);
        return;
    }
    profile->DeleteProfile(0);
    profile->NewDefaultProfile = false;
    Post(GAME_EVENT_MENU_MAIN);
}

// On the first start the default profile stays.
void OProfileMenuNew::Cancel() {
    OProfile* profile = OProfile::G();
    if (!profile->NewDefaultProfile) {
        Post(GAME_EVENT_MENU_PROFILES);
        return;
    }
    profile->NewDefaultProfile = false;
    Post(GAME_EVENT_MENU_MAIN);
}
