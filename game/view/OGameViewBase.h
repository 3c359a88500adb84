#pragma once

#include <cstdint>

#include "engine/core/OVector2.h"
#include "game/entity/OEntity.h"
#include "game/view/IView.h"

class IViewPort;
class IWorld;
class OGameSaver;

// What both game views share: screen to world positions, the entity under
// the mouse and the cursor it asks for, and the player's presses and
// releases carried to the entities, drags and rotations included.
class OGameViewBase : public IView {
public:
    struct sPinchZoom {
        bool Active = false;
        float Zoom = 1.0f;
        float StartZoom = 1.0f;
        OVector2 Touch0;
        OVector2 Touch1;
        float StartDistanceSq = 0.0f;
        OVector2 ViewCenter;
        OVector2 StartOffset;
        OVector2 RestOffset;
        OVector2 StartCenter;
    };

    OGameViewBase();
    // Drops the capture and key focus if still enabled; gives the view port back.
    ~OGameViewBase() override;

    void OnWorldChanged() override {}
    void OnNookChanged() override {}
    void ResetZoomAndSwipe() override {}
    void MoveCameraToShowWorldPos(const OVector2&) override {}

    void OnMouseMove(float x, float y) override;
    bool OnMouseDown(int32_t button, float x, float y) override;
    bool OnMouseUp(int32_t button, float x, float y) override;
    void OnMouseOver() override;
    void OnMouseOut() override;
    bool OnKeyDown(int32_t key) override;
    bool OnKeyUp(int32_t key) override { return true; }
    void SaveGamePlay(OGameSaver& saver) override;
    // The saved camera offset is read and dropped: the subclass places it.
    void LoadGamePlay(OGameSaver& saver) override;

    OVector2 ScreenToWorldPos(const OVector2& p);
    // The inverse: where the view shows a point of its world.
    OVector2 WorldToScreenPos(const OVector2& p);
    bool IsInViewPort(const OVector2& p);
    bool IsInView(const OVector2& p);
    bool IsMouseInWorld();
    void UpdateMouseOverEntity();
    void UpdateMouse();

    bool Created = false;
    ILogic* GameLogic = nullptr;
    IWorld* World = nullptr;
    IRenderTarget* RenderTarget = nullptr;
    IViewPort* ViewPort = nullptr;
    OVector2 MousePos;
    bool MouseOutOfView = false;
    OEntity::sEntityID MouseOverEntityID{0, -1};
    sPinchZoom PinchZoom;

protected:
    void OnCreated();
    // Runs the pinch zoom; the subclasses' ticks call it first.
    void Tick(uint64_t tick, int32_t tickFps) override;
    // Input reaches the view only once both it and game play are created.
    bool InputOpen() const;
    // The entity the module names by that id in this view's world, if it is
    // really dragged or rotated here: another world may use the same index.
    OEntity* Relocated();
    OEntity* Rotated();
    void CancelDragAndRotation();
    // Something held on the cursor by the inventory or an active scene's bar.
    static bool ItemHeld();
    static void ReturnHeldItems(const OVector2& pos);

private:
    OEntity* Find(const OEntity::sEntityID& id);
    // The selectable entity at the module's mouse position when the press or
    // release may reach one.
    OEntity* HitEntity(const OVector2& p);
    int32_t CursorState();
};
