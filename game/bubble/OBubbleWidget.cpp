#include "game/bubble/OBubbleWidget.h"

#include "engine/core/OGameSaver.h"
#include "engine/widget/WidgetEvent.h"

bool OBubbleWidget::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    // The rows and pieces never fade on their own; only the bubble's own
    // closing fade counts.
    if (sender != this || id != WIDGET_EVENT_FADE_OUT_FINISHED || FadeData.FadeOutParam != 1) return false;
    SendEvent(this, ClosedEvent, 0);
    return true;
}

void OBubbleWidget::FadeIn(float) { OWidget::FadeIn(kFadeSeconds); }

void OBubbleWidget::CloseOnPress() {
    if (!CloseOnClick) return;
    // A close already under way, the script's or an earlier click's, keeps
    // what it saves.
    const bool closing =
        FadeData.FadeOutRequested || FadeData.FadeState == FADE_STATE_OUT || FadeData.FadeOutFinished;
    if (!closing) StandingFade = FadeData;
    FadeOut(1);
}

void OBubbleWidget::SaveGamePlay(OGameSaver& saver) {
    (StandingFade ? *StandingFade : FadeData).SaveGamePlay(saver);
    saver.WriteMarker();
    saver.Write(CloseOnClick);
}

void OBubbleWidget::LoadGamePlay(OGameSaver& saver) {
    FadeData.LoadGamePlay(saver);
    saver.ReadMarker();
    saver.Read(CloseOnClick);
}

OTextProto::sTextProtoProperties OBubbleWidget::BubbleText(const char* textID, const char* fontID) {
    OTextProto::sTextProtoProperties text;
    text.Text = textID;
    text.TextType = OTextProto::TEXTTYPE_LOCALIZED_TEXT;
    text.FontID = fontID;
    text.Align = kTextAlign;
    return text;
}
