/*
 * Builds the full-width bubble. The text is measured at the fill width, and a frame of at least
 * one middle row, two in a monologue, is built round it. The widget takes the frame's size, either
 * at the top of the view or bottom-aligned on the screen's lower edge. When the bubble closes on a
 * click, the frame hangs under a disabled holder sized like the bubble. The text is centred in the
 * frame, and any press goes to the shared close-on-press path.
 */
#include "game/bubble/OFixedBubble.h"

#include <algorithm>

#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/widget/OGuiDescription.h"
#include "game/gui/GameEvent.h"
#include "game/play/OGameManager.h"

OFixedBubble::OFixedBubble() : OBubbleWidget(GAME_EVENT_FIXED_BUBBLE_CLOSED) {}

// The frame goes before the holder, which is its parent when the bubble closes on a click.
OFixedBubble::~OFixedBubble() {
    BackGround.reset();
    BackGroundHolder.reset();
}

void OFixedBubble::Create(OWidget* parent, const char* textID, const char* fontID, bool atTop, bool closeOnClick) {
    CloseOnClick = closeOnClick;
    OWidget::Create(parent);
    if (CloseOnClick) {
        BackGroundHolder = std::make_unique<OWidget>();
        BackGroundHolder->Create(this);
        BackGroundHolder->SetEnabled(false);
    }
    OXmlData* gui = OXmlDataCache::G()->Load(kGuiFile, true, OGuiDescription::kRootName, true);
    const OTextProto::sTextProtoProperties text = BubbleText(textID, fontID);
    const int32_t rows = TextBox.CalculateNumRows(text, kFillWidth);
    // A monologue's bubble keeps room for two rows, so its size does not
    // jump from line to line.
    const bool monologue = OGameManager::Exists() && OGameManager::G()->GameMode == OGameManager::GAME_MODE_MONOLOGUE;

    OBubbleBackGround::sParameters frame;
    frame.Parent = CloseOnClick ? BackGroundHolder.get() : this;
    frame.GuiData = gui;
    frame.BoxWidth = kFillWidth;
    frame.MiddleRowCount = std::max(rows, monologue ? 2 : 1);
    frame.WithClick = CloseOnClick;
    BackGround = std::make_unique<OBubbleBackGround>();
    BackGround->Create(frame);

    const int32_t width = BackGround->TotalWidth;
    const int32_t height = BackGround->TotalHeight;
    if (atTop) {
        OWidget::SetPosSize(0.0f, 0.0f, width, height);
    } else {
        // Bottom alignment makes y the bubble's lower edge, so the bubble rests on the screen's
        // bottom whatever its height.
        OWidget::SetAlign(ALIGN_LEFT | ALIGN_BOTTOM);
        OWidget::SetPosSize(0.0f, kScreenHeight, width, height);
    }
    if (CloseOnClick) BackGroundHolder->SetPosSize(0.0f, 0.0f, width, height);

    if (TextBox.Rows.empty()) TextBox.CalculateNumRows(text, static_cast<uint32_t>(frame.BoxWidth));
    TextBox.CreateTextWidgets(this);
    TextBox.SetPos(width / 2, height / 2);
    OXmlDataCache::G()->Release(gui);
    FadeIn(kFadeSeconds);
}

bool OFixedBubble::OnMouseDown(int32_t, float, float) {
    CloseOnPress();
    return false;
}
