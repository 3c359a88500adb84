// The demo's menu world drawn behind the menu on a real window, read back at
// the points its pictures keep flat.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/_include/IEngine.h"
#include "engine/widget/OMessageWindow.h"
#include "game/entity/OProtoCatalog.h"
#include "game/gui/OWindowManager.h"
#include "game/main/OProfile.h"
#include "game/main/OSettings.h"
#include "game/menu/OMenuModule.h"
#include "game/menu/OMenuView.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/DemoEngine.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr int kWidth = 1366, kHeight = 854;

class MenuPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::StartDemoEngine(kWidth, kHeight);
        ASSERT_NE(gEngine, nullptr) << "run under xvfb-run";
        OSettings::New();
        OProfile::New()->Options.Clear();
        OProfile::G()->Profiles.push_back({"player", 0});
        OWindowManager::New()->CreateGameWindows();
        OProtoCatalog::New()->Create();
        while (OProtoCatalog::G()->LoadOneProto()) {
        }
    }
    void TearDown() override {
        OMenuModule::Delete();
        OProtoCatalog::Delete();
        OWindowManager::Delete();
        OProfile::Delete();
        OSettings::Delete();
        testsupport::StopDemoEngine();
    }

    static bool Near(uint32_t pixel, uint32_t expected) {
        using testsupport::Blue, testsupport::Green, testsupport::Red;
        return std::abs(Red(pixel) - Red(expected)) <= 3 && std::abs(Green(pixel) - Green(expected)) <= 3 &&
               std::abs(Blue(pixel) - Blue(expected)) <= 3;
    }

    testsupport::LogCapture log;
};

// Window row y shows world row y + 85. The points are the flat water of the
// backdrop and the lantern's core, as tools/demo_pictures/menu.py draws them
// (MENU_PROBES), the lantern standing at (1196, 520) of the world, and the
// play button's face (WIDGET_PROBES of widgets.py) at (775, 240) of the view.
TEST_F(MenuPixelTest, TheBayTheLanternAndThePlayButtonShowOnceTheMenuHasFadedIn) {
    OMenuModule* menu = OMenuModule::New();
    menu->SetMenuWorldID("menu");
    menu->Create();
    for (int frame = 0; frame < 40 && menu->MenuView->FadeWidget; ++frame)
        gEngine->GetMainMessageWindow()->Update(17.0f);
    ASSERT_EQ(menu->MenuView->FadeWidget, nullptr);
    gEngine->GetMainMessageWindow()->Update(17.0f);
    const std::vector<uint32_t> pixels = testsupport::ReadBackBuffer(kWidth, kHeight);
    const auto at = [&pixels](int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + x]; };
    const struct {
        const char* what;
        int x, y;
        uint32_t colour;
    } kProbes[] = {
        {"water", 300, 900 - 85, 0x1e346e},
        {"lantern", 1196 + 40, 520 + 46 - 85, 0xffd68c},
        {"play button", 775 + 10, 240 + 10 - 85, 0x8d5b31},
    };
    for (const auto& p : kProbes)
        EXPECT_TRUE(Near(at(p.x, p.y), p.colour)) << p.what << ": " << std::hex << at(p.x, p.y);
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{});
}

}  // namespace
