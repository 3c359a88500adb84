/*
 * Builds the difficulty dialog from its layout one mode row at a time and shows the stored
 * difficulty in the three boxes. On ok it stores the checked box, fades out and announces the
 * close once the fade ends. The boxes reach the difficultyboxes helpers as an array that ModeBoxes
 * builds fresh on each call.
 */
#include "game/dialog/ODialogIngameDifficulty.h"

#include <string>

#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"

namespace {

std::string ModeId(int32_t mode, const char* suffix) {
    // For example, ModeId(0, "_button") joins "dialog_difficulty_", the first entry of kNames and
    // "_mode_button"; mode must stay below kModeCount to index kNames.
    return std::string("dialog_difficulty_") + difficultyboxes::kNames[mode] + "_mode" + suffix;
}

}  // namespace

void ODialogIngameDifficulty::Create(OWidget* parent) {
    OXmlData* layout = OpenFrame(parent, kFrame);
    Background.Create(this, layout, nullptr, "dialog_difficulty_background", nullptr);
    for (int32_t mode = 0; mode < kModeCount; ++mode) {
        sModeRow& row = Modes[mode];
        row.Title.Create(this, layout, ModeId(mode, "").c_str());
        row.Button.Create(this, layout, nullptr, ModeId(mode, "_button").c_str());
        // Rows are computed only on the first Create; a later Create reuses them and only makes
        // the text widgets again.
        if (row.Text.Rows.empty()) row.Text.CalculateNumRows(layout, ModeId(mode, "_text").c_str(), nullptr);
        row.Text.CreateTextWidgets(this);
        const std::string line = std::string("dialog_difficulty_line_below_") + difficultyboxes::kNames[mode] + "_mode";
        row.Line.Create(this, layout, nullptr, line.c_str(), nullptr);
        ForgetLayout(row.Title, row.Button, row.Line);
    }
    difficultyboxes::ShowStored(ModeBoxes());
    OkButton.Create(this, layout, nullptr, "dialog_difficulty_ok_button");
    ForgetLayout(Background, OkButton);
    CloseLayout(layout);
    FadeInWithSound();
}

difficultyboxes::Boxes ODialogIngameDifficulty::ModeBoxes() {
    return {&Modes[0].Button, &Modes[1].Button, &Modes[2].Button};
}

bool ODialogIngameDifficulty::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id == WIDGET_EVENT_BUTTON_UP && sender == &OkButton) {
        difficultyboxes::StoreChecked(ModeBoxes());
        FadeOut(ANSWER_OK);
        return true;
    }
    // Ok is tested first. Any other toggle or button up goes to Select, and its result becomes
    // this handler's result.
    if (id == WIDGET_EVENT_CHECKBOX_TOGGLED || id == WIDGET_EVENT_BUTTON_UP)
        return difficultyboxes::Select(ModeBoxes(), sender);
    // Only the end of a fade started by ok sends the close event; any other answer leaves the
    // event unhandled.
    if (id == WIDGET_EVENT_FADE_OUT_FINISHED && GetAnswer() == ANSWER_OK) {
        SendEvent(this, GAME_EVENT_DIFFICULTY_CLOSED, 0);
        return true;
    }
    return false;
}
