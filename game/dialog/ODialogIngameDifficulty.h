#pragma once

#include <cstdint>

#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidget.h"
#include "engine/widget/OTextWidgetBox.h"
#include "game/dialog/ODialogFrame.h"
#include "game/gui/DifficultyBoxes.h"
#include "game/gui/GameButtons.h"

// The difficulty choice of game play: three boxes of which at most one is
// checked; ok stores the checked one (casual when none is) in the active
// progress data and saves it.
class ODialogIngameDifficulty : public ODialogFrame {
public:
    static constexpr sFrame kFrame{"ODialogIngameDifficulty", 419.0f, 18.0f, 529, 790,
                                   "gui/dialog_ingame_difficulty.gui"};
    static constexpr int32_t ANSWER_OK = 1;
    static constexpr int32_t kModeCount = difficultyboxes::kCount;

    struct sModeRow {
        OTextWidget Title;
        OOptionsCheckBox Button;
        OTextWidgetBox Text;
        OPicture Line;
    };

    ~ODialogIngameDifficulty() override = default;
    void Create(OWidget* parent) override;
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;

    OPicture Background;
    sModeRow Modes[kModeCount];
    OWoodenButton OkButton;

private:
    difficultyboxes::Boxes ModeBoxes();
};
