#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidget.h"
#include "game/gui/GameButtons.h"
#include "game/menu/OMenuScreen.h"

class OXmlData;

// The credits: the lines of "credits.xml" rise half a pixel a frame in one
// column, each fading in once it is wholly above the column's foot and out
// once its top passes near the top; when the last line is nearly gone the
// column starts again from the foot, endlessly. Back leads to the options.
class OCreditsMenu : public OMenuScreen {
public:
    static constexpr float kFootY = 500.0f;     // where the column starts
    static constexpr float kFadeOutY = 100.0f;  // a line above this fades out
    static constexpr float kRestartY = 50.0f;   // the last line above this: the column starts again
    static constexpr float kX = 855.0f;         // the column's centre
    static constexpr float kGap = 30.0f;
    static constexpr float kRisePerFrame = 0.5f;
    static constexpr float kFadeInSeconds = 0.8333f;

    ~OCreditsMenu() override = default;

    using OWidget::Create;
    void Create(OWidget* parent, OXmlData* guiData);
    // Draws, then moves every line whatever the frame's length.
    bool Update(float frameMs) override;
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;

    // The lines from the top of the foot down; an unknown element is fatal.
    void LoadCreditsLines();

    OPicture LineAboveBack;
    OMenuButton BackButton;
    std::vector<std::unique_ptr<OTextWidget>> Lines;  // in file order

private:
    void MoveLine(OTextWidget& line);
    void RestartWhenOver();
};
