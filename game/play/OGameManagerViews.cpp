#include "engine/widget/OMessageWindow.h"
#include "game/play/OGameManager.h"
#include "game/play/PlayAssert.h"
#include "game/view/OGameView.h"

OGameView* OGameManager::GetActiveView() {
    O_PLAY_ASSERT(!GameViewsPrimaryWindow.empty(), "GameViewsPrimaryWindow.size() > 0");
    return GameViewsPrimaryWindow[0];
}

void OGameManager::SetActiveNook(const char* id) {
    GameLogic->SetActiveNook(id);
    GetActiveView()->OnNookChanged();
}

void OGameManager::ResetZoomAndSwipe() { GetActiveView()->ResetZoomAndSwipe(); }

void OGameManager::MoveCameraToShowWorldPos(float x, float y) { GetActiveView()->MoveCameraToShowWorldPos(OVector2(x, y)); }

bool OGameManager::IsActiveDialog() {
    OMessageWindow* window = GetActiveView()->GetMessageWindow();
    return window && window->ModalWidget;
}
