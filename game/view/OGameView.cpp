#include "game/view/OGameView.h"

#include <vector>

#include "engine/_include/IRenderTarget.h"
#include "engine/_include/IViewPort.h"
#include "engine/core/StringTools.h"
#include "engine/widget/OMessageWindow.h"
#include "game/main/OSettings.h"
#include "game/main/OSoundManager.h"
#include "game/play/OGameManager.h"
#include "game/play/OInventory.h"
#include "game/play/OReverseHOManager.h"
#include "game/play/OSpiritHOManager.h"
#include "game/script/OScriptSystem.h"
#include "game/script/ScriptEventNames.h"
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

bool OGameView::OnKeyDown(int32_t key) {
    if (!OGameManager::Exists() || !OGameManager::G()->Created) return false;
    if (!OSettings::Exists() || !OSettings::G()->KeyboardShortcutsEnabled) return false;
    OMessageWindow* window = GetMessageWindow();
    if (window && window->ModalWidget) return false;
    OGameManager::G()->HandleKeyboardShortcut(key);
    return true;
}

namespace {
// A release closer than this to the press that started a drag leaves the
// drag running: a click without movement picks the object up.
constexpr float kDragClickRadiusSquared = 900.0f;

bool GamePlayRuns() { return OGameManager::Exists() && OGameManager::G()->Created; }

bool SwitchWaits() { return !OGameManager::G()->PendingWorld.WorldID.empty(); }

// The bars that can hold an item on the cursor.
std::vector<sStandInBar*> CursorBars() {
    std::vector<sStandInBar*> bars{OInventory::G()};
    for (sStandInBar* bar : {static_cast<sStandInBar*>(OSpiritHOManager::G()->GetActiveBar()),
                             static_cast<sStandInBar*>(OReverseHOManager::G()->GetActiveBar())})
        if (bar) bars.push_back(bar);
    return bars;
}

bool ItemHeld() {
    for (sStandInBar* bar : CursorBars())
        if (bar->HoldsItem()) return true;
    return false;
}
}  // namespace

OVector2 OGameView::TrackMouse(float x, float y) {
    const OVector2 worldPos = OVector2(x, y) + (ViewPort ? ViewPort->GetOffset() : OVector2());
    OGameManager::G()->MousePos = worldPos;
    return worldPos;
}

OEntity* OGameView::Find(const OEntity::sEntityID& id) {
    return World && id.Index.IsValid() ? World->GetEntityByID(id.Class, id.Index) : nullptr;
}

OEntity* OGameView::EntityAt(OVector2 worldPos) {
    return World ? Find(World->GetSelectableEntityIDAtPos(worldPos)) : nullptr;
}

bool OGameView::OnMouseDown(int32_t button, float x, float y) {
    if (!GamePlayRuns()) return false;
    OGameManager* game = OGameManager::G();
    const OVector2 worldPos = TrackMouse(x, y);
    if (game->RelocatedEntityID.Index.IsValid() || SwitchWaits()) return true;
    OEntity* entity = EntityAt(worldPos);
    if (!entity || (ItemHeld() && entity->GetState() != ENTITY_STATE_MAGNIFIER)) return true;
    entity->OnMouseDown(worldPos);
    if (entity->GetState() != ENTITY_STATE_CLICKABLE_WITHOUT_CLICK_SOUND && OSoundManager::Exists())
        OSoundManager::G()->PlaySfxAtPosition("good_click", OVector2(x, y), false);
    return true;
}

bool OGameView::OnMouseUp(int32_t button, float x, float y) {
    if (!GamePlayRuns()) return false;
    OGameManager* game = OGameManager::G();
    const OVector2 worldPos = TrackMouse(x, y);
    if (!SwitchWaits())
        if (OEntity* entity = EntityAt(worldPos)) entity->OnMouseUp(worldPos);
    const OVector2 fromStart = worldPos - game->RelocateStartPos;
    if (!game->RelocateStartPos.IsNull() && fromStart.x * fromStart.x + fromStart.y * fromStart.y < kDragClickRadiusSquared) {
        game->RelocateStartPos = OVector2();
        return true;
    }
    if (OEntity* dragged = Find(game->RelocatedEntityID)) {
        OScriptSystem* scripts = OScriptSystem::G();
        scripts->EventData.String = OEntity::GetStateName(dragged->GetState());
        scripts->EventData.ScriptID = dragged->ScriptID;
        scripts->CallEventFunction(String_Format(script_event::kOnObjectRelocateMouseUp, dragged->ScriptID.c_str()).c_str());
        // The script may have dropped it in its place already.
        if (game->RelocatedEntityID == dragged->EntityID) dragged->CancelRelocate();
    }
    if (OEntity* rotated = Find(game->RotatedEntityID)) rotated->FinishRotation();
    for (sStandInBar* bar : CursorBars())
        if (bar->HoldsItem()) bar->ReturnMouseItem(worldPos.x, worldPos.y);
    return true;
}

void OGameView::OnMouseMove(float x, float y) {
    if (!GamePlayRuns()) return;
    OGameManager* game = OGameManager::G();
    const OVector2 worldPos = TrackMouse(x, y);
    const bool insideWorld = World && worldPos.x >= 0.0f && worldPos.y >= 0.0f &&
                             worldPos.x < static_cast<float>(World->GetWidth()) &&
                             worldPos.y < static_cast<float>(World->GetHeight());
    if (OEntity* dragged = Find(game->RelocatedEntityID); dragged && insideWorld)
        dragged->SetPosRelocate(worldPos.x, worldPos.y);
    if (OEntity* rotated = Find(game->RotatedEntityID)) rotated->UpdateRotation(worldPos.x, worldPos.y);
    SetHovered(EntityAt(worldPos));
}

void OGameView::SetHovered(OEntity* entity) {
    const OEntity::sEntityID id = entity ? entity->EntityID : OEntity::sEntityID(0, -1);
    if (id == HoveredEntityID) return;
    if (OEntity* left = Find(HoveredEntityID)) left->OnMouseLeave();
    HoveredEntityID = id;
    if (entity) entity->OnMouseEnter();
}

void OGameView::OnMouseOut() {
    if (!GamePlayRuns()) return;
    OGameManager* game = OGameManager::G();
    SetHovered(nullptr);
    if (OEntity* dragged = Find(game->RelocatedEntityID)) dragged->CancelRelocate();
    if (OEntity* rotated = Find(game->RotatedEntityID)) rotated->CancelRotation();
}
