#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/_include/IEngine.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/widget/OMessageWindow.h"
#include "platform/KWindow.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/DemoEngine.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WidgetTestWindow.h"

// The demo engine on a real window, its main message window standing in as
// the game window and the demo's widget layout loaded. Frames are drawn over
// a cleared background and read back whole.
class DemoWindowFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 640, kHeight = 480;

    void SetUp() override {
        testsupport::StartDemoEngine(kWidth, kHeight);
        ASSERT_NE(gEngine, nullptr) << "run under xvfb-run";
        Window = gEngine->GetMainMessageWindow();
        testsupport::WidgetTestWindow::StandInAsGameWindow(Window);
        Gui = OXmlDataCache::G()->Load("gui/widgets.gui", true, "gui", true);
        ASSERT_NE(Gui, nullptr);
    }
    void TearDown() override {
        DeleteWidgets();
        if (Gui) OXmlDataCache::G()->Release(Gui);
        testsupport::StopDemoEngine();
    }
    // The test's widgets go before the engine does.
    virtual void DeleteWidgets() {}

    // Starts a frame cleared to the colour, drawn without a view transform.
    static void ClearTo(float r, float g, float b) {
        KWindow* window = OGraphicsEngine::G()->Window;
        window->setClearColor(r, g, b, 1);
        window->setViewTransform(0, 0, 0, 1, true);
    }
    // The frame drawn so far, as 0xRRGGBB values row by row.
    struct sFrame {
        std::vector<uint32_t> Pixels;
        uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * kWidth + x]; }
        // The pixel is within 2 of the colour in every channel.
        bool Near(int x, int y, int r, int g, int b) const {
            const uint32_t pixel = At(x, y);
            return std::abs(testsupport::Red(pixel) - r) <= 2 && std::abs(testsupport::Green(pixel) - g) <= 2 &&
                   std::abs(testsupport::Blue(pixel) - b) <= 2;
        }
    };
    static sFrame ReadFrame() { return {testsupport::ReadBackBuffer(kWidth, kHeight)}; }

    testsupport::LogCapture log;
    OMessageWindow* Window = nullptr;
    OXmlData* Gui = nullptr;
};
