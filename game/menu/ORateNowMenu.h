#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/OIdx.h"
#include "engine/widget/OPicture.h"
#include "engine/widget/OTextWidgetBox.h"
#include "game/gui/GameButtons.h"
#include "game/menu/OMenuScreen.h"

// The rate prompt, on its own layout: a show of six pages that turns on its
// own (the first after 2 s, then every 3 s) until a page's dot is clicked,
// a plea, and two buttons that both go back to the main menu.
class ORateNowMenu : public OMenuScreen {
public:
    static constexpr int32_t kPageCount = 6;
    static constexpr int32_t kFirstPageTicks = 120;
    static constexpr int32_t kPageTicks = 180;
    static constexpr const char* kTabletLayout = "gui/mainmenu_rate_now_tablet.gui";
    static constexpr const char* kPhoneLayout = "gui/mainmenu_rate_now_phone.gui";

    struct sPage {
        std::unique_ptr<OPicture> Picture;
        std::unique_ptr<OMenuButton> Dot;
    };

    ~ORateNowMenu() override;

    void Create(OWidget* parent) override;
    // Turns the page when its time is up.
    void Tick(uint64_t tick, int32_t ticksPerSecond) override;
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;

    OPicture Background;
    std::array<sPage, kPageCount> Pages;
    OTextWidgetBox RatingText;
    OMenuButton RateNowButton;
    OMenuButton ExitButton;
    OPicture GameLogo;
    int32_t CurrentPage = 0;  // from 0
    OIdx PageTimer = -1;      // in gGuiTickTimer

private:
    void ForgetLayout();
    // Page `page` (from 0) alone shown, its dot alone checked.
    void ShowPage(int32_t page);
    // The dot's page (from 0); -1 for another widget.
    int32_t PageOfDot(const OWidget* sender) const;
};
