/*
 * Drives OSlider widgets through the fixture's window. The tests check how a slider covers the
 * track between its two end points, turns drags into a clamped knob position and a percentage,
 * raises WIDGET_EVENT_SLIDER_MOVED and picks the look it draws. A drag starts with a press that
 * captures the pointer; the knob moves only on later moves, and the release reports the value.
 * Ends that leave no track give an invalid type that warns on every call, while malformed
 * descriptions are fatal.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/OSlider.h"
#include "engine/widget/WidgetEvent.h"
#include "tests/engine/widget/WidgetLayoutFixture.h"

using Ids = std::vector<int32_t>;

namespace {

// The tests compare Events() against lists of this id, one entry per moved event raised.
constexpr int32_t kMoved = WIDGET_EVENT_SLIDER_MOVED;

// A horizontal slider with a 200-pixel track and a 20 x 30 knob in four looks,
// a vertical one with a 300-pixel track and only a normal look, and sliders
// whose ends leave no track.
const char* const kSliders =
    "<slider id=\"h\"><parameters min_pos_x=\"100\" min_pos_y=\"300\" max_pos_x=\"300\" max_pos_y=\"300\" "
    "button_rect_width=\"20\" button_rect_height=\"30\"/><data>"
    "<sprite id=\"normal\" image=\"images/knob.png\" x=\"0\" y=\"0\" w=\"20\" h=\"30\"/>"
    "<sprite id=\"over\" image=\"images/knob.png\" x=\"20\" y=\"0\" w=\"20\" h=\"30\"/>"
    "<sprite id=\"pressed\" image=\"images/knob.png\" x=\"40\" y=\"0\" w=\"20\" h=\"30\"/>"
    "<sprite id=\"disabled\" image=\"images/knob.png\" x=\"60\" y=\"0\" w=\"20\" h=\"30\"/>"
    "</data></slider>"
    "<slider id=\"v\"><parameters min_pos_x=\"50\" min_pos_y=\"400\" max_pos_x=\"50\" max_pos_y=\"100\" "
    "button_rect_width=\"20\" button_rect_height=\"30\"/><data>"
    "<sprite id=\"normal\" image=\"images/knob.png\" x=\"0\" y=\"0\" w=\"20\" h=\"30\"/>"
    "</data></slider>"
    "<slider id=\"equal\"><parameters min_pos_x=\"100\" min_pos_y=\"300\" max_pos_x=\"100\" max_pos_y=\"300\" "
    "button_rect_width=\"20\" button_rect_height=\"30\"/><data><sprite id=\"normal\" image=\"images/knob.png\"/>"
    "</data></slider>"
    "<slider id=\"reversed\"><parameters min_pos_x=\"300\" min_pos_y=\"300\" max_pos_x=\"100\" max_pos_y=\"300\" "
    "button_rect_width=\"20\" button_rect_height=\"30\"/><data><sprite id=\"normal\" image=\"images/knob.png\"/>"
    "</data></slider>"
    "<slider id=\"upside_down\"><parameters min_pos_x=\"50\" min_pos_y=\"100\" max_pos_x=\"50\" max_pos_y=\"400\" "
    "button_rect_width=\"20\" button_rect_height=\"30\"/><data><sprite id=\"normal\" image=\"images/knob.png\"/>"
    "</data></slider>";

class OSliderTest : public widget_test::WidgetLayoutFixture {
protected:
    // Every test starts from these descriptions; the death test replaces the layout case by case.
    OSliderTest() { WriteGui(kSliders); }

    OSlider* Slider(const char* id, OXmlData* gui = nullptr) {
        auto* slider = Window.Adopt(new OSlider());
        // With no layout given, the slider is built from the fixture's loaded one.
        slider->Create(Panel, gui ? gui : Gui(), id);
        return slider;
    }
    // Lines of the log that carry the text.
    size_t Warnings(const std::string& text) const {
        size_t count = 0;
        // The bool adds 0 or 1, so a line counts once however often the text appears in it.
        for (const std::string& line : Log.Lines()) count += line.find(text) != std::string::npos;
        return count;
    }
};

TEST_F(OSliderTest, AHorizontalSliderCoversItsTrackAndFollowsTheDrag) {
    OSlider* slider = Slider("h");
    EXPECT_EQ(slider->Type, OSlider::TYPE_HORIZONTAL);
    // The rectangle reaches half a knob past each end: x 100 − 10 = 90, y 300 − 15 = 285, width
    // 200 + 20 = 220, height 30.
    EXPECT_EQ(slider->Pos, OVector2(90, 285));
    EXPECT_EQ(slider->Width, 220);
    EXPECT_EQ(slider->Height, 30);
    EXPECT_TRUE(slider->IsEnabled());

    // A press at local x 60 captures and raises nothing; the knob waits for
    // the pointer to move.
    Window.Move(150, 300);
    Events();
    Window.Down();
    EXPECT_EQ(Events(), Ids{});
    EXPECT_TRUE(slider->Dragging);
    EXPECT_EQ(Window.Window.CapturedWidget, slider);
    EXPECT_EQ(slider->SliderPos, 0);

    Window.Move(150, 300);
    // The same point now counts: local x 60 minus half the knob, 10, is 50 pixels along the
    // 200-pixel track, which reads as 25 percent.
    EXPECT_EQ(slider->SliderPos, 50);
    EXPECT_EQ(slider->GetSliderPercent(), 25);
    EXPECT_EQ(Events(), Ids{kMoved});

    // Beyond either end the knob stays on the track; the capture keeps the
    // moves coming outside the rectangle.
    Window.Move(10, 500);
    // x 10 falls before the start and clamps to 0; y 500 is outside the rectangle, so MouseInside
    // goes false.
    EXPECT_EQ(slider->SliderPos, 0);
    EXPECT_FALSE(slider->MouseInside);
    Window.Move(900, 300);
    // Far past the end clamps to the track length, 200.
    EXPECT_EQ(slider->SliderPos, 200);
    EXPECT_EQ(slider->GetSliderPercent(), 100);
    EXPECT_EQ(Events(), (Ids{kMoved, kMoved}));

    // A release outside still ends the drag and reports the value.
    Window.Up();
    // The release raises one more moved event even though the position did not change.
    EXPECT_EQ(Events(), Ids{kMoved});
    EXPECT_FALSE(slider->Dragging);
    EXPECT_EQ(Window.Window.CapturedWidget, nullptr);
    EXPECT_EQ(slider->SliderPos, 200);

    // Moves without a drag raise nothing.
    Window.Move(150, 300);
    EXPECT_TRUE(slider->MouseInside);
    EXPECT_EQ(Events(), Ids{});
    EXPECT_EQ(slider->SliderPos, 200);
}

TEST_F(OSliderTest, PercentagesAreScaledByTheSinglePrecisionHundredthAndNotClamped) {
    OSlider* slider = Slider("h");
    // Each pos is one short of percent × 2 (except 0) because 0.01f is just under a hundredth: 50
    // × 0.01f × 200 lands below 100 and truncates to 99. Reading back halves the position and
    // truncates toward zero, so 99 → 49 and −19 → −9. Percentages below 0 or above 100 pass
    // unclamped. The int32 extremes saturate as positions and read back as half of themselves.
    const struct {
        int32_t percent;
        int32_t pos;
        int32_t readBack;
    } kCases[] = {{50, 99, 49},
                  {100, 199, 99},
                  {150, 299, 149},
                  {0, 0, 0},
                  {-10, -19, -9},
                  // A stored value far out of range stops at the ends of int32.
                  {INT32_MAX, INT32_MAX, 1073741823},
                  {INT32_MIN, INT32_MIN, -1073741824}};
    for (const auto& c : kCases) {
        slider->SetSliderPercent(c.percent);
        EXPECT_EQ(slider->SliderPos, c.pos) << c.percent;
        EXPECT_EQ(slider->GetSliderPercent(), c.readBack) << c.percent;
    }
}

TEST_F(OSliderTest, AVerticalSliderGrowsUpward) {
    OSlider* slider = Slider("v");
    EXPECT_EQ(slider->Type, OSlider::TYPE_VERTICAL);
    // The ends are (50, 400) and (50, 100): x 50 − 10 = 40, y 100 − 15 = 85 at the top end, height
    // 300 + 30 = 330.
    EXPECT_EQ(slider->Pos, OVector2(40, 85));
    EXPECT_EQ(slider->Width, 20);
    EXPECT_EQ(slider->Height, 330);

    // Local y at half the knob is the top end.
    Window.Move(50, 100);
    Window.Down();
    Window.Move(50, 100);
    // 100 − 85 = 15 is half the knob. Positions count up from the lower end at y 400, so the top
    // end is the full 300.
    EXPECT_EQ(slider->SliderPos, 300);
    EXPECT_EQ(slider->GetSliderPercent(), 100);
    Window.Move(50, 300);
    // y 300 is 100 above the lower end at 400.
    EXPECT_EQ(slider->SliderPos, 100);
    Window.Move(50, 800);
    EXPECT_EQ(slider->SliderPos, 0);

    // The knob is drawn with its centre on the track.
    slider->SetSliderPercent(50);
    slider->Render();
    // 50 percent of 300 lands on 149 for the same single-precision reason, so the knob is drawn at
    // y 400 − 149 = 251.
    EXPECT_EQ(slider->NormalParts[0]->Sprite->Pos, OVector2(50, 251));
}

TEST_F(OSliderTest, EndsWithoutATrackLeaveTheSliderWithoutTypeAndOutOfTheWay) {
    // Equal ends, ends swapped on either axis and an id with no description all give an invalid
    // type with a warning rather than a fatal error.
    for (const char* id : {"equal", "reversed", "upside_down", "missing"}) {
        SCOPED_TRACE(id);
        const size_t before = Warnings("Invalid Slider type!");
        OSlider* slider = Slider(id);
        EXPECT_EQ(slider->Type, OSlider::TYPE_INVALID);
        EXPECT_EQ(Warnings("Invalid Slider type!"), before + 1) << "at Create";
        slider->SetSliderPercent(50);
        EXPECT_EQ(slider->SliderPos, 0);
        EXPECT_EQ(slider->GetSliderPercent(), 0);
        slider->CalculateSliderPosDelta(60, 10);
        EXPECT_EQ(slider->SliderPos, 0);
        slider->Render();
        // SetSliderPercent, GetSliderPercent, CalculateSliderPosDelta and Render each warn once
        // more: 1 + 4.
        EXPECT_EQ(Warnings("Invalid Slider type!"), before + 5);

        // It keeps the window-wide size it was attached with, yet a press
        // reaches the widget behind it.
        Window.Move(500, 500);
        Window.Down();
        EXPECT_EQ(Window.Window.MouseOverWidget, Panel);
        EXPECT_EQ(Window.Window.CapturedWidget, nullptr);
        Window.Up();
        delete slider;
    }
}

TEST_F(OSliderTest, HidingOrDisablingEndsTheDrag) {
    OSlider* slider = Slider("h");
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        Window.Move(150, 300);
        Window.Down();
        ASSERT_EQ(Window.Window.CapturedWidget, slider);
        // Hiding or disabling through OSlider's own setters ends the drag and releases the capture
        // at once.
        if (hide)
            slider->SetVisible(false);
        else
            slider->SetEnabled(false);
        EXPECT_FALSE(slider->Dragging);
        EXPECT_FALSE(slider->MouseInside);
        EXPECT_EQ(Window.Window.CapturedWidget, nullptr);
        Events();
        Window.Move(200, 300);
        // With the drag over, the later move and release raise nothing, and SliderPos stays 0.
        Window.Up();
        EXPECT_EQ(Events(), Ids{});
        EXPECT_EQ(slider->SliderPos, 0);
        // Both flags are restored so the second round starts from a shown, enabled slider.
        slider->SetVisible(true);
        slider->SetEnabled(true);
    }
}

TEST_F(OSliderTest, TheLookGoesDisabledThenDraggingThenHoverThenNormal) {
    OSlider* slider = Slider("h");
    EXPECT_EQ(&slider->GetShownParts(), &slider->NormalParts);
    Window.Move(150, 300);
    EXPECT_TRUE(slider->MouseInside);
    EXPECT_EQ(&slider->GetShownParts(), &slider->OverParts);
    Window.Down();
    EXPECT_EQ(&slider->GetShownParts(), &slider->PressedParts);
    // The OWidget version changes only the enabled flag. OSlider's own SetEnabled would end the
    // drag, as the previous test shows, and Dragging must stay on to show that disabled outranks
    // pressed.
    slider->OWidget::SetEnabled(false);
    EXPECT_EQ(&slider->GetShownParts(), &slider->DisabledParts);
    slider->OWidget::SetEnabled(true);
    Window.Up();
    Window.Move(600, 600);
    EXPECT_FALSE(slider->MouseInside);
    EXPECT_EQ(&slider->GetShownParts(), &slider->NormalParts);

    // The knob's centre sits at the value's point of the track.
    Panel->SetPos(7, 3);
    slider->SetSliderPercent(25);
    slider->Render();
    // 25 percent of 200 gives 49 past the start x 100, and the panel's (7, 3) shifts the drawing.
    EXPECT_EQ(slider->NormalParts[0]->Sprite->Pos, OVector2(100 + 49 + 7, 300 + 3));

    // A look without parts draws the normal ones.
    OSlider* plain = Slider("v");
    // Dragging is set directly because only the look choice is under test. "v" has only a normal
    // sprite, so the pressed and disabled looks fall back to it.
    plain->Dragging = true;
    EXPECT_EQ(&plain->GetShownParts(), &plain->NormalParts);
    plain->OWidget::SetEnabled(false);
    EXPECT_EQ(&plain->GetShownParts(), &plain->NormalParts);
}

TEST_F(OSliderTest, AHandlerMayDeleteTheSliderOnItsEvent) {
    for (bool onRelease : {false, true}) {
        SCOPED_TRACE(onRelease ? "release" : "move");
        OSlider* slider = Slider("h");
        Window.Move(150, 300);
        Window.Down();
        if (onRelease) Window.Move(160, 300);
        Events();
        // The panel's handler deletes the slider while it is raising its event: on a move in one
        // round, on the release in the other.
        Panel->SetAction("OnEvent", [slider] { delete slider; });
        if (onRelease)
            Window.Up();
        else
            Window.Move(170, 300);
        EXPECT_EQ(Events(), Ids{kMoved});
        // The deleted slider no longer holds the capture, and later pointer input raises nothing.
        EXPECT_EQ(Window.Window.CapturedWidget, nullptr);
        Window.Move(180, 300);
        Window.Up();
        EXPECT_EQ(Events(), Ids{});
    }
}

TEST_F(OSliderTest, TheDemoSliderHasAKnobInFourLooks) {
    OFileSystem::Reset();
    // The file system is pointed at the demo's data directory under the source tree.
    OFileSystem::SetHomePath(std::string(PROJECT_SOURCE_DIR) + "/demo/");
    OFileSystem::AddDataDirectory("data");
    OXmlData* gui = OXmlDataCache::G()->Load("gui/widgets.gui", true, "gui", true);
    ASSERT_NE(gui, nullptr);
    OSlider* slider = Slider("demo_slider", gui);
    EXPECT_EQ(slider->Type, OSlider::TYPE_HORIZONTAL);
    EXPECT_EQ(slider->Pos, OVector2(48, 468));
    EXPECT_EQ(slider->Width, 264);
    EXPECT_EQ(slider->Height, 24);
    for (const OSlider::PartList* looks :
         {&slider->NormalParts, &slider->OverParts, &slider->PressedParts, &slider->DisabledParts}) {
        ASSERT_EQ(looks->size(), 1u);
        EXPECT_NE((*looks)[0]->Sprite, nullptr);
    }
    slider->SetSliderPercent(50);
    // Through the 0.01f scaling, 50 reads back as 49.
    EXPECT_EQ(slider->GetSliderPercent(), 49);
    delete slider;
    // The layout loaded here is released once the slider made from it is gone.
    OXmlDataCache::G()->Release(gui);
}

using OSliderDeathTest = OSliderTest;

TEST_F(OSliderDeathTest, BrokenDescriptionsAreFatal) {
    const char* const kKnob = "<data><sprite id=\"normal\" image=\"images/knob.png\"/></data>";
    // Messages are regular expressions, so parentheses are escaped. Ends differing on both axes
    // are fatal, unlike the invalid-type ends above. An empty or absent <data>, a part that is not
    // a sprite and a sprite id such as "hover" each stop at their own check.
    const struct {
        std::string xml;
        const char* message;
    } kCases[] = {
        {"<button id=\"x\"/>", "xmlDataElement.GetElementName\\(\\) == \"slider\""},
        {std::string("<slider id=\"x\"><parameters min_pos_x=\"100\" min_pos_y=\"300\" max_pos_x=\"400\" "
                     "max_pos_y=\"50\"/>") +
             kKnob + "</slider>",
         "Invalid MinPos or MaxPos parameters! The .x or .y positions have to be equal!"},
        {"<slider id=\"x\"><parameters max_pos_x=\"100\"/><data/></slider>",
         "sliderPartElement.GetElement\\(\\) != NULL"},
        {"<slider id=\"x\"><parameters max_pos_x=\"100\"/></slider>", "sliderPartElement.GetElement\\(\\) != NULL"},
        {"<slider id=\"x\"><parameters max_pos_x=\"100\"/><data><node id=\"normal\"/></data></slider>",
         "Invalid sliderPartElement: node"},
        {"<slider id=\"x\"><parameters max_pos_x=\"100\"/><data><sprite id=\"hover\"/></data></slider>",
         "Invalid slider state!"},
    };
    for (const auto& c : kCases) {
        // Each case replaces the layout before the slider is created from it.
        WriteGui(c.xml);
        EXPECT_PANIC(Slider("x"), c.message) << c.xml;
    }
}

// A description missing its parts, or with a part of no known kind, or of
// another kind altogether: the line before the fatal text names the layout
// file and the element.
TEST_F(OSliderTest, FatalLayoutFaultsNameTheFileAndElementFirst) {
    // named is the text expected after "Damaged data in file: ": the file, then the id of the
    // element at fault, which for the odd part is the part's own id.
    const struct {
        const char* file;
        const char* xml;
        const char* named;
    } cases[] = {
        {"gui/no_parts.gui", "<slider id=\"x\"><parameters max_pos_x=\"100\"/></slider>", "gui/no_parts.gui, ID: x"},
        {"gui/odd_part.gui",
         "<slider id=\"x\"><parameters max_pos_x=\"100\"/><data><node id=\"normal\"/></data></slider>",
         "gui/odd_part.gui, ID: normal"},
        {"gui/button.gui", "<button id=\"x\"/>", "gui/button.gui, ID: x"},
    };
    for (const auto& c : cases) {
        // Each layout goes to its own file and is loaded through the cache, so the message has a
        // file name to report.
        Data.Write(c.file, std::string("<gui>") + c.xml + "</gui>");
        OXmlData* gui = OXmlDataCache::G()->Load(c.file, true, "gui", true);
        ASSERT_NE(gui, nullptr);
        // LineBeforePanic runs the creation and returns the log line written just before the fatal
        // message.
        const std::string line = testsupport::LineBeforePanic(Log, [&] { Slider("x", gui); });
        EXPECT_NE(line.find(std::string("Damaged data in file: ") + c.named), std::string::npos) << line;
        OXmlDataCache::G()->Release(gui);
    }
}

}  // namespace
