// The chapter's end continued through the built program from a save the
// game itself writes in the test as the chapter ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "game/dialog/ODialogMap.h"
#include "game/main/OProfile.h"
#include "game/play/OGameManager.h"
#include "tests/game/PlayThroughFromASave.h"

namespace {

using namespace playthrough;

class PlayThroughChapterEnd : public PlayThroughFromASave {
protected:
    // A new game run here into the cellar, where story 2's piece, picked up
    // after story 1's, tells the end: its bubble shows, and the HUD is back
    // once the first visit's monologue is over.
    void TellTheChapterEnd() {
        ASSERT_NO_FATAL_FAILURE(NewGameIntoTheCellar());
        // Left standing, the shore's greeting would take the continued
        // game's first click.
        Run("_DeleteFixedBubble()");
        // Story 1's pieces as the well gives them; story 2's, picked up in
        // the cellar, tells the end there.
        Run("for i, piece in ipairs(storyOnePieces) do f.wellCoins = i _AddBookItem(piece, 645, 560) end "
            "_SetEntityVisible('cellar', 'medal_02_green', true) "
            "_SetEntityState('cellar', 'medal_02_green', 'pickup_to_book')");
        OEntity* medal = In("cellar", "medal_02_green");
        medal->OnMouseDown(medal->GetPos());
        ASSERT_TRUE(FramesUntil([] { return CustomBubble("chapter_complete") != nullptr; }));
        ASSERT_TRUE(HudLeftPanelIn());
        ScriptStateHere = OScriptSystem::G()->GetScriptStatePath();
        ScriptState = ForTheProgram(ScriptStateHere);
    }
    // The game run here to the chapter's end as an autosave keeps it read:
    // the map's travel to the shore taken while the bubble shows, with an
    // autosave due (half a minute of play makes it so). The travel closes
    // the bubble, whose end waits for the map to close; the travel's
    // arrival saves, and the end follows.
    void EndTheChapterWithAnAutosave() {
        ASSERT_NO_FATAL_FAILURE(TellTheChapterEnd());
        OGameManager* game = OGameManager::G();
        game->AutoSaveDue = true;
        const DemoLayout& data = Player().Layout();
        ClickAt(data.Widget("gui/gui.gui", "map_button", data.HudLeftPanel()).Centre());
        ASSERT_TRUE(FramesUntil([game] { return game->DialogMap && game->DialogMap->Ready; }));
        ClickAt(data.Widget("gui/map.gui", "map_select_button_shore").Centre());
        ClickAt(data.Widget("gui/map.gui", "map_screen_button_shore").Centre());
        ASSERT_TRUE(FramesUntil([] { return OMenuModule::Exists() && !MenuView()->FadeWidget; }));
        EXPECT_TRUE(OProfile::G()->StoryProgress.StoryFinished);
        const std::string state = testsupport::ReadFile(ScriptStateHere);
        EXPECT_NE(state.find("chapterEndRead = true"), std::string::npos) << state;
        HandTheSaveOver();
    }
    // The game run here to the end's bubble, saved once it stands unread,
    // and left to the menu.
    void SaveTheChapterEndUnread() {
        ASSERT_NO_FATAL_FAILURE(TellTheChapterEnd());
        ASSERT_TRUE(FramesUntil([] { return Shown(CustomBubble("chapter_complete")); }));
        OGameManager::G()->SaveGamePlayRoot();
        ExpectTheEndSavedUnread(ScriptStateHere);
        LeaveAndHandTheSaveOver();
    }
    // Continued, the end's bubble clicked, and `atOnce` then, while it
    // fades out, leads the program to save.
    void ContinueAndClickTheEndAnd(const std::function<void()>& atOnce) {
        ASSERT_TRUE(Game.Start()) << Player().Report();
        for (route::Step step : {route::ReachMenu, route::ContinueGame}) ASSERT_NO_FATAL_FAILURE(Step(step));
        const auto noteAndDo = [this, &atOnce] {
            ClickedAt = std::filesystem::last_write_time(ScriptState);
            atOnce();
        };
        ASSERT_TRUE(route::ClickTheChaptersEndAndAtOnce(Player(), noteAndDo)) << Player().Report();
    }
    // The save on disk is one taken in the fade the click began: written
    // since, it keeps the end told and unread, as it stood before the click.
    void ExpectSavedAsTheEndCloses() {
        EXPECT_GT(std::filesystem::last_write_time(ScriptState), ClickedAt);
        ExpectTheEndSavedUnread(ScriptState);
    }
    static void ExpectTheEndSavedUnread(const std::filesystem::path& scriptState) {
        const std::string state = testsupport::ReadFile(scriptState.string());
        EXPECT_NE(state.find("chapterEndTold = true"), std::string::npos) << state;
        EXPECT_EQ(state.find("chapterEndRead = true"), std::string::npos) << state;
    }
    static void ClickAt(sPoint at) { Click(at.x, at.y); }

    // The script's saved state, the game's run here and the program's copy;
    // when the program's was written last before the bubble's click.
    std::string ScriptStateHere;
    std::filesystem::path ScriptState;
    std::filesystem::file_time_type ClickedAt;
};

// Continued, a game saved as the chapter ended tells the end again; the
// bubble's click ends game play again, now straight to the main menu, and
// so, continued once more, does a walk away from it down the cellar door.
TEST_F(PlayThroughChapterEnd, AGameSavedWithItsEndReadTellsTheEndAgainWhenContinued) {
    ASSERT_NO_FATAL_FAILURE(EndTheChapterWithAnAutosave());
    ASSERT_TRUE(Game.Start()) << Player().Report();
    for (route::Step step : {route::ReachMenu, route::ContinueGame, route::ClickTheChaptersEndAgain,
                             route::ContinueGame, route::WalkDownFromTheChaptersEndAgain,
                             route::QuitThroughTheMainMenu})
        ASSERT_NO_FATAL_FAILURE(Step(step));
    ASSERT_NO_FATAL_FAILURE(ExpectCleanEnd());
}

// The end's bubble clicked and the window's focus taken at once: the game
// saves in the bubble's fade and opens the in-game menu, whose continue lets
// the chapter end. The save keeps the bubble standing: continued, it tells
// the end again and waits for its click, each time.
TEST_F(PlayThroughChapterEnd, AnEndClickedAsTheFocusGoesIsToldAgainWhenContinued) {
    ASSERT_NO_FATAL_FAILURE(SaveTheChapterEndUnread());
    ASSERT_NO_FATAL_FAILURE(ContinueAndClickTheEndAnd([this] { Game.TakeTheFocusAway(); }));
    ASSERT_NO_FATAL_FAILURE(Step(route::InGameMenuShown));
    ASSERT_NO_FATAL_FAILURE(ExpectSavedAsTheEndCloses());
    Game.GiveTheFocusBack();
    for (route::Step step : {route::EndTheChapterFromTheInGameMenu, route::ContinueGame,
                             route::ClickTheChaptersEndAgain, route::ContinueGame, route::ClickTheChaptersEndAgain,
                             route::QuitThroughTheMainMenu})
        ASSERT_NO_FATAL_FAILURE(Step(step));
    ASSERT_NO_FATAL_FAILURE(ExpectCleanEnd());
}

// The end's bubble clicked and the window closed at once: the game saves in
// the bubble's fade and ends. Started again, the save tells the end, and
// the bubble's click ends the chapter, each time it is continued.
TEST_F(PlayThroughChapterEnd, AnEndClickedAsTheWindowClosesIsToldAgainWhenContinued) {
    ASSERT_NO_FATAL_FAILURE(SaveTheChapterEndUnread());
    ASSERT_NO_FATAL_FAILURE(ContinueAndClickTheEndAnd([this] { Game.CloseWindow(); }));
    ASSERT_TRUE(Game.Wait()) << Player().Report();
    ASSERT_NO_FATAL_FAILURE(ExpectSavedAsTheEndCloses());
    ASSERT_TRUE(Game.Start()) << Player().Report();
    for (route::Step step : {route::ReachMenu, route::ContinueGame, route::ClickTheChaptersEnd, route::ContinueGame,
                             route::ClickTheChaptersEndAgain, route::QuitThroughTheMainMenu})
        ASSERT_NO_FATAL_FAILURE(Step(step));
    ASSERT_NO_FATAL_FAILURE(ExpectCleanEnd());
}

}  // namespace
