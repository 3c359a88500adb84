// The demo's widgets on a real window, read back pixel by pixel.
#include "engine/widget/OButton.h"

#include "engine/graphics/EngineEvent.h"
#include "tests/engine/widget/gl/DemoWindowFixture.h"

namespace {

class DemoWidgetsPixelTest : public DemoWindowFixture {
protected:
    void DeleteWidgets() override { delete Button; }
    // A grey frame with the widget drawn on it.
    static sFrame Draw(OWidget* widget) {
        ClearTo(0.5f, 0.5f, 0.5f);
        widget->Render();
        return ReadFrame();
    }
    void MoveMouse(float x, float y) {
        sEngineEvent event;
        event.Type = ENGINE_EVENT_MOUSE_MOVE;
        event.X = x;
        event.Y = y;
        Window->ProcessEvent(event);
    }

    OButton* Button = nullptr;
};

TEST_F(DemoWidgetsPixelTest, TheRectButtonShowsItsNormalAndItsOverLook) {
    Button = new OButton();
    Button->Create(Window, Gui, nullptr, "demo_rect_button");
    ASSERT_EQ(Button->Pos, OVector2(40, 40));

    // Inside the gold frame, away from the centred label: points of the
    // picture that tools/demo_pictures/widgets.py lists (WIDGET_PROBES).
    sFrame frame = Draw(Button);
    EXPECT_TRUE(frame.Near(50, 50, 141, 91, 49));
    EXPECT_TRUE(frame.Near(41, 41, 240, 198, 96)) << "the frame";
    EXPECT_TRUE(frame.Near(30, 30, 128, 128, 128)) << "nothing outside";

    MoveMouse(60, 60);
    ASSERT_TRUE(Button->MouseInside);
    EXPECT_EQ(&Button->GetShownParts(), &Button->OverParts);
    frame = Draw(Button);
    EXPECT_TRUE(frame.Near(50, 50, 164, 106, 58));
}

}  // namespace
