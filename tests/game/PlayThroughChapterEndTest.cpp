// The chapter's end continued through the built program from a save the
// game itself writes in the test as the chapter ends.
#include <gtest/gtest.h>

#include <string>

#include "game/dialog/ODialogMap.h"
#include "game/main/OProfile.h"
#include "game/play/OGameManager.h"
#include "tests/game/PlayThroughFromASave.h"

namespace {

using namespace playthrough;

class PlayThroughChapterEnd : public PlayThroughFromASave {
protected:
    // The game run here to the chapter's end as an autosave keeps it read:
    // the end told in the cellar, then the map's travel to the shore taken
    // while the bubble shows, with an autosave due (half a minute of play
    // makes it so). The travel closes the bubble, whose end waits for the
    // map to close; the travel's arrival saves, and the end follows.
    void EndTheChapterWithAnAutosave() {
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
        // The HUD back in once the first visit's monologue is over.
        ASSERT_TRUE(HudLeftPanelIn());
        OGameManager* game = OGameManager::G();
        const std::string scriptState = OScriptSystem::G()->GetScriptStatePath();
        game->AutoSaveDue = true;
        const DemoLayout& data = Player().Layout();
        ClickAt(data.Widget("gui/gui.gui", "map_button", data.HudLeftPanel()).Centre());
        ASSERT_TRUE(FramesUntil([game] { return game->DialogMap && game->DialogMap->Ready; }));
        ClickAt(data.Widget("gui/map.gui", "map_select_button_shore").Centre());
        ClickAt(data.Widget("gui/map.gui", "map_screen_button_shore").Centre());
        ASSERT_TRUE(FramesUntil([] { return OMenuModule::Exists() && !MenuView()->FadeWidget; }));
        EXPECT_TRUE(OProfile::G()->StoryProgress.StoryFinished);
        EXPECT_NE(testsupport::ReadFile(scriptState).find("chapterEndRead = true"), std::string::npos)
            << testsupport::ReadFile(scriptState);
        HandTheSaveOver();
    }
    static void ClickAt(sPoint at) { Click(at.x, at.y); }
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

}  // namespace
