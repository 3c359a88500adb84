#include "game/view/OGameView.h"

#include "engine/_include/IRenderTarget.h"
#include "engine/_include/IViewPort.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/OWidgetRef.h"
#include "game/dialog/ODialogIngameDifficulty.h"
#include "game/dialog/ODialogIngameMenu.h"
#include "game/dialog/ODialogIngameOptions.h"
#include "game/dialog/ODialogSmall.h"
#include "game/main/OSettings.h"
#include "game/play/OGameManager.h"
#include "game/world/ILogic.h"
#include "game/world/IWorld.h"
#include "game/world/OGameLogic.h"

OGameView::~OGameView() {
    if (RenderTarget && ViewPort) RenderTarget->DeleteViewPort(ViewPort);
}

void OGameView::Create(ILogic* logic, OWidget* parent, IRenderTarget* renderTarget) {
    GameLogic = logic;
    OWidget::Create(parent);
    SetKeyFocus();
    RenderTarget = renderTarget;
    ViewPort = RenderTarget->CreateViewPort(0.0f, 0.0f, GetWidth(), GetHeight());
    ViewPort->SetBounds(0.0f, 0.0f, kWorldWidth, kWorldHeight);
    OnWorldChanged();
}

void OGameView::OnWorldChanged() {
    ++WorldChanges;
    World = GameLogic->GetCurrentWorld();
    if (!World) return;
    // Only the game-play logic knows a camera height; the others start at the top.
    auto* gameLogic = dynamic_cast<OGameLogic*>(GameLogic);
    ViewPort->SetOffset(OVector2(0.0f, gameLogic ? gameLogic->GetCameraPosY() : 0.0f));
}

void OGameView::Render() {
    if (RenderTarget && ViewPort && World) ViewPort->Render(World->GetScene());
}

bool OGameView::Update(float frameMs) {
    OWidgetRef self(this);
    OWidget::Update(frameMs);
    if (!self || !Visible || !OGameManager::Exists()) return true;
    OGameManager* game = OGameManager::G();
    OWidget* dialogs[] = {game->DialogSmall, game->DialogIngameMenu, game->DialogIngameOptions,
                          game->DialogIngameDifficulty};
    for (OWidget* dialog : dialogs) {
        // One its parent's pass updates already is left to it.
        if (!dialog || dialog->UpdateWithParent || dialog->GetParent() != this) continue;
        dialog->Update(frameMs);
        if (!self) return true;
    }
    return true;
}

bool OGameView::OnKeyDown(int32_t key) {
    if (!OGameManager::Exists() || !OGameManager::G()->Created) return false;
    if (!OSettings::Exists() || !OSettings::G()->KeyboardShortcutsEnabled) return false;
    OMessageWindow* window = GetMessageWindow();
    if (window && window->ModalWidget) return false;
    OGameManager::G()->HandleKeyboardShortcut(key);
    return true;
}
