/*
 * Tests the view port and the render target. The view tests check how a view's scroll offset is
 * clamped to its bounds at each zoom, and where a view clips and draws a scene. Each view test
 * drives one view through SetBounds, SetZoom, SetOffset and MoveOffset in sequence, and every
 * check depends on the offset the step before left. The frame time tests advance a fake
 * millisecond clock before each Update. The death tests check the panics on a second delete of a
 * view port and on a target destroyed while it still holds one.
 */
#include "engine/main/ORenderTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/_include/IModel.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/main/OModelProto.h"
#include "engine/main/OScene.h"
#include "engine/main/OViewPort.h"
#include "tests/support/Death.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeEngine.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelDataFolder.h"

namespace {

using testsupport::FakeClock;

TEST(ViewPortTest, ScrollRangeFollowsBoundsAndZoom) {
    // The game's full view over a picture 170 pixels taller than the screen.
    OViewPort view(0, 0, 1366, 854);
    // At zoom 1 the offset range is x from 0 to 1366 - 1366 = 0 and y from 0 to 1024 - 854 = 170.
    view.SetBounds(0, 0, 1366, 1024);
    struct Step {
        float zoom;
        OVector2 delta;
        bool clamped;
        OVector2 offset;
    };
    // Each step starts from the offset the previous step left. At zoom 2 the range widens on each
    // side by half the hidden part: x by (1366 - 1366/2)/2 = 341.5 and y by (854 - 854/2)/2 =
    // 213.5, so y runs from -213.5 to 170 + 213.5 = 383.5.
    const Step kSteps[] = {
        {1, {0, 100}, false, {0, 100}},
        {1, {0, 500}, true, {0, 170}},
        {1, {50, 0}, true, {0, 170}},
        {1, {-10, -500}, true, {0, 0}},
        {2, {-1000, -1000}, true, {-341.5f, -213.5f}},
        {2, {2000, 2000}, true, {341.5f, 383.5f}},
        {2, {-41.5f, -83.5f}, false, {300, 300}},
        // Back at zoom 1 the offset stays outside until the next move.
        {1, {0, 0}, true, {0, 170}},
    };
    for (const Step& step : kSteps) {
        SCOPED_TRACE(testing::Message() << "zoom " << step.zoom << " delta " << step.delta.x << "," << step.delta.y);
        view.SetZoom(step.zoom);
        // MoveOffset returns true only when the moved offset had to be clamped. A zero move still
        // clamps, as the last step shows.
        EXPECT_EQ(view.MoveOffset(step.delta), step.clamped);
        EXPECT_FLOAT_EQ(view.GetOffset().x, step.offset.x);
        EXPECT_FLOAT_EQ(view.GetOffset().y, step.offset.y);
    }
}

TEST(ViewPortTest, SetZoomLeavesTheOffsetUntilTheNextMove) {
    OViewPort view(0, 0, 1366, 854);
    view.SetBounds(0, 0, 1366, 1024);
    view.SetZoom(2);
    view.SetOffset(OVector2(341.5f, 383.5f));
    // After SetZoom(1) the stored (341.5, 383.5) lies outside the zoom-1 range of x 0 and y 0 to
    // 170, and it stays there.
    view.SetZoom(1);
    EXPECT_EQ(view.GetOffset(), OVector2(341.5f, 383.5f));
    // Setting the same offset again is what clamps it.
    view.SetOffset(view.GetOffset());
    EXPECT_EQ(view.GetOffset(), OVector2(0, 170));
}

TEST(ViewPortTest, ConstructionSetBoundsAndNarrowBounds) {
    OViewPort view(100, 50, 200, 120);
    EXPECT_EQ(view.GetPos(), OVector2(100, 50));
    EXPECT_EQ(view.GetWidth(), 200);
    EXPECT_EQ(view.GetHeight(), 120);
    EXPECT_EQ(view.GetOffset(), OVector2(0, 0));
    // The size is the bounds' second corner.
    EXPECT_EQ(OVector2(view.X1, view.Y1), OVector2(100, 50));
    EXPECT_EQ(OVector2(view.X2, view.Y2), OVector2(200, 120));
    EXPECT_EQ(view.Zoom, 1.0f);

    // SetBounds moves the offset by its first corner.
    view.SetBounds(10, 20, 1000, 1000);
    EXPECT_EQ(view.GetOffset(), OVector2(10, 20));
    // The first corner is added again, giving (20,40), which is still inside the range.
    view.SetBounds(10, 20, 1000, 1000);
    EXPECT_EQ(view.GetOffset(), OVector2(20, 40));
    // 5 is below the lower x limit of 10, and 5000 is above the upper y limit of 880.
    view.SetOffset(OVector2(5, 5000));
    EXPECT_EQ(view.GetOffset(), OVector2(10, 880));

    // Bounds narrower than the view: the lower limits are applied last and win.
    view.SetBounds(30, 40, 100, 100);
    EXPECT_EQ(view.GetOffset(), OVector2(30, 40));
    EXPECT_TRUE(view.MoveOffset(OVector2(500, 500)));
    EXPECT_EQ(view.GetOffset(), OVector2(30, 40));
}

TEST(ViewPortTest, RenderClipsToTheRectangleAndDrawsAtPosMinusOffset) {
    testsupport::LogCapture log;
    testsupport::ModelDataFolder data;
    OGraphicsEngine::New()->Window = new testsupport::FakeWindow;
    // The fake window records each clip call as text for the comparison below.
    auto* window = static_cast<testsupport::FakeWindow*>(OGraphicsEngine::G()->Window);
    data.Write("images/a.png", testsupport::ModelDataFolder::MaskPng(1, 1, {true}));
    data.WriteModel("one", "<sprite image=\"images/a.png\" x=\"0\" y=\"0\" w=\"1\" h=\"1\" offset_x=\"0\" "
                           "offset_y=\"0\"/>");
    OModelProto proto;
    ASSERT_TRUE(proto.Load("one"));
    // Prototype slot 0 of the fake engine is the one CreateModel(0, 1) below uses.
    static_cast<testsupport::FakeEngine*>(gEngine)->modelProtos[0] = &proto;
    // Element 1 of the loaded prototype is its sprite, whose image index leads to the fake picture
    // that records the blit.
    const auto* sprite = static_cast<const OModelProto::sSpriteProtoData*>(proto.GetElementCollection()[1]);
    auto* picture = static_cast<testsupport::FakeGraphic*>(
        OResourceManager::G()->GetImage(sprite->spriteProto->ImageIdx)->GetKGraphic());
    {
        OScene scene;
        IModel* model = scene.CreateModel(0, 1);
        model->SetActive(-2, true);
        model->SetPos(500, 400);
        OViewPort view(100, 50, 300, 200);
        view.SetBounds(0, 0, 2000, 2000);
        view.SetOffset(OVector2(30, 40));

        view.Render(&scene);
        // The clip runs from pos to pos plus size, (100,50) to (400,250), and is reset to zeros
        // after the scene is drawn.
        EXPECT_EQ(window->calls, (std::vector<std::string>{"setClipRegion 1 100 50 400 250", "setClipRegion 0 0 0 0 0"}));
        // The draw position is pos minus offset, (100 - 30, 50 - 40) = (70,10), added to the
        // model's (500,400). The sprite offset is 0.
        EXPECT_EQ(picture->calls.back(), "blitRegionBlendedF 0 0 1 1 570 410 0 0");
        // The model is deleted inside the block because a scene's destructor asserts that its
        // collections are empty.
        scene.DeleteModel(model);
    }
    OGraphicsEngine::Delete();
}

TEST(UpdateTimeCalculatorTest, MeanOfTheNonZeroFrameTimesCappedAt50) {
    FakeClock clock(1000);
    ORenderTarget::sUpdateTimeCalculator calculator;
    // The first call returns 1000/60.
    EXPECT_FLOAT_EQ(calculator.Update(), 16.666666f);
    struct Frame {
        uint32_t ms;
        float mean;
    };
    // Frames are cumulative. Each mean is the sum of the non-zero entries in a ring of 60 over
    // their count, and steps above 50 are stored as 50. After the 200 ms step this gives 58 * 16 +
    // 30 + 50 = 1008 over 60.
    const Frame kFrames[] = {
        {30, 16.233334f},        // 59 entries of 16 and one of 30
        {200, 1008.0f / 60},     // the stall counts 50
        {0, 992.0f / 59},        // the same millisecond stores 0, left out
        {2, 978.0f / 59},        // overwrites an initial 16
    };
    for (const Frame& frame : kFrames) {
        FakeClock::Advance(frame.ms);
        EXPECT_FLOAT_EQ(calculator.Update(), frame.mean) << "after " << frame.ms << " ms";
    }
}

TEST(UpdateTimeCalculatorTest, TheClockWrapsIn32Bits) {
    FakeClock clock(0xFFFFFFF0u);
    ORenderTarget::sUpdateTimeCalculator calculator;
    calculator.Update();
    FakeClock::Set(0x10);
    // The step is computed in unsigned 32 bits, so 0x10 - 0xFFFFFFF0 wraps to 32, which replaces
    // one 16.
    EXPECT_FLOAT_EQ(calculator.Update(), (59.0f * 16 + 32) / 60);
}

TEST(UpdateTimeCalculatorTest, FramesAllInOneMillisecondKeepTheLastMean) {
    FakeClock clock(5000);
    ORenderTarget::sUpdateTimeCalculator calculator;
    float mean = 0;
    // Every call after the first stores 0 in the same millisecond. When the last entry becomes 0,
    // no non-zero entry is left, and the previous mean of 16 is returned again.
    for (int call = 0; call < 61; ++call) mean = calculator.Update();
    // Only the last initial 16 was left before the ring held nothing but 0.
    EXPECT_FLOAT_EQ(mean, 16.0f);
    EXPECT_TRUE(std::isfinite(calculator.Update()));
    FakeClock::Advance(20);
    // The single non-zero entry of 20 gives a mean of 20.
    EXPECT_FLOAT_EQ(calculator.Update(), 20.0f);
}

class RenderTargetDeathTest : public ::testing::Test {
protected:
    testsupport::LogCapture log;
};

TEST_F(RenderTargetDeathTest, DeleteViewPortNullsAndASecondDeleteIsFatal) {
    ORenderTarget target;
    IViewPort* first = target.CreateViewPort(0, 0, 100, 100);
    IViewPort* second = target.CreateViewPort(10, 10, 50, 50);
    EXPECT_EQ(target.ViewPortCollection.GetOccupied(), 2);
    // DeleteViewPort takes the pointer by reference and sets it to null, which is why the repeated
    // call below panics.
    target.DeleteViewPort(first);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(target.ViewPortCollection.GetOccupied(), 1);
    EXPECT_PANIC(target.DeleteViewPort(first), "Invalid IViewPort pointer");
    target.DeleteViewPort(second);
    EXPECT_EQ(target.ViewPortCollection.GetOccupied(), 0);
}

TEST_F(RenderTargetDeathTest, ATargetWithAViewPortLeftIsFatal) {
    // The target's destructor asserts that no view port is left.
    EXPECT_PANIC(
        {
            ORenderTarget target;
            target.CreateViewPort(0, 0, 100, 100);
        },
        "Assertion -> ViewPortCollection.GetOccupied\\(\\) == 0 <- failed");
}

}  // namespace
