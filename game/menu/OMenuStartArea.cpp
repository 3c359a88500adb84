/*
 * Handles input on the full-window start area. A left click or Return starts a new game through
 * the intro cut-scene. C continues the game when HasSave finds a save file for the selected map.
 */
#include "game/menu/OMenuStartArea.h"

#include <filesystem>
#include <system_error>

#include "engine/graphics/EngineEvent.h"
#include "game/gui/GameEvent.h"
#include "game/main/OProfile.h"
#include "game/main/OProfileProgressData.h"

void OMenuStartArea::Create(OWidget* parent) {
    OWidget::Create(parent);
    SetPosSize(0.0f, 0.0f, parent->GetWidth(), parent->GetHeight());
    SetKeyFocus();
}

bool OMenuStartArea::OnMouseDown(int32_t button, float x, float y) {
    if (button != MOUSE_BUTTON_LEFT) return false;
    StartNewGame();
    return true;
}

bool OMenuStartArea::OnKeyDown(int32_t key) {
    if (key == ENGINE_KEY_C && HasSave()) {
        SendEvent(this, GAME_EVENT_CONTINUE_GAME, 0);
        return true;
    }
    if (key != ENGINE_KEY_RETURN) return false;
    StartNewGame();
    return true;
}

bool OMenuStartArea::HasSave() {
    OProfile* profile = OProfile::G();
    const OProfileProgressData* progress = profile->GetProgressData();
    // An invalid index, or one at or past the end of the maps list, means there is no selected map
    // and so no save to look for.
    if (!progress->SelectedMapIdx.IsValid() || progress->SelectedMapIdx >= int32_t(progress->MapsData.size()))
        return false;
    // The error-code form does not throw; a missing or unreadable path simply gives false.
    std::error_code error;
    return std::filesystem::is_regular_file(
        OProfile::GameSavePath(profile->GetActiveProfileDirNum(), progress->GetSelectedMapID()), error);
}

// The switch to the cut-scene deletes the menu module and this area with it;
// the new game starts when the intro ends.
void OMenuStartArea::StartNewGame() {
    OProfile::G()->GetProgressData()->CutsceneNumber = 0;
    SendEvent(this, GAME_EVENT_PLAY_INTRO_CUTSCENE, 0);
}
