/*
 * Builds the pause menu from its layout and gives each of its four buttons an answer. A press
 * starts the fade-out with that answer. When the fade finishes, the stored answer becomes the
 * matching game event for the owner.
 */
#include "game/dialog/ODialogIngameMenu.h"

#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"

void ODialogIngameMenu::Create(OWidget* parent, bool open) {
    OXmlData* layout = OpenFrame(parent, kFrame);
    Background.Create(this, layout, nullptr, "dialog_menu_background", nullptr);
    ContinueButton.Create(this, layout, nullptr, "dialog_menu_continue_button");
    OptionsButton.Create(this, layout, nullptr, "dialog_menu_options_button");
    ExitButton.Create(this, layout, nullptr, "dialog_menu_exit_button");
    AchievementsButton.Create(this, layout, nullptr, "dialog_menu_achievements_button");
    ForgetLayout(Background, ContinueButton, OptionsButton, ExitButton, AchievementsButton);
    CloseLayout(layout);
    if (open) FadeInWithSound();
}

bool ODialogIngameMenu::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id == WIDGET_EVENT_BUTTON_UP) {
        // Each button is paired with its answer. A button up from a widget outside this table is
        // left unhandled and starts no fade.
        const std::pair<OWidget*, int32_t> choices[] = {{&ContinueButton, ANSWER_CONTINUE},
                                                         {&OptionsButton, ANSWER_OPTIONS},
                                                         {&AchievementsButton, ANSWER_ACHIEVEMENTS},
                                                         {&ExitButton, ANSWER_EXIT}};
        for (const auto& [button, answer] : choices) {
            if (sender != button) continue;
            FadeOut(answer);
            return true;
        }
        return false;
    }
    if (id != WIDGET_EVENT_FADE_OUT_FINISHED) return false;
    // The answer read here is the one the last FadeOut stored. The achievements answer goes out as
    // the trophies event, and an answer outside the four is left unhandled.
    switch (GetAnswer()) {
        case ANSWER_CONTINUE:
            SendEvent(this, GAME_EVENT_INGAME_MENU_CONTINUE, 0);
            return true;
        case ANSWER_OPTIONS:
            SendEvent(this, GAME_EVENT_INGAME_MENU_OPTIONS, 0);
            return true;
        case ANSWER_ACHIEVEMENTS:
            SendEvent(this, GAME_EVENT_INGAME_MENU_TROPHIES, 0);
            return true;
        case ANSWER_EXIT:
            SendEvent(this, GAME_EVENT_INGAME_MENU_EXIT, 0);
            return true;
        default:
            return false;
    }
}
