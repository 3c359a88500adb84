// The demo's widgets on a real window, read back pixel by pixel.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/_include/IEngine.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/widget/OButton.h"
#include "engine/widget/OMessageWindow.h"
#include "platform/KDuvo.h"
#include "platform/KWindow.h"
#include "platform/gl/KGLState.h"
#include "platform/os/Window.h"
#include "tests/support/DemoEngine.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WidgetTestWindow.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

struct sPixel {
    int r, g, b;
};

sPixel ReadPixel(int x, int y) {
    uint8_t rgba[4] = {};
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    KGLState::flush();  // blits wait to be drawn together
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

bool Near(const sPixel& pixel, int r, int g, int b) {
    return std::abs(pixel.r - r) <= 2 && std::abs(pixel.g - g) <= 2 && std::abs(pixel.b - b) <= 2;
}

class DemoWidgetsPixelTest : public ::testing::Test {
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
        delete Button;
        OXmlDataCache::G()->Release(Gui);
        testsupport::StopDemoEngine();
    }
    // A grey frame with the widget drawn on it.
    void Draw(OWidget* widget) {
        KWindow* window = OGraphicsEngine::G()->Window;
        window->setClearColor(0.5f, 0.5f, 0.5f, 1);
        window->setViewTransform(0, 0, 0, 1, true);
        widget->Render();
    }
    void MoveMouse(float x, float y) {
        sEngineEvent event;
        event.Type = ENGINE_EVENT_MOUSE_MOVE;
        event.X = x;
        event.Y = y;
        Window->ProcessEvent(event);
    }

    testsupport::LogCapture log;
    OMessageWindow* Window = nullptr;
    OXmlData* Gui = nullptr;
    OButton* Button = nullptr;
};

TEST_F(DemoWidgetsPixelTest, TheRectButtonShowsItsNormalAndItsOverLook) {
    Button = new OButton();
    Button->Create(Window, Gui, nullptr, "demo_rect_button");
    ASSERT_EQ(Button->Pos, OVector2(40, 40));

    // Inside the gold frame, away from the centred label.
    Draw(Button);
    EXPECT_TRUE(Near(ReadPixel(50, 50), 40, 90, 160));
    EXPECT_TRUE(Near(ReadPixel(41, 41), 230, 210, 150)) << "the frame";
    EXPECT_TRUE(Near(ReadPixel(30, 30), 128, 128, 128)) << "nothing outside";

    MoveMouse(60, 60);
    ASSERT_TRUE(Button->MouseInside);
    EXPECT_EQ(&Button->GetShownParts(), &Button->OverParts);
    Draw(Button);
    EXPECT_TRUE(Near(ReadPixel(50, 50), 70, 130, 210));
}

}  // namespace
