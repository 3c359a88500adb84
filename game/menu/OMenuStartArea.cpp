#include "game/menu/OMenuStartArea.h"

#include "engine/graphics/EngineEvent.h"
#include "game/gui/GameEvent.h"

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
    if (key != ENGINE_KEY_RETURN) return false;
    StartNewGame();
    return true;
}

// The switch to game play deletes the menu module and this area with it.
void OMenuStartArea::StartNewGame() { SendEvent(this, GAME_EVENT_NEW_GAME, 0); }
