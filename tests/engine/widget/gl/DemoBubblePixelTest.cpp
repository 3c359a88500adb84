// The demo's bubble pieces on a real window, read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/_include/IEngine.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/widget/OBubbleBackGround.h"
#include "engine/widget/OMessageWindow.h"
#include "platform/KWindow.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/DemoEngine.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WidgetTestWindow.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

class DemoBubblePixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::StartDemoEngine(kWidth, kHeight);
        ASSERT_NE(gEngine, nullptr) << "run under xvfb-run";
        Window = gEngine->GetMainMessageWindow();
        testsupport::WidgetTestWindow::StandInAsGameWindow(Window);
        Gui = OXmlDataCache::G()->Load("gui/widgets.gui", true, "gui", true);
        ASSERT_NE(Gui, nullptr);
    }
    void TearDown() override {
        Bubble.reset();
        OXmlDataCache::G()->Release(Gui);
        testsupport::StopDemoEngine();
    }

    testsupport::LogCapture log;
    OMessageWindow* Window = nullptr;
    OXmlData* Gui = nullptr;
    std::unique_ptr<OBubbleBackGround> Bubble;
};

TEST_F(DemoBubblePixelTest, TheWidePiecesDrawTheirWholeWidth) {
    Bubble = std::make_unique<OBubbleBackGround>();
    OBubbleBackGround::sParameters parameters;
    parameters.Parent = Window;
    parameters.GuiData = Gui;
    parameters.BoxWidth = 400;  // two pieces of 200
    parameters.MiddleRowCount = 1;
    Bubble->Create(parameters);
    ASSERT_EQ(Bubble->TotalWidth, 432);

    KWindow* window = OGraphicsEngine::G()->Window;
    window->setClearColor(0.5f, 0.5f, 0.5f, 1);
    window->setViewTransform(0, 0, 0, 1, true);
    Window->Update(0.0f);
    const std::vector<uint32_t> pixels = testsupport::ReadBackBuffer(kWidth, kHeight);
    const auto near = [&pixels](int x, int y, int r, int g, int b) {
        const uint32_t pixel = pixels[static_cast<size_t>(y) * kWidth + x];
        return std::abs(testsupport::Red(pixel) - r) <= 2 && std::abs(testsupport::Green(pixel) - g) <= 2 &&
               std::abs(testsupport::Blue(pixel) - b) <= 2;
    };
    // The fill, nearly opaque over the grey, along both pieces of the middle
    // row and up to the right piece; the border along the top.
    for (int x : {20, 215, 216, 415}) {
        EXPECT_TRUE(near(x, 24, 243, 238, 219)) << x;
        EXPECT_TRUE(near(x, 0, 60, 50, 40)) << x;
    }
    EXPECT_TRUE(near(430, 24, 60, 50, 40)) << "the right edge";
    EXPECT_TRUE(near(440, 24, 128, 128, 128)) << "nothing beyond";
    EXPECT_TRUE(near(200, 50, 128, 128, 128)) << "nothing below";
}

}  // namespace
