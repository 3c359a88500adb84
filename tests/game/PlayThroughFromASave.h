#pragma once

// A stretch of the demo played through the built program from a save the
// game itself writes in the test, so that it runs beside the whole route
// rather than after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "_sdk/luakit/State.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/play/OGameManager.h"
#include "game/script/OScriptSystem.h"
#include "game/world/OGameLogic.h"
#include "game/world/OWorld.h"
#include "tests/game/DemoGame.h"
#include "tests/game/PlayThroughGame.h"
#include "tests/game/PlayThroughRoute.h"

namespace playthrough {

class PlayThroughFromASave : public gametest::DemoGame {
protected:
    // The user folder's path below the application-data folder has four parts.
    static constexpr int kUserFolderDepth = 4;

    static bool Playing() {
        return OGameManager::Exists() && OGameManager::G()->Created && !OLoadingScreenSmall::Exists() &&
               !OGameManager::G()->FadeWidget;
    }
    void Run(const char* code) { ASSERT_EQ(OScriptSystem::G()->GetLuaState()->runString(code), 0) << code; }
    static std::string Active() { return OGameManager::G()->GetLogic()->GetActiveWorldID(); }
    static OEntity* In(const char* world, const char* id) {
        return OGameManager::G()->GetLogic()->GetWorld(world)->GetEntity(id);
    }

    // A new game run here: the journal taken from the chest, the cellar's
    // door opened with the key and walked through.
    void NewGameIntoTheCellar() {
        ReachMenu();
        PressPlay();
        ASSERT_TRUE(FramesUntil(Playing));
        Run("OnObjectClicked_shore_chest()");
        OEntity* journal = In("chest", "journal");
        ASSERT_NE(journal, nullptr);
        journal->OnMouseDown(journal->GetPos());
        OGameManager::G()->SetActiveNook("");
        Run("f.key = true; OpenCellarDoor(); OnObjectClicked_cellar_door()");
        ASSERT_TRUE(FramesUntil([] { return Playing() && Active() == "cellar"; }));
    }
    // Game play left to the menu; once it shows, its user folder becomes the
    // program's.
    void LeaveAndHandTheSaveOver() {
        OWidget* view = OGameManager::G()->GetActiveView();
        view->SendEvent(view, GAME_EVENT_LEAVE_TO_MENU, 0);
        HandTheSaveOver();
    }
    void HandTheSaveOver() {
        ASSERT_TRUE(FramesUntil([] { return OMenuModule::Exists() && !MenuView()->FadeWidget; }));
        ASSERT_TRUE(setup.log.Warnings().empty()) << setup.log.Text();
        OGame::Delete();
        using std::filesystem::copy_options;
        std::filesystem::copy(User.Path(), ProgramsApplicationData(),
                              copy_options::recursive | copy_options::overwrite_existing);
        std::filesystem::remove(Game.UserFolder() / "game.log");
    }
    // Where the program finds the file of the user folder that the game run
    // here keeps at `path`.
    std::filesystem::path ForTheProgram(const std::filesystem::path& path) const {
        return ProgramsApplicationData() / path.lexically_relative(User.Path());
    }

    PlayThroughPlayer& Player() { return Game.Player(); }
    void Step(route::Step step) { ASSERT_TRUE(step(Player())) << Player().Report(); }
    // The program ended on its own with code 0, no sanitizer report and a
    // log without warnings.
    void ExpectCleanEnd() {
        ASSERT_TRUE(Game.Wait()) << Player().Report();
        for (const std::string& line : Player().LogLines()) {
            EXPECT_EQ(line.find("# WARNING #"), std::string::npos) << line;
            EXPECT_EQ(line.find("# PANIC #"), std::string::npos) << line;
        }
    }

    PlayThroughGame Game;

private:
    std::filesystem::path ProgramsApplicationData() const {
        std::filesystem::path folder = Game.UserFolder();
        for (int i = 0; i < kUserFolderDepth; ++i) folder = folder.parent_path();
        return folder;
    }
};

}  // namespace playthrough
