// The cellar's glyph wall played through the built program from a save the
// game itself writes in the test, so that this stretch runs beside the
// whole route rather than after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "_sdk/luakit/State.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/play/OGameManager.h"
#include "game/play/items/OInventory.h"
#include "game/play/book/OBookManager.h"
#include "game/script/OScriptSystem.h"
#include "game/world/OGameLogic.h"
#include "game/world/OWorld.h"
#include "tests/game/DemoGame.h"
#include "tests/game/PlayThroughGame.h"
#include "tests/game/PlayThroughRoute.h"

namespace {

using namespace playthrough;

// The user folder's path below the application-data folder has four parts.
constexpr int kUserFolderDepth = 4;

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

class PlayThroughGlyphWall : public gametest::DemoGame {
protected:
    static bool Playing() {
        return OGameManager::Exists() && OGameManager::G()->Created && !OLoadingScreenSmall::Exists() &&
               !OGameManager::G()->FadeWidget;
    }
    void Run(const char* code) { ASSERT_EQ(OScriptSystem::G()->GetLuaState()->runString(code), 0) << code; }
    static std::string Active() { return OGameManager::G()->GetLogic()->GetActiveWorldID(); }

    // The game run here up to the cellar, as the route leaves it before the
    // tiles: the journal taken from the chest, the three coins in the
    // inventory; saved and left to the menu. Its user folder becomes the
    // program's.
    void SaveBeforeTheTiles() {
        ReachMenu();
        PressPlay();
        ASSERT_TRUE(FramesUntil(Playing));
        Run("OnObjectClicked_shore_chest()");
        OEntity* journal = OGameManager::G()->GetLogic()->GetWorld("chest")->GetEntity("journal");
        ASSERT_NE(journal, nullptr);
        journal->OnMouseDown(journal->GetPos());
        OGameManager::G()->SetActiveNook("");
        Run("f.key = true; OpenCellarDoor(); OnObjectClicked_cellar_door()");
        ASSERT_TRUE(FramesUntil([] { return Playing() && Active() == "cellar"; }));
        Run("_AddInventoryItem('attic_coin', 0, 0) _AddInventoryItem('shelf_coin', 0, 0) "
            "_AddInventoryItem('garden_coin', 0, 0)");
        // The first visit's monologue over, every flight landed.
        ASSERT_TRUE(FramesUntil([] {
            return !OBookManager::G()->IsBookButtonFlying() && OInventory::G()->Items.size() == 3 &&
                   OInventory::G()->Items.back()->T >= 1.0f;
        }));
        for (int i = 0; i < 300; ++i) Frame();
        OGameManager::G()->SaveGamePlayRoot();
        OWidget* view = OGameManager::G()->GetActiveView();
        view->SendEvent(view, GAME_EVENT_LEAVE_TO_MENU, 0);
        ASSERT_TRUE(FramesUntil([] { return OMenuModule::Exists() && !MenuView()->FadeWidget; }));
        ASSERT_TRUE(setup.log.Warnings().empty()) << setup.log.Text();
        OGame::Delete();

        std::filesystem::path applicationData = Game.UserFolder();
        for (int i = 0; i < kUserFolderDepth; ++i) applicationData = applicationData.parent_path();
        using std::filesystem::copy_options;
        std::filesystem::copy(User.Path(), applicationData,
                              copy_options::recursive | copy_options::overwrite_existing);
        std::filesystem::remove(Game.UserFolder() / "game.log");
    }
    PlayThroughPlayer& Player() { return Game.Player(); }
    void Step(route::Step step) { ASSERT_TRUE(step(Player())) << Player().Report(); }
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

    PlayThroughGame Game;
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
    ASSERT_TRUE(Game.Wait()) << Player().Report();
    for (const std::string& line : Player().LogLines()) {
        EXPECT_EQ(line.find("# WARNING #"), std::string::npos) << line;
        EXPECT_EQ(line.find("# PANIC #"), std::string::npos) << line;
    }
}

}  // namespace
