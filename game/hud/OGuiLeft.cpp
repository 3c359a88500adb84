/*
 * Runs the HUD's left panel. The map button opens the map when pressed. When the game asks to end
 * the map highlight, the button is unchecked and disabled, then enabled again once a kMapRestTicks
 * timer on gGuiTickTimer runs out. The menu button opens the in-game menu when released.
 */
#include "game/hud/OGuiLeft.h"

#include "engine/core/OTickTimer.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/hud/HudPanel.h"
#include "game/play/OVariables.h"

namespace {

const char kGuiFile[] = "gui/gui.gui";
const char kOpenMapSound[] = "open_map";

}  // namespace

OGuiLeft::~OGuiLeft() {
    // The timer lives in the shared gGuiTickTimer, so it is removed there with the panel.
    if (MapButtonTimer.IsValid()) gGuiTickTimer.DeleteTimer(MapButtonTimer);
}

void OGuiLeft::Create(OWidget* parent, OXmlData* guiData) {
    hud::CreatePanel(*this, parent, 0.0f, 180, 176);
    MapButton.Create(this, guiData, kGuiFile, "map_button");
    MenuButton.Create(this, guiData, kGuiFile, "menu_button");
    // One tick at creation gives the panel its right position and state at once.
    TickInternal();
}

void OGuiLeft::TickInternal() {
    hud::Slide(*this);
    if (OVariables::Exists() && OVariables::G()->MapHighlightEndRequest) {
        hud::SetChecked(MapButton, false);
        MapButton.SetEnabled(false);
        // A running rest timer is dropped before a new one starts, so a second request restarts
        // the rest.
        if (MapButtonTimer.IsValid()) gGuiTickTimer.DeleteTimer(MapButtonTimer);
        MapButtonTimer = gGuiTickTimer.AddTimer(0, kMapRestTicks);
        // Cleared here so each request is handled only once.
        OVariables::G()->MapHighlightEndRequest = false;
    }
    if (MapButtonTimer.IsValid() && gGuiTickTimer.IsTimerFinished(MapButtonTimer)) {
        gGuiTickTimer.DeleteTimer(MapButtonTimer);
        MapButton.SetEnabled(true);
    }
}

bool OGuiLeft::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id == WIDGET_EVENT_BUTTON_DOWN && sender == &MapButton) {
        // The button keeps its pressed look while the map is open.
        hud::SetChecked(MapButton, true);
        hud::PlaySound(MapButton, kOpenMapSound, true);
        SendEvent(this, GAME_EVENT_MAP_OPEN, 0);
        return true;
    }
    if (id == WIDGET_EVENT_BUTTON_UP && sender == &MenuButton) {
        SendEvent(this, GAME_EVENT_INGAME_MENU_OPEN, 0);
        return true;
    }
    return false;
}
