/*
 * Runs the close-up nook view. Create builds a dimming image, a square view port onto a nook's
 * world, and the border and close-button widgets from the layout file. OnNookChanged shows the
 * logic's active nook with a fade-in, or hides the view when no nook is active. A close is asked
 * through FadeOut from three places: a released close button, a mouse press beside the port (or on
 * the close button while an item is held), and a scripts' close request that Tick turns into a
 * tick timer. When the fade-out finishes, OnEvent raises the faded-out script event and clears the
 * logic's active nook. TranzitionOutStarted marks a running close: it stops Render from drawing
 * the world and blocks a second FadeOut.
 */
#include "game/view/OGameViewNook.h"

#include <cmath>

#include "engine/_include/IImage.h"
#include "engine/_include/IRenderTarget.h"
#include "engine/_include/IViewPort.h"
#include "engine/core/OTickTimer.h"
#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/widget/WidgetEvent.h"
#include "game/main/OSoundManager.h"
#include "game/play/OGameManager.h"
#include "game/play/OVariables.h"
#include "game/play/PlayAssert.h"
#include "game/play/ability/OAbility.h"
#include "game/script/OScriptSystem.h"
#include "game/script/ScriptEventNames.h"
#include "game/world/ILogic.h"
#include "game/world/IWorld.h"

namespace {

const char kLayoutFile[] = "gui/gameviewnook.gui";
const char kGuiRoot[] = "gui";
const char* const kBorderNames[4] = {"window_top_border", "window_bottom_border", "window_left_border",
                                     "window_right_border"};
constexpr float kFadeInSeconds = 0.1667f;
constexpr float kFadeOutSeconds = 0.01667f;
// The fade-out param that marks a close. Only a fade that carries it clears the nook and raises
// the faded-out event when it finishes.
constexpr int32_t kCloseParam = 1;

// This is read on every Update and on every mouse press, so the scripts can allow or forbid
// closing at any moment.
bool ClosingEnabled() { return OVariables::G()->ScriptVariables.NookClosingEnabled; }

void PlayAt(const char* sound, const OVector2& pos) {
    if (OSoundManager::Exists()) OSoundManager::G()->PlaySfxAtPosition(sound, pos, false);
}

}  // namespace

void OGameViewNook::Create(ILogic* logic, OWidget* parent, IRenderTarget* renderTarget) {
    GameLogic = logic;
    World = logic->GetCurrentWorld();
    OWidget::Create(parent);
    // The view stays disabled and hidden while its parts are built. It is enabled only at the end
    // of Create.
    SetEnabled(false);
    SetVisible(false);
    OResourceManager* resources = OResourceManager::G();
    ImageIdx = resources->CreateDrawingImage();
    O_PLAY_ASSERT(ImageIdx.IsValid(), "ImageIdx.IsValid()");
    // The reference taken here is given back in the destructor.
    resources->AddRefImage(ImageIdx);
    RenderTarget = renderTarget;
    ViewPort = RenderTarget->CreateViewPort(kPortX, kPortY, kPortSize, kPortSize);
    // The port is a kPortSize square at kPortX, kPortY, and its bounds take this widget's own
    // width and height.
    ViewPort->SetBounds(0.0f, 0.0f, static_cast<float>(GetWidth()), static_cast<float>(GetHeight()));
    OXmlData* layout = OXmlDataCache::G()->Load(kLayoutFile, true, kGuiRoot, true);
    // The layout places the frame relative to the view port's corner.
    const OVector2 corner(kPortX, kPortY);
    CloseButton.Create(this, layout, kLayoutFile, "window_close_button");
    CloseButton.FadeData.IgnoreParentAlpha = true;
    CloseButton.SetPos(CloseButton.GetPos() + corner);
    float x = 0.0f, y = 0.0f;
    CloseButton.GetAbsolutePos(x, y);
    // The close button's absolute left, top, right and bottom are taken once, after the corner
    // offset, for OnMouseDown's hit test. For example, a 40x40 button at absolute (900, 100) gives
    // {900, 100, 940, 140}.
    CloseButtonRect[0] = x;
    CloseButtonRect[1] = y;
    CloseButtonRect[2] = x + static_cast<float>(CloseButton.GetWidth());
    CloseButtonRect[3] = y + static_cast<float>(CloseButton.GetHeight());
    for (int32_t i = 0; i < 4; ++i) {
        Borders[i].Create(this, layout, kLayoutFile, kBorderNames[i], nullptr);
        Borders[i].FadeData.IgnoreParentAlpha = true;
        Borders[i].SetPos(Borders[i].GetPos() + corner);
    }
    // The layout is released only after every widget has been created from it.
    OXmlDataCache::G()->Release(layout);
    SetEnabled(true);
    SetKeyFocus();
    OnCreated();
}

OGameViewNook::~OGameViewNook() {
    // The timer is dropped and the scripts' pending request is cleared, so no close outlives the
    // view.
    CancelTimedClose();
    Created = false;
    // ReleaseImage's result is stored back into ImageIdx.
    if (ImageIdx.IsValid() && OResourceManager::Exists()) ImageIdx = OResourceManager::G()->ReleaseImage(ImageIdx);
}

void OGameViewNook::ShowFrame(bool visible) {
    for (OPicture& border : Borders) border.SetVisible(visible);
    CloseButton.SetVisible(visible);
}

void OGameViewNook::DeleteCloseTimer() {
    // A CloseTimer of -1 means no timer is pending.
    if (CloseTimer < 0) return;
    OIdx timer(CloseTimer);
    gGuiTickTimer.DeleteTimer(timer);
    CloseTimer = -1;
}

void OGameViewNook::CancelTimedClose() {
    DeleteCloseTimer();
    if (OVariables::Exists()) OVariables::G()->ScriptVariables.CloseNookRequest = false;
}

void OGameViewNook::HideNow() {
    CancelTimedClose();
    ShowFrame(false);
    SetVisible(false);
    // The fade state is reset to its defaults, so a finished close's FadeOutRequested and param do
    // not carry over to the next show.
    FadeData = sFadeData{};
    TranzitionOutStarted = false;
    CloseButtonPressed = false;
}

void OGameViewNook::CallNookEvent(const char* format) {
    if (!OScriptSystem::Exists()) return;
    OScriptSystem::G()->CallEventFunction(String_Format(format, GameLogic->GetActiveNookID()).c_str());
}

void OGameViewNook::OnNookChanged() {
    O_PLAY_ASSERT(GameLogic, "GameLogic");
    if (TranzitionOutStarted) {
        // A nook opened while the last one fades out: that close ends here,
        // and the logic already holds the new nook, so it is not cleared.
        HideNow();
        OScriptSystem::G()->CallEventFunction(String_Format(script_event::kOnNookFadedOut, ClosingNookID.c_str()).c_str());
    }
    // A timed close asked for the previous nook is dropped here, before the new nook is shown.
    CancelTimedClose();
    IWorld* nook = GameLogic->GetActiveNook();
    if (!nook) {
        // The nook was closed in the logic: nothing left to show.
        HideNow();
        return;
    }
    World = nook;
    SetVisible(true);
    ShowFrame(true);
    OWidget::FadeIn(kFadeInSeconds);
    // This clears the flag even when no fade-out was running, so the new nook renders at once.
    TranzitionOutStarted = false;
    PlayAt("dialogbox_in", GetAbsoluteCenterPos());
}

// Game play on its way out keeps its close-up: a close asked after a leave
// began (a press whose script event left, a timer) would run and raise its
// events under the leave's fade.
void OGameViewNook::FadeOut(int32_t param) {
    // The close is ignored while one is already running or while the game manager reports a leave.
    if (TranzitionOutStarted || (OGameManager::Exists() && OGameManager::G()->LeaveAsked())) return;
    TranzitionOutStarted = true;
    ShowFrame(false);
    PlayAt("dialogbox_out", GetAbsoluteCenterPos());
    // A pending timer is dropped so it cannot start a second close.
    CancelTimedClose();
    FadeData.FadeTime = kFadeOutSeconds;
    FadeData.FadeOutParam = param;
    FadeData.FadeOutRequested = true;
    // The id is kept because the logic's active nook may change before the fade ends;
    // OnNookChanged uses it to name the nook whose fade was cut short.
    ClosingNookID = GameLogic->GetActiveNookID();
    CallNookEvent(script_event::kOnNookStartedToFadeOut);
}

bool OGameViewNook::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    switch (id) {
        case WIDGET_EVENT_FADE_IN_FINISHED:
            return true;
        case WIDGET_EVENT_FADE_OUT_FINISHED:
            // The flag is cleared before the param check, so a fade with another param also ends
            // the transition.
            TranzitionOutStarted = false;
            // The report carries no param: the fade keeps the one it was given.
            if (FadeData.FadeOutParam != kCloseParam) return false;
            SetVisible(false);
            CloseButtonPressed = false;
            CallNookEvent(script_event::kOnNookFadedOut);
            // Clearing the active nook goes through the game manager's logic.
            OGameManager::G()->GetLogic()->SetActiveNook("");
            return true;
        case WIDGET_EVENT_BUTTON_DOWN:
            if (sender != &CloseButton) return false;
            if (OAbility::Exists()) OAbility::G()->HideAbilityMusicSheet();
            CloseButtonPressed = true;
            // The press is only recorded and the event is left unhandled. The close waits for the
            // release.
            return false;
        case WIDGET_EVENT_BUTTON_UP:
            // A release counts only after a press on this same button, and only while closing is
            // enabled.
            if (sender != &CloseButton || !CloseButtonPressed || !ClosingEnabled()) return false;
            FadeOut(kCloseParam);
            return true;
        default:
            return false;
    }
}

bool OGameViewNook::Update(float frameMs) {
    const bool result = OWidget::Update(frameMs);
    // The close button follows the script variable on every frame.
    CloseButton.SetEnabled(ClosingEnabled());
    return result;
}

void OGameViewNook::Render() {
    O_PLAY_ASSERT(ImageIdx.IsValid(), "ImageIdx.IsValid()");
    if (IImage* image = OResourceManager::G()->GetImage(ImageIdx))
        image->DrawRect(0.0f, 0.0f, static_cast<float>(GetWidth()), static_cast<float>(GetHeight()),
                        sColor{0.0f, 0.0f, 0.0f, 1.0f}, FadeData.Alpha * kDimAlpha);
    // While a close runs, only the dimming is drawn, not the nook's world.
    if (!TranzitionOutStarted && World) ViewPort->Render(World->GetScene());
}

void OGameViewNook::Tick(uint64_t tick, int32_t tickFps) {
    OGameViewBase::Tick(tick, tickFps);
    OVariables::sScriptVariables& vars = OVariables::G()->ScriptVariables;
    // A request is consumed on the tick it appears. Any earlier timer is replaced by it, or simply
    // dropped when the request does not match.
    if (vars.CloseNookRequest) {
        DeleteCloseTimer();
        // The request only applies to the nook now open. For example, a delay of 1.5 at 60 ticks
        // per second gives trunc(90) = 90 ticks.
        if (!TranzitionOutStarted && vars.CloseNookWorldID == GameLogic->GetActiveNookID())
            CloseTimer = gGuiTickTimer.AddTimer(0, static_cast<int32_t>(std::trunc(vars.CloseNookDelay * tickFps)));
        vars.CloseNookRequest = false;
    }
    // The finished timer is deleted before FadeOut, which would otherwise find it still pending.
    if (CloseTimer >= 0 && gGuiTickTimer.IsTimerFinished(OIdx(CloseTimer))) {
        DeleteCloseTimer();
        FadeOut(kCloseParam);
    }
}

void OGameViewNook::OnMouseMove(float x, float y) {
    OGameViewBase::OnMouseMove(x, y);
    // Nothing happens unless input is open and the pointer has left the port. Then a drag or a
    // rotation in progress is cancelled, and the mouse state is refreshed.
    if (!InputOpen() || IsInViewPort(OVector2(x, y))) return;
    if (OEntity* dragged = Relocated()) {
        dragged->CancelRelocate();
        UpdateMouse();
    }
    if (OEntity* rotated = Rotated()) {
        rotated->CancelRotation();
        UpdateMouse();
    }
}

bool OGameViewNook::OnMouseDown(int32_t button, float x, float y) {
    const bool used = OGameViewBase::OnMouseDown(button, x, y);
    // The base handles the press first, and its result is returned unchanged on every path.
    if (!InputOpen() || !ClosingEnabled()) return used;
    const OVector2 p(x, y);
    // While an item is held, only a press strictly inside the close-button rectangle closes the
    // view. Otherwise any press outside the port closes it.
    if (ItemHeld()) {
        const bool onClose = x > CloseButtonRect[0] && y > CloseButtonRect[1] && x < CloseButtonRect[2] &&
                             y < CloseButtonRect[3];
        if (onClose) FadeOut(kCloseParam);
    } else if (!IsInViewPort(p)) {
        FadeOut(kCloseParam);
    }
    return used;
}
