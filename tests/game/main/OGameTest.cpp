/*
 * Runs the whole game in-process from a copy of the demo home on a fake window and checks which
 * screens and modules are alive as game events move it between states. It also checks how start-up
 * and shutdown create and delete the singletons, and what bad states and ignored inputs do.
 * GameStates starts the game, lets the one-picture splash run out and posts events to the primary
 * game window, one frame at a time. Alive gives the snapshot each check compares. GameStateOrder
 * adds a recording logger and matches singleton log lines as an ordered subsequence, so unrelated
 * lines in between do not matter.
 */
#include "game/main/OGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/_include/IEngine.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/IProtoResourceHook.h"
#include "engine/core/resourcemanager/ISoundGroupHook.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/OEngine.h"
#include "game/cutscene/OCutsceneModule.h"
#include "game/entity/OProtoCatalog.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OLoadingScreenBig.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/gui/OMouseManager.h"
#include "game/gui/OSplashScreen.h"
#include "game/gui/OWindowManager.h"
#include "game/play/OGameManager.h"
#include "game/main/OProfile.h"
#include "game/main/OSettings.h"
#include "game/main/OSoundManager.h"
#include "game/menu/OMenuModule.h"
#include "tests/engine/graphics/RecordingLogger.h"
#include "tests/game/DemoGame.h"
#include "tests/game/main/SavedProgress.h"
#include "tests/support/Death.h"

using Names = std::vector<std::string>;

namespace {

// The screens and modules alive, by short name, in a fixed order.
Names Alive() {
    Names alive;
    if (OSplashScreen::Exists()) alive.push_back("splash");
    if (OLoadingScreenBig::Exists()) alive.push_back("big");
    // The small loading screen is named with its Type, so two kinds can be told apart: the path
    // below shows small1 on the way to the menu and small3 on the way to game play.
    if (OLoadingScreenSmall::Exists())
        alive.push_back("small" + std::to_string(OLoadingScreenSmall::G()->Type));
    if (OMenuModule::Exists()) alive.push_back("menu");
    if (OCutsceneModule::Exists()) alive.push_back("cutscene");
    if (OGameManager::Exists()) alive.push_back("game");
    return alive;
}

// The splash list of the game-state tests: one picture, so that state 1
// still leaves the splash screen.
const char kOnePictureSplash[] =
    "<splash><sprite id=\"one\" image=\"images/splash_1.png\" x=\"0\" y=\"0\" w=\"1366\" h=\"939\" "
    "offset_x=\"0\" offset_y=\"0\" blit_x=\"0\" blit_y=\"0\"/></splash>";

// The game run in-process from a copy of the demo's home folder, on a fake
// window.
class GameStates : public gametest::DemoGame {
protected:
    // Replaces the demo's splash list before the game starts, so PassSplash waits for one picture
    // only.
    GameStates() { SetDataFile("splash_widescreens.xml", kOnePictureSplash); }
    // Deleting the game after each test removes whatever singletons the test left alive; a later
    // test shows Delete does nothing when nothing is left.
    void TearDown() override {
        OGame::Delete();
    }

    // Posts a game event to the primary game window and runs the frame that
    // delivers it.
    void PostAndFrame(int32_t id) {
        // The event is only queued here; it is handled during the frame that follows.
        PostGameEvent(OWindowManager::G()->GetPrimaryGameWindow(), id);
        Frame();
    }
    // The splash's one picture runs its course.
    void PassSplash() { ASSERT_TRUE(FramesUntil([] { return !OSplashScreen::Exists(); })); }
    // ASSERT inside a void helper only returns from the helper, so a failure here is reported but
    // the calling test goes on.
    void ReachMenu() {
        Start();
        PassSplash();
        ASSERT_TRUE(FramesUntil([] { return Alive() == Names{"menu"}; }));
    }
    OProfileProgressData* Progress() { return OProfile::G()->GetProgressData(); }
};

// One step of the state path: an optional event, then frames until the alive set and LoadGamePlay
// match.
struct PathStep {
    const char* what;
    int32_t event;           // posted before the frame; 0: a frame only
    int32_t cutsceneNumber;  // set on the progress before the event
    Names alive;
    bool loadGamePlay;
    bool chapterStarted;  // cleared before the event, in memory and in the file
};

TEST_F(GameStates, EventsMoveThroughTheStatesWithTheirSingletons) {
    Start();
    EXPECT_EQ(Alive(), Names{"splash"});  // state 1 never ends without state 2
    EXPECT_TRUE(OXmlDataCache::Exists() && OSettings::Exists() && OResourceManager::Exists() &&
                OMessageResources::Exists() &&
                OProfile::Exists() && OWindowManager::Exists() && OSoundManager::Exists());
    ASSERT_NE(gEngine, nullptr);
    // The window title and width come from the demo's settings, read before the engine is made.
    EXPECT_EQ(OEngine::G()->EngineParams.GetMainWindowParams().Title, "Emberhollow 2 - Wistmere CE (Demo)");
    EXPECT_EQ(OEngine::G()->EngineParams.GetMainWindowParams().Width, 1366);
    // The proto catalog is not made during the splash; the loop below expects it from the menu
    // onwards.
    EXPECT_FALSE(OProtoCatalog::Exists());

    PassSplash();
    EXPECT_EQ(Alive(), Names{"big"});
    const PathStep path[] = {
        {"big loading ends", 0, 0, {"menu"}, false, false},
        {"intro cut-scene ends at once: a new game", GAME_EVENT_PLAY_INTRO_CUTSCENE, 0, {"small3", "game"}, false, true},
        {"game play loaded", 0, 0, {"game"}, false, false},
        {"leave to the menu", GAME_EVENT_LEAVE_TO_MENU, 0, {"small1"}, false, false},
        {"menu loaded", 0, 0, {"menu"}, false, false},
        {"continue", GAME_EVENT_CONTINUE_GAME, 0, {"small3", "game"}, true, false},
        {"no save to continue: a new game play loads", 0, 0, {"small3", "game"}, false, false},
        {"continued game play loaded", 0, 0, {"game"}, false, false},
        {"cut-scene 99 ends in the menu", GAME_EVENT_CUTSCENE_FINISHED, 99, {"small1"}, false, false},
        {"menu again", 0, 0, {"menu"}, false, false},
        {"unknown id", GAME_EVENT_SAVE_IF_POSSIBLE, 0, {"menu"}, false, false},
        {"new game", GAME_EVENT_NEW_GAME, 0, {"small3", "game"}, false, true},
        {"new game play loaded", 0, 0, {"game"}, false, false},
    };
    // Continuing without a save shows LoadGamePlay first true, then false with small3 and game
    // still alive, as a new game play replaces the failed load.
    for (const PathStep& step : path) {
        SCOPED_TRACE(step.what);
        // Resetting these and saving before each event lets the memory and file checks show only
        // what this step's event set.
        Progress()->CutsceneNumber = step.cutsceneNumber;
        Progress()->ChapterStarted = false;
        OProfile::G()->SaveProgress(OProfile::G()->GetActiveProfileDirNum());
        // Steps with event 0 only wait for the screens to finish.
        if (step.event) PostAndFrame(step.event);
        // The loading screens fade in, load and fade out over some frames.
        EXPECT_TRUE(FramesUntil([&] { return Alive() == step.alive && OGame::G()->LoadGamePlay == step.loadGamePlay; },
                                200));
        // Checked again after the wait so a failure shows the values actually reached.
        EXPECT_EQ(Alive(), step.alive);
        EXPECT_EQ(OGame::G()->LoadGamePlay, step.loadGamePlay);
        EXPECT_EQ(Progress()->ChapterStarted, step.chapterStarted);
        EXPECT_EQ(testsupport::SavedProgress().ChapterStarted, step.chapterStarted) << "written to the file";
        EXPECT_TRUE(OProtoCatalog::Exists());
        // No step, the quit-free ones included, may request the engine to quit.
        EXPECT_FALSE(gEngine->IsQuitRequested());
    }
    // The demo's menu, cut-scene and map scripts loaded and ran their events
    // on the way without a word.
    for (const std::string& line : setup.log.Lines()) EXPECT_EQ(line.find("# WARNING # "), std::string::npos) << line;
}

// The quit event is posted before MainLoop, so the loop's first frame already sees it.
TEST_F(GameStates, QuitEndsTheMainLoopAfterTheFrame) {
    ReachMenu();
    PostGameEvent(OWindowManager::G()->GetPrimaryGameWindow(), GAME_EVENT_QUIT);
    OGame::G()->MainLoop();  // returns: the quit came with its first frame
    EXPECT_TRUE(gEngine->IsQuitRequested());
    // Quitting only stops the loop; the menu is still alive afterwards.
    EXPECT_EQ(Alive(), Names{"menu"});
}

// Delete must undo both the game's state and the engine's, including the hooks the resource
// manager calls back into.
TEST_F(GameStates, DeleteShutsEverythingDownAndTheLoopNoLongerRuns) {
    ReachMenu();
    // The game's answers to the resource manager's entries, while they live.
    EXPECT_EQ(IProtoResourceHook::Get(), OProtoCatalog::G());
    EXPECT_EQ(ISoundGroupHook::Get(), OSoundManager::G());
    OGame::Delete();
    EXPECT_EQ(IProtoResourceHook::Get(), nullptr);
    EXPECT_EQ(ISoundGroupHook::Get(), nullptr);
    EXPECT_EQ(Alive(), Names{});
    EXPECT_FALSE(OXmlDataCache::Exists() || OSettings::Exists() || OResourceManager::Exists() ||
                 OMessageResources::Exists() ||
                 OProfile::Exists() || OEngine::Exists() || OWindowManager::Exists() || OSoundManager::Exists() ||
                 OProtoCatalog::Exists());
    // The global engine pointer is cleared too, which is what lets the next MainLoop return at
    // once.
    EXPECT_EQ(gEngine, nullptr);
    OGame::New()->MainLoop();  // no engine: returns at once
    OGame::Delete();
    OGame::Delete();  // nothing left: does nothing
}

// The default cursor is hidden while the splash shows and becomes visible once the menu is up.
TEST_F(GameStates, TheMenuShowsTheDefaultCursorAndTheProfileHasItsDefaultOptions) {
    Start();
    OMouseManager* mice = OWindowManager::G()->GetPrimaryGameWindow()->MouseManager;
    EXPECT_FALSE(mice->MouseCollection[mice->GetDefaultMouse()].Visible);
    PassSplash();
    ASSERT_TRUE(FramesUntil([] { return Alive() == Names{"menu"}; }));
    EXPECT_TRUE(mice->MouseCollection[mice->GetDefaultMouse()].Visible);

    // "game.settings" of the demo: windowed, no aspect correction.
    const OProfile::sOptions& options = OProfile::G()->Options;
    EXPECT_EQ(options.VoiceOverVolume, 75);
    EXPECT_EQ(options.MusicVolume, 75);
    EXPECT_EQ(options.SoundFxVolume, 75);
    // The profile's display options match the settings' main window parameters rather than fixed
    // values.
    EXPECT_EQ(options.FullScreen, OSettings::G()->EngineParams.GetMainWindowParams().Fullscreen);
    EXPECT_EQ(options.AspectRatioCorrection, OSettings::G()->EngineParams.GetMainWindowParams().AspectCorrection);
    EXPECT_TRUE(options.CustomCursor);
    EXPECT_FALSE(options.ExtraBrightness);
}

// 0 and 10 lie just outside the range and -1 checks a negative value; none of them may tear down
// the menu.
TEST_F(GameStates, StatesOutsideOneToNineChangeNothing) {
    ReachMenu();
    for (int32_t state : {0, 10, -1}) {
        OGame::G()->SetGameState(state);
        EXPECT_EQ(Alive(), Names{"menu"}) << state;
    }
}

// The leave-to-menu application event acts only during game play; a neighbouring id (199) is
// ignored there.
TEST_F(GameStates, ApplicationEvent200LeavesGamePlayButNotTheMenu) {
    ReachMenu();
    OGameWindow* window = OWindowManager::G()->GetPrimaryGameWindow();
    // Already in the menu: nothing is replaced.
    window->OnApplicationEvent(kApplicationEventLeaveToMenu);
    EXPECT_EQ(Alive(), Names{"menu"});
    PostAndFrame(GAME_EVENT_CONTINUE_GAME);
    // No save to continue from: a new game play loads.
    ASSERT_TRUE(FramesUntil([] { return Alive() == Names{"game"}; }));
    window->OnApplicationEvent(199);
    EXPECT_EQ(Alive(), Names{"game"});
    window->OnApplicationEvent(kApplicationEventLeaveToMenu);
    // Game play is removed at once and the small loading screen of type 1 starts.
    EXPECT_EQ(Alive(), Names{"small1"});
}

// A continue whose load fails falls back to a new game play in the same loading screen, not to the
// menu.
TEST_F(GameStates, ContinuingThatCannotFinishIsRetriedOnceAsANewGame) {
    ReachMenu();
    // The demo home has no save to continue from.
    PostAndFrame(GAME_EVENT_CONTINUE_GAME);
    EXPECT_EQ(Alive(), (Names{"small3", "game"}));
    // The save cannot be loaded: a fresh module, worlds again.
    ASSERT_TRUE(FramesUntil([] { return !OGame::G()->LoadGamePlay; }));
    EXPECT_EQ(Alive(), (Names{"small3", "game"}));
    // The game manager is a fresh one that has not been created yet; its worlds load over the
    // following frames.
    EXPECT_FALSE(OGameManager::G()->Created);
    ASSERT_TRUE(FramesUntil([] { return Alive() == Names{"game"}; }));
    EXPECT_TRUE(OGameManager::G()->Created);
}

// State 7 puts up the small loading screen of type 1, so asking for game play next trips the type
// assertion.
TEST_F(GameStates, GamePlayOverALoadingScreenBeforeTheMenuIsFatal) {
    ReachMenu();
    OGame::G()->SetGameState(OGame::STATE_LOADING_BEFORE_MENU);
    // Makes the process exit raise ProcessExit, so the fatal assertion can be caught and the log
    // inspected.
    testsupport::ScopedExitThrows exitThrows;
    EXPECT_THROW(OGame::G()->SetGameState(OGame::STATE_GAME_PLAY), testsupport::ProcessExit);
    EXPECT_TRUE(setup.log.Contains(
        "Assertion -> OLoadingScreenSmall::TYPE_BEFORE_GAME_MANAGER_EMBERHOLLOW == OLoadingScreenSmall::G()->Type "
        "<- failed"));
    EXPECT_EQ(Alive(), (Names{"small1", "menu"}));  // state 7 keeps what it does not replace
}

// Every singleton line, levels included, in order.
class GameStateOrder : public GameStates {
protected:
    // Keeps singleton lines and the game-play close line, dropping every other log line.
    Names SingletonLines() const {
        Names lines;
        for (const std::string& line : logger.lines)
            if (line.find("singleton: ") != std::string::npos || line == kOnClose) lines.push_back(line);
        return lines;
    }
    // True when `expected` appears in `lines` in this order, others between.
    static bool InOrder(const Names& lines, const Names& expected) {
        // Greedy subsequence match: for lines {a, x, b}, expected {a, b} gives at = 2 and true,
        // while {b, a} stops at 1 and gives false.
        size_t at = 0;
        for (const std::string& line : lines)
            if (at < expected.size() && line == expected[at]) ++at;
        return at == expected.size();
    }
    // The line game play logs when it closes and saves.
    static constexpr const char* kOnClose = "2 call SaveIfPossible";

    // Records every log line from its construction on; tests clear it to look at one phase only.
    RecordingLogger logger;
};

TEST_F(GameStateOrder, StartUpCreatesTheSingletonsInOrder) {
    Start();
    const Names expected = {
        "2 New singleton: OGame",          "2 New singleton: OXmlDataCache", "2 New singleton: OSettings",
        "2 New singleton: OResourceManager", "2 New singleton: OProfile",  "2 New singleton: OEngine",
        "2 New singleton: OWindowManager", "2 New singleton: OSoundManager", "2 New singleton: OSplashScreen",
    };
    // Only the relative order is checked, so other singletons created in between do not fail the
    // test.
    EXPECT_TRUE(InOrder(SingletonLines(), expected)) << testing::PrintToString(SingletonLines());
}

// The close line must come after OGame goes and before OGameManager and the services it saves
// through.
TEST_F(GameStateOrder, ShutDownFromGamePlayClosesItBeforeItsServicesGo) {
    ReachMenu();
    PostAndFrame(GAME_EVENT_NEW_GAME);
    ASSERT_TRUE(FramesUntil([] { return Alive() == Names{"game"}; }));
    // Drops the start-up and loading lines so only shutdown is matched.
    logger.lines.clear();
    OGame::Delete();
    const Names expected = {
        "2 Delete singleton: OGame",          kOnClose,
        "2 Delete singleton: OGameManager",   "2 Delete singleton: OSoundManager",
        "2 Delete singleton: OProtoCatalog",  "2 Delete singleton: OWindowManager",
        "2 Delete singleton: OSettings",      "2 Delete singleton: OResourceManager",
        "2 Delete singleton: OXmlDataCache",  "2 Delete singleton: OProfile",
        "2 Delete singleton: OEngine",
    };
    EXPECT_TRUE(InOrder(SingletonLines(), expected)) << testing::PrintToString(SingletonLines());
}

TEST_F(GameStateOrder, ShutDownWithoutGamePlayDoesNotCloseIt) {
    ReachMenu();
    logger.lines.clear();
    OGame::Delete();
    const Names lines = SingletonLines();
    EXPECT_TRUE(InOrder(lines, {"2 Delete singleton: OGame", "2 Delete singleton: OMenuModule",
                                "2 Delete singleton: OSoundManager", "2 Delete singleton: OEngine"}))
        << testing::PrintToString(lines);
    // Without game play nothing is closed, so the save call must not appear at all.
    for (const std::string& line : lines) EXPECT_NE(line, kOnClose);
}

}  // namespace
