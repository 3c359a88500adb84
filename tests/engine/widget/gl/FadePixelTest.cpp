// The fade overlay on a real window, read back pixel by pixel.
#include "engine/widget/OFadeWidget.h"

#include <utility>

#include "tests/engine/widget/gl/DemoWindowFixture.h"

namespace {

class FadePixelTest : public DemoWindowFixture {
protected:
    // Runs from the fixture's TearDown, so the overlay is deleted before the demo engine stops.
    void DeleteWidgets() override { delete Fade; }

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

    ClearTo(1, 1, 1);
    Fade->Render();
    const sFrame frame = ReadFrame();
    for (const auto& [x, y] : {std::pair{100, 100}, std::pair{200, 150}, std::pair{299, 199}}) {
        // Red at half alpha over white keeps red at 255 and halves green and blue, 255 × 0.5 ≈
        // 128, within the 2 that Near allows.
        EXPECT_TRUE(frame.Near(x, y, 255, 128, 128)) << x << "," << y << ": " << std::hex << frame.At(x, y);
    }
    // These pixels are one past each edge and stay white, so the overlay covers x 100 to 299 and y
    // 100 to 199; 60,60 would be covered only if SetPos moved it.
    for (const auto& [x, y] : {std::pair{99, 150}, std::pair{300, 150}, std::pair{200, 99}, std::pair{200, 200},
                               std::pair{60, 60}}) {
        EXPECT_EQ(frame.At(x, y), 0xFFFFFFu) << x << "," << y;
    }
}

}  // namespace
