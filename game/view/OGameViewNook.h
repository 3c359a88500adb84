#pragma once

#include <cstdint>
#include <string>

#include "engine/core/OIdx.h"
#include "engine/widget/OPicture.h"
#include "game/gui/GameButtons.h"
#include "game/view/OGameViewBase.h"

// A close-up window over the location: the active nook's world in a square
// view port, the screen dimmed around it, framed by borders and a close
// button. A click beside it, the close button or a timed request from the
// scripts closes it.
class OGameViewNook : public OGameViewBase {
public:
    static constexpr float kPortX = 427.0f;
    static constexpr float kPortY = 120.0f;
    static constexpr int32_t kPortSize = 512;
    static constexpr float kDimAlpha = 0.85f;

    OGameViewNook() = default;
    ~OGameViewNook() override;

    void Render() override;
    bool Update(float frameMs) override;
    void Tick(uint64_t tick, int32_t tickFps) override;
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    void OnMouseMove(float x, float y) override;
    bool OnMouseDown(int32_t button, float x, float y) override;
    // The only way the view closes; nothing while it is already closing.
    void FadeOut(int32_t param) override;
    void OnNookChanged() override;
    void Create(ILogic* logic, OWidget* parent, IRenderTarget* renderTarget) override;

    OIdx ImageIdx;
    bool TranzitionOutStarted = false;
    OWoodenButton CloseButton;
    float CloseButtonRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool CloseButtonPressed = false;
    OPicture Borders[4];
    int32_t CloseTimer = -1;

private:
    // The nook a running close belongs to.
    std::string ClosingNookID;

    void ShowFrame(bool visible);
    void DeleteCloseTimer();
    // The pending timer and the scripts' request both go.
    void CancelTimedClose();
    // Hidden at once, without a script event: the close is over or there is
    // nothing to show.
    void HideNow();
    void CallNookEvent(const char* format);
};
