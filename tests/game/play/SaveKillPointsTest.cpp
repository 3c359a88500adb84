// A game-play save stopped after any of its steps (each file written,
// flushed, renamed), as a killed process stops: the next start loads the
// profile with the previous save or the new one, whole, and the game goes
// on from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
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
    // The names in Bob's folder that end in ".tmp".
    std::set<std::string> Temporaries() {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(User("data/01")))
            if (entry.path().extension() == ".tmp") names.insert(entry.path().filename().string());
        return names;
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
        if (stop < kRecorded) {
            EXPECT_FALSE(Temporaries().empty());
        }
        ASSERT_TRUE(StartGame());
        EXPECT_EQ(Temporaries(), std::set<std::string>()) << "the stopped save's temporary files are gone";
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

// The start removes only the game's own temporary names, and only regular
// files there: a file of the player's, a name of a map the game does not
// have, a link and a folder stay.
TEST_F(SaveKillPoints, TheStartRemovesOnlyTheGamesOwnTemporaryFiles) {
    namespace fs = std::filesystem;
    PlayOn();
    {
        CommitSteps steps(2);  // demo_script.save written and flushed
        EXPECT_THROW(game->SaveGamePlayRoot(), OFileCommit::sStopped);
    }
    testsupport::WriteFile(User("data/01/save.commit.tmp"), "demo.save\n");
    testsupport::WriteFile(User("data/01/notes.tmp"), "mine");
    testsupport::WriteFile(User("data/01/elsewhere.save.tmp"), "mine");
    testsupport::WriteFile(User("data/01/outside"), "linked");
    fs::create_symlink(User("data/01/outside"), User("data/01/progress.save.tmp"));
    // The stopped save's own, partly written, gives way to a folder.
    ASSERT_TRUE(fs::is_regular_file(User("data/01/demo.save.tmp")));
    fs::remove(User("data/01/demo.save.tmp"));
    fs::create_directory(User("data/01/demo.save.tmp"));
    ASSERT_TRUE(fs::is_regular_file(User("data/01/demo_script.save.tmp")));
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(Temporaries(), (std::set<std::string>{"demo.save.tmp", "elsewhere.save.tmp", "notes.tmp",
                                                    "progress.save.tmp"}));
    EXPECT_TRUE(fs::is_directory(User("data/01/demo.save.tmp")));
    EXPECT_TRUE(fs::is_symlink(User("data/01/progress.save.tmp")));
    EXPECT_EQ(testsupport::ReadFile(User("data/01/outside")), "linked");
    EXPECT_EQ(game->GetTickCount(), 90u);
}

}  // namespace
