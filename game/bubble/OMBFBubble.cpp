/*
 * Shows one message in a full-width bubble owned by an OMessageBubble. Create takes the newest
 * message, measures its main text and its optional second line, and sizes a frame to their rows.
 * Tick starts the reading timer on the first tick and asks the owner's bubble to fade out with
 * parameter 1 once MustClose holds; a press asks the same at once. The end of that fade calls the
 * owner, which deletes this bubble. Every fade-out removes the reading timer first.
 */
#include "game/bubble/OMBFBubble.h"

#include <algorithm>
#include <cmath>

#include "engine/core/OTickTimer.h"
#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/widget/WidgetEvent.h"
#include "game/bubble/OFixedBubble.h"
#include "game/bubble/OMessageBubble.h"
#include "game/play/OGameManager.h"
#include "game/play/PlayAssert.h"

namespace {

OTextProto::sTextProtoProperties BubbleRow(const std::string& text, int32_t type, int32_t align) {
    OTextProto::sTextProtoProperties row;
    row.Text = text;
    row.TextType = type;
    row.FontID = OMBFBubble::kFont;
    row.Align = align;
    return row;
}

}  // namespace

OMBFBubble::~OMBFBubble() {
    if (DisplayTimerIdx.IsValid()) gGuiTickTimer.DeleteTimer(DisplayTimerIdx);
}

void OMBFBubble::Create(OWidget* parent, OMessageBubble* owner, OXmlData* guiData) {
    O_PLAY_ASSERT(owner, "mbf");
    MBF = owner;
    const OMessageResources::sMessage message = OGameManager::G()->PopLastMessage();
    O_PLAY_ASSERT(!message.MainMessage.empty(), "!message.MainMessage.empty()");
    OWidget::Create(parent);

    const bool secondLine = !message.LocalizedMessage.MessageID.empty();
    // With a second line, the main text hangs from the top margin and the second line follows it;
    // alone, the main text is centred.
    const int32_t mainAlign = secondLine ? ALIGN_HCENTER | ALIGN_TOP : ALIGN_HCENTER | ALIGN_VCENTER;
    const int32_t mainRows = MainTextBox.CalculateNumRows(
        BubbleRow(message.MainMessage, OTextProto::TEXTTYPE_LOCALIZED_TEXT, mainAlign), kFillWidth);
    // Characters, not bytes, of the main message drive the reading time.
    MainTextLength =
        static_cast<int32_t>(String_Utf8Length(OMessageResources::G()->GetMessageText(message.MainMessage.c_str())));
    int32_t secondRows = 0;
    if (secondLine) {
        const std::string text = OMessageResources::G()->GetMessageLocalizedText(
            message.LocalizedMessage.MessageID.c_str(), message.LocalizedMessage.Variables);
        secondRows = SecondTextBox.CalculateNumRows(
            BubbleRow(text, OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT, ALIGN_HCENTER | ALIGN_TOP), kFillWidth);
    }
    NumRows = mainRows + secondRows;

    OBubbleBackGround::sParameters frame;
    frame.Parent = this;
    frame.GuiData = guiData;
    frame.BoxWidth = kFillWidth;
    frame.MiddleRowCount = std::max(NumRows, 1);
    BackGround.Create(frame);
    OWidget::SetAlign(ALIGN_LEFT | ALIGN_TOP);
    OWidget::SetPosSize(0.0f, 0.0f, BackGround.TotalWidth, BackGround.TotalHeight);

    MainTextBox.CreateTextWidgets(this);
    if (secondLine) {
        MainTextBox.SetPos(Width / 2, kTopMargin);
        SecondTextBox.CreateTextWidgets(this);
        SecondTextBox.SetPos(Width / 2, kTopMargin + mainRows * MainTextBox.RowHeight);
    } else {
        MainTextBox.SetPos(Width / 2, Height / 2);
    }
    FadeIn(kFadeSeconds);
}

// For 40 characters over 3 rows at 60 ticks a second, reading is 40/20*60 + 2*60 = 240 and the
// floor is 3*3*60 = 540, so 540 ticks. With 2 rows the floor is 240, and 240 is returned. One row
// has no floor.
uint32_t OMBFBubble::ReadingTicks(int32_t textLength, int32_t rows, int32_t tickRate) {
    const double rate = static_cast<double>(tickRate);
    const auto reading = static_cast<uint32_t>(std::trunc(textLength / 20.0 * rate + 2.0 * rate));
    uint32_t least = 0;
    if (rows > 2)
        least = static_cast<uint32_t>(3 * rows * tickRate);
    else if (rows == 2)
        least = static_cast<uint32_t>(4 * tickRate);
    return std::max(reading, least);
}

void OMBFBubble::Tick(uint64_t, int32_t tickRate) {
    O_PLAY_ASSERT(MBF, "MBF");
    // A bubble already asked to fade out is not checked again.
    if (FadeData.FadeOutParam != 0) return;
    // The timer is made on the first tick, because only Tick knows the tick rate.
    if (DisplayTimerIdx.IsNotValid())
        DisplayTimerIdx =
            gGuiTickTimer.AddTimer(0, static_cast<int32_t>(ReadingTicks(MainTextLength, NumRows, tickRate)));
    if (MustClose(tickRate)) MBF->Bubble->FadeOut(1);
}

bool OMBFBubble::MustClose(int32_t tickRate) {
    OGameManager* game = OGameManager::G();
    const OFixedBubble* fixed = game->FixedBubbleFromScript;
    // A fixed bubble from the script whose fade-out parameter is still 0 pushes the message away.
    if (fixed && fixed->FadeData.FadeOutParam == 0) return true;
    if (gGuiTickTimer.IsTimerFinished(DisplayTimerIdx)) return true;
    // A waiting message closes this one only after it has been up more than a second: at 60 ticks
    // a second, from timer value 61.
    return !game->MessageQueue.Messages.empty() && gGuiTickTimer.GetTimerValue(DisplayTimerIdx) > tickRate;
}

bool OMBFBubble::OnEvent(OWidget* sender, int32_t id, int32_t) {
    O_PLAY_ASSERT(MBF, "MBF");
    // The rows and pieces never fade on their own; only the bubble's own
    // closing fade counts.
    if (sender != this || id != WIDGET_EVENT_FADE_OUT_FINISHED || FadeData.FadeOutParam != 1) return false;
    MBF->DeleteBubble();
    return true;
}

bool OMBFBubble::OnMouseDown(int32_t, float, float) {
    O_PLAY_ASSERT(MBF, "MBF");
    MBF->Bubble->FadeOut(1);
    return false;
}

void OMBFBubble::FadeOut(int32_t param) {
    if (DisplayTimerIdx.IsValid()) gGuiTickTimer.DeleteTimer(DisplayTimerIdx);
    OWidget::FadeOut(param);
}
