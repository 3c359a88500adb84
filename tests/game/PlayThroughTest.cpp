#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/PlayThroughGame.h"
#include "tests/game/PlayThroughRoute.h"
#include "tests/support/TempDir.h"

namespace {

using namespace playthrough;

// The typed profile's folder: the first start's default profile went.
constexpr char kSaveFolder[] = "data/01";

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::istringstream text(testsupport::ReadFile(file.string()));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

// What the game's saves keep of the player's progress, as the files hold
// it: the profile's progress (the chapter's state, the difficulty, the
// trophies) and the script's table (the well's coins, the solved tiles, the
// opened door), without what a later save of the same game rightly changes.
struct sSavedProgress {
    std::vector<std::string> progress, script;

    static sSavedProgress Read(const std::filesystem::path& userFolder) {
        // The progress file records how long the game-play save was (its
        // count of markers) on its 8th line, which a later save of the same
        // game may change: its effects then stand elsewhere.
        constexpr size_t kSaveSizeLine = 7;
        sSavedProgress saved;
        saved.progress = Lines(userFolder / kSaveFolder / "progress.save");
        if (saved.progress.size() > kSaveSizeLine) saved.progress[kSaveSizeLine].clear();
        // The script's clocks run on and each arrival counts a visit.
        for (const std::string& line : Lines(userFolder / kSaveFolder / "demo_script.save"))
            if (line.find("seconds =") == std::string::npos && line.find("Seconds =") == std::string::npos &&
                line.find("visits =") == std::string::npos)
                saved.script.push_back(line);
        return saved;
    }
};

// The demo played through the built program with mouse and keyboard only.
class PlayThrough : public ::testing::Test {
protected:
    void Play(const std::vector<route::Step>& steps) {
        ASSERT_TRUE(Game.Start()) << Player().Report();
        PlayOn(steps);
    }
    // On in the program that runs.
    void PlayOn(const std::vector<route::Step>& steps) {
        for (route::Step step : steps) ASSERT_TRUE(step(Player())) << Player().Report();
    }
    // The program ended on its own with code 0, no sanitizer report and a
    // log without warnings.
    void ExpectCleanEnd() {
        ASSERT_TRUE(Game.Wait()) << Player().Report();
        for (const std::string& line : Player().LogLines()) {
            EXPECT_THAT(line, testing::Not(testing::HasSubstr("# WARNING #")));
            EXPECT_THAT(line, testing::Not(testing::HasSubstr("# PANIC #")));
        }
    }
    PlayThroughPlayer& Player() { return Game.Player(); }

    PlayThroughGame Game;
};

// The chapter's route from the splash to the save: the in-game menu saves
// and leaves to the main menu, whose exit ends the program. Started again
// on the same user folder, Continue brings back the shore as it was saved;
// saved the same way, the files keep the same progress. Continued again and
// played to the chapter's end, the menu tells that the extras are open and
// they play the bonus chapter. (The whole takes about four minutes under
// the sanitizers on a loaded machine.)
TEST_F(PlayThrough, TheChapterContinuesAsSavedAfterARestartAndItsEndOpensTheBonusChapter) {
    ASSERT_NO_FATAL_FAILURE(Play(route::NewGameToTheSave()));
    ASSERT_NO_FATAL_FAILURE(ExpectCleanEnd());
    // The typed name made the profile, the first start's default one gone.
    EXPECT_THAT(testsupport::ReadFile((Game.UserFolder() / "profile.xml").string()),
                testing::HasSubstr(std::string("name_00=\"") + route::kProfileName + "\""));
    const sSavedProgress atTheSave = sSavedProgress::Read(Game.UserFolder());
    ASSERT_FALSE(atTheSave.progress.empty());
    ASSERT_FALSE(atTheSave.script.empty());

    ASSERT_NO_FATAL_FAILURE(Play(route::ContinueFromTheSave()));
    const sSavedProgress saved = sSavedProgress::Read(Game.UserFolder());
    EXPECT_EQ(saved.progress, atTheSave.progress);
    EXPECT_EQ(saved.script, atTheSave.script);

    ASSERT_NO_FATAL_FAILURE(PlayOn(route::ContinueToTheEnd()));
    ASSERT_NO_FATAL_FAILURE(ExpectCleanEnd());
}

}  // namespace
