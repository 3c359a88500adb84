/*
 * Disables the frame, lifts its top kReachAbove pixels while adding as much to its height, and
 * holds the cut-scene layout from the data cache until destruction.
 */
#include "game/hud/OCutsceneFrame.h"

#include "engine/core/xmldata/OXmlDataCache.h"

OCutsceneFrame::~OCutsceneFrame() {
    if (GuiData) OXmlDataCache::G()->Release(GuiData);
}

void OCutsceneFrame::Create(OWidget* parent) {
    OWidget::Create(parent);
    SetEnabled(false);
    SetPosSize(0.0f, -kReachAbove, GetWidth(), GetHeight() + static_cast<int32_t>(kReachAbove));
    GuiData = OXmlDataCache::G()->Load("gui/cutscene.gui", true, "gui", true);
}
