#pragma once

#include <cstdint>

#include "game/entity/OEntity.h"
#include "game/entity/OHiddenObjectProto.h"

// An item hidden in the picture of a hidden-object scene. Once the scene
// manager (or the script) makes it clickable, a click marks it found: its
// found picture rises over everything and fades, the manager learns the
// clicked list slot at once and the found item 60 ticks later, and at 120
// ticks the item becomes a ghost. Its model must have a "found" part.
class OHiddenObject final : public OEntity {
public:
    OHiddenObject() : OEntity(ENTITY_CLASS_HIDDEN_OBJECT, ENTITY_STATE_NOT_CLICKABLE) {}
    // Deletes both running timers.
    ~OHiddenObject() override;

    void Init(const sDesc& desc, IWorld* world) override;
    void Tick(uint64_t tick, int32_t tickFps) override;
    // The found picture stays hidden whatever the visibility.
    void SetVisible(bool visible, bool fade, bool updateHidden) override;
    void OnMouseDown(OVector2 worldPos) override;
    bool IsMouseOver(OVector2 worldPos) override;
    void MarkMaps() override { MarkSelectionMap(); }
    void UnMarkMaps() override { UnMarkSelectionMap(); }
    void MarkSelectionMap();
    void UnMarkSelectionMap();
    OVector2 GetPos() override;
    // A ring that fits the selection part, with its sound at the anchor; the
    // camera shows the item unless a close-up is open.
    void CreateHintEffect(bool circleOnArrow) override;
    void SaveGamePlay(OGameSaver& saver) override;
    void LoadGamePlay(OGameSaver& saver) override;

    // The found look and fade without the click's report, sound and event:
    // the scene manager's find-all cheat reports the items itself.
    void StartFoundFadeOut();

    OHiddenObjectProto* GetProto() const { return static_cast<OHiddenObjectProto*>(Proto); }

    bool SelectionMarked = false;
    OIdx FadeOutTimer;  // the fade of SetVisible, or the found fade
    OIdx ClickedTimer;  // from the click to the report to the scene manager

private:
    // Not clickable any more, only the found picture over everything, rising
    // and fading.
    void ShowFound();
};
