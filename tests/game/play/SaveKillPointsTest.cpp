// A game-play save stopped after any of its steps (each file written,
// flushed, renamed), as a killed process stops: the next start loads the
// profile with the previous save or the new one, whole, and the game goes
// on from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OFileCommit.h"
#include "tests/game/play/PlayedProfilesFixture.h"
#include "tests/support/CommitSteps.h"

namespace {

using testsupport::CommitSteps;

class SaveKillPoints : public testsupport::PlayedProfilesFixture {
protected:
    // Bob's game play continued from his save (tick 90), played on to tick
    // 150 with a new `f`: what the stopped save writes.
    void PlayOn() {
        ASSERT_TRUE(StartGame());
        ASSERT_EQ(game->GetTickCount(), 90u);
        RunTicks(150);
        RunScript("f = {who = 'bob again'}");
    }
};

TEST_F(SaveKillPoints, TheSaveIsOneCommitOfItsThreeFiles) {
    PlayOn();
    CommitSteps steps;
    game->SaveGamePlayRoot();
    EXPECT_EQ(steps.Steps(), (std::vector<std::string>{
                                 "written demo_script.save", "flushed demo_script.save", "written demo.save",
                                 "flushed demo.save", "written progress.save", "flushed progress.save",
                                 "folder flushed", "recorded", "renamed demo.save", "renamed demo_script.save",
                                 "renamed progress.save", "folder flushed"}));
}

TEST_F(SaveKillPoints, AStopAfterAnyStepLeavesTheOldSaveOrTheNewAndTheGameGoesOn) {
    const size_t kSteps = 12;
    const size_t kRecorded = 8;
    for (size_t stop = 1; stop <= kSteps; ++stop) {
        SCOPED_TRACE(stop);
        RestorePlayed();
        PlayOn();
        {
            CommitSteps steps(stop);
            EXPECT_THROW(game->SaveGamePlayRoot(), OFileCommit::sStopped);
        }
        ASSERT_TRUE(StartGame());
        EXPECT_FALSE(OProfile::G()->ProfilesDropped);
        EXPECT_EQ(OProfile::G()->GetActiveProfileName(), "bob");
        EXPECT_EQ(Notice(), "");
        const bool renewed = stop >= kRecorded;
        EXPECT_EQ(game->GetTickCount(), renewed ? 150u : 90u);
        EXPECT_EQ(Who(), renewed ? "bob again" : "bob");
        // The game goes on from it, and its next save loads.
        RunTicks(game->GetTickCount() + 30);
        game->SaveGamePlayRoot();
        ASSERT_TRUE(StartGame());
        EXPECT_EQ(game->GetTickCount(), renewed ? 180u : 120u);
        EXPECT_FALSE(OProfile::G()->ProfilesDropped);
    }
}

}  // namespace
