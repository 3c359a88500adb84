#include "game/dialog/ODialogIngameDifficulty.h"

#include <string>

#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/main/OProfile.h"
#include "game/main/OProfileProgressData.h"

namespace {

const char* const kModeNames[] = {"casual", "hard", "advanced"};

std::string ModeId(int32_t mode, const char* suffix) {
    return std::string("dialog_difficulty_") + kModeNames[mode] + "_mode" + suffix;
}

}  // namespace

void ODialogIngameDifficulty::Create(OWidget* parent) {
    OXmlData* layout = OpenFrame(parent, kFrame);
    Background.Create(this, layout, nullptr, "dialog_difficulty_background", nullptr);
    for (int32_t mode = 0; mode < kModeCount; ++mode) {
        sModeRow& row = Modes[mode];
        row.Title.Create(this, layout, ModeId(mode, "").c_str());
        row.Button.Create(this, layout, nullptr, ModeId(mode, "_button").c_str());
        if (row.Text.Rows.empty()) row.Text.CalculateNumRows(layout, ModeId(mode, "_text").c_str(), nullptr);
        row.Text.CreateTextWidgets(this);
        const std::string line = std::string("dialog_difficulty_line_below_") + kModeNames[mode] + "_mode";
        row.Line.Create(this, layout, nullptr, line.c_str(), nullptr);
        ForgetLayout(row.Title, row.Button, row.Line);
    }
    // A stored value outside the modes checks none.
    const int32_t difficulty = OProfile::G()->GetProgressData()->Difficulty;
    if (difficulty >= 0 && difficulty < kModeCount) Modes[difficulty].Button.SetChecked(true);
    OkButton.Create(this, layout, nullptr, "dialog_difficulty_ok_button");
    ForgetLayout(Background, OkButton);
    CloseLayout(layout);
    FadeInWithSound();
}

int32_t ODialogIngameDifficulty::ModeOf(const OWidget* sender) const {
    for (int32_t mode = 0; mode < kModeCount; ++mode)
        if (sender == &Modes[mode].Button) return mode;
    return -1;
}

void ODialogIngameDifficulty::StoreChoice() {
    int32_t chosen = 0;  // casual when no box is checked
    for (int32_t mode = 0; mode < kModeCount; ++mode) {
        if (!Modes[mode].Button.IsChecked()) continue;
        chosen = mode;
        break;
    }
    OProfile* profile = OProfile::G();
    profile->GetProgressData()->Difficulty = chosen;
    profile->SaveProgress(profile->GetActiveProfileDirNum());
}

bool ODialogIngameDifficulty::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id == WIDGET_EVENT_BUTTON_UP && sender == &OkButton) {
        StoreChoice();
        FadeOut(ANSWER_OK);
        return true;
    }
    if (id == WIDGET_EVENT_CHECKBOX_TOGGLED || id == WIDGET_EVENT_BUTTON_UP) {
        const int32_t clicked = ModeOf(sender);
        if (clicked < 0) return false;
        // Radio buttons: a click on the checked box leaves it checked.
        for (int32_t mode = 0; mode < kModeCount; ++mode) Modes[mode].Button.SetChecked(mode == clicked);
        return true;
    }
    if (id == WIDGET_EVENT_FADE_OUT_FINISHED && GetAnswer() == ANSWER_OK) {
        SendEvent(this, GAME_EVENT_DIFFICULTY_CLOSED, 0);
        return true;
    }
    return false;
}
