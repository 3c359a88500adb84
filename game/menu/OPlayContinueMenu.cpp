/*
 * Three-button screen for a started chapter. Continue asks the view for the short fade that leads
 * into the saved game, restart asks for the confirmation screen, and cancel goes back. It reads
 * the game's ExtraChapter flag at the moment of the press.
 */
#include "game/menu/OPlayContinueMenu.h"

#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/main/OGame.h"

void OPlayContinueMenu::Create(OWidget* parent, OXmlData* guiData) {
    OpenScreen(parent);
    ContinueButton.Create(this, guiData, nullptr, "play_continue_menu_continue_button");
    RestartButton.Create(this, guiData, nullptr, "play_continue_menu_restart_button");
    CancelButton.Create(this, guiData, nullptr, "play_continue_menu_cancel_button");
    SetKeyFocus();
}

// Back where the player came from: the extras for the extra chapter.
bool OPlayContinueMenu::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id != WIDGET_EVENT_BUTTON_UP) return false;
    // ShowExtras sets this flag and ShowMainMenu clears it, so cancel returns to whichever of the
    // two screens led here. With no game object, cancel goes to the main menu.
    const bool extra = OGame::Exists() && OGame::G()->ExtraChapter;
    return FollowWay(sender, {{&ContinueButton, GAME_EVENT_MENU_FADE_TO_CONTINUE, true},
                              {&RestartButton, GAME_EVENT_MENU_RESTART},
                              {&CancelButton, extra ? GAME_EVENT_MENU_EXTRAS : GAME_EVENT_MENU_MAIN}});
}
