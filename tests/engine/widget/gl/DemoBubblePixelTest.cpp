// The demo's bubble pieces on a real window, read back pixel by pixel.
#include "engine/widget/OBubbleBackGround.h"

#include <memory>

#include "tests/engine/widget/gl/DemoWindowFixture.h"

namespace {

class DemoBubblePixelTest : public DemoWindowFixture {
protected:
    void DeleteWidgets() override { Bubble.reset(); }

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

    ClearTo(0.5f, 0.5f, 0.5f);
    Window->Update(0.0f);
    const sFrame frame = ReadFrame();
    // The fill, nearly opaque over the grey, along both pieces of the middle
    // row and up to the right piece; the border along the top (the colours
    // tools/demo_pictures/widgets.py lists for the bubble, the fill's 240 of
    // alpha over the grey).
    for (int x : {20, 215, 216, 415}) {
        EXPECT_TRUE(frame.Near(x, 24, 239, 226, 192)) << x;
        EXPECT_TRUE(frame.Near(x, 0, 62, 38, 22)) << x;
    }
    EXPECT_TRUE(frame.Near(430, 24, 62, 38, 22)) << "the right edge";
    EXPECT_TRUE(frame.Near(440, 24, 128, 128, 128)) << "nothing beyond";
    EXPECT_TRUE(frame.Near(200, 50, 128, 128, 128)) << "nothing below";
}

}  // namespace
