/*
 * Loads the gui layout through the XML cache and builds every HUD widget from it as a child of the
 * view, in drawing order. The layout is given back by sGuiDataRef's destructor.
 */
#include "game/hud/OGuiPanels.h"

#include "engine/core/xmldata/OXmlDataCache.h"

namespace {

const char kGuiFile[] = "gui/gui.gui";

}  // namespace

OGameView::sGuiPanels::sGuiDataRef::~sGuiDataRef() {
    // Release is skipped when the data was never loaded or the cache no longer exists.
    if (Data && OXmlDataCache::Exists()) OXmlDataCache::G()->Release(Data);
}

OGameView::sGuiPanels::~sGuiPanels() = default;

void OGameView::sGuiPanels::Create(OGameView* view) {
    // The same layout data feeds every panel created below.
    GuiData.Data = OXmlDataCache::G()->Load(kGuiFile, true, "gui", true);
    ScreenBorderWideP1.Create(view, GuiData.Data, kGuiFile, "screen_border_wide_p1", nullptr);
    ScreenBorderWideP2.Create(view, GuiData.Data, kGuiFile, "screen_border_wide_p2", nullptr);
    // Never a mouse target.
    ScreenBorderWideP1.SetEnabled(false);
    ScreenBorderWideP2.SetEnabled(false);
    GuiLeft.Create(view, GuiData.Data);
    GuiRight.Create(view, GuiData.Data);
    GuiCenter.Create(view, GuiData.Data);
    CutsceneFrame.Create(view);
}

void OGameView::sGuiPanels::TickPanels() {
    GuiLeft.TickInternal();
    GuiRight.TickInternal();
    GuiCenter.TickInternal();
}
