#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/OIdx.h"
#include "engine/widget/OWidgetRef.h"
#include "game/gui/OTooltip.h"

class OWidget;

// The tooltips of one game window: each registered widget has its tooltip,
// which fades in when the mouse has rested on the widget for 0.2 s of GUI
// ticks and fades out as soon as it leaves. The tooltips are children of the
// game window outside its update pass; the manager draws them after the tree.
class OTooltipManager {
public:
    explicit OTooltipManager(OWidget* owner) : Owner(owner) {}
    // Every widget must have been removed.
    ~OTooltipManager();
    OTooltipManager(const OTooltipManager&) = delete;
    OTooltipManager& operator=(const OTooltipManager&) = delete;

    // Enables the widget, so that it can be hovered, and builds its tooltip
    // hidden and transparent.
    void AddTooltip(OWidget* widget, const OTooltip::sTooltipData& data);
    // Deletes every tooltip of the widget.
    void RemoveTooltip(OWidget* widget);
    // Every frame, after the window's tree: draws and fades the tooltips.
    void Update(float frameMs);
    // Every GUI tick: the show and hide logic.
    void Tick(int32_t tickFps);

    OWidget* Owner;
    // A deleted widget counts as none, so a new one at its address is a change.
    OWidgetRef HoveredWidget;
    OIdx ShowTimer = -1;
    std::vector<std::pair<OWidget*, OTooltip*>> Tooltips;
};
