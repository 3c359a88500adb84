/*
 * Draws two lines of a scene through a viewport placed at (100, 100), 300 by 200, on a Direct3D 9
 * window, and reads the back buffer before and after. SetUp creates the engine with the foreground
 * assumed for Xvfb. TearDown deletes the engine and resets the process-wide renderer kind and
 * cursor state. The test checks that scene coordinates land at the viewport position minus its
 * offset, and that rendering changes no pixel outside the viewport rectangle.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/_include/CreateEngine.h"
#include "engine/_include/IEngine.h"
#include "engine/_include/IRenderTarget.h"
#include "engine/_include/IScene.h"
#include "engine/_include/IViewPort.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/main/OEngine.h"
#include "platform/KDuvo.h"
#include "platform/KWindow.h"
#include "platform/os/Window.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/EngineTestSetup.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

std::vector<uint32_t> ReadBackBuffer() { return testsupport::ReadBackBuffer(kWidth, kHeight); }

class SceneViewPortPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No window manager hands out the focus under Xvfb.
        setenv("GAME_ASSUME_FOREGROUND", "1", 1);
        OMessageResources::New();
        CreateEngine(testsupport::EngineTestSetup::Params(sEngineParams::RENDERER_DIRECTX9, kWidth, kHeight));
        ASSERT_NE(gEngine, nullptr) << "run under xvfb-run";
    }
    void TearDown() override {
        OEngine::Delete();
        OMessageResources::Delete();
        KDuvo::rendererKind = K_RENDERER_OPENGL;
        KWindow::cursorHidden = false;
        os::ShowSystemCursor();
    }

    testsupport::LogCapture log;
};

TEST_F(SceneViewPortPixelTest, LinesLandAtScenePositionPlusPosMinusOffsetAndStayInsideTheView) {
    IScene* scene = gEngine->CreateScene();
    const OIdx group = scene->CreateLineGroup();
    // Both lines reach far beyond the view; half pixels put them on pixel centres.
    scene->AddLine(group, -500, 30.5f, 1500, 30.5f, 1, 0, 0, 1);
    scene->AddLine(group, 150.5f, -500, 150.5f, 1500, 0, 1, 0, 1);
    scene->EnableLineGroupsRender(true);

    IRenderTarget* target = gEngine->GetMainRenderTarget();
    IViewPort* view = target->CreateViewPort(100, 100, 300, 200);
    view->SetBounds(0, 0, 2000, 2000);
    view->SetOffset(OVector2(50, 0));

    KWindow* window = OGraphicsEngine::G()->Window;
    window->setViewTransform(0, 0, 0, 1, true);
    const std::vector<uint32_t> before = ReadBackBuffer();
    view->Render(scene);
    const std::vector<uint32_t> after = ReadBackBuffer();

    // Scene (x, y) lands at (x + 100 - 50, y + 100 - 0).
    const auto at = [&after](int x, int y) { return after[size_t(y) * kWidth + x]; };
    // The red line at scene y 30.5 lands on row 130. With offset 50, columns 120 and 399 both fall
    // inside the viewport's span from 100 to 399.
    EXPECT_EQ(at(120, 130), 0xFF0000u);
    EXPECT_EQ(at(399, 130), 0xFF0000u);
    // The green line at scene x 150.5 maps to column 150 + 100 - 50 = 200 and should cover the
    // viewport's rows near the top and the bottom.
    EXPECT_EQ(at(200, 101), 0x00FF00u);
    EXPECT_EQ(at(200, 299), 0x00FF00u);
    // The next row and the next column do not carry the line colours, so each line is one pixel
    // wide.
    EXPECT_NE(at(120, 131), 0xFF0000u);
    EXPECT_NE(at(201, 200), 0x00FF00u);

    // Counts pixels outside the 300 by 200 rectangle that differ from the frame read before
    // rendering. Lines reaching from -500 to 1500 must be cut at its edges.
    int changedOutside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= 100 && x < 400 && y >= 100 && y < 300;
            if (!inside && before[size_t(y) * kWidth + x] != at(x, y)) ++changedOutside;
        }
    EXPECT_EQ(changedOutside, 0);

    target->DeleteViewPort(view);
    gEngine->DeleteScene(scene);
}

}  // namespace
