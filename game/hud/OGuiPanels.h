#pragma once

#include "engine/widget/OPicture.h"
#include "game/hud/OCutsceneFrame.h"
#include "game/hud/OGuiCenter.h"
#include "game/hud/OGuiLeft.h"
#include "game/hud/OGuiRight.h"
#include "game/view/OGameView.h"

class OXmlData;

// The HUD of a main game view, built from "gui/gui.gui": the wide-screen
// borders, the left, right and centre panels and the cut-scene frame, all
// children of the view. Their creation order is their drawing order: the
// centre bar over the side panels, the frame over everything.
struct OGameView::sGuiPanels {
    sGuiPanels() = default;
    ~sGuiPanels();
    sGuiPanels(const sGuiPanels&) = delete;
    sGuiPanels& operator=(const sGuiPanels&) = delete;

    void Create(OGameView* view);
    // One tick of each panel, so that a new world shows at once.
    void TickPanels();

    // Given back last, once no widget made from it is left.
    struct sGuiDataRef {
        ~sGuiDataRef();
        OXmlData* Data = nullptr;
    } GuiData;
    OPicture ScreenBorderWideP1;
    OPicture ScreenBorderWideP2;
    OGuiLeft GuiLeft;
    OGuiCenter GuiCenter;
    OGuiRight GuiRight;
    OCutsceneFrame CutsceneFrame;
};
