#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/OIdx.h"
#include "engine/widget/OPicture.h"
#include "game/gui/GameButtons.h"

class ILogic;
class IRenderTarget;
class IViewPort;
class OCutsceneWorld;
class OFadeWidget;
class OTextWidgetBox;
class OXmlData;

// The widget through which a cut-scene is seen and heard: the stage's world
// inside a frame, and the timeline that loads stage after stage, fades each
// in from black and out to black, shows the subtitles with their voices,
// plays the music and the ambience and offers a skip. It runs on the GUI
// clock, so pausing the module does not stop it. At the end it unloads the
// last stage and sends the cut-scene's end upwards.
class OCutsceneView : public OWidget {
public:
    static constexpr int32_t STATE_NEXT_STAGE = 0;
    static constexpr int32_t STATE_STAGE = 1;
    static constexpr int32_t STATE_OVER = 2;
    // Fade parameters other than the number of the stage that ends.
    static constexpr int32_t CUTSCENE_FADE_PARAM_SKIP = 9999;
    static constexpr int32_t CUTSCENE_FADE_PARAM_LAST = 8888;
    // The view reaches this far above the window: the world's top rows stay
    // out of sight.
    static constexpr float kTopOverhang = 85.0f;
    static constexpr float kSkipButtonSeconds = 5.0f;

    OCutsceneView() = default;
    // Overlay, subtitle, stage timer, layout and viewport; no sound stops.
    ~OCutsceneView() override;

    // The stage's scene through the viewport.
    void Render() override;
    // One step of the timeline per GUI tick.
    void Tick(uint64_t tick, int32_t tickFps) override;
    // Ends of fades, the skip button, the skip and the last fade.
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;

    using OWidget::Create;
    // Spans the parent and above, with the viewport, the frame, the hidden
    // skip button, the default mouse, the key focus, and the music, ambience
    // and fade times of the module's properties.
    void Create(ILogic* logic, OWidget* parent, IRenderTarget* renderTarget);

    OXmlData* GuiData = nullptr;
    OCutsceneWorld* World = nullptr;
    IRenderTarget* RenderTarget = nullptr;
    IViewPort* ViewPort = nullptr;
    // In creation order: left, right, top 1 and 2, bottom 1 and 2, 1, 2.
    std::array<OPicture, 8> Frame;
    OWoodenButton SkipButton;
    OFadeWidget* FadeWidget = nullptr;
    int32_t State = STATE_NEXT_STAGE;
    int32_t NextState = STATE_NEXT_STAGE;
    OIdx StateTimer = -1;
    // The stage timer's value when the timeline last acted.
    int32_t LastStageTick = -1;
    OTextWidgetBox* Subtitle = nullptr;
    int32_t StageNum = 0;
    bool Skipping = false;
    std::string SubtitleTextID;
    std::string MusicID;
    std::string AmbientID;
    float FirstFadeInSeconds = 0.0f;
    float FadeInSeconds = 0.0f;
    float FadeOutSeconds = 0.0f;
    float SkipFadeOutSeconds = 0.0f;
    float LastFadeOutSeconds = 0.0f;

private:
    void CreateViewPort();
    void CreateFrame();
    void ShowDefaultMouse();
    void ReadProperties();

    void RunStage(bool entered, int32_t tickFps);
    void StartStage();
    void ShowLine(size_t line);
    void FadeOutSubtitle();
    void DeleteStateTimer();
    void FadeFromBlack(float seconds);
    void FadeToBlack(int32_t param, float seconds);
    void ReplaceFadeWidget();
    // The overlay's fade to black has ended with that parameter.
    bool HandleFadedToBlack(int32_t param);
    void StopSounds();
};
