// The fade overlay on a real window, read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/_include/IEngine.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/widget/OFadeWidget.h"
#include "engine/widget/OMessageWindow.h"
#include "platform/KWindow.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/DemoEngine.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WidgetTestWindow.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

class FadePixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::StartDemoEngine(kWidth, kHeight);
        ASSERT_NE(gEngine, nullptr) << "run under xvfb-run";
        Window = gEngine->GetMainMessageWindow();
        testsupport::WidgetTestWindow::StandInAsGameWindow(Window);
    }
    void TearDown() override {
        delete Fade;
        testsupport::StopDemoEngine();
    }

    testsupport::LogCapture log;
    OMessageWindow* Window = nullptr;
    OFadeWidget* Fade = nullptr;
};

TEST_F(FadePixelTest, HalfWayInARedOverlayTintsWhiteToPink) {
    Fade = new OFadeWidget();
    sRect rect;
    rect.x1 = 100.0f;
    rect.y1 = 100.0f;
    rect.x2 = 300.0f;
    rect.y2 = 200.0f;
    Fade->Create(Window, rect, sColor(1.0f, 0.0f, 0.0f, 1.0f));
    // The rectangle is in window coordinates whatever the widget's place.
    Fade->SetPos(50.0f, 50.0f);
    Fade->StartFadeIn(0, 1.0f);
    Window->Update(500.0f);
    ASSERT_FLOAT_EQ(Fade->FadeData.Alpha, 0.5f);

    KWindow* window = OGraphicsEngine::G()->Window;
    window->setClearColor(1, 1, 1, 1);
    window->setViewTransform(0, 0, 0, 1, true);
    Fade->Render();
    const std::vector<uint32_t> pixels = testsupport::ReadBackBuffer(kWidth, kHeight);
    const auto at = [&pixels](int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + x]; };

    for (const auto& [x, y] : {std::pair{100, 100}, std::pair{200, 150}, std::pair{299, 199}}) {
        const uint32_t pixel = at(x, y);
        EXPECT_NEAR(testsupport::Red(pixel), 255, 2) << x << "," << y;
        EXPECT_NEAR(testsupport::Green(pixel), 128, 2) << x << "," << y;
        EXPECT_NEAR(testsupport::Blue(pixel), 128, 2) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{99, 150}, std::pair{300, 150}, std::pair{200, 99}, std::pair{200, 200},
                               std::pair{60, 60}}) {
        EXPECT_EQ(at(x, y), 0xFFFFFFu) << x << "," << y;
    }
}

}  // namespace
