#pragma once

#include <cstdint>

#include "engine/core/OVector2.h"
#include "engine/widget/OWidget.h"
#include "game/entity/OEntity.h"

class ILogic;
class IRenderTarget;
class IViewPort;
class IWorld;

// Stand-in for the main game view until the game views are built: it draws
// the logic's current world through a view port over the whole window, the
// camera starting at the world's height, passes the mouse to the world's
// entities (presses, releases, drags and rotations) and counts what game
// play asks of it.
class OGameView : public OWidget {
public:
    static constexpr float kWorldWidth = 1366.0f;
    static constexpr float kWorldHeight = 1024.0f;

    OGameView() = default;
    // Gives the view port back.
    ~OGameView() override;

    // The current world draws through a view port of the whole widget.
    void Render() override;
    // The world and the children, then the game-play module's open dialogs
    // that it updates itself, above everything else.
    bool Update(float frameMs) override;
    void Create(ILogic* logic, OWidget* parent, IRenderTarget* renderTarget);
    // The camera of a new world starts at its height.
    void OnWorldChanged();
    void OnNookChanged() { ++NookChanges; }
    void ResetZoomAndSwipe(bool resetCamera) { ++ZoomResets; }
    // The camera stays where it is; the place asked for is kept.
    void ShowWorldPos(float x, float y) {
        ShownWorldPos = OVector2(x, y);
        ++ShowWorldPosCalls;
    }
    // The cheat shortcuts, while game play runs, the cheats allow them and
    // no dialog is modal.
    bool OnKeyDown(int32_t key) override;

    // The entity under the pointer gets the press, then the click sound
    // plays; nothing while a drag runs or a world switch waits, and only a
    // magnifier while an item is held on the cursor.
    bool OnMouseDown(int32_t button, float x, float y) override;
    // The entity under the pointer gets the release; then a drag ends unless
    // the release is its first one near the press, a rotation ends, and an
    // item still held flies back to its bar.
    bool OnMouseUp(int32_t button, float x, float y) override;
    // A drag and a rotation follow the pointer; the hovered entity changes.
    void OnMouseMove(float x, float y) override;
    // Leaving the view cancels a drag and a rotation.
    void OnMouseOut() override;

    ILogic* GameLogic = nullptr;
    IWorld* World = nullptr;
    IRenderTarget* RenderTarget = nullptr;
    IViewPort* ViewPort = nullptr;
    int32_t WorldChanges = 0;
    int32_t NookChanges = 0;
    int32_t ZoomResets = 0;
    OVector2 ShownWorldPos;
    int32_t ShowWorldPosCalls = 0;
    OEntity::sEntityID HoveredEntityID{0, -1};

private:
    // The world position under a point of the view; it becomes the module's
    // mouse position.
    OVector2 TrackMouse(float x, float y);
    // The entity the module names by that id in this view's world.
    OEntity* Find(const OEntity::sEntityID& id);
    OEntity* EntityAt(OVector2 worldPos);
    // The objects of this world that are really dragged or rotated.
    OEntity* Dragged();
    OEntity* Rotated();
    void SetHovered(OEntity* entity);
};
