// The demo's intro drawn on a real window, read back at the flat sky of its
// first stage, in its frame and where its first subtitle stands.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/_include/IEngine.h"
#include "engine/core/OTickTimer.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/widget/OMessageWindow.h"
#include "game/cutscene/OCutsceneModule.h"
#include "game/cutscene/OCutsceneView.h"
#include "game/entity/OProtoCatalog.h"
#include "game/gui/OWindowManager.h"
#include "game/main/OProfile.h"
#include "game/main/OSettings.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/DemoEngine.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr int kWidth = 1366, kHeight = 854;

class CutscenePixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::StartDemoEngine(kWidth, kHeight);
        ASSERT_NE(gEngine, nullptr) << "run under xvfb-run";
        OSettings::New();
        OProfile::New()->Options.Clear();
        OProfile::G()->Create();
        OWindowManager::New()->CreateGameWindows();
        if (!OTransformationResources::Exists()) OTransformationResources::New();
        OMessageResources* messages = OMessageResources::Exists() ? OMessageResources::G() : OMessageResources::New();
        messages->LoadFontProperties();
        messages->LoadMessageTexts();
        OProtoCatalog::New()->Create();
        while (OProtoCatalog::G()->LoadOneProto()) {
        }
    }
    void TearDown() override {
        OCutsceneModule::Delete();
        OProtoCatalog::Delete();
        OWindowManager::Delete();
        OProfile::Delete();
        OSettings::Delete();
        testsupport::StopDemoEngine();
    }

    testsupport::LogCapture log;
};

// Line 1 of stage 1 comes at 1 s, after the 1 s fade from black; the sky's
// probe is CUTSCENE_PROBES of tools/demo_pictures/cutscene.py, window row y
// showing world row y + 85.
TEST_F(CutscenePixelTest, TheFirstStageAndItsSubtitleShowInTheFrame) {
    // The game window's GUI clock ticks the stage's timer too: held still, it
    // leaves the stage's time to the ticks below, however long the frames take.
    testsupport::FakeClock clock;
    OCutsceneModule::New()->Create();
    OCutsceneView* view = OCutsceneModule::G()->CutsceneView;
    for (int tick = 0; tick < 90; ++tick) {
        gGuiTickTimer.TickAll();
        view->Tick(0, 60);
        gEngine->GetMainMessageWindow()->Update(1000.0f / 60.0f);
    }
    ASSERT_EQ(view->FadeWidget, nullptr);
    ASSERT_NE(view->Subtitle, nullptr);
    gEngine->GetMainMessageWindow()->Update(17.0f);
    const std::vector<uint32_t> pixels = testsupport::ReadBackBuffer(kWidth, kHeight);
    const auto at = [&pixels](int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + x]; };
    using testsupport::Blue, testsupport::Green, testsupport::Red;
    const auto near = [](uint32_t pixel, int r, int g, int b) {
        return std::abs(Red(pixel) - r) <= 3 && std::abs(Green(pixel) - g) <= 3 && std::abs(Blue(pixel) - b) <= 3;
    };
    EXPECT_TRUE(near(at(200, 300 - 85), 236, 168, 112)) << std::hex << at(200, 300 - 85);
    EXPECT_TRUE(near(at(300, 10), 18, 16, 20)) << std::hex << at(300, 10);  // the top of the frame
    // The subtitle's row is centred above window row 840: something there
    // is not the frame's dark.
    int lit = 0;
    for (int y = 805; y < 840; ++y)
        for (int x = 483; x < 883; ++x) lit += !near(at(x, y), 18, 16, 20);
    EXPECT_GT(lit, 100);
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{});
}

}  // namespace
