#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/OVector2.h"
#include "game/bubble/OMessageBubble.h"
#include "game/gui/GameButtons.h"
#include "game/view/OGameViewBase.h"

class OButton;
class OGameViewNook;
class OItemBar;

// The main view of game play: the active world through a view port over the
// whole window, the close-up view above it, the HUD, the message bubble, the
// skip buttons, and the game-play module's open dialogs and the item held on
// the cursor drawn on top of everything else.
class OGameView : public OGameViewBase {
public:
    static constexpr float kWorldWidth = 1366.0f;
    static constexpr float kWorldHeight = 1024.0f;

    // The ability world, drawn through its own view port; it never takes input.
    class OGameViewAbility : public OWidget {
    public:
        ~OGameViewAbility() override;
        void Render() override;
        using OWidget::Create;
        virtual void Create(ILogic* logic, OWidget* parent, IRenderTarget* renderTarget);
        virtual void ResetCamera();

        ILogic* GameLogic = nullptr;
        IWorld* World = nullptr;
        IRenderTarget* RenderTarget = nullptr;
        IViewPort* ViewPort = nullptr;
    };

    // The HUD (game/hud/OGuiPanels.h).
    struct sGuiPanels;

    OGameView();
    ~OGameView() override;

    void Render() override;
    // The "missclick" world, above the children.
    void PostRender() override;
    bool Update(float frameMs) override;
    void Tick(uint64_t tick, int32_t tickFps) override;
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    void OnMouseMove(float x, float y) override;
    bool OnMouseDown(int32_t button, float x, float y) override;
    bool OnMouseUp(int32_t button, float x, float y) override;
    void OnMouseOut() override;
    void OnMultiTouchBegin(const sEngineEvent::sTouchData* touch) override;
    void OnMultiTouchMove(const sEngineEvent::sTouchData* touch) override;
    void OnMultiTouchEnd(const sEngineEvent::sTouchData* touch) override;
    // The camera goes to the world's start, not to the saved offset.
    void LoadGamePlay(OGameSaver& saver) override;
    void OnWorldChanged() override;
    void OnNookChanged() override;
    void ResetZoomAndSwipe() override;
    void Create(ILogic* logic, OWidget* parent, IRenderTarget* renderTarget) override;

    OGameViewNook* GameViewNook = nullptr;
    std::unique_ptr<sGuiPanels> GuiPanels;
    OMessageBubble MessageBubble;
    OWoodenButton SkipTutorialButton;
    OWoodenButton SkipCutsceneButton;
    OVector2 SwipeLastPos;
    OGameViewAbility AbilityView;
    // Shows the item held on the cursor; none while nothing is held.
    std::unique_ptr<OButton> MouseItemButton;

private:
    float CameraPosY();
    // Rebuilds the held item's button when a bar's cursor item changed.
    void RefreshMouseItemButton();
    // Keeps the mouse on the view while an item is held, the button under it.
    void UpdateMouseItemButton(float frameMs);
    // The view that gets the mouse while an item is held: the close-up while
    // it shows and is not closing, else this one.
    OGameViewBase* ReleasingView();
    bool OwnsMouses = false;
    bool PinchAllowed();
};
