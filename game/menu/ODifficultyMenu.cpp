/*
 * Builds the difficulty screen from layout ids, with one row of title, check box, header and text
 * for each difficulty. Toggling a box is handed to the difficulty-box helpers. Releasing Ok or
 * Cancel posts the event of the next screen. The boxes first show the stored choice, and Ok stores
 * whichever box is checked.
 */
#include "game/menu/ODifficultyMenu.h"

#include <string>

#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/main/OGame.h"

namespace {

// For mode 0 and the suffix "_button", the id is "difficulty_menu_", then the first entry of
// kNames, then "_mode_button". mode must be below kCount.
std::string ModeId(int32_t mode, const char* suffix) {
    return std::string("difficulty_menu_") + difficultyboxes::kNames[mode] + "_mode" + suffix;
}

}  // namespace

void ODifficultyMenu::Create(OWidget* parent, OXmlData* guiData) {
    OpenScreen(parent);
    BlackArea.Create(this, guiData, nullptr, "difficulty_menu_black_area", nullptr);
    SelectDifficulty.Create(this, guiData, "difficulty_menu_select_difficulty");
    LineBelowSelectDifficulty.Create(this, guiData, nullptr, "difficulty_menu_line_below_select_difficulty", nullptr);
    for (int32_t mode = 0; mode < difficultyboxes::kCount; ++mode) {
        sModeRow& row = Modes[mode];
        row.Title.Create(this, guiData, ModeId(mode, "").c_str());
        row.Button.Create(this, guiData, nullptr, ModeId(mode, "_button").c_str());
        row.Header.Create(this, guiData, ModeId(mode, "_text_header").c_str());
        row.Text.Create(this, guiData, ModeId(mode, "_text").c_str(), nullptr);
    }
    LineBelowAdvanced.Create(this, guiData, nullptr, "difficulty_menu_line_below_advanced", nullptr);
    // This runs only after the loop, because the stored choice can be shown only once every box
    // exists.
    difficultyboxes::ShowStored(ModeBoxes());
    OkButton.Create(this, guiData, nullptr, "difficulty_menu_ok_button");
    CancelButton.Create(this, guiData, nullptr, "difficulty_menu_cancel_button");
    SetKeyFocus();
}

bool ODifficultyMenu::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id == WIDGET_EVENT_CHECKBOX_TOGGLED)
        return difficultyboxes::Select(ModeBoxes(), sender);
    if (id != WIDGET_EVENT_BUTTON_UP) return false;
    if (sender == &OkButton) {
        OnOk();
        return true;
    }
    if (sender == &CancelButton) {
        OnCancel();
        return true;
    }
    return false;
}

difficultyboxes::Boxes ODifficultyMenu::ModeBoxes() {
    // This reads Modes at indexes 0 to 2, so kCount must be at least three.
    return {&Modes[0].Button, &Modes[1].Button, &Modes[2].Button};
}

// The view may delete the screen inside the send: nothing follows it.
void ODifficultyMenu::OnOk() {
    difficultyboxes::StoreChecked(ModeBoxes());
    // Outside a new game, Ok goes back to the options. In a new game, the Ok button is left
    // checked before the chosen event is posted.
    if (!NewGame) {
        Post(GAME_EVENT_MENU_OPTIONS);
        return;
    }
    OkButton.SetChecked(true);
    Post(GAME_EVENT_MENU_DIFFICULTY_CHOSEN);
}

void ODifficultyMenu::OnCancel() {
    int32_t next = GAME_EVENT_MENU_OPTIONS;
    // A cancelled new game goes to the extras when the game's ExtraChapter flag is set, and to the
    // main menu otherwise. Outside a new game, Cancel returns to the options.
    if (NewGame) next = OGame::G()->ExtraChapter ? GAME_EVENT_MENU_EXTRAS : GAME_EVENT_MENU_MAIN;
    Post(next);
}
