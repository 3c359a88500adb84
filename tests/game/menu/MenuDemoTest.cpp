// The demo's main menu as the game shows it, on a fake window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/main/OSoundManager.h"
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

}  // namespace
