// The main menu's central screens (main menu, exit, play/continue, restart)
// on the demo's menu layout, under a recording view.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/menu/OMainMenu.h"
#include "game/menu/OMainMenuExit.h"
#include "game/menu/OPlayContinueMenu.h"
#include "game/menu/OPlayContinueMenuRestart.h"
#include "tests/game/menu/MenuScreenFixture.h"

namespace {

using menutest::Log;

using MainMenuScreens = menutest::MenuScreenTest;

// Each button posts its event; the ways on from a screen keep their button
// pressed until the screen goes. The play/continue screen leads back to
// the extras in the extra chapter.
TEST_F(MainMenuScreens, EachButtonPostsItsEventAndTheWaysOnStayPressed) {
    const struct {
        const char* what;
        std::function<OButton&()> open;
        bool extraChapter;
        const char* heard;
        bool checked;
    } cases[] = {
        {"play", [this]() -> OButton& { return Open<OMainMenu>()->PlayButton; }, false, "102 0", true},
        {"extras", [this]() -> OButton& { return Open<OMainMenu>()->ExtrasButton; }, false, "181 0", false},
        {"options", [this]() -> OButton& { return Open<OMainMenu>()->OptionsButton; }, false, "103 0", false},
        {"exit", [this]() -> OButton& { return Open<OMainMenu>()->ExitButton; }, false, "106 0", false},
        {"change profile", [this]() -> OButton& { return Open<OMainMenu>()->ChangeProfileButton; }, false,
         "117 0", false},
        {"exit: quit", [this]() -> OButton& { return Open<OMainMenuExit>()->ExitButton; }, false, "107 0",
         true},
        {"exit: cancel", [this]() -> OButton& { return Open<OMainMenuExit>()->CancelButton; }, false,
         "101 0", false},
        {"continue", [this]() -> OButton& { return Open<OPlayContinueMenu>()->ContinueButton; }, false,
         "113 0", true},
        {"restart", [this]() -> OButton& { return Open<OPlayContinueMenu>()->RestartButton; }, false,
         "115 0", false},
        {"play/continue: cancel", [this]() -> OButton& { return Open<OPlayContinueMenu>()->CancelButton; },
         false, "101 0", false},
        {"the extra chapter's cancel",
         [this]() -> OButton& { return Open<OPlayContinueMenu>()->CancelButton; }, true, "181 0", false},
        {"restart: delete",
         [this]() -> OButton& { return Open<OPlayContinueMenuRestart>()->DeleteButton; }, false, "116 0",
         true},
        {"restart: cancel",
         [this]() -> OButton& { return Open<OPlayContinueMenuRestart>()->CancelButton; }, false, "102 0",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OGame::G()->ExtraChapter = c.extraChapter;
        OButton& button = c.open();
        Release(button);
        EXPECT_EQ(Heard(), Log{c.heard});
        EXPECT_EQ(button.IsChecked(), c.checked);
    }
}

}  // namespace
