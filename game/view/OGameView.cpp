/*
 * Builds and runs the main game-play view. Create ties the logic's current world to a view port
 * the size of the widget, then adds the close-up view, the ability view, the HUD, two skip buttons
 * read from one layout and the message bubble, and makes the shared cursor set if no view has made
 * it yet. Each frame, Update shows the skip buttons as the module's variables say, updates this
 * view's dialogs, and rebuilds and moves the button of the item held on the cursor. Touch events
 * fill PinchZoom, which the base class's Tick turns into zoom and offset. RelocateStartPos,
 * written here, is what the base class's OnMouseUp uses to swallow a release.
 */
#include "game/view/OGameView.h"

#include <algorithm>
#include <array>

#include "engine/_include/IRenderTarget.h"
#include "engine/_include/IViewPort.h"
#include "engine/core/StringTools.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/_include/IEngine.h"
#include "engine/widget/OButton.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/OWidgetRef.h"
#include "engine/widget/WidgetEvent.h"
#include "game/dialog/ODialogIngameDifficulty.h"
#include "game/dialog/ODialogIngameMenu.h"
#include "game/dialog/ODialogIngameOptions.h"
#include "game/dialog/ODialogSmall.h"
#include "game/gui/OGameViewMouses.h"
#include "game/hud/OGuiPanels.h"
#include "game/play/OGameManager.h"
#include "game/play/OVariables.h"
#include "game/play/PlayAssert.h"
#include "game/play/hog/ActiveHOBars.h"
#include "game/play/items/OInventory.h"
#include "game/script/OScriptSystem.h"
#include "game/script/ScriptEventNames.h"
#include "game/view/OGameViewNook.h"
#include "game/world/ILogic.h"
#include "game/world/IWorld.h"
#include "game/world/OGameLogic.h"
#include "game/world/OWorld.h"

namespace {

const char kLayoutFile[] = "gui/gameview.gui";
const char kGuiRoot[] = "gui";
// Only the y of the tutorial button is replaced by this value; its x comes from the layout.
constexpr float kSkipTutorialY = 608.0f;

// Only the game-play logic knows a camera height; others start at the top.
float CameraPosYOf(ILogic* logic) {
    // The dynamic_cast gives null for any other ILogic, so such a logic gets a camera at height 0.
    auto* gameLogic = dynamic_cast<OGameLogic*>(logic);
    return gameLogic ? gameLogic->GetCameraPosY() : 0.0f;
}

// A null result leaves the ability view's World empty, and its Render then draws nothing.
IWorld* AbilityWorldOf(ILogic* logic) {
    auto* gameLogic = dynamic_cast<OGameLogic*>(logic);
    return gameLogic ? gameLogic->AbilityWorld : nullptr;
}

// When this is null, PostRender draws nothing over the children.
IWorld* MissClickWorldOf(ILogic* logic) {
    auto* gameLogic = dynamic_cast<OGameLogic*>(logic);
    return gameLogic ? gameLogic->MissClickWorld : nullptr;
}

// While the script widget shows, PinchAllowed refuses every pinch.
bool ScriptWidgetShown() { return !OVariables::G()->ScriptVariables.NoScriptWidget; }

}  // namespace

OGameView::OGameViewAbility::~OGameViewAbility() {
    // The view port is given back only if Create got far enough to make one.
    if (RenderTarget && ViewPort) RenderTarget->DeleteViewPort(ViewPort);
}

// The ability view takes no world of its own from the logic's current world: it shows the ability
// world, or nothing for a logic that is not the game-play one.
void OGameView::OGameViewAbility::Create(ILogic* logic, OWidget* parent, IRenderTarget* renderTarget) {
    GameLogic = logic;
    World = AbilityWorldOf(logic);
    OWidget::Create(parent);
    SetEnabled(false);
    RenderTarget = renderTarget;
    // renderTarget is dereferenced here, so it must not be null.
    ViewPort = RenderTarget->CreateViewPort(0.0f, 0.0f, GetWidth(), GetHeight());
    // The view port shows a 1366 by 1024 world area, the same as the main view's.
    ViewPort->SetBounds(0.0f, 0.0f, kWorldWidth, kWorldHeight);
}

void OGameView::OGameViewAbility::Render() {
    if (RenderTarget && ViewPort && World) ViewPort->Render(World->GetScene());
}

void OGameView::OGameViewAbility::ResetCamera() {
    // The camera goes back to x 0 and the logic's camera height, the same rest place
    // ResetZoomAndSwipe uses for the main view.
    if (ViewPort) ViewPort->SetOffset(OVector2(0.0f, CameraPosYOf(GameLogic)));
}

// logic must not be null. GameLogic, World, RenderTarget and ViewPort are all set before
// OnCreated, which asserts each of them. The view stays disabled while its children are built and
// is enabled only at the end.
void OGameView::Create(ILogic* logic, OWidget* parent, IRenderTarget* renderTarget) {
    GameLogic = logic;
    World = logic->GetCurrentWorld();
    OWidget::Create(parent);
    SetEnabled(false);
    RenderTarget = renderTarget;
    ViewPort = RenderTarget->CreateViewPort(0.0f, 0.0f, GetWidth(), GetHeight());
    GameViewNook = new OGameViewNook();
    GameViewNook->Create(logic, this, renderTarget);
    AbilityView.Create(logic, this, renderTarget);
    GuiPanels = std::make_unique<sGuiPanels>();
    GuiPanels->Create(this);
    // One load serves both skip buttons; it is released once both are made from it.
    OXmlData* layout = OXmlDataCache::G()->Load(kLayoutFile, true, kGuiRoot, true);
    SkipTutorialButton.Create(this, layout, kLayoutFile, "skip_tutorial_button");
    SkipTutorialButton.SetPos(SkipTutorialButton.GetPos().x, kSkipTutorialY);
    SkipCutsceneButton.Create(this, layout, kLayoutFile, "skip_cutscene_button");
    // Both buttons start hidden; Update shows them each frame as the module's variables ask.
    SkipTutorialButton.SetVisible(false);
    SkipCutsceneButton.SetVisible(false);
    OXmlDataCache::G()->Release(layout);
    MessageBubble.Create(this);
    ViewPort->SetBounds(0.0f, 0.0f, kWorldWidth, kWorldHeight);
    // One cursor set serves every window: the first view makes it.
    OwnsMouses = !OGameViewMouses::Exists();
    // Only the view that made the cursor set deletes it in its destructor.
    if (OwnsMouses) OGameViewMouses::New()->CreateMouses(this);
    SetEnabled(true);
    SetKeyFocus();
    // From here Created is true, so InputOpen lets input through.
    OnCreated();
    // Places the camera at the logic's camera height with zoom 1, which needs the view port made
    // above.
    ResetZoomAndSwipe();
}

OGameView::OGameView() = default;

OGameView::~OGameView() {
    // Created is cleared first because the base destructor asserts that it is false.
    Created = false;
    delete GameViewNook;
    GameViewNook = nullptr;
    if (OwnsMouses && OGameViewMouses::Exists()) {
        OGameViewMouses::G()->DeleteMouses(this);
        OGameViewMouses::Delete();
    }
}

float OGameView::CameraPosY() { return CameraPosYOf(GameLogic); }

void OGameView::Render() {
    if (RenderTarget && ViewPort && World) ViewPort->Render(World->GetScene());
}

void OGameView::PostRender() {
    IWorld* missclick = MissClickWorldOf(GameLogic);
    if (RenderTarget && ViewPort && missclick) ViewPort->Render(missclick->GetScene());
}

bool OGameView::Update(float frameMs) {
    // A child's update can destroy this view; self turns false then, and the code stops touching
    // members.
    OWidgetRef self(this);
    const bool result = OWidget::Update(frameMs);
    if (!self || !OGameManager::Exists()) return result;
    SkipTutorialButton.SetVisible(OVariables::G()->SkipTutorialButton);
    SkipCutsceneButton.SetVisible(OVariables::G()->SkipCutsceneButton);
    OGameManager* game = OGameManager::G();
    OWidget* dialogs[] = {game->DialogSmall, game->DialogIngameMenu, game->DialogIngameOptions,
                          game->DialogIngameDifficulty};
    // A dialog is updated here only if this view is its parent. The check of self after each one
    // stops the loop if that update destroyed the view.
    for (OWidget* dialog : dialogs) {
        // One its parent's pass updates already is left to it.
        if (!dialog || dialog->UpdateWithParent || dialog->GetParent() != this) continue;
        dialog->Update(frameMs);
        if (!self) return result;
    }
    RefreshMouseItemButton();
    UpdateMouseItemButton(frameMs);
    return result;
}

void OGameView::RefreshMouseItemButton() {
    // The bars that hand an item to the cursor, in the order they are asked:
    // the inventory, then the scenes' bars.
    const sActiveHOBars sceneBars = ActiveHOBars();
    // Slot 0 holds the inventory or null; the active scene bars are copied into the slots after
    // it.
    std::array<OItemBar*, 3> sources{OInventory::Exists() ? OInventory::G() : nullptr};
    std::copy(sceneBars.begin(), sceneBars.end(), sources.begin() + 1);
    OItemBar* source = nullptr;
    // The first bar whose cursor item changed wins and its flag is cleared. The others keep their
    // flags and are handled on later frames.
    for (OItemBar* bar : sources) {
        if (!bar || !bar->MouseItemChanged) continue;
        bar->MouseItemChanged = false;
        source = bar;
        break;
    }
    if (!source) return;
    OGameManager* game = OGameManager::G();
    // The old button and pick-up point go whatever the new state is, so an empty hand leaves
    // neither behind.
    MouseItemButton.reset();
    game->RelocateStartPos = OVector2();
    if (source->HoldsItem()) {
        source->CreateMouseItemButton(this, MouseItemButton);
        // With this flag off, the parent's pass leaves the button alone: UpdateMouseItemButton
        // moves it first and then updates it.
        MouseItemButton->UpdateWithParent = false;
        // The release that ends the pick-up's own click keeps the item. The
        // guard compares world positions of the view that gets the release:
        // the close-up's while it shows, as the capture goes to it.
        if (MessageWindow) game->RelocateStartPos = ReleasingView()->ScreenToWorldPos(MessageWindow->MousePos);
        // Picking an item up clears the queued messages and asks the bubble to close.
        game->MessageQueue.Messages.clear();
        game->MessageBubbleCloseRequested = true;
    } else if (MessageWindow) {
        // With nothing held any more, the window's capture is dropped.
        MessageWindow->CapturedWidget = nullptr;
    }
}

OGameViewBase* OGameView::ReleasingView() {
    // The close-up view must exist; it is made in Create.
    O_PLAY_ASSERT(GameViewNook, "GameViewNook");
    const bool nookOpen = GameViewNook->IsVisible() && !GameViewNook->TranzitionOutStarted;
    return nookOpen ? static_cast<OGameViewBase*>(GameViewNook) : this;
}

void OGameView::UpdateMouseItemButton(float frameMs) {
    if (!MouseItemButton) return;
    // ReleasingView is asked before the window check, so its assert holds even without a message
    // window.
    OGameViewBase* capturing = ReleasingView();
    if (!MessageWindow) return;
    MessageWindow->CapturedWidget = capturing;
    // Example: a 100 by 80 button with the mouse at (500, 300) is placed at (460, 268).
    constexpr float kGrip = 0.4f;  // the cursor holds the item this far into it
    const OVector2 mouse = MessageWindow->MousePos;
    MouseItemButton->SetPos(mouse.x - kGrip * static_cast<float>(MouseItemButton->GetWidth()),
                            mouse.y - kGrip * static_cast<float>(MouseItemButton->GetHeight()));
    MouseItemButton->Update(frameMs);
}

// The messages are the main view's: a view of another window would take
// them from it.
void OGameView::Tick(uint64_t tick, int32_t tickFps) {
    // The base tick runs first, so the pinch zoom is applied before the bubble updates.
    OGameViewBase::Tick(tick, tickFps);
    OGameManager* game = OGameManager::G();
    if (!game->GameViewsPrimaryWindow.empty() && game->GetActiveView() == this) MessageBubble.Update();
}

bool OGameView::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    // Only button releases are handled, and the answer is false in every case.
    if (id != WIDGET_EVENT_BUTTON_UP || !OScriptSystem::Exists()) return false;
    if (sender == &SkipTutorialButton) {
        OScriptSystem::G()->CallEventFunction(script_event::kOnSkipTutorialButtonPressed);
    } else if (sender == &SkipCutsceneButton) {
        const std::string& cutscene = OVariables::G()->ScriptVariables.ActiveCutsceneID;
        // The cutscene event's name is formatted with the id of the active cutscene.
        OScriptSystem::G()->CallEventFunction(
            String_Format(script_event::kOnSkipCutsceneButtonPressed, cutscene.c_str()).c_str());
    }
    return false;
}

void OGameView::OnMouseMove(float x, float y) {
    if (!InputOpen()) return;
    // A shown script widget or an active pinch drops the swipe point, so no pan happens then.
    if (!OVariables::G()->ScriptVariables.NoScriptWidget || PinchZoom.Active) SwipeLastPos = OVector2();
    if (!SwipeLastPos.IsNull()) {
        // The offset moves against the finger, scaled by the zoom. Example: from (400, 300) to
        // (380, 300) at zoom 2, the offset moves by (10, 0).
        ViewPort->MoveOffset((SwipeLastPos - OVector2(x, y)) * (1.0f / PinchZoom.Zoom));
        SwipeLastPos = OVector2(x, y);
    }
    OGameViewBase::OnMouseMove(x, y);
}

bool OGameView::OnMouseDown(int32_t button, float x, float y) {
    if (!InputOpen()) return false;
    // No press starts a swipe: a camera drag would fight the object drags.
    SwipeLastPos = OVector2();
    const bool used = OGameViewBase::OnMouseDown(button, x, y);
    // A press that starts a drag or finds an item held drops the swipe point again after the base
    // class has handled it.
    if (OGameManager::G()->RelocatedEntityID.Index.IsValid() || ItemHeld()) SwipeLastPos = OVector2();
    return used;
}

bool OGameView::OnMouseUp(int32_t button, float x, float y) {
    if (!InputOpen()) return false;
    SwipeLastPos = OVector2();
    return OGameViewBase::OnMouseUp(button, x, y);
}

void OGameView::OnMouseOut() {
    if (!InputOpen()) return;
    SwipeLastPos = OVector2();
    OGameViewBase::OnMouseOut();
}

bool OGameView::PinchAllowed() {
    if (ScriptWidgetShown()) return false;
    const int32_t mode = OGameManager::G()->GameMode;
    // With the default layout only the hidden-object mode pinches; the alternate layout adds
    // adventure and minigame modes.
    if (!gEngine || !gEngine->IsAlternateLayout()) return mode == OGameManager::GAME_MODE_HOG;
    return mode == OGameManager::GAME_MODE_ADVENTURE || mode == OGameManager::GAME_MODE_HOG ||
           mode == OGameManager::GAME_MODE_MINIGAME;
}

void OGameView::OnMultiTouchBegin(const sEngineEvent::sTouchData* touch) {
    // Only touches 0 and 1 are tracked. The first only records its position; the second starts the
    // pinch.
    if (!InputOpen() || !PinchAllowed() || (touch->Index != 0 && touch->Index != 1)) return;
    const OVector2 pos(static_cast<float>(touch->X), static_cast<float>(touch->Y));
    sPinchZoom& pz = PinchZoom;
    (touch->Index == 0 ? pz.Touch0 : pz.Touch1) = pos;
    if (touch->Index != 1) return;
    // The start state is the view's centre, the view port's offset plus position, a rest offset at
    // the camera height, the fingers' midpoint, their squared distance and the current zoom. The
    // base Tick measures every later step against these.
    pz.ViewCenter = OVector2(static_cast<float>(GetWidth()) / 2.0f, static_cast<float>(GetHeight()) / 2.0f);
    pz.StartOffset = ViewPort->GetOffset() + ViewPort->GetPos();
    pz.RestOffset = OVector2(0.0f, CameraPosY());
    pz.StartCenter = (pz.Touch0 + pz.Touch1) * 0.5f;
    const OVector2 d = pz.Touch0 - pz.Touch1;
    pz.StartDistanceSq = d.x * d.x + d.y * d.y;
    pz.StartZoom = pz.Zoom;
    pz.Active = true;
}

void OGameView::OnMultiTouchMove(const sEngineEvent::sTouchData* touch) {
    if (!InputOpen()) return;
    const OVector2 pos(static_cast<float>(touch->X), static_cast<float>(touch->Y));
    // Positions are recorded even when no pinch runs; the base Tick ignores them until Active is
    // set.
    if (touch->Index == 0) PinchZoom.Touch0 = pos;
    if (touch->Index == 1) PinchZoom.Touch1 = pos;
}

void OGameView::OnMultiTouchEnd(const sEngineEvent::sTouchData* touch) {
    // The pinch ends only once touch->Count less touch->Aux is at most 1.
    if (!InputOpen() || touch->Count - touch->Aux > 1) return;
    // The view stays zoomed.
    const float zoom = PinchZoom.Zoom;
    // Clearing Active stops the base tick's zooming and lets mouse moves reach the base class
    // again. The zoom is kept so that the world stays as shown.
    PinchZoom = sPinchZoom{};
    PinchZoom.Zoom = zoom;
}

void OGameView::LoadGamePlay(OGameSaver& saver) {
    OGameViewBase::LoadGamePlay(saver);
    // The camera then goes to the current world's start, dropping the zoom the save was made with.
    OnWorldChanged();
}

void OGameView::OnWorldChanged() {
    O_PLAY_ASSERT(GameLogic, "GameLogic");
    World = GameLogic->GetCurrentWorld();
    O_PLAY_ASSERT(World, "World");
    ResetZoomAndSwipe();
    AbilityView.ResetCamera();
    // The HUD panels are ticked at once, so they match the new world before the next tick.
    if (GuiPanels) GuiPanels->TickPanels();
}

void OGameView::OnNookChanged() {
    GameViewNook->OnNookChanged();
    // The release of the click that opened the close-up is swallowed. The
    // guard compares world positions, so the point is the close-up's. A
    // close-up closed by a script leaves no point to swallow a later release.
    OGameManager* game = OGameManager::G();
    // The point is cleared first, so a close-up that is hidden after the change leaves no point
    // behind.
    game->RelocateStartPos = OVector2();
    OMessageWindow* window = GetMessageWindow();
    if (window && GameViewNook->IsVisible()) game->RelocateStartPos = GameViewNook->ScreenToWorldPos(window->MousePos);
}

void OGameView::ResetZoomAndSwipe() {
    // Drops any pinch in progress and the swipe point, then shows the world at zoom 1 from x 0 and
    // the camera height.
    PinchZoom = sPinchZoom{};
    SwipeLastPos = OVector2();
    ViewPort->SetZoom(1.0f);
    ViewPort->SetOffset(OVector2(0.0f, CameraPosY()));
}
