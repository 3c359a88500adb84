/*
 * Routes the manager's camera, screen-position, nook and dialog calls to the active view, which is
 * the first entry of the primary window's views; GetActiveView asserts that this entry exists.
 * SetActiveNook changes the logic inside a sequence and only then tells the view.
 */
#include "engine/widget/OMessageWindow.h"
#include "game/play/OGameManager.h"
#include "game/play/PlayAssert.h"
#include "game/view/OGameView.h"
#include "game/view/OGameViewNook.h"

OGameView* OGameManager::GetActiveView() {
    O_PLAY_ASSERT(!GameViewsPrimaryWindow.empty(), "GameViewsPrimaryWindow.size() > 0");
    return GameViewsPrimaryWindow[0];
}

OVector2 OGameManager::GetScreenPos(IWorld* world, const OVector2& worldPos) {
    OGameView* view = GetActiveView();
    OGameViewBase* shown = view;
    // Only the logic's active nook maps through the close-up; a null world or any other world uses
    // the main view.
    if (world && world == GameLogic->GetActiveNook()) shown = view->GameViewNook;
    return shown->WorldToScreenPos(worldPos);
}

// The view follows the logic even when the close-up's start asked for a
// leave: that leave begins once the close-up shows.
void OGameManager::SetActiveNook(const char* id) {
    sSequence sequence(*this);
    GameLogic->SetActiveNook(id);
    GetActiveView()->OnNookChanged();
}

void OGameManager::ResetZoomAndSwipe() { GetActiveView()->ResetZoomAndSwipe(); }

void OGameManager::MoveCameraToShowWorldPos(float x, float y) { GetActiveView()->MoveCameraToShowWorldPos(OVector2(x, y)); }

bool OGameManager::IsActiveDialog() {
    OMessageWindow* window = GetActiveView()->GetMessageWindow();
    return window && window->ModalWidget;
}
