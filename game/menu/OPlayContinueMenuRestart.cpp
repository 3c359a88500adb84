/*
 * Confirmation before a restart. Delete posts the event that makes the view reset and save the
 * active profile's progress, then show play again. Cancel goes back to play, where the started
 * chapter is offered once more.
 */
#include "game/menu/OPlayContinueMenuRestart.h"

#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"

void OPlayContinueMenuRestart::Create(OWidget* parent, OXmlData* guiData) {
    OpenScreen(parent);
    DeleteProgress.Create(this, guiData, "restart_menu_delete_progress");
    Line.Create(this, guiData, nullptr, "restart_menu_line", nullptr);
    DeleteButton.Create(this, guiData, nullptr, "restart_menu_delete_button");
    CancelButton.Create(this, guiData, nullptr, "restart_menu_cancel_button");
    SetKeyFocus();
}

bool OPlayContinueMenuRestart::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id != WIDGET_EVENT_BUTTON_UP) return false;
    // Any other release or event returns false.
    return FollowWay(sender, {{&DeleteButton, GAME_EVENT_MENU_DELETE_PROGRESS_AND_PLAY, true},
                              {&CancelButton, GAME_EVENT_MENU_PLAY}});
}
