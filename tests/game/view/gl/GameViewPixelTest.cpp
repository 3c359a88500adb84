// The stand-in game view drawing the demo's first location on a real window,
// read back and compared with the location's background picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/_include/IEngine.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/widget/OMessageWindow.h"
#include "game/entity/OProtoCatalog.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OWindowManager.h"
#include "game/main/OGame.h"
#include "game/main/OProfile.h"
#include "game/main/OSettings.h"
#include "game/play/OGameManager.h"
#include "game/play/OVariables.h"
#include "game/view/OGameView.h"
#include "game/world/OGameLogic.h"
#include "platform/KWindow.h"
#include "platform/image/KImage.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/DemoEngine.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kWidth = 1366, kHeight = 854;

class GameViewPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::StartDemoEngine(kWidth, kHeight);
        ASSERT_NE(gEngine, nullptr) << "run under xvfb-run";
        OProfile::New()->Options.Clear();
        OProfile::G()->StoryProgress.MapsData = {"demo"};
        OProfile::G()->StoryProgress.SelectedMapIdx = 0;
        OWindowManager::New()->CreateGameWindows();
        OVariables::New();
        OProtoCatalog::New()->Create();
        while (OProtoCatalog::G()->LoadOneProto()) {
        }
        logic = std::make_unique<OGameLogic>();
        logic->Create();
        while (logic->LoadOneWorld()) {
        }
    }
    void TearDown() override {
        delete view;
        logic.reset();
        OProtoCatalog::Delete();
        OVariables::Delete();
        OWindowManager::Delete();
        OProfile::Delete();
        testsupport::StopDemoEngine();
    }

    // A pixel of the picture in the back buffer's layout.
    static uint32_t PicturePixel(const std::string& file, int x, int y) {
        const std::string bytes = testsupport::ReadFile(file);
        KImage image;
        EXPECT_TRUE(KImage::decodeFromMemory(KImage::getFormatFromName(file.c_str()),
                                             reinterpret_cast<const uint8_t*>(bytes.data()),
                                             static_cast<uint32_t>(bytes.size()), &image));
        const uint32_t p = image.pixels[static_cast<size_t>(y) * image.width + x];
        return (p & 0xFF) << 16 | (p >> 8 & 0xFF) << 8 | (p >> 16 & 0xFF);
    }
    static bool Near(uint32_t pixel, uint32_t expected) {
        using testsupport::Blue, testsupport::Green, testsupport::Red;
        return std::abs(Red(pixel) - Red(expected)) <= 3 && std::abs(Green(pixel) - Green(expected)) <= 3 &&
               std::abs(Blue(pixel) - Blue(expected)) <= 3;
    }

    testsupport::LogCapture log;
    std::unique_ptr<OGameLogic> logic;
    OGameView* view = nullptr;
};

// The camera starts at the shore's height: window row y shows world row
// y + 85, so the sky at the top of the window is the picture's sky below its
// first 85 rows.
TEST_F(GameViewPixelTest, TheShoreIsDrawnFromTheCameraHeight) {
    view = new OGameView();
    view->Create(logic.get(), OWindowManager::G()->GetPrimaryGameWindow(), gEngine->GetMainRenderTarget());
    KWindow* window = OGraphicsEngine::G()->Window;
    window->setClearColor(0, 0, 0, 1);
    window->setViewTransform(0, 0, 0, 1, true);
    gEngine->GetMainMessageWindow()->Update(17.0f);
    const std::vector<uint32_t> pixels = testsupport::ReadBackBuffer(kWidth, kHeight);
    const std::string background = std::string(PROJECT_SOURCE_DIR) + "/demo/data/images/worlds/shore/shore_background.jpg";
    for (const auto& [x, y] : {std::pair{100, 20}, std::pair{683, 200}}) {
        const uint32_t seen = pixels[static_cast<size_t>(y) * kWidth + x];
        const uint32_t sky = PicturePixel(background, x, y + 85);
        EXPECT_TRUE(Near(seen, sky)) << std::hex << seen << " " << sky << " at " << std::dec << x << "," << y;
    }
}

// Game play opens behind a black overlay that fades away within a third
// of a second of frames.
TEST_F(GameViewPixelTest, GamePlayOpensFromBlackOntoTheShore) {
    // Game play makes its own logic and game variables.
    logic.reset();
    OVariables::Delete();
    OSettings::New();
    // The demo's script counts its trophies on the profile.
    OProfile::G()->TrophiesData.Create();
    if (!OGame::Exists()) OGame::New();
    OGameManager* game = OGameManager::New();
    game->Create();
    while (game->GetLogic()->LoadOneWorld()) {
    }
    ASSERT_TRUE(game->CreateAfterGameLogicCreation());
    KWindow* window = OGraphicsEngine::G()->Window;
    window->setClearColor(0, 0, 0, 1);
    window->setViewTransform(0, 0, 0, 1, true);
    const auto centre = [] {
        return testsupport::ReadBackBuffer(kWidth, kHeight)[static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2];
    };
    const std::string background =
        std::string(PROJECT_SOURCE_DIR) + "/demo/data/images/worlds/shore/shore_background.jpg";
    const uint32_t shore = PicturePixel(background, kWidth / 2, kHeight / 2 + 85);
    // The first frame has already faded by one frame's share of the shore.
    const auto dark = [](uint32_t pixel) {
        using testsupport::Blue, testsupport::Green, testsupport::Red;
        return Red(pixel) < 16 && Green(pixel) < 16 && Blue(pixel) < 16;
    };
    ASSERT_FALSE(dark(shore));
    gEngine->GetMainMessageWindow()->Update(17.0f);
    EXPECT_TRUE(dark(centre())) << std::hex << centre();
    for (int frame = 0; frame < 25; ++frame) gEngine->GetMainMessageWindow()->Update(17.0f);
    EXPECT_TRUE(Near(centre(), shore)) << std::hex << centre() << " " << shore;
    OGameManager::Delete();
    OSettings::Delete();
}

}  // namespace
