#pragma once

#include <cstdint>

#include "engine/widget/OPicture.h"
#include "game/dialog/ODialogFrame.h"
#include "game/gui/GameButtons.h"

// The pause menu of game play: continue, options, achievements and exit.
// Its choice goes out as the game event of that choice when it has faded
// out.
class ODialogIngameMenu : public ODialogFrame {
public:
    static constexpr sFrame kFrame{"ODialogIngameMenu", 438.0f, 188.0f, 490, 470, "gui/dialog_ingame_menu.gui"};
    static constexpr int32_t ANSWER_CONTINUE = 1;
    static constexpr int32_t ANSWER_OPTIONS = 3;
    static constexpr int32_t ANSWER_EXIT = 4;
    static constexpr int32_t ANSWER_ACHIEVEMENTS = 13;

    ~ODialogIngameMenu() override = default;
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    using OWidget::Create;
    // Without open it shows at once, in full and without a sound.
    virtual void Create(OWidget* parent, bool open);

    OPicture Background;
    OWoodenButton ContinueButton;
    OWoodenButton OptionsButton;
    OWoodenButton AchievementsButton;
    OWoodenButton ExitButton;
};
