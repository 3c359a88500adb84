#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Singleton.h"
#include "game/hud/OSlipperWidget.h"

class OWidget;
class OXmlData;

// The slide-in notices of game play: up to three on screen at once, stacked
// in fixed slots from the top, made from "gui/slippers.gui". Game play
// creates the panel, hands it the layout and deletes finished notices every
// tick; the journal books and the trophies ask for notices.
class OSlipperWidgetsPanel {
    O_SINGLETON(OSlipperWidgetsPanel);

public:
    static constexpr const char* kGuiFile = "gui/slippers.gui";
    static constexpr int32_t kSlots = 3;

    // A new slipper out of view in the first free slot; with all three
    // taken, the one in slot 0 makes room whatever it is doing. Null
    // without a view to show it in.
    OSlipperWidget* CreateSlipperWidget(OWidget* parent);
    // A story page was unlocked: the picture of the piece found, the
    // story's title with the number of pieces.
    void CreateStorySlipperWidget(const char* pictureID, OWidget* parent, int32_t story, int32_t value);
    // A trophy was won: its picture and title.
    void CreateTrophySlipperWidget(const char* trophyName, OWidget* parent);
    void DeleteFinishedSlipperWidgets();

    OXmlData* GuiData = nullptr;  // owned: given back with the panel
    std::array<std::unique_ptr<OSlipperWidget>, kSlots> SlipperWidgets;

private:
    OSlipperWidgetsPanel() = default;
    ~OSlipperWidgetsPanel();

    // The slipper's button and picture from the layout, and its title.
    void Fill(OSlipperWidget& slipper, int32_t kind, const char* buttonID, const char* pictureID,
              const OTextProto::sTextProtoProperties& title);
};
