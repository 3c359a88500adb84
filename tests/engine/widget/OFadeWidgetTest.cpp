/*
 * Tests OFadeWidget under the layout fixture's panel, with Window.Frame driving 17 ms frames. A
 * fade covers the whole window and clamps its colour channels. It fades in and out, reports each
 * end to the panel as an event, and blocks clicks to widgets beneath it. It also survives its
 * owner deleting it from within those reports.
 */
#include "engine/widget/OFadeWidget.h"

#include "tests/engine/widget/WidgetLayoutFixture.h"

namespace widget_test {
namespace {

// A 0.5 s fade needs 30 frames: 29 × 17 = 493 ms falls short, while 30 × 17 = 510 ms passes it.
constexpr float kFrameMs = 17.0f;

class FadeWidgetTest : public WidgetLayoutFixture {
protected:
    OFadeWidget* MakeFade() {
        auto* fade = Window.Adopt(new OFadeWidget());
        sRect rect;
        rect.x2 = 100.0f;
        rect.y2 = 50.0f;
        // The width the widget keeps is not this 100-wide rect, and the channels 2 and -1 are
        // clamped to 1 and 0.
        fade->Create(Panel, rect, sColor(2.0f, -1.0f, 0.5f, 1.0f));
        return fade;
    }
};

TEST_F(FadeWidgetTest, CoversTheWindowWithAClampedColour) {
    OFadeWidget* fade = MakeFade();
    EXPECT_EQ(fade->GetWidth(), testsupport::WidgetTestWindow::kWidth);
    EXPECT_TRUE(fade->IsVisible());
    EXPECT_TRUE(fade->ImageIdx.IsValid());
    EXPECT_FLOAT_EQ(fade->Color.r, 1.0f);
    EXPECT_FLOAT_EQ(fade->Color.g, 0.0f);
    EXPECT_FLOAT_EQ(fade->Color.b, 0.5f);
    EXPECT_FLOAT_EQ(fade->Color.a, 1.0f);
}

TEST_F(FadeWidgetTest, FadesInThenOutAndReportsEachEnd) {
    OFadeWidget* fade = MakeFade();
    Window.TakeLog();
    fade->StartFadeIn(7, 0.5f);
    for (int frame = 1; frame <= 29; ++frame) {
        Window.Frame(kFrameMs);
        EXPECT_LT(fade->FadeData.Alpha, 1.0f) << frame;
    }
    Window.Frame(kFrameMs);
    // The frame that ends the fade sets alpha to exactly 1, but the report comes only on the next
    // frame, so the log is emptied in between.
    EXPECT_FLOAT_EQ(fade->FadeData.Alpha, 1.0f);
    Window.TakeLog();
    Window.Frame(kFrameMs);
    bool heard = false;
    // The matching line is the panel's event whose last field is the 7 given to StartFadeIn.
    for (const std::string& line : Window.TakeLog()) heard |= line.find("panel.OnEvent(") == 0 && line.find(",4,7)") != std::string::npos;
    EXPECT_TRUE(heard);

    fade->StartFadeOut(0.5f);
    // 31 frames (527 ms) outlast the 0.5 s fade-out. The widget hides and its report carries 0 as
    // its last field.
    for (int frame = 0; frame < 31; ++frame) Window.Frame(kFrameMs);
    EXPECT_FALSE(fade->IsVisible());
    bool hidden = false;
    for (const std::string& line : Window.TakeLog()) hidden |= line.find("panel.OnEvent(") == 0 && line.find(",3,0)") != std::string::npos;
    EXPECT_TRUE(hidden);
}

TEST_F(FadeWidgetTest, AFadeInDuringAFadeOutResumesFromItsAlpha) {
    OFadeWidget* fade = MakeFade();
    fade->StartFadeOut(0.5f);
    for (int frame = 0; frame < 15; ++frame) Window.Frame(kFrameMs);
    // After 15 frames (255 ms of 500), alpha lies near the middle of the fade-out.
    const float half = fade->FadeData.Alpha;
    ASSERT_GT(half, 0.3f);
    ASSERT_LT(half, 0.7f);
    // The fade-in starts from the current alpha rather than from either end, so one frame later
    // alpha is above the mid value.
    fade->StartFadeIn(1, 0.5f);
    Window.Frame(kFrameMs);
    EXPECT_GT(fade->FadeData.Alpha, half);
}

TEST_F(FadeWidgetTest, SwallowsClicksWhileVisible) {
    auto* below = Window.Make("below", Panel, 10, 10, 50, 50);
    below->SetEnabled(true);
    // Made after "below", the fade lies on top of it across the whole window, so the click at (20,
    // 20) reaches nothing under it.
    MakeFade();
    Window.Move(20, 20);
    Window.Down();
    Window.Up();
    for (const std::string& line : Window.TakeLog()) EXPECT_EQ(line.find("below.OnMouse"), std::string::npos) << line;
}

TEST_F(FadeWidgetTest, AnOwnerMayDeleteItOnEitherEnd) {
    for (const char* which : {"in", "out"}) {
        OWidgetRef fade(MakeFade());
        // The panel's handler deletes the fade from inside its end report. The OWidgetRef then
        // turns false, which also ends the frame loop below.
        Panel->SetAction("OnEvent", [&fade] { delete fade.Get(); });
        if (std::string(which) == "in")
            static_cast<OFadeWidget*>(fade.Get())->StartFadeIn(0, 0.1f);
        else
            static_cast<OFadeWidget*>(fade.Get())->StartFadeOut(0.1f);
        // A 0.1 s fade takes about six 17 ms frames, and 12 frames leave room for the report that
        // follows.
        for (int frame = 0; frame < 12 && fade; ++frame) Window.Frame(kFrameMs);
        EXPECT_FALSE(fade) << which;
    }
}

}  // namespace
}  // namespace widget_test
