/*
 * Plays a cut-scene's stages on a timeline. The view fills its parent, renders the cut-scene world
 * through its own viewport, and lays a frame and a hidden skip button over it. Tick runs a small
 * state machine. Each stage gets a ten-minute tick timer whose values trigger the stage load with
 * a fade from black, the skip button, the subtitle lines and the stage's fade to black. A new
 * black fade widget is made for every fade. The end of a fade to black either moves to the next
 * stage or, after a skip or the last stage, unloads the stage and raises
 * GAME_EVENT_CUTSCENE_FINISHED.
 */
#include "game/cutscene/OCutsceneView.h"

#include "engine/_include/IRenderTarget.h"
#include "engine/_include/IViewPort.h"
#include "engine/core/OTickTimer.h"
#include "engine/core/StringTools.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/OFadeWidget.h"
#include "engine/widget/OTextWidgetBox.h"
#include "engine/widget/WidgetEvent.h"
#include "game/cutscene/OCutsceneModule.h"
#include "game/cutscene/OCutsceneWorld.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OMouseManager.h"
#include "game/gui/OWindowManager.h"
#include "game/main/OSoundManager.h"
#include "game/world/ILogic.h"
#include "game/world/OSimpleWorld.h"

namespace {
constexpr char kGuiFile[] = "gui/cutscene.gui";
constexpr const char* kFrameIDs[] = {"frame_left",      "frame_right",     "frame_top_p1", "frame_top_p2",
                                     "frame_bottom_p1", "frame_bottom_p2", "frame_p1",     "frame_p2"};
constexpr char kSkipButtonID[] = "skip_button";
constexpr char kSubtitleIDFormat[] = "%s_%s_stage_%02u_line_%02u";
constexpr int32_t kStageTimerMinutes = 10;
constexpr float kWidgetFadeSeconds = 0.1667f;
constexpr float kSubtitleFadeLead = 0.5f;
constexpr int32_t kSubtitleAlign = ALIGN_HCENTER | ALIGN_BOTTOM;
constexpr float kSubtitleX = 683.0f;
constexpr float kSubtitleY = 925.0f;
constexpr uint32_t kSubtitleWidth = 1306;

// Seconds as the stage timer counts them: one exact tick per time.
int32_t TickOf(float seconds, int32_t tickFps) { return static_cast<int32_t>(seconds * static_cast<float>(tickFps)); }

template <typename T>
void DeleteMember(T*& member) {
    delete member;
    member = nullptr;
}

// Gives null when the sound manager is gone; every caller checks for that.
OSoundManager* Sounds() { return OSoundManager::Exists() ? OSoundManager::G() : nullptr; }
}  // namespace

OCutsceneView::~OCutsceneView() {
    DeleteMember(FadeWidget);
    DeleteMember(Subtitle);
    DeleteStateTimer();
    if (GuiData) OXmlDataCache::G()->Release(GuiData);
    if (RenderTarget && ViewPort) RenderTarget->DeleteViewPort(ViewPort);
}

void OCutsceneView::Create(ILogic* logic, OWidget* parent, IRenderTarget* renderTarget) {
    // The cast gives null for any other world type; Render checks World before use.
    World = dynamic_cast<OCutsceneWorld*>(logic->GetCurrentWorld());
    OWidget::Create(parent);
    SetPosSize(0.0f, 0.0f, parent->GetWidth(), parent->GetHeight());
    RenderTarget = renderTarget;
    CreateViewPort();
    CreateFrame();
    ShowDefaultMouse();
    SetKeyFocus();
    ReadProperties();
}

// The viewport keeps the window's size while the view grows upwards by the
// overhang; the offset shows the world from that row down.
void OCutsceneView::CreateViewPort() {
    ViewPort = RenderTarget->CreateViewPort(0.0f, 0.0f, GetWidth(), GetHeight());
    // The view now starts kTopOverhang above its parent and is that much taller, while the
    // viewport keeps the size it was made with.
    SetPosSize(0.0f, -kTopOverhang, GetWidth(), static_cast<int32_t>(GetHeight() + kTopOverhang));
    ViewPort->SetBounds(0.0f, 0.0f, OSimpleWorld::kWidth, OSimpleWorld::kHeight);
    ViewPort->SetOffset(OVector2(0.0f, kTopOverhang));
}

void OCutsceneView::CreateFrame() {
    GuiData = OXmlDataCache::G()->Load(kGuiFile, true, "gui", true);
    // Piece i is made from the i-th id in kFrameIDs.
    for (size_t i = 0; i < Frame.size(); ++i) Frame[i].Create(this, GuiData, nullptr, kFrameIDs[i], nullptr);
    SkipButton.Create(this, GuiData, nullptr, kSkipButtonID);
    // The button stays hidden until the first stage's timeline shows it.
    SkipButton.SetVisible(false);
}

void OCutsceneView::ShowDefaultMouse() {
    OMouseManager* mice = OWindowManager::G()->GetPrimaryGameWindow()->MouseManager;
    mice->SetVisible(mice->GetDefaultMouse(), true);
}

void OCutsceneView::ReadProperties() {
    OXmlData* properties = OCutsceneModule::G()->PropertiesData;
    // Without a properties file, the sound ids and fade times keep the values they already have.
    if (!properties) return;
    const OXmlDataElement sounds = properties->CaptureFirstElementByName("sounds");
    properties->Release();
    // Missing entries read as empty ids and zero-second fades.
    MusicID = sounds.GetString("music", "");
    AmbientID = sounds.GetString("ambient", "");
    const OXmlDataElement general = properties->CaptureFirstElementByName("general");
    properties->Release();
    FirstFadeInSeconds = general.GetFloat("first_fade_in_speed_in_sec", 0.0f);
    FadeInSeconds = general.GetFloat("fade_in_speed_in_sec", 0.0f);
    FadeOutSeconds = general.GetFloat("fade_out_speed_in_sec", 0.0f);
    SkipFadeOutSeconds = general.GetFloat("skip_fade_out_speed_in_sec", 0.0f);
    LastFadeOutSeconds = general.GetFloat("last_fade_out_speed_in_sec", 0.0f);
}

void OCutsceneView::Render() {
    if (RenderTarget && ViewPort && World) ViewPort->Render(World->GetScene());
}

void OCutsceneView::Tick(uint64_t /*tick*/, int32_t tickFps) {
    // The loop repeats while a case has changed NextState, so a new state runs within the same
    // tick. For example, STATE_NEXT_STAGE raises StageNum and falls straight into the stage's
    // first run with entered true.
    do {
        const bool entered = NextState != State;
        State = NextState;
        switch (State) {
            case STATE_NEXT_STAGE:
                ++StageNum;
                NextState = STATE_STAGE;
                break;
            case STATE_STAGE:
                RunStage(entered, tickFps);
                break;
            case STATE_OVER:
                if (entered) {
                    DeleteStateTimer();
                    // This runs once, on entering: with the timer gone, the finished stage's
                    // timeline stops.
                    SendEvent(this, GAME_EVENT_CUTSCENE_LAST_FADE, 0);
                }
                break;
            default:
                break;
        }
    } while (State != NextState);
}

// The stage timer stops at its end value: the timeline acts only on the
// ticks where it moved, so nothing timed there repeats.
void OCutsceneView::RunStage(bool entered, int32_t tickFps) {
    if (entered) {
        DeleteStateTimer();
        // At 60 ticks a second the timer ends at 36000 ticks, ten minutes.
        StateTimer = gGuiTickTimer.AddTimer(0, tickFps * 60 * kStageTimerMinutes);
        // -1 never equals a timer value, so tick 0 of the new stage is acted on.
        LastStageTick = -1;
    }
    // Once a skip or the last fade has begun, the timeline does nothing more.
    if (Skipping) return;
    const bool valid = StateTimer.IsValid() && gGuiTickTimer.HasTimer(StateTimer);
    O_ASSERT_NAMED(valid, "StateTimer.IsValid()", __FILE__, __LINE__, "OCutsceneView::Tick");
    if (!valid) return;
    const int32_t t = gGuiTickTimer.GetTimerValue(StateTimer);
    if (t == LastStageTick) return;
    LastStageTick = t;

    if (t == 0) StartStage();
    if (t == TickOf(kSkipButtonSeconds, tickFps) && StageNum == 1) {
        SkipButton.SetVisible(true);
        SkipButton.FadeIn(kWidgetFadeSeconds);
    }
    const OCutsceneWorld::sStageTimings& timings = World->GetStageTimings(StageNum);
    const size_t lines = timings.LinesStart.size();
    // Each line starts when the timer reaches its start in ticks: a start of 2.5 seconds at 60
    // ticks a second is tick 150.
    for (size_t i = 0; i < lines; ++i)
        if (t == TickOf(timings.LinesStart[i], tickFps)) ShowLine(i);
    // From the second line on, the line on screen fades out half a second before the next one
    // starts.
    for (size_t i = 1; i < lines; ++i)
        if (t == TickOf(timings.LinesStart[i] - kSubtitleFadeLead, tickFps)) FadeOutSubtitle();
    // The last line fades half a second after the stage's last line end; a stage without lines
    // skips this.
    if (lines > 0 && t == TickOf(timings.LastLineEnd + kSubtitleFadeLead, tickFps)) FadeOutSubtitle();
    if (t == TickOf(timings.StageFadeOutStart, tickFps)) {
        // On the last stage the view goes over and the closing fade follows. On any other stage,
        // the fade to black carries the stage number back to HandleFadedToBlack.
        if (StageNum >= static_cast<int32_t>(World->StagesTimings.size()))
            NextState = STATE_OVER;
        else
            FadeToBlack(StageNum, FadeOutSeconds);
    }
}

void OCutsceneView::StartStage() {
    World->LoadStage(StageNum);
    // The first stage has its own fade-in time, and only the first stage starts the music and,
    // when one is named, the ambient sound.
    FadeFromBlack(StageNum == 1 ? FirstFadeInSeconds : FadeInSeconds);
    if (StageNum != 1) return;
    if (OSoundManager* sounds = Sounds()) {
        sounds->PlayMusic(MusicID.c_str(), false);
        if (!AmbientID.empty()) sounds->PlayAmbient(AmbientID.c_str(), true);
    }
}

// line counts from 0; the text ids count from 1.
void OCutsceneView::ShowLine(size_t line) {
    const OCutsceneWorld::sStageTimings& timings = World->GetStageTimings(StageNum);
    OCutsceneModule* module = OCutsceneModule::G();
    // Stage 2, line index 0 gives "<map id>_<cut-scene id>_stage_02_line_01", which serves as
    // sound id, text id and message id alike.
    SubtitleTextID = String_Format(kSubtitleIDFormat, module->GetMapID().c_str(), module->CutsceneID.c_str(),
                                   static_cast<unsigned>(StageNum), static_cast<unsigned>(line + 1));
    if (OSoundManager* sounds = Sounds()) sounds->PlaySfx(SubtitleTextID.c_str(), true);
    // A line still on screen is replaced at once.
    DeleteMember(Subtitle);
    OTextProto::sTextProtoProperties properties;
    properties.Text = SubtitleTextID;
    properties.MessageID = SubtitleTextID;
    properties.FontID = timings.LinesFontID[line];
    properties.TextType = OTextProto::TEXTTYPE_LOCALIZED_TEXT;
    properties.Align = kSubtitleAlign;
    properties.Blit = OVector2(kSubtitleX, kSubtitleY);
    Subtitle = new OTextWidgetBox();
    Subtitle->CalculateNumRows(properties, kSubtitleWidth);
    Subtitle->CreateTextWidgets(this);
    Subtitle->FadeIn();
}

// A fade-out time before the first line's start finds no line on screen:
// there is nothing to fade then.
void OCutsceneView::FadeOutSubtitle() {
    if (Subtitle) Subtitle->FadeOut(1);
}

void OCutsceneView::DeleteStateTimer() {
    // -1 marks that there is no timer; the check skips a timer the tick timer no longer holds.
    if (StateTimer.IsValid() && gGuiTickTimer.HasTimer(StateTimer)) gGuiTickTimer.DeleteTimer(StateTimer);
    StateTimer = -1;
}

void OCutsceneView::ReplaceFadeWidget() {
    // Each fade gets a fresh black widget over the view's whole rectangle, replacing any fade
    // still running.
    DeleteMember(FadeWidget);
    const OVector2 pos = GetPos();
    FadeWidget = new OFadeWidget();
    FadeWidget->Create(this, sRect{pos.x, pos.y, pos.x + GetWidth(), pos.y + GetHeight()},
                       sColor{0.0f, 0.0f, 0.0f, 1.0f});
}

void OCutsceneView::FadeFromBlack(float seconds) {
    ReplaceFadeWidget();
    // The black widget fading out uncovers the scene.
    FadeWidget->StartFadeOut(seconds);
}

void OCutsceneView::FadeToBlack(int32_t param, float seconds) {
    ReplaceFadeWidget();
    // Fading in covers the scene; param comes back through FadeInParam once the screen is black.
    FadeWidget->StartFadeIn(param, seconds);
}

void OCutsceneView::StopSounds() {
    OSoundManager* sounds = Sounds();
    if (!sounds) return;
    if (!AmbientID.empty()) sounds->StopAmbient(AmbientID.c_str(), true);
    if (!SubtitleTextID.empty()) sounds->StopSfx(SubtitleTextID.c_str(), true);
}

bool OCutsceneView::OnEvent(OWidget* sender, int32_t id, int32_t /*param*/) {
    switch (id) {
        case WIDGET_EVENT_FADE_WIDGET_FADED_OUT:
            // A finished fade from black leaves no widget behind.
            DeleteMember(FadeWidget);
            return true;
        case WIDGET_EVENT_FADE_WIDGET_FADED_IN:
            O_ASSERT_NAMED(FadeWidget, "FadeWidget", __FILE__, __LINE__, "OCutsceneView::OnEvent");
            if (!FadeWidget) return true;
            return HandleFadedToBlack(FadeWidget->FadeInParam);
        case WIDGET_EVENT_BUTTON_UP:
            // Only a release of the skip button counts here; other buttons' releases are left
            // unhandled.
            if (sender != &SkipButton) return false;
            SendEvent(this, GAME_EVENT_CUTSCENE_SKIP, 0);
            return true;
        case GAME_EVENT_CUTSCENE_SKIP:
            // Skipping stops the timeline, and the music, the ambient sound and the current line's
            // sound stop as the fade begins.
            Skipping = true;
            FadeToBlack(CUTSCENE_FADE_PARAM_SKIP, SkipFadeOutSeconds);
            if (OSoundManager* sounds = Sounds()) sounds->StopMusic(MusicID.c_str(), true);
            StopSounds();
            return true;
        case GAME_EVENT_CUTSCENE_LAST_FADE:
            // The last fade leaves the music playing until the screen is black.
            Skipping = true;
            FadeToBlack(CUTSCENE_FADE_PARAM_LAST, LastFadeOutSeconds);
            StopSounds();
            return true;
        default:
            return false;
    }
}

// The end goes up last: the game deletes the module, and this view with it,
// while handling it.
bool OCutsceneView::HandleFadedToBlack(int32_t param) {
    // A stage number marks a stage's own fade, so the next Tick moves to the following stage.
    if (param == StageNum) {
        World->UnloadStage();
        NextState = STATE_NEXT_STAGE;
        return true;
    }
    // Other params are left unhandled.
    if (param != CUTSCENE_FADE_PARAM_SKIP && param != CUTSCENE_FADE_PARAM_LAST) return false;
    if (param == CUTSCENE_FADE_PARAM_LAST)
        if (OSoundManager* sounds = Sounds()) sounds->StopMusic(MusicID.c_str(), true);
    World->UnloadStage();
    SendEvent(this, GAME_EVENT_CUTSCENE_FINISHED, 0);
    return true;
}
