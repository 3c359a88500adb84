// The cellar's glyph wall played through the built program from a save the
// game itself writes in the test.
#include <gtest/gtest.h>

#include <string>

#include "game/play/OGameManager.h"
#include "game/play/book/OBookManager.h"
#include "game/play/items/OInventory.h"
#include "tests/game/PlayThroughFromASave.h"

namespace {

using namespace playthrough;

// The save came before the first look at the shore went: its greeting
// stands over the HUD until a click, which the fade that opens game play
// may still take. The HUD's top may show before any click has got through;
// the greeting covers its lower part, whose ground shows at its left end
// once a click has closed it, and later clicks reach the cellar.
bool DismissTheGreeting(PlayThroughPlayer& player) {
    const DemoLayout& data = player.Layout();
    const sPicture ground = data.WidgetPicture("gui/gui.gui", "inventory_background", data.HudCentrePanel());
    const playthrough::sRect underTheGreeting = {ground.at.x, ground.at.y + 75, 20, 30};
    const PlayThroughPlayer::Condition gone =
        PlayThroughPlayer::All({route::HudShown(player), player.Showing(ground, underTheGreeting)});
    return player.WaitFor("the cellar as saved", route::ShowsWorld(player, "cellar")) &&
           player.ClickUntil("the greeting gone", {DemoLayout::kWindowWidth / 2, 20}, gone);
}

class PlayThroughGlyphWall : public PlayThroughFromASave {
protected:
    // The game run here up to the cellar, as the route leaves it before the
    // tiles: the journal taken from the chest, the three coins in the
    // inventory; saved and left to the menu.
    void SaveBeforeTheTiles() {
        NewGameIntoTheCellar();
        Run("_AddInventoryItem('attic_coin', 0, 0) _AddInventoryItem('shelf_coin', 0, 0) "
            "_AddInventoryItem('garden_coin', 0, 0)");
        // The first visit's monologue over, every flight landed.
        ASSERT_TRUE(FramesUntil([] {
            return !OBookManager::G()->IsBookButtonFlying() && OInventory::G()->Items.size() == 3 &&
                   OInventory::G()->Items.back()->T >= 1.0f;
        }));
        for (int i = 0; i < 300; ++i) Frame();
        OGameManager::G()->SaveGamePlayRoot();
        LeaveAndHandTheSaveOver();
    }
    // The window at its new size is not yet the game drawn for it, nor its
    // clicks taken for it: the cellar and the HUD shown where that size puts
    // them are.
    void FullScreen(bool on) {
        ASSERT_TRUE(Game.KeyWith("Alt_L", "Return"));
        const int width = on ? 1920 : static_cast<int>(DemoLayout::kWindowWidth);
        const PlayThroughPlayer::Condition drawn =
            PlayThroughPlayer::All({route::ShowsWorld(Player(), "cellar"), route::HudShown(Player())});
        const auto sized = [width, drawn](const sFrame& frame) { return frame.width == width && drawn(frame); };
        ASSERT_TRUE(Player().WaitFor(on ? "full screen" : "windowed", sized)) << Player().Report();
    }
};

// The tiles solved, then in full screen: the crystal taken and charged, the
// HUD's charged button pressed beside the coins, the activation over, the
// glyph wall clicked open and its medal piece taken; windowed again, the
// journal shows story 2's piece.
TEST_F(PlayThroughGlyphWall, TheChargedButtonOpensTheGlyphWallOntoStoryTwoInFullScreen) {
    ASSERT_NO_FATAL_FAILURE(SaveBeforeTheTiles());
    ASSERT_TRUE(Game.Start()) << Player().Report();
    for (route::Step step : {route::ReachMenu, route::ContinueGame, DismissTheGreeting, route::SolveTheTiles})
        ASSERT_NO_FATAL_FAILURE(Step(step));
    ASSERT_NO_FATAL_FAILURE(FullScreen(true));
    for (route::Step step : {route::TakeTheCrystalAndLetItCharge, route::PressTheChargedAbilityButton,
                             route::OpenTheGlyphWall, route::TakeTheMedalPiece})
        ASSERT_NO_FATAL_FAILURE(Step(step));
    ASSERT_NO_FATAL_FAILURE(FullScreen(false));
    for (route::Step step :
         {route::ReadStoryTwoInTheJournal, route::SaveAndLeaveToTheMainMenu, route::QuitThroughTheMainMenu})
        ASSERT_NO_FATAL_FAILURE(Step(step));
    ASSERT_NO_FATAL_FAILURE(ExpectCleanEnd());
}

}  // namespace
