// The rate prompt on its own layout, under a recording view, on the GUI
// clock.
#include <gtest/gtest.h>

#include <string>

#include "game/menu/ORateNowMenu.h"
#include "tests/game/menu/MenuScreenFixture.h"

namespace {

using menutest::Log;

class RateNowMenu : public menutest::MenuScreenTest {
protected:
    // Makes the prompt directly and gives it to screen, so resetting screen destroys it. Clearing
    // the log means only later events are heard.
    ORateNowMenu* OpenPrompt() {
        auto* made = new ORateNowMenu();
        screen.reset(made);
        made->Create(view.get());
        log.clear();
        return made;
    }
    // The pages shown and the dots checked, "1" for each page from the first.
    static std::string Shown(ORateNowMenu* prompt) {
        // With the second page up, this gives "010000 010000". The pictures come first, then the
        // dots.
        std::string shown;
        for (const auto& page : prompt->Pages) shown += page.Picture->IsVisible() ? "1" : "0";
        shown += " ";
        for (const auto& page : prompt->Pages) shown += page.Dot->IsChecked() ? "1" : "0";
        return shown;
    }
};

TEST_F(RateNowMenu, ThePagesTurnAfterTwoSecondsThenEveryThreeAndWrapAround) {
    ORateNowMenu* prompt = OpenPrompt();
    EXPECT_EQ(Shown(prompt), "100000 100000");
    // The first turn comes at tick 120, so one tick short of it nothing moves.
    GuiTicks(119);
    EXPECT_EQ(Shown(prompt), "100000 100000");
    GuiTicks(1);
    EXPECT_EQ(Shown(prompt), "010000 010000") << "tick 120";
    // Later turns are 180 ticks apart. At tick 299 the count is still 1.
    GuiTicks(179);
    EXPECT_EQ(prompt->CurrentPage, 1);
    GuiTicks(1);
    EXPECT_EQ(Shown(prompt), "001000 001000") << "tick 300";
    // Three more turns go from page 3 to page 6, the last one.
    GuiTicks(3 * 180);
    EXPECT_EQ(Shown(prompt), "000001 000001");
    GuiTicks(180);
    EXPECT_EQ(Shown(prompt), "100000 100000") << "after the sixth, the first again";
    EXPECT_EQ(prompt->CurrentPage, 0);
    EXPECT_EQ(Heard(), Log{});
}

TEST_F(RateNowMenu, ADotShowsItsPageStopsTheShowAndLetsTheClickGoOn) {
    ORateNowMenu* prompt = OpenPrompt();
    GuiTicks(120);
    OMenuButton& dot = *prompt->Pages[4].Dot;
    // False means the event is not taken, so the click goes on from the prompt.
    EXPECT_FALSE(prompt->OnEvent(&dot, WIDGET_EVENT_BUTTON_UP, 0));
    EXPECT_EQ(Shown(prompt), "000010 000010");
    // -1 marks the show as stopped, so the 600 ticks below turn nothing.
    EXPECT_EQ(prompt->PageTimer, -1);
    EXPECT_EQ(prompt->CurrentPage, 1) << "the show's own count stays";
    GuiTicks(600);
    EXPECT_EQ(Shown(prompt), "000010 000010");
    // With the show stopped, a second dot still picks its page.
    Release(*prompt->Pages[2].Dot);
    EXPECT_EQ(Shown(prompt), "001000 001000");
    EXPECT_EQ(Heard(), Log{"6 0"}) << "the dot's release bubbles on to the view";
}

TEST_F(RateNowMenu, BothButtonsGoBackToTheMainMenu) {
    ORateNowMenu* prompt = OpenPrompt();
    // Exit leaves the rate button shown. The check after it tells the two buttons apart.
    Release(prompt->ExitButton);
    EXPECT_EQ(Heard(), Log{"101 0"});
    EXPECT_TRUE(prompt->RateNowButton.IsVisible());
    Release(prompt->RateNowButton);
    EXPECT_EQ(Heard(), Log{"101 0"});
    EXPECT_FALSE(prompt->RateNowButton.IsVisible());
}

TEST_F(RateNowMenu, ClosingThePromptFreesItsTimer) {
    ORateNowMenu* prompt = OpenPrompt();
    const OIdx timer = prompt->PageTimer;
    // Taken while the prompt is alive, so the check after the reset is not vacuous.
    ASSERT_TRUE(gGuiTickTimer.HasTimer(timer));
    // Destroying the prompt must remove its timer from the GUI tick timer.
    screen.reset();
    EXPECT_FALSE(gGuiTickTimer.HasTimer(timer));
}

}  // namespace
