#pragma once

#include <cstdint>

#include "engine/widget/OWidget.h"

class ILogic;
class IRenderTarget;
class IViewPort;
class OFadeWidget;
class OMenuStartArea;

// The main menu's widget: it draws the menu world through its viewport as
// the backdrop of everything above it, fades that in from black when the
// menu opens, and starts the menu's music. Until the menu screens exist the
// start area stands in for them.
class OMenuView : public OWidget {
public:
    static constexpr float kOpeningFadeSeconds = 0.3333f;
    // The view reaches this far above the window: the world's top rows are
    // kept out of sight as in game play.
    static constexpr float kTopOverhang = 85.0f;

    OMenuView() = default;
    ~OMenuView() override;

    // The current world's scene.
    void Render() override;
    // The view and its children, then the fade over all of them.
    bool Update(float frameMs) override;
    // The end of the opening fade removes the overlay.
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;

    // Spans the parent, with the viewport on the render target, the default
    // mouse (not for an intro), the opening fade and the music.
    void Create(ILogic* logic, OWidget* parent, IRenderTarget* renderTarget);
    // The black overlay over the whole view, updated by the view itself.
    void CreateFadeWidget();

    ILogic* Logic = nullptr;
    IRenderTarget* RenderTarget = nullptr;
    IViewPort* ViewPort = nullptr;
    OFadeWidget* FadeWidget = nullptr;
    OMenuStartArea* StartArea = nullptr;

private:
    void CreateViewPort();
    void ShowDefaultMouse();
    static void StartMusic();
};
