/*
 * Builds the credits screen. Create lays out the line above the back button and the back button,
 * then the credit lines from the credits file. Update moves every line each frame and then checks
 * whether the column should start again. Lines stack down from the foot, and each gap element adds
 * empty space. Every line starts invisible, so MoveLine fades it in and out by where it stands.
 * Back posts the options event.
 */
#include "game/menu/OCreditsMenu.h"

#include <cstring>

#include "engine/core/modelparts/OTextProto.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"

namespace {

const char kCreditsFile[] = "credits.xml";
constexpr int32_t kAlignTopCentre = ALIGN_HCENTER | ALIGN_TOP;

// The text and font are read quietly, so a missing attribute gives an empty string and no error
// report. The text type is still read from the original element, which does report errors.
OTextProto::sTextProtoProperties LineText(const OXmlDataElement& element, float y) {
    OXmlDataElement quiet = element;
    quiet.SetReportErrors(false);
    OTextProto::sTextProtoProperties text;
    text.Text = quiet.GetString("t", "");
    text.FontID = quiet.GetString("font_id", "");
    text.TextType = OTextProto().LoadTextType(element);
    text.Align = kAlignTopCentre;
    text.Blit = OVector2(OCreditsMenu::kX, y);
    return text;
}

}  // namespace

void OCreditsMenu::Create(OWidget* parent, OXmlData* guiData) {
    OpenScreen(parent);
    LineAboveBack.Create(this, guiData, nullptr, "credits_menu_line_above_back", nullptr);
    BackButton.Create(this, guiData, nullptr, "credits_menu_back_button");
    LoadCreditsLines();
    SetKeyFocus();
}

void OCreditsMenu::LoadCreditsLines() {
    OXmlData* credits = OXmlDataCache::G()->Load(kCreditsFile, true, "credits", true);
    // A missing file leaves the screen with no lines, so the restart check in Update returns at
    // once on the empty list.
    if (!credits) return;
    // y is the top of the next line: each later line pushes it down by its own height, and each
    // gap pushes it down by kGap.
    float y = kFootY;
    int32_t count = 0;
    const OXmlDataElement root = credits->CaptureRootElement();
    // count rises on every element, gaps included, because continue still runs the loop's
    // increment. Only a line that is the file's very first element gets the upward shift; a
    // leading gap makes the first line an ordinary one.
    for (OXmlDataElement element = root.GetFirstChildElement(); element.GetElement();
         element = element.GetNextSiblingElement(), ++count) {
        const char* name = element.GetElementName();
        if (std::strcmp(name, "gap") == 0) {
            y += kGap;
            continue;
        }
        if (std::strcmp(name, "line") != 0) {
            O_DATA_FAULT(credits->GetFileName().c_str(), "");
            O_PANIC("Invalid element: %s", name);
            continue;
        }
        auto line = std::make_unique<OTextWidget>();
        line->Create(this, LineText(element, y));
        // MoveLine fades a line in only when its alpha is exactly zero, so every line must start
        // at zero.
        line->SetFadeAlpha(0.0f);
        // The very first line starts wholly above the foot: it is the first to fade in.
        if (count == 0)
            line->SetPos(line->GetPos() - OVector2(0.0f, static_cast<float>(line->GetHeight())));
        else
            y += static_cast<float>(line->GetHeight());
        Lines.push_back(std::move(line));
    }
    credits->Release();  // the capture's reference
    OXmlDataCache::G()->Release(credits);
}

bool OCreditsMenu::Update(float frameMs) {
    // The reference shows whether the widget update deleted this screen; if it did, no line is
    // touched.
    OWidgetRef self(this);
    const bool result = OWidget::Update(frameMs);
    if (!self) return result;
    for (const auto& line : Lines) MoveLine(*line);
    RestartWhenOver();
    return result;
}

void OCreditsMenu::MoveLine(OTextWidget& line) {
    const OVector2 anchor = line.GetPos();
    line.SetPos(anchor.x, anchor.y - kRisePerFrame);
    // The checks use the position from before this frame's rise. A fade-out starts only at alpha
    // exactly 1 and a fade-in only at exactly 0, so a fade already under way is never restarted.
    const float alpha = line.FadeData.Alpha;
    if (anchor.y < kFadeOutY) {
        if (alpha == 1.0f) line.FadeOut(1);
    } else if (anchor.y < kFootY - static_cast<float>(line.GetHeight())) {
        if (alpha == 0.0f) line.FadeIn(kFadeInSeconds);
    }
}

void OCreditsMenu::RestartWhenOver() {
    if (Lines.empty() || Lines.back()->GetPos().y >= kRestartY) return;
    // The shift puts the first line's top back at the foot, cut to whole pixels, and every line
    // keeps its spacing. For example, with the first line at -1234.5 the distance 1734.5 becomes
    // 1734.
    const float down = static_cast<float>(static_cast<int32_t>(kFootY - Lines.front()->GetPos().y));
    for (const auto& line : Lines) {
        const OVector2 anchor = line->GetPos();
        line->SetPos(anchor.x, anchor.y + down);
    }
}

bool OCreditsMenu::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id != WIDGET_EVENT_BUTTON_UP) return false;
    return FollowWay(sender, {{&BackButton, GAME_EVENT_MENU_OPTIONS}});
}
