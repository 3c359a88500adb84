// The demo's main menu as the game shows it, on a fake window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "game/main/OGame.h"
#include "game/main/OProfile.h"
#include "tests/support/TempDir.h"
#include "game/main/OSoundManager.h"
#include "game/menu/OMainMenuExit.h"
#include "game/menu/OMenuDialogSmall.h"
#include "game/menu/OMenuLogic.h"
#include "game/menu/OMenuModule.h"
#include "game/menu/OMenuView.h"
#include "game/menu/OMenuWorld.h"
#include "game/play/lightning/OLightningManager.h"
#include "tests/game/DemoGame.h"

namespace {

class MenuDemo : public gametest::DemoGame {};

// Twenty-one seconds of the menu: its script has set the storm going, the
// gull has taken off, the theme plays; nothing to warn about on the way.
TEST_F(MenuDemo, TheMenuRunsTheDemoScriptWithoutAWarning) {
    Start();
    ASSERT_TRUE(FramesUntil([] { return OMenuModule::Exists(); }));
    OMenuModule* menu = OMenuModule::G();
    EXPECT_TRUE(FramesUntil([menu] { return menu->MenuView->FadeWidget == nullptr; }, 40));
    ASSERT_TRUE(FramesUntil([menu] { return menu->GetTickCount() > 21 * OModule::kTickFps; }, 3000));
    OMenuWorld* world = menu->MenuLogic->World;
    EXPECT_EQ(world->EntityCollection.GetOccupied(), 3);
    EXPECT_EQ(OLightningManager::G()->FrequencyInSec, 15);
    EXPECT_TRUE(OSoundManager::G()->IsMusicPlaying("music_menu"));
    EXPECT_TRUE(OSoundManager::G()->IsAmbientPlaying("ambient_menu"));
    EXPECT_EQ(setup.log.Warnings(), std::vector<std::string>{});
}

// A fresh home: the name comes first, typed and taken with Return; the main
// menu greets the new profile, and play goes through the difficulty and the
// menu's fade to the intro.
TEST_F(MenuDemo, AFirstStartTakesTheNameThenPlayLeadsToTheIntro) {
    Start();
    ASSERT_TRUE(FramesUntil([] { return OMenuModule::Exists() && !MenuView()->FadeWidget; }));
    ASSERT_NE(MenuView()->ProfileMenuNew, nullptr);
    for (char c : std::string("Wren")) {
        sEngineEvent typed;
        typed.Type = ENGINE_EVENT_CHAR;
        typed.Char = static_cast<uint8_t>(c);
        Send(typed);
    }
    Key(ENGINE_KEY_RETURN);
    ASSERT_NE(MenuView()->MainMenu, nullptr);
    EXPECT_EQ(MenuView()->MainMenu->ProfileName.Text->Text, "Welcome, Wren!");
    EXPECT_EQ(OProfile::G()->GetActiveProfileName(), "Wren");
    PlayCutscenes = true;
    PressPlay();
    ASSERT_TRUE(FramesUntil([] { return OCutsceneModule::Exists(); }, 80));
    EXPECT_EQ(setup.log.Warnings(), std::vector<std::string>{});
}

// The demo ships without the developer's file: E in the main menu leaves
// the story as it is and the version line is the plain one. A developer's
// own "cheats.xml" beside "game.settings" switches the shortcuts on.
TEST_F(MenuDemo, TheDeveloperShortcutsNeedTheDevelopersOwnCheatsFile) {
    for (const bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "with the developer's file" : "as shipped");
        if (developer) {
            OGame::Delete();
            Home.Write("cheats.xml", "<cheats><variables keyboard_shortcuts_enabled=\"true\"/></cheats>");
        }
        ASSERT_NO_FATAL_FAILURE(ReachMenu());
        const std::string version = MenuView()->VersionText.TextProto.TextProtoProperties.Text;
        EXPECT_EQ(version.find("cheats.xml loaded") != std::string::npos, developer) << version;
        Key(ENGINE_KEY_E);
        EXPECT_EQ(OProfile::G()->StoryProgress.StoryFinished, developer);
    }
}

// Exit asks first; its confirmation fades the menu and the music out and
// ends the game.
TEST_F(MenuDemo, ExitAsksAndQuits) {
    ReachMenu();
    ClickOn(&MenuView()->MainMenu->ExitButton);
    ASSERT_NE(MenuView()->MainMenuExit, nullptr);
    ClickOn(&MenuView()->MainMenuExit->CancelButton);
    ASSERT_NE(MenuView()->MainMenu, nullptr);
    ClickOn(&MenuView()->MainMenu->ExitButton);
    ClickOn(&MenuView()->MainMenuExit->ExitButton);
    EXPECT_FALSE(gEngine->IsQuitRequested());
    ASSERT_TRUE(FramesUntil([] { return gEngine->IsQuitRequested(); }, 80));
    EXPECT_EQ(OSoundManager::G()->MusicFade.FadeInSec, 1.5f);
}

// A damaged profile list is made anew at start: the main menu comes with the
// notice over it, and its OK closes it.
TEST_F(MenuDemo, ADamagedProfileListShowsTheNoticeOverTheMainMenu) {
    ReachMenu();
    OGame::Delete();
    testsupport::WriteFile(OFileSystem::MakeUserPath("profile.xml"), "<profile><data");
    Start();
    ASSERT_TRUE(FramesUntil([] { return OMenuModule::Exists() && !MenuView()->FadeWidget; }));
    ASSERT_NE(MenuView()->MainMenu, nullptr);
    ASSERT_NE(MenuView()->DialogSmall, nullptr);
    ClickOn(&MenuView()->MainMenu->PlayButton);  // the notice is modal
    EXPECT_EQ(MenuView()->DifficultyMenu, nullptr);
    ClickOn(&MenuView()->DialogSmall->YesButton);
    ASSERT_TRUE(FramesUntil([] { return MenuView()->DialogSmall == nullptr; }, 30));
    EXPECT_NE(MenuView()->MainMenu, nullptr);
}

}  // namespace
