/*
 * Builds the quit confirmation from the layout. Exit posts the fade-to-quit event with its button
 * left checked, and Cancel returns to the main menu.
 */
#include "game/menu/OMainMenuExit.h"

#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"

void OMainMenuExit::Create(OWidget* parent, OXmlData* guiData) {
    OpenScreen(parent);
    PleaseConfirm.Create(this, guiData, "exit_menu_please_confirm");
    Line.Create(this, guiData, nullptr, "exit_menu_line", nullptr);
    ExitButton.Create(this, guiData, nullptr, "exit_menu_exit_button");
    CancelButton.Create(this, guiData, nullptr, "exit_menu_cancel_button");
    SetKeyFocus();
}

bool OMainMenuExit::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id != WIDGET_EVENT_BUTTON_UP) return false;
    // Any other sender is not handled and returns false.
    return FollowWay(sender,
                     {{&ExitButton, GAME_EVENT_MENU_FADE_TO_QUIT, true}, {&CancelButton, GAME_EVENT_MENU_MAIN}});
}
