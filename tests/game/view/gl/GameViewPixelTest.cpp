// The game view drawing the demo's first location on a real window,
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
#include "game/bubble/OFixedBubble.h"
#include "game/entity/OProtoCatalog.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OWindowManager.h"
#include "engine/core/OTickTimer.h"
#include "game/dialog/ODialogBook.h"
#include "game/main/OGame.h"
#include "game/main/OProfile.h"
#include "game/main/OProfileProgressData.h"
#include "game/main/OSettings.h"
#include "game/main/OSoundManager.h"
#include "game/play/book/OBookManager.h"
#include "game/play/items/OInventory.h"
#include "game/play/OGameManager.h"
#include "game/play/OVariables.h"
#include "game/view/OGameView.h"
#include "game/world/OGameLogic.h"
#include "platform/KWindow.h"
#include "platform/image/KImage.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/DemoEngine.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GameObject.h"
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
            logic.reset();
        OProtoCatalog::Delete();
        OVariables::Delete();
        OWindowManager::Delete();
        OProfile::Delete();
        testsupport::StopDemoEngine();
    }

    // A pixel of the picture as decoded: red in the low byte, alpha in the high.
    static uint32_t DecodedPixel(const std::string& file, int x, int y) {
        const std::string bytes = testsupport::ReadFile(file);
        KImage image;
        EXPECT_TRUE(KImage::decodeFromMemory(KImage::getFormatFromName(file.c_str()),
                                             reinterpret_cast<const uint8_t*>(bytes.data()),
                                             static_cast<uint32_t>(bytes.size()), &image));
        return image.pixels[static_cast<size_t>(y) * image.width + x];
    }
    // A pixel of the picture in the back buffer's layout.
    static uint32_t PicturePixel(const std::string& file, int x, int y) {
        const uint32_t p = DecodedPixel(file, x, y);
        return (p & 0xFF) << 16 | (p >> 8 & 0xFF) << 8 | (p >> 16 & 0xFF);
    }
    static uint32_t PictureAlpha(const std::string& file, int x, int y) { return DecodedPixel(file, x, y) >> 24; }
    static bool Near(uint32_t pixel, uint32_t expected) {
        using testsupport::Blue, testsupport::Green, testsupport::Red;
        return std::abs(Red(pixel) - Red(expected)) <= 3 && std::abs(Green(pixel) - Green(expected)) <= 3 &&
               std::abs(Blue(pixel) - Blue(expected)) <= 3;
    }

    // Game play makes its own logic and game variables.
    OGameManager* StartGamePlay() {
        logic.reset();
        OVariables::Delete();
        OSettings::New();
        // The demo's script counts its trophies on the profile.
        OProfile::G()->TrophiesData.Create();
        testsupport::GameFlags();
        OGameManager* game = OGameManager::New();
        game->Create();
        while (game->GetLogic()->LoadOneWorld()) {
        }
        EXPECT_TRUE(game->CreateAfterGameLogicCreation());
        KWindow* window = OGraphicsEngine::G()->Window;
        window->setClearColor(0, 0, 0, 1);
        window->setViewTransform(0, 0, 0, 1, true);
        return game;
    }

    // Frames 17 ms apart on a hand-driven clock (a FakeClock of the test)
    // until the GUI clock has run that many more ticks.
    static void GuiTicks(uint64_t count) {
        OGameWindow* window = OWindowManager::G()->GetPrimaryGameWindow();
        const uint64_t end = window->GuiTickCounter + count;
        for (int frame = 0; frame < 1000 && window->GuiTickCounter < end; ++frame) {
            testsupport::FakeClock::Advance(17);
            gEngine->GetMainMessageWindow()->Update(17.0f);
        }
    }

    testsupport::LogCapture log;
    std::unique_ptr<OGameLogic> logic;
};

// Game play on the shore: window row y shows world row y + 85, the camera
// height. The chest's close-up then dims the shore around its square, shows
// the chest's inside in it and its close button above the corner.
TEST_F(GameViewPixelTest, TheShoreIsDrawnFromTheCameraHeightAndTheChestOpensOverIt) {
    OGameManager* game = StartGamePlay();
    for (int frame = 0; frame < 26; ++frame) gEngine->GetMainMessageWindow()->Update(17.0f);
    const std::string worlds = std::string(PROJECT_SOURCE_DIR) + "/demo/data/images/worlds/";
    const std::string background = worlds + "shore/shore_background.jpg";
    std::vector<uint32_t> pixels = testsupport::ReadBackBuffer(kWidth, kHeight);
    const auto at = [&pixels](int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + x]; };
    for (const auto& [x, y] : {std::pair{100, 20}, std::pair{683, 200}}) {
        const uint32_t sky = PicturePixel(background, x, y + 85);
        EXPECT_TRUE(Near(at(x, y), sky)) << std::hex << at(x, y) << " " << sky << " at " << std::dec << x << "," << y;
    }

    game->SetActiveNook("chest");
    for (int frame = 0; frame < 15; ++frame) gEngine->GetMainMessageWindow()->Update(17.0f);
    pixels = testsupport::ReadBackBuffer(kWidth, kHeight);
    const uint32_t shore = PicturePixel(background, 100, 400 + 85);
    uint32_t dimmed = 0;
    for (int shift : {16, 8, 0})
        dimmed |= static_cast<uint32_t>(((shore >> shift) & 0xFF) * 0.15f + 0.5f) << shift;
    EXPECT_TRUE(Near(at(100, 400), dimmed)) << std::hex << at(100, 400) << " " << dimmed;
    const uint32_t chest = PicturePixel(worlds + "chest/chest_inside.jpg", 256, 256);
    EXPECT_TRUE(Near(at(427 + 256, 120 + 256), chest)) << std::hex << at(683, 376) << " " << chest;
    // The close button sits at (472, -60) from the square's corner, enabled.
    const uint32_t button = PicturePixel(std::string(PROJECT_SOURCE_DIR) + "/demo/data/images/window_close_button.png", 20, 20);
    EXPECT_TRUE(Near(at(427 + 492, 120 - 40), button)) << std::hex << at(919, 80) << " " << button;
    OGameManager::Delete();
    OSettings::Delete();
}

// Game play opens behind a black overlay that fades away within a third
// of a second of frames.
TEST_F(GameViewPixelTest, GamePlayOpensFromBlackOntoTheShore) {
    StartGamePlay();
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

// The HUD slides in over the shore: the centre bar's flat inside and the
// map button at their places. In a monologue it slides away again and the
// shore shows there.
TEST_F(GameViewPixelTest, TheHudSlidesInOverTheShoreAndAwayInAMonologue) {
    testsupport::FakeClock clock;
    OGameManager* game = StartGamePlay();
    GuiTicks(40);
    // The shore's greeting bubble lies over the bottom edge: it is not looked at here.
    ASSERT_NE(game->FixedBubbleFromScript, nullptr);
    game->FixedBubbleFromScript->SetVisible(false);
    GuiTicks(1);
    const std::string data = std::string(PROJECT_SOURCE_DIR) + "/demo/data/";
    std::vector<uint32_t> pixels = testsupport::ReadBackBuffer(kWidth, kHeight);
    const auto at = [&pixels](int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + x]; };
    const uint32_t bar = PicturePixel(data + "images/hud/centre.png", 503, 62);
    EXPECT_TRUE(Near(at(683, 800), bar)) << std::hex << at(683, 800) << " " << bar;
    // The map button lies at (20, 26) of the left panel, whose top is at 678.
    const uint32_t map = PicturePixel(data + "images/hud/button.png", 10, 26);
    EXPECT_TRUE(Near(at(30, 730), map)) << std::hex << at(30, 730) << " " << map;

    game->GameMode = OGameManager::GAME_MODE_MONOLOGUE;
    GuiTicks(40);
    pixels = testsupport::ReadBackBuffer(kWidth, kHeight);
    const uint32_t shore = PicturePixel(data + "images/worlds/shore/shore_background.jpg", 683, 800 + 85);
    EXPECT_TRUE(Near(at(683, 800), shore)) << std::hex << at(683, 800) << " " << shore;
    OGameManager::Delete();
    OSettings::Delete();
}

// The first arrival on the shore shows the fixed bubble on the bottom edge:
// its bottom row's parchment just above the edge, in a middle piece.
TEST_F(GameViewPixelTest, TheFirstFixedBubbleLiesOnTheBottomEdge) {
    OGameManager* game = StartGamePlay();
    for (int frame = 0; frame < 30; ++frame) gEngine->GetMainMessageWindow()->Update(17.0f);
    ASSERT_NE(game->FixedBubbleFromScript, nullptr);
    const std::vector<uint32_t> pixels = testsupport::ReadBackBuffer(kWidth, kHeight);
    constexpr uint32_t kBubbleFill = 0xF6E8C4;  // BUBBLE_FILL of tools/demo_pictures/bubbles.py
    for (const int x : {40, 683, 1320}) {
        const uint32_t pixel = pixels[static_cast<size_t>(kHeight - 8) * kWidth + x];
        EXPECT_TRUE(Near(pixel, kBubbleFill)) << std::hex << pixel << " at " << std::dec << x;
    }
    OGameManager::Delete();
    OSettings::Delete();
}

// The map opened from the shore on the advanced difficulty, which shows no
// objectives: 28 GUI ticks after the HUD's event it has faded in, with the
// shore's visited seal centred on (430, 560) and the red pin the demo's
// script puts there above it.
TEST_F(GameViewPixelTest, TheOpenMapShowsTheShoreVisitedWithThePinAboveIt) {
    testsupport::FakeClock clock;
    OSoundManager::New()->Create();
    OSoundManager::G()->LoadGroup("game_common");
    OProfile::G()->GetProgressData()->Difficulty = 2;
    OGameManager* game = StartGamePlay();
    GuiTicks(40);
    game->OnEvent(nullptr, nullptr, GAME_EVENT_MAP_OPEN, 0);
    ASSERT_NE(game->DialogMap, nullptr);
    GuiTicks(28);
    const std::vector<uint32_t> pixels = testsupport::ReadBackBuffer(kWidth, kHeight);
    const auto at = [&pixels](int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + x]; };
    // MAP_VISITED of tools/demo_pictures/map_dialog.py, and the pin's red at
    // (24, 36) of its 48 x 72 picture placed at (406, 418).
    EXPECT_TRUE(Near(at(430, 560), 0x3E9654)) << std::hex << at(430, 560);
    EXPECT_TRUE(Near(at(430, 454), 0xDC3C32)) << std::hex << at(430, 454);
    OGameManager::Delete();
    OSettings::Delete();
    OSoundManager::Delete();
}

// The journal open on story 1 with its green medal: the shore darkened to
// 15 % beside the book, the medal drawn at its place.
TEST_F(GameViewPixelTest, TheOpenJournalDarkensTheShoreAroundItAndShowsTheMedal) {
    OSoundManager::New()->Create();
    OSoundManager::G()->LoadGroup("game_common");
    OGameManager* game = StartGamePlay();
    OBookManager* book = OBookManager::G();
    book->AddItem("medal_01_green", OVector2(0, 0));
    book->MedalLocked[0] = false;
    game->CreateDialogBook();
    ASSERT_NE(game->DialogBook, nullptr);
    // The book shows itself after 18 GUI ticks, then fades in.
    for (int tick = 0; tick < ODialogBook::kOpenDelayTicks; ++tick) {
        gGuiTickTimer.TickAll();
        game->GetActiveView()->TickTree(static_cast<uint64_t>(tick), 60);
    }
    for (int frame = 0; frame < 30; ++frame) gEngine->GetMainMessageWindow()->Update(17.0f);
    const std::vector<uint32_t> pixels = testsupport::ReadBackBuffer(kWidth, kHeight);
    const auto at = [&pixels](int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + x]; };
    const std::string background =
        std::string(PROJECT_SOURCE_DIR) + "/demo/data/images/worlds/shore/shore_background.jpg";
    for (const auto& [x, y] : {std::pair{30, 300}, std::pair{1330, 300}, std::pair{683, 20}}) {
        const uint32_t shore = PicturePixel(background, x, y + 85);
        uint32_t dimmed = 0;
        for (int shift : {16, 8, 0})
            dimmed |= static_cast<uint32_t>(((shore >> shift) & 0xFF) * 0.15f + 0.5f) << shift;
        EXPECT_TRUE(Near(at(x, y), dimmed)) << std::hex << at(x, y) << " " << dimmed << " at " << std::dec << x;
    }
    // The green medal, 100 x 100 at (768, 300) of the book, 85 above the
    // screen: BOOK_MEDAL_GREEN of tools/demo_pictures/journal.py.
    EXPECT_TRUE(Near(at(818, 265), 0x3EAA54)) << std::hex << at(818, 265);
    OGameManager::Delete();
    OSettings::Delete();
    OSoundManager::Delete();
}

// The key held by the inventory lies in the first slot of the bar, at
// (397, 752) and its picture's offset (-6, -4).
TEST_F(GameViewPixelTest, TheKeyLiesInTheFirstInventorySlot) {
    testsupport::FakeClock clock;
    OGameManager* game = StartGamePlay();
    OInventory::G()->AddItem("key", OVector2(683, 400));
    OInventory::G()->Items[0]->T = 1.0f;
    OInventory::G()->Changed = true;
    GuiTicks(40);
    ASSERT_NE(game->FixedBubbleFromScript, nullptr);
    game->FixedBubbleFromScript->SetVisible(false);
    GuiTicks(1);
    const std::string key = std::string(PROJECT_SOURCE_DIR) + "/demo/data/images/items/key.png";
    int keyX = -1;
    int keyY = 48;
    for (int x = 30; x < 66 && keyX < 0; ++x)
        if (PictureAlpha(key, x, keyY) == 255) keyX = x;
    ASSERT_GE(keyX, 0) << "an opaque pixel on the key's middle row";
    const std::vector<uint32_t> pixels = testsupport::ReadBackBuffer(kWidth, kHeight);
    const int x = 397 - 6 + keyX;
    const int y = 752 - 4 + keyY;
    const uint32_t pixel = pixels[static_cast<size_t>(y) * kWidth + x];
    EXPECT_TRUE(Near(pixel, PicturePixel(key, keyX, keyY))) << std::hex << pixel;
    OGameManager::Delete();
    OSettings::Delete();
}

// A trophy won in game play slides its notice in from the left: 78 ticks
// later the card's flat parchment (SLIPPER_PROBE of
// tools/demo_pictures/hud.py) lies at its middle.
TEST_F(GameViewPixelTest, AWonTrophySlidesItsNoticeIn) {
    testsupport::FakeClock clock;
    StartGamePlay();
    GuiTicks(40);
    OProfile::G()->TrophiesData.SetAchieved("gatherer");
    GuiTicks(78);
    const std::vector<uint32_t> pixels = testsupport::ReadBackBuffer(kWidth, kHeight);
    const uint32_t pixel = pixels[static_cast<size_t>(113) * kWidth + 168];
    EXPECT_TRUE(Near(pixel, 0xF6E8C4)) << std::hex << pixel;
    OGameManager::Delete();
    OSettings::Delete();
}

}  // namespace
