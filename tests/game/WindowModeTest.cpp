// The built game's pointer and full-screen key on an X screen larger than
// the game, windowed and full screen: the picture is then scaled and
// letterboxed, and the game must read the pointer through the same scale.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/game/PlayThroughGame.h"
#include "tests/game/PlayThroughRoute.h"

namespace {

using namespace playthrough;

constexpr int kScreenWidth = 1920, kScreenHeight = 1080;
constexpr char kMenu[] = "gui/mainmenu.gui";
// The main menu's screens are drawn on its view, which reaches above the
// window.
constexpr sPoint kMenuOrigin = {0, -DemoLayout::kScreenTop};

// A check box inside its thin frame, which blurs when the window is scaled.
sRect Inside(const sPicture& box) { return {box.at.x + 4, box.at.y + 4, box.at.w - 8, box.at.h - 8}; }

class WindowMode : public ::testing::Test {
protected:
    // The game started windowed or full screen (a new profile takes the
    // mode from "game.settings"), through the splash and the first start's
    // name to the main menu.
    void StartAtTheMenu(bool fullScreen) {
        std::ofstream(Game.Home() / "game.settings")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n  <general patch_num=\"0\"/>\n"
            << "  <window_01 full_screen=\"" << (fullScreen ? "true" : "false")
            << "\" aspect_ratio_correction=\"true\"/>\n</settings>\n";
        ASSERT_TRUE(Game.Start()) << Player().Report();
        ASSERT_TRUE(route::ReachMenu(Player())) << Player().Report();
        ASSERT_TRUE(route::EnterTheName(Player())) << Player().Report();
    }
    // Closed from the menu: the game ends cleanly.
    void ExpectCleanEnd() {
        Game.CloseWindow();
        ASSERT_TRUE(Game.Wait()) << Player().Report();
    }
    PlayThroughPlayer& Player() { return Game.Player(); }
    sPicture MenuPicture(const char* id, const char* look = "normal") {
        return Player().Layout().WidgetPicture(kMenu, id, kMenuOrigin, look);
    }
    PlayThroughPlayer::Condition WindowSized(int width, int height) {
        return [width, height](const sFrame& frame) { return frame.width == width && frame.height == height; };
    }

    PlayThroughGame Game;
};

class PointerInWindowMode : public WindowMode, public ::testing::WithParamInterface<bool> {};

// The drawn cursor hangs from the pointer, a button lights under it, and a
// click at a button's drawn middle presses it.
TEST_P(PointerInWindowMode, TheDrawnCursorAndClicksFollowThePointer) {
    const bool fullScreen = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartAtTheMenu(fullScreen));
    PlayThroughPlayer& player = Player();
    ASSERT_TRUE(player.WaitFor("the window's size",
                               fullScreen ? WindowSized(kScreenWidth, kScreenHeight)
                                          : WindowSized(static_cast<int>(DemoLayout::kWindowWidth),
                                                        static_cast<int>(DemoLayout::kWindowHeight))))
        << player.Report();

    for (const sPoint at : {sPoint{300, 400}, sPoint{1250, 700}}) {
        player.PointAt(at);
        const sPicture cursor = player.Layout().WidgetPicture("gui/pointer.gui", "default", at);
        // The arrow's light body below its tip: its thin outline blurs when
        // the picture is scaled.
        const sRect body = {cursor.at.x + 3, cursor.at.y + 8, 4, 6};
        ASSERT_TRUE(player.WaitFor("the drawn cursor under the pointer", player.Showing(cursor, body)))
            << player.Report();
    }

    ASSERT_TRUE(route::PressMenuButton(player, "the main menu's options", "main_menu_options_button"))
        << player.Report();
    const sPicture gameMode = MenuPicture("options_menu_game_mode_button", "over");
    ASSERT_TRUE(player.WaitFor("the options screen", player.Showing(MenuPicture("options_menu_game_mode_button"))))
        << player.Report();
    player.PointAt(gameMode.at.Centre());
    ASSERT_TRUE(player.WaitFor("game mode lit under the pointer", player.Showing(gameMode))) << player.Report();

    // The system's cursor in place of the drawn one: read the same way.
    const sPicture customCursor = MenuPicture("options_menu_customcursor_button");
    player.Click(customCursor.at.Centre());
    ASSERT_TRUE(player.WaitFor("the custom cursor switched off", player.Showing(customCursor, Inside(customCursor))))
        << player.Report();
    player.PointAt(gameMode.at.Centre());
    ASSERT_TRUE(player.WaitFor("game mode lit under the system's cursor", player.Showing(gameMode)))
        << player.Report();

    ASSERT_TRUE(route::PressMenuButton(player, "the options' OK", "options_menu_ok_button")) << player.Report();
    ASSERT_TRUE(player.WaitFor("the main menu again", player.Showing(MenuPicture("main_menu_options_button"))))
        << player.Report();
    ASSERT_NO_FATAL_FAILURE(ExpectCleanEnd());
}

INSTANTIATE_TEST_SUITE_P(WindowedAndFullScreen, PointerInWindowMode, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "FullScreen" : "Windowed");
                         });

// Alt+Enter sent as one quick combination, as a key-combination tool sends
// it (Alt let go just before Return), switches to full screen and back; the
// options screen's switch follows.
TEST_F(WindowMode, AQuickAltEnterTogglesBothWaysAndTheOptionFollows) {
    ASSERT_NO_FATAL_FAILURE(StartAtTheMenu(false));
    PlayThroughPlayer& player = Player();
    ASSERT_TRUE(route::PressMenuButton(player, "the main menu's options", "main_menu_options_button"))
        << player.Report();
    const sPicture unchecked = MenuPicture("options_menu_fullscreen_button");
    const sPicture checked = MenuPicture("options_menu_fullscreen_button", "pressed");
    ASSERT_TRUE(player.WaitFor("the options screen, windowed", player.Showing(unchecked, Inside(unchecked))))
        << player.Report();

    ASSERT_TRUE(Game.KeyWith("Alt_L", "Return"));
    ASSERT_TRUE(player.WaitFor("full screen by Alt+Enter",
                               PlayThroughPlayer::All({WindowSized(kScreenWidth, kScreenHeight),
                                                       player.Showing(checked, Inside(checked))})))
        << player.Report();

    ASSERT_TRUE(Game.KeyWith("Alt_L", "Return"));
    ASSERT_TRUE(player.WaitFor("windowed again by Alt+Enter",
                               PlayThroughPlayer::All({WindowSized(static_cast<int>(DemoLayout::kWindowWidth),
                                                                   static_cast<int>(DemoLayout::kWindowHeight)),
                                                       player.Showing(unchecked, Inside(unchecked))})))
        << player.Report();
    ASSERT_NO_FATAL_FAILURE(ExpectCleanEnd());
}

}  // namespace
