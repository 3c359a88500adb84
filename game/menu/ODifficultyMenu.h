#pragma once

#include <cstdint>

#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidget.h"
#include "engine/widget/OTextWidgetBox.h"
#include "game/gui/DifficultyBoxes.h"
#include "game/gui/GameButtons.h"
#include "game/menu/OMenuScreen.h"

class OXmlData;

// The difficulty of the current chapter, chosen from the options or as the
// first step of a new game: three boxes of which at most one is checked. Ok
// stores the choice and saves the progress; in a new game it goes on to the
// game, else back to the options.
class ODifficultyMenu : public OMenuScreen {
public:
    struct sModeRow {
        OTextWidget Title;
        OOptionsCheckBox Button;
        OTextWidget Header;
        OTextWidgetBox Text;
    };

    explicit ODifficultyMenu(bool newGame) : NewGame(newGame) {}
    ~ODifficultyMenu() override = default;

    using OWidget::Create;
    void Create(OWidget* parent, OXmlData* guiData);
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;

    bool NewGame;
    OPicture BlackArea;
    OTextWidget SelectDifficulty;
    OPicture LineBelowSelectDifficulty;
    sModeRow Modes[difficultyboxes::kCount];
    OPicture LineBelowAdvanced;
    OMenuButton OkButton;
    OMenuButton CancelButton;

private:
    difficultyboxes::Boxes ModeBoxes();
    void OnOk();
    void OnCancel();
};
