/*
 * Adds a set button to the shared viewer; its release sends the set-wallpaper event with the
 * number now shown.
 */
#include "game/menu/OCEWallpapersMenu.h"

#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"

OCEWallpapersMenu::~OCEWallpapersMenu() = default;

void OCEWallpapersMenu::Create(OWidget* parent, OXmlData* guiData) {
    OpenViewer(parent, guiData, "wallpapers_menu_wallpapers");
    SetButton.Create(this, guiData, nullptr, "wallpapers_menu_set_button");
    FinishViewer();
}

bool OCEWallpapersMenu::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    // Anything other than a release of set, the arrows and back included, goes to the viewer.
    if (id != WIDGET_EVENT_BUTTON_UP || sender != &SetButton) return OCEPictureViewer::OnEvent(sender, id, param);
    SendEvent(this, GAME_EVENT_MENU_WALLPAPER_SET, WallpaperNum);
    return true;
}
