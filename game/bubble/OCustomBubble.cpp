/*
 * Builds a bubble the script names: its text is measured at the asked width, a frame is built
 * round it from the layout, and the widget takes the frame's size, anchored by the given alignment
 * and pushed back onto the screen. The text is centred in the frame. A frameless bubble still gets
 * its size from the frame before dropping it. A press raises the bubble's script event first, then
 * closes it through the shared close-on-press path.
 */
#include "game/bubble/OCustomBubble.h"

#include <algorithm>

#include "engine/core/StringTools.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/widget/OGuiDescription.h"
#include "engine/widget/OWidgetRef.h"
#include "game/gui/GameEvent.h"
#include "game/gui/KeepOnScreen.h"
#include "game/script/OScriptSystem.h"
#include "game/script/ScriptEventNames.h"

OCustomBubble::OCustomBubble() : OBubbleWidget(GAME_EVENT_CUSTOM_BUBBLE_CLOSED) {}

// Drops the frame before the text box, which the members' own order would destroy first.
OCustomBubble::~OCustomBubble() { BackGround.reset(); }

void OCustomBubble::Create(OWidget* parent, const char* bubbleID, const char* fontID, int32_t x, int32_t y,
                           int32_t textWidth, int32_t align, bool closeOnClick, bool noBackGround) {
    NoBackGround = noBackGround;
    CloseOnClick = closeOnClick;
    BubbleID = bubbleID;
    OWidget::Create(parent);
    OXmlData* gui = OXmlDataCache::G()->Load(kGuiFile, true, OGuiDescription::kRootName, true);
    const int32_t rows = TextBox.CalculateNumRows(BubbleText(BubbleID.c_str(), fontID), static_cast<uint32_t>(textWidth));

    OBubbleBackGround::sParameters frame;
    frame.Parent = this;
    frame.GuiData = gui;
    frame.BoxWidth = textWidth;
    // Empty text measures zero rows; the frame still gets one middle row.
    frame.MiddleRowCount = std::max(rows, 1);
    // The frame hugs the widest row.
    frame.UseTextWidth = true;
    frame.TextWidth = TextBox.GetWidth();
    frame.WithClick = CloseOnClick;
    BackGround = std::make_unique<OCustomBubbleBackGround>();
    BackGround->Create(frame);

    OWidget::SetAlign(align);
    OWidget::SetPosSize(static_cast<float>(x), static_cast<float>(y), BackGround->TotalWidth,
                        BackGround->TotalHeight);
    ::KeepOnScreen(*this);

    TextBox.CreateTextWidgets(this);
    // With click room the centre moves left: a 200-wide bubble puts its text at x 93 rather than
    // 100.
    TextBox.SetPos((CloseOnClick ? Width - kClickRoom : Width) / 2, Height / 2);
    OXmlDataCache::G()->Release(gui);
    FadeIn(kFadeSeconds);
    // A subtitle keeps the place and size the frame gave it.
    if (NoBackGround) BackGround.reset();
}

bool OCustomBubble::OnMouseDown(int32_t, float, float) {
    // The reference tests false once the script event has deleted the bubble, and then the close
    // is skipped.
    OWidgetRef self(this);
    const std::string event = String_Format(script_event::kOnCustomBubbleMouseDown, BubbleID.c_str());
    if (OScriptSystem::Exists()) OScriptSystem::G()->CallEventFunction(event.c_str());
    if (self) CloseOnPress();
    return false;
}
