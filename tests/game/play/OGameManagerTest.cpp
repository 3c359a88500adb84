#include "game/play/OGameManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/widget/OMessageWindow.h"
#include "game/dialog/ODialogIngameMenu.h"
#include "game/dialog/ODialogSmall.h"
#include "game/gui/GameEvent.h"
#include "game/play/OAbility.h"
#include "game/play/OInventory.h"
#include "game/play/OSpiritHOManager.h"
#include "tests/game/play/GamePlayFixture.h"

namespace {

using GamePlay = testsupport::GamePlayFixture;

}  // namespace

TEST_F(GamePlay, AFreshStartRaisesItsEventsBehindABlackOverlayWithAViewPerWindow) {
    Start();
    EXPECT_TRUE(created);
    EXPECT_TRUE(game->Created);
    EXPECT_EQ(Heard(), "OnBeforeFirstTick 0;OnAudioStart_a 0;OnWorldStart_a 0;OnBeforeFirstTickAfter 0;");
    EXPECT_TRUE(setup.log.Contains("Start: demo: 00:00"));
    ASSERT_EQ(game->GameViewsPrimaryWindow.size(), 1u);
    EXPECT_EQ(game->GameViewsSecondWindow.size(), 1u);
    EXPECT_EQ(game->GetActiveView()->WorldChanges, 2);  // its creation, then the first world
    ASSERT_NE(game->FadeWidget, nullptr);
    EXPECT_EQ(game->FadeWidget->GetParent(), game->GetActiveView());
    FinishFade();
    EXPECT_EQ(game->FadeWidget, nullptr);
    EXPECT_FALSE(game->IsPaused());
}

TEST_F(GamePlay, OnEverySecondFallsOnEachSixtiethTick) {
    Start();
    RunTicks(121);
    const std::string heard = Heard();
    size_t seconds = 0;
    for (size_t at = heard.find("OnEverySecond"); at != std::string::npos; at = heard.find("OnEverySecond", at + 1))
        ++seconds;
    EXPECT_EQ(seconds, 3u);
}

// A failed continue leaves the next game play with the notice, paused until
// it is closed.
TEST_F(GamePlay, ALoadFailureNoticeNamesTheCauseAndPausesUntilClosed) {
    const struct {
        bool outdated;
        const char* text;
    } cases[] = {{false, "dialog_corrupt_save_file"}, {true, "dialog_outdated_save_file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        OGame::G()->SaveLoadFailed = true;
        OGame::G()->SaveOutdated = c.outdated;
        Start();
        ASSERT_NE(game->DialogSmall, nullptr);
        EXPECT_EQ(game->DialogSmall->TextID, c.text);
        EXPECT_EQ(game->DialogSmall->Kind, 1);
        EXPECT_FALSE(OGame::G()->SaveLoadFailed || OGame::G()->SaveOutdated);
        EXPECT_TRUE(game->IsPaused());
        EXPECT_TRUE(game->IsActiveDialog());
        EXPECT_TRUE(Raise(GAME_EVENT_NOTICE_CLOSED));
        EXPECT_EQ(game->DialogSmall, nullptr);
        EXPECT_FALSE(game->IsPaused());
        OGameManager::Delete();
    }
}

TEST_F(GamePlay, ContinuingWithoutASaveFailsBeforeAnyScriptEvent) {
    OGame::G()->LoadGamePlay = true;
    Start();
    EXPECT_FALSE(created);
    EXPECT_NE(game->FadeWidget, nullptr);
    EXPECT_EQ(Heard(), "");
}
