// The loading screens on the real game from a copy of the demo's home
// folder, on the hand-driven clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/main/Logger/OLogger.h"
#include "game/entity/OProtoCatalog.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OLoadingScreenBig.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/gui/OMouseManager.h"
#include "game/gui/TickBudget.h"
#include "game/main/OGame.h"
#include "game/world/OGameLogic.h"
#include "game/menu/OMenuModule.h"
#include "game/play/OGameManager.h"
#include "platform/resource/KResource.h"
#include "tests/game/DemoGame.h"
#include "tests/support/Death.h"
#include "tests/support/StoredZip.h"

namespace {

TEST(TickBudget, UnitsRunUntilTheBudgetIsSpentButAlwaysOnce) {
    testsupport::FakeClock clock;
    struct Case {
        uint32_t unitMs;
        int units;
    };
    // The budget is looked at only after each unit: 16.67 ms.
    const Case cases[] = {{100, 1}, {17, 1}, {16, 2}, {5, 4}};
    for (const Case& c : cases) {
        int units = 0;
        RunWithinTickBudget([&] {
            ++units;
            testsupport::FakeClock::Advance(c.unitMs);
            return false;
        });
        EXPECT_EQ(units, c.units) << c.unitMs << " ms a unit";
    }
    int units = 0;
    RunWithinTickBudget([&] { return ++units == 3; });
    EXPECT_EQ(units, 3);  // complete work ends the tick at once
}

int CountChildren(OWidget* parent) {
    int count = 0;
    for (OWidget* child = parent->GetLastChild(); child; child = child->GetNewerSibling()) ++count;
    return count;
}

class LoadingScreens : public gametest::DemoGame {
protected:
    LoadingScreens() { SetDataFile("splash_widescreens.xml", "<splash/>"); }

    static OLoadingScreenBig* Big() { return OLoadingScreenBig::G(); }
    static OLoadingScreenSmall* Small() { return OLoadingScreenSmall::G(); }
    bool DefaultCursorVisible() {
        OMouseManager* mice = GameWindow()->MouseManager;
        return mice->MouseCollection[mice->GetDefaultMouse()].Visible;
    }
    int Adds(const std::string& file) {
        return static_cast<int>(std::count_if(
            setup.sound.calls.begin(), setup.sound.calls.end(),
            [&](const std::string& call) { return call.starts_with("add ") && call.find(file) != std::string::npos; }));
    }
    void ExpectNoWarnings() {
        for (const std::string& line : setup.log.Lines())
            EXPECT_EQ(line.find("# WARNING #"), std::string::npos) << line;
    }
    void ReachMenu() {
        Start();
        ASSERT_TRUE(FramesUntil([] { return OMenuModule::Exists(); }));
    }
    // A fresh game to its menu, then a new game: the error box that ended
    // it, "no exit" when game play came.
    std::string NewGameFromMenu() {
        // Afresh: an end before closed the log.
        OLogger::G()->Open(setup.log.FilePath().c_str());
        ReachMenu();
        return testsupport::FatalBoxText([this] {
            PostGameEvent(GameWindow(), GAME_EVENT_NEW_GAME);
            FramesUntil([] { return OGameManager::Exists() && OGameManager::G()->Created; });
        });
    }
};

TEST_F(LoadingScreens, TheBigScreenFadesInLoadsFadesToBlackAndOnlyThenTheMenuFollows) {
    Start();
    ASSERT_TRUE(OLoadingScreenBig::Exists());
    const int windowChildren = CountChildren(GameWindow());
    EXPECT_EQ(Big()->Pos.y, -85.0f);
    EXPECT_EQ(Big()->Height, 854 + 85);
    // The borders frame the whole window, over the screen.
    EXPECT_EQ(Big()->ScreenBorderWideP1.GetParent(), GameWindow());
    EXPECT_EQ(Big()->ScreenBorderWideP2.GetParent(), GameWindow());
    EXPECT_FALSE(Big()->ScreenBorderWideP2.IsEnabled());
    ASSERT_EQ(Big()->Logos.size(), 1u);
    EXPECT_TRUE(Big()->Logos[0]->IsVisible());
    EXPECT_EQ(Big()->Overlay.FadeData.Alpha, 1.0f);

    // Nothing loads while the overlay fades away: 0.3333 s.
    const uint32_t start = Now();
    ASSERT_TRUE(FramesUntil([] { return Big()->LoadingStarted; }));
    EXPECT_NEAR(Now() - start, 333, 60);
    EXPECT_EQ(Big()->Percent, 0.0f);
    EXPECT_FALSE(OProtoCatalog::G()->ProtosLoaded);

    ASSERT_TRUE(FramesUntil([] { return Big()->Done; }));
    EXPECT_TRUE(std::all_of(std::begin(Big()->SoundGroupLoaded), std::end(Big()->SoundGroupLoaded),
                            [](bool loaded) { return loaded; }));
    // The prototypes' share of a step is left out of the total, so the bar
    // may pass 100 by less than one step.
    EXPECT_GE(Big()->Percent, 99.0f);
    EXPECT_LT(Big()->Percent, 100.0f + 100.0f / static_cast<float>(Big()->TotalSteps));
    EXPECT_EQ(Big()->Overlay.FadeData.FadeState, OWidget::FADE_STATE_IN);
    float lastAlpha = 0.0f;
    const uint32_t done = Now();
    ASSERT_TRUE(FramesUntil([&] {
        if (OMenuModule::Exists()) return true;
        lastAlpha = Big()->Overlay.FadeData.Alpha;
        return false;
    }));
    EXPECT_EQ(lastAlpha, 1.0f);
    EXPECT_NEAR(Now() - done, 333, 60);
    EXPECT_FALSE(OLoadingScreenBig::Exists());
    // The screen and its borders went; the menu's router came.
    EXPECT_EQ(CountChildren(GameWindow()), windowChildren - 3 + 1);
    ExpectNoWarnings();
}

const char kFiveGroups[] =
    "<sounds>"
    "<menu><sound id=\"a\" filename=\"data/sounds/dialogbox_in.wav\" type=\"sfx\"/></menu>"
    "<game_common><sound id=\"b\" filename=\"data/sounds/dialogbox_out.wav\" type=\"sfx\"/></game_common>"
    "<cutscene><sound id=\"c\" filename=\"data/sounds/button_over.wav\" type=\"sfx\"/></cutscene>"
    "</sounds>";
const char kFiveGroupsCe[] =
    "<sounds>"
    "<game_common_ce><sound id=\"d\" filename=\"data/sounds/tab_button_click.wav\" type=\"sfx\"/></game_common_ce>"
    "<cutscene_ce><sound id=\"e\" filename=\"data/sounds/voice_setting.wav\" type=\"sfx\"/></cutscene_ce>"
    "</sounds>";
const char* const kGroupFiles[] = {"dialogbox_in.wav", "dialogbox_out.wav", "button_over.wav", "tab_button_click.wav",
                                   "voice_setting.wav"};

TEST_F(LoadingScreens, ProgressPastEveryThresholdInOneTickLoadsEachSoundGroupOnce) {
    SetDataFile("sounds.xml", kFiveGroups);
    SetDataFile("sounds_ce.xml", kFiveGroupsCe);
    Start();
    ASSERT_TRUE(FramesUntil([] { return Big()->LoadingStarted && OProtoCatalog::G()->ProtosLoaded; }));
    for (const char* file : kGroupFiles) EXPECT_EQ(Adds(file), 0) << file;
    ASSERT_FALSE(Big()->Done);
    Big()->Percent = 75.0f;
    TickFrame();
    for (const char* file : kGroupFiles) EXPECT_EQ(Adds(file), 1) << file;
    ASSERT_TRUE(FramesUntil([] { return OMenuModule::Exists(); }));
    for (const char* file : kGroupFiles) EXPECT_EQ(Adds(file), 1) << file;
}

std::string ThousandPrototypes() {
    std::string catalogue = "<protos>";
    for (int i = 0; i < 1000; ++i) catalogue += "<p f=\"protos/dumb/crab.xml\"/>";
    return catalogue + "</protos>";
}

struct Weights {
    const char* what;
    const char* resources;
    const char* catalogue;  // null: the demo's, which weighs less than a step
    int32_t totalSteps;
    float percent;
};

TEST_F(LoadingScreens, PrototypesWeighAFiveHundredthOfAResourceAndNoStepsAddNothing) {
    const std::string thousand = ThousandPrototypes();
    const Weights cases[] = {
        {"no steps at all",
         "<resources><resource_block id=\"menu\"/><resource_block id=\"game_common\"/></resources>", nullptr, 0,
         0.0f},
        {"3 resources, 1000 prototypes",
         "<resources><resource_block id=\"menu\"><image id=\"images/hud_panel.png\"/>"
         "<image id=\"images/menu_background.png\"/></resource_block>"
         "<resource_block id=\"game_common\"><image id=\"images/loading_logo.png\"/></resource_block></resources>",
         thousand.c_str(), 5, 100.0f},
    };
    for (const Weights& c : cases) {
        SCOPED_TRACE(c.what);
        SetDataFile("resources.xml", c.resources);
        SetDataFile("resources_ce.xml", "<resources><resource_block id=\"game_ce\"/></resources>");
        if (c.catalogue) {
            SetDataFile("protos/protos_ce.xml", c.catalogue);
            // The menu world's prototypes are not among them: an empty
            // world, whose script looks for none of its entities.
            SetDataFile("menu.world", "<world><entities/></world>");
            SetDataFile("menu.script", "");
        }
        Start();
        EXPECT_EQ(Big()->TotalSteps, c.totalSteps);
        ASSERT_TRUE(FramesUntil([] { return Big()->Done; }));
        EXPECT_NEAR(Big()->Percent, c.percent, 0.1f);
        EXPECT_TRUE(std::isfinite(Big()->Percent));
        ASSERT_TRUE(FramesUntil([] { return OMenuModule::Exists(); }));
        OGame::Delete();
    }
}

// The menu gives its block back when it goes, so the way back to it loads
// the block again.
TEST_F(LoadingScreens, LeavingGamePlayDropsTheMapBlockAndLoadsTheMenuBlockAgain) {
    Home.Write("data/maps/demo_resources.xml",
               "<resources><resource_block id=\"game\"><image id=\"images/dialog_line.png\"/></resource_block>"
               "</resources>");
    ReachMenu();
    PostGameEvent(GameWindow(), GAME_EVENT_NEW_GAME);
    ASSERT_TRUE(FramesUntil([] { return OLoadingScreenSmall::Exists(); }));
    EXPECT_FALSE(DefaultCursorVisible());
    ASSERT_TRUE(FramesUntil([] { return !OLoadingScreenSmall::Exists(); }));
    ASSERT_TRUE(OGameManager::Exists() && OGameManager::G()->Created);
    OResourceManager* resources = OResourceManager::G();
    EXPECT_EQ(resources->FindLoadedResourceBlock("resources.xml", "menu"), -1);
    // The screen loaded the map's own block before game play.
    EXPECT_GE(resources->FindLoadedResourceBlock("maps/demo_resources.xml", "game"), 0);
    EXPECT_EQ(resources->GameResourceFile, "maps/demo_resources.xml");

    PostGameEvent(GameWindow(), GAME_EVENT_LEAVE_TO_MENU);
    Frame();
    ASSERT_TRUE(OLoadingScreenSmall::Exists());
    EXPECT_EQ(Small()->Type, OLoadingScreenSmall::TYPE_BEFORE_MENU);
    EXPECT_GT(Small()->TotalSteps, 0);
    EXPECT_EQ(Small()->PreviousBlockFile, "maps/demo_resources.xml");
    EXPECT_FALSE(DefaultCursorVisible());
    ASSERT_TRUE(FramesUntil([] { return Small()->Loaded; }));
    EXPECT_EQ(resources->FindLoadedResourceBlock("maps/demo_resources.xml", "game"), -1);
    EXPECT_GE(resources->FindLoadedResourceBlock("resources.xml", "menu"), 0);
    ASSERT_TRUE(FramesUntil([] { return OMenuModule::Exists(); }));
    EXPECT_FALSE(OLoadingScreenSmall::Exists());
    EXPECT_TRUE(DefaultCursorVisible());
    EXPECT_EQ(resources->GameResourceFile, "");
}

int gFinishCalls = 0;

// Replaces the game-play module's last step for the test's lifetime; it
// counts its calls.
class ScopedFinish {
public:
    explicit ScopedFinish(OLoadingScreenSmall::FinishGamePlayFn finish) {
        gFinishCalls = 0;
        OLoadingScreenSmall::FinishGamePlay = finish;
    }
    ~ScopedFinish() { OLoadingScreenSmall::FinishGamePlay = Saved; }

private:
    OLoadingScreenSmall::FinishGamePlayFn Saved = OLoadingScreenSmall::FinishGamePlay;
};

// Only what game play shows loads before it: the map's block first, a tick
// for each phase, then its worlds. Play going on in the same map, as after a
// cut-scene, keeps the block rather than dropping what it just found loaded.
TEST_F(LoadingScreens, TheMapsBlockLoadsBeforeItsWorldsAndStaysWhilePlayGoesOnInTheMap) {
    SetDataFile("maps/demo_resources.xml",
                "<resources><resource_block id=\"game\"><image id=\"images/dialog_line.png\"/>"
                "<image id=\"images/items/key.png\"/></resource_block></resources>");
    ReachMenu();
    OResourceManager* resources = OResourceManager::G();
    PostGameEvent(GameWindow(), GAME_EVENT_NEW_GAME);
    ASSERT_TRUE(FramesUntil([] { return OLoadingScreenSmall::Exists(); }));
    const int32_t worlds = OGameManager::G()->GetLogic()->GetWorldsNum();
    EXPECT_EQ(Small()->TotalSteps, 2 + worlds);
    EXPECT_EQ(Small()->MapBlockFile, "maps/demo_resources.xml");
    ASSERT_TRUE(FramesUntil([] { return Small()->MapBlockLoaded; }));
    EXPECT_FALSE(OGameManager::G()->GetLogic()->WorldsLoaded);
    const int32_t block = resources->FindLoadedResourceBlock("maps/demo_resources.xml", "game");
    EXPECT_GE(block, 0);
    ASSERT_TRUE(FramesUntil([] { return !OLoadingScreenSmall::Exists(); }));

    // Back into the same map: nothing to load, and the block stays.
    OGameManager::Delete();
    OGame::G()->SetGameState(OGame::STATE_LOADING_BEFORE_GAME);
    ASSERT_TRUE(OLoadingScreenSmall::Exists());
    EXPECT_EQ(Small()->PreviousBlockFile, "maps/demo_resources.xml");
    EXPECT_EQ(Small()->TotalSteps, worlds);
    ASSERT_TRUE(FramesUntil([] { return !OLoadingScreenSmall::Exists(); }));
    EXPECT_EQ(resources->FindLoadedResourceBlock("maps/demo_resources.xml", "game"), block);
    EXPECT_EQ(resources->GameResourceFile, "maps/demo_resources.xml");
    ExpectNoWarnings();
}

// A map without a resource file of its own (nor worlds) loads nothing and
// says nothing about the missing file.
TEST_F(LoadingScreens, AMapWithoutWorldsIsStillFinishedBeforeGamePlayStarts) {
    ReachMenu();
    SetDataFile("maps/demo_worlds.xml", "<worlds/>");
    SetDataFile("maps/demo_resources.xml", nullptr);
    ScopedFinish finish([] {
        ++gFinishCalls;
        return true;
    });
    PostGameEvent(GameWindow(), GAME_EVENT_NEW_GAME);
    ASSERT_TRUE(FramesUntil([] { return OLoadingScreenSmall::Exists(); }));
    EXPECT_EQ(Small()->TotalSteps, 0);
    ASSERT_TRUE(FramesUntil([] { return Small()->LoadingStarted; }));
    EXPECT_FALSE(Small()->Loaded);  // not the menu's shortcut
    ASSERT_TRUE(FramesUntil([] { return !OLoadingScreenSmall::Exists(); }));
    EXPECT_EQ(gFinishCalls, 1);
    EXPECT_EQ(OResourceManager::G()->GameResourceFile, "");
    ExpectNoWarnings();
}

// A map's resource file that is there but cannot be read ends the program
// naming it, as any resource file does, rather than pass for a missing one
// and leave its pictures to load during play. A missing one stays silent.
TEST_F(LoadingScreens, AMapsDamagedResourceFileIsFatalAndNamedWhileAMissingOneLoadsNothing) {
    struct Case {
        const char* what;
        const char* text;     // null: no file
        const char* warning;  // null: none, and no end
    };
    const Case cases[] = {
        {"missing", nullptr, nullptr},
        {"bad XML", "<resources><resource_block id=\"game\">", "Load file error: maps/demo_resources.xml"},
        {"wrong root", "<worlds><resource_block id=\"game\"/></worlds>",
         "Root string does not match. Not valid file: maps/demo_resources.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetDataFile("maps/demo_resources.xml", c.text);
        const std::string box = NewGameFromMenu();
        const std::vector<std::string> warnings = setup.log.Warnings();
        if (c.warning) {
            EXPECT_NE(box.find("Can't load resource file: maps/demo_resources.xml"), std::string::npos) << box;
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        } else {
            EXPECT_EQ(box, "no exit");
            EXPECT_TRUE(warnings.empty()) << warnings[0];
            EXPECT_TRUE(OGameManager::Exists() && OGameManager::G()->Created);
            EXPECT_EQ(OResourceManager::G()->GameResourceFile, "");
        }
        OGame::Delete();
    }
}

// The map's resource file moved into "data.pak". An entry there but damaged
// is not taken for a missing file: it ends the loading before play as an
// unreadable loose file does, named, beside the archive's warning. An
// archive without it loads no block and says nothing; a whole one loads it.
TEST_F(LoadingScreens, AMapsResourceFileInAnArchiveLoadsWholeIsFatalDamagedAndIsNothingAbsent) {
    const std::string file = "maps/demo_resources.xml";
    const std::string text = testsupport::ReadFile(Home / ("data/" + file));
    SetDataFile(file, nullptr);
    // The game mounts the data folders' archives as it starts.
    OFileSystem::SetArchiveAdder(KResource::addPakFile);
    struct Case {
        const char* what;
        bool inArchive;
        bool damaged;
    };
    const Case cases[] = {{"whole", true, false}, {"damaged", true, true}, {"absent", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<testsupport::sZipEntry> entries = {{"maps/other_resources.xml", "<resources/>"}};
        if (c.inArchive) entries.push_back({file, text, c.damaged});
        // The last case's archive goes before it is written anew.
        KResource::cleanup();
        ASSERT_TRUE(testsupport::WriteStoredZip(Home / "data.pak", entries));
        const std::string box = NewGameFromMenu();
        const std::vector<std::string> warnings = setup.log.Warnings();
        OResourceManager* resources = OResourceManager::Exists() ? OResourceManager::G() : nullptr;
        if (c.damaged) {
            EXPECT_NE(box.find("Can't load resource file: " + file), std::string::npos) << box;
            EXPECT_TRUE(setup.log.Contains("Resource: checksum error in '" + file + "' of archive '" +
                                           Home / "data.pak" + "', WARNING"));
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("Load file error: " + file), std::string::npos) << warnings[0];
        } else {
            EXPECT_EQ(box, "no exit");
            EXPECT_TRUE(warnings.empty()) << warnings[0];
            ASSERT_TRUE(resources);
            EXPECT_EQ(resources->GameResourceFile, c.inArchive ? file : "");
            EXPECT_EQ(resources->FindLoadedResourceBlock(file.c_str(), "game") >= 0, c.inArchive);
            if (!c.inArchive) {
                EXPECT_FALSE(setup.log.Contains(file));
            }
        }
        OGame::Delete();
    }
    KResource::cleanup();
}

TEST_F(LoadingScreens, GamePlayThatNeverFinishesIsTriedTwiceThenFatal) {
    ReachMenu();
    ScopedFinish finish([] {
        ++gFinishCalls;
        return false;
    });
    PostGameEvent(GameWindow(), GAME_EVENT_CONTINUE_GAME);
    ASSERT_TRUE(FramesUntil([] { return OLoadingScreenSmall::Exists(); }));
    ASSERT_TRUE(FramesUntil([] { return gFinishCalls == 1; }));
    EXPECT_FALSE(OGame::G()->LoadGamePlay);  // the second attempt is a new game
    EXPECT_EQ(Small()->Percent, 0.0f);
    testsupport::ScopedExitThrows exitThrows;
    // The worlds load again within one tick of the still clock, then the
    // second attempt fails.
    EXPECT_THROW(Small()->Tick(0, 60), testsupport::ProcessExit);
    EXPECT_EQ(gFinishCalls, 2);
    EXPECT_TRUE(setup.log.Contains("Game play could not be created for map '"));
}

}  // namespace
