/*
 * Checks OButton and OCheckBox built from the button descriptions below. The descriptions are
 * written as the fixture's gui before each test, and widgets are created with Make. Input goes
 * through the fixture window's Move, Down and Up, and the tests read back the raised event ids
 * with Events(), which also drains them. Capture and hover are read from the window. Drawing is
 * checked through the fake platform's recorded blit calls. The tests cover look precedence, click
 * bounds, the generic and per-button ids, double clicks, a handler deleting the button, disabling
 * and hiding, animation restarts on check, unusable types, mask hit tests, and descriptions that
 * are fatal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/modelparts/OSprite.h"
#include "engine/core/modelparts/OSpriteAnimation.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/widget/OButton.h"
#include "engine/widget/OCheckBox.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/WidgetEvent.h"
#include "tests/engine/widget/WidgetLayoutFixture.h"
#include "tests/support/FakePlatform.h"

using Ids = std::vector<int32_t>;

namespace {

// A 100 x 40 button at (200, 100) with a sprite per look, and one whose
// normal look is two sprites and which has no over look.
const char* const kButtons =
    "<button id=\"b\"><parameters blit_x=\"200\" blit_y=\"100\" type=\"rect\" rect_width=\"100\" "
    "rect_height=\"40\"/><data>"
    "<sprite id=\"normal\" image=\"images/b.png\" x=\"0\" y=\"0\" w=\"100\" h=\"40\"/>"
    "<sprite id=\"over\" image=\"images/b.png\" x=\"0\" y=\"40\" w=\"100\" h=\"40\"/>"
    "<sprite id=\"pressed\" image=\"images/b.png\" x=\"0\" y=\"80\" w=\"100\" h=\"40\"/>"
    "<sprite id=\"disabled\" image=\"images/b.png\" x=\"0\" y=\"120\" w=\"100\" h=\"40\"/>"
    "</data></button>"
    "<button id=\"two\"><parameters blit_x=\"10\" blit_y=\"20\" type=\"rect\" rect_width=\"50\" "
    "rect_height=\"50\"/><data>"
    "<sprite id=\"normal\" image=\"images/two.png\" x=\"0\" y=\"0\" w=\"50\" h=\"50\"/>"
    "<sprite id=\"normal\" image=\"images/two.png\" x=\"50\" y=\"0\" w=\"50\" h=\"50\" offset_x=\"5\"/>"
    "</data></button>"
    "<button id=\"animated\"><parameters blit_x=\"0\" blit_y=\"0\" type=\"rect\" rect_width=\"32\" "
    "rect_height=\"32\"/><data>"
    "<animation id=\"normal\"><parameters fps=\"10\" frames_data_style=\"grid_sprite\" grid_num_frames=\"4\" "
    "grid_num_columns=\"2\"/><frames_data><sprite image=\"images/a.png\" x=\"0\" y=\"0\" w=\"64\" h=\"64\"/>"
    "</frames_data></animation></data></button>"
    "<button id=\"typeless\"><parameters blit_x=\"0\" blit_y=\"0\" type=\"round\"/><data/></button>"
    "<button id=\"bare\"><parameters blit_x=\"5\" blit_y=\"5\" type=\"rect\" rect_width=\"10\" "
    "rect_height=\"10\"/></button>";

class OButtonTest : public widget_test::WidgetLayoutFixture {
protected:
    // Every test starts from these descriptions. The mask test and the death test overwrite them
    // with WriteGui.
    OButtonTest() { WriteGui(kButtons); }

    // The event carries the default fields apart from its type, so it is a left-button double
    // click.
    bool DoubleClick() {
        sEngineEvent event;
        event.Type = ENGINE_EVENT_MOUSE_DOUBLE_CLICK;
        return Window.Send(event);
    }
    // The draws of a picture since the last call.
    static std::vector<std::string> Draws(const OSprite* sprite) {
        // The static_cast assumes the fake platform made the image's graphic a FakeGraphic. rfind
        // from position 0 is a prefix test, and clearing the list afterwards limits the next call
        // to new draws.
        auto* graphic = static_cast<testsupport::FakeGraphic*>(
            OResourceManager::G()->GetImage(sprite->GetProto()->ImageIdx)->GetKGraphic());
        std::vector<std::string> draws;
        for (const std::string& call : graphic->calls)
            if (call.rfind("blitRegionBlendedF", 0) == 0) draws.push_back(call);
        graphic->calls.clear();
        return draws;
    }
};

TEST_F(OButtonTest, ADescriptionGivesTheHitRectangleAndTheLooks) {
    OButton* button = Make<OButton>("b");
    // The hit rectangle and position come straight from the parameters element: rect type, 100 x
    // 40 at blit (200, 100).
    EXPECT_EQ(button->Parameters.Type, OButton::TYPE_RECT);
    EXPECT_EQ(button->Pos, OVector2(200, 100));
    EXPECT_EQ(button->Width, 100);
    EXPECT_EQ(button->Height, 40);
    EXPECT_TRUE(button->IsEnabled());
    ASSERT_EQ(button->NormalParts.size(), 1u);
    ASSERT_EQ(button->DisabledParts.size(), 1u);

    // Looks in precedence: checked, disabled, pressed, over, normal.
    EXPECT_EQ(&button->GetShownParts(), &button->NormalParts);
    button->MouseInside = true;
    EXPECT_EQ(&button->GetShownParts(), &button->OverParts);
    button->HeldDown = true;
    EXPECT_EQ(&button->GetShownParts(), &button->PressedParts);
    // OWidget's version is called here because OButton's own SetEnabled(false) also clears
    // HeldDown and MouseInside, as a later test shows. That would undo the states just set.
    button->OWidget::SetEnabled(false);
    EXPECT_EQ(&button->GetShownParts(), &button->DisabledParts);
    button->Checked = true;
    EXPECT_EQ(&button->GetShownParts(), &button->PressedParts);

    // The shown sprite is drawn at the button's corner on the screen.
    Panel->SetPos(7, 3);
    button->Render();
    EXPECT_EQ(Draws(button->PressedParts[0]->Sprite), (std::vector<std::string>{
                                                           "blitRegionBlendedF 0 80 100 120 207 103 0 0"}));
}

TEST_F(OButtonTest, AStateWithoutPartsShowsTheNormalOnes) {
    // This button has no over look, and its second normal sprite has offset_x 5. That sprite is
    // drawn at 10 + 5 = 15 from source columns 50 to 100.
    OButton* button = Make<OButton>("two");
    button->MouseInside = true;
    EXPECT_EQ(&button->GetShownParts(), &button->NormalParts);
    button->Render();
    EXPECT_EQ(Draws(button->NormalParts[0]->Sprite), (std::vector<std::string>{
                                                          "blitRegionBlendedF 0 0 50 50 10 20 0 0",
                                                          "blitRegionBlendedF 50 0 100 50 15 20 0 0"}));
}

TEST_F(OButtonTest, APressThatLeavesTheButtonRaisesNoUpIdsAndDropsTheCapture) {
    OButton* button = Make<OButton>("b");
    // Pressing inside captures the button. Moving away keeps the hover through the capture but
    // clears MouseInside, so the release outside raises no up ids.
    Window.Move(210, 110);
    Window.Down();
    EXPECT_TRUE(button->HeldDown);
    EXPECT_EQ(Window.Window.CapturedWidget, button);
    Window.Move(600, 600);
    EXPECT_EQ(Window.Window.MouseOverWidget, button) << "the capture keeps the hover";
    EXPECT_FALSE(button->MouseInside);
    Window.Up();
    EXPECT_EQ(Events(), (Ids{WIDGET_EVENT_BUTTON_DOWN, WIDGET_EVENT_BUTTON_LEFT_DOWN}));
    EXPECT_FALSE(button->HeldDown);
    EXPECT_EQ(Window.Window.CapturedWidget, nullptr);
}

TEST_F(OButtonTest, AReleaseOverTheButtonRaisesTheUpIdsWhereverThePressBegan) {
    Make<OButton>("b");
    // The press starts outside at (600, 600). Events() at the next step drops the ids from the
    // move, leaving only those raised by the release.
    Window.Move(600, 600);
    Window.Down();
    Window.Move(250, 120);
    Events();
    Window.Up();
    EXPECT_EQ(Events(), (Ids{WIDGET_EVENT_BUTTON_UP, WIDGET_EVENT_BUTTON_LEFT_UP}));
}

TEST_F(OButtonTest, AReleaseOnTheLastPixelClicksAndOnePixelPastTheEdgeDoesNot) {
    Make<OButton>("b");  // pixels 200 to 299 across, 100 to 139 down
    const struct {
        float x, y;
        bool clicked;
    } cases[] = {{299, 139, true}, {200, 100, true}, {300, 120, false}, {250, 140, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        Window.Move(210, 110);
        Window.Down();
        Window.Move(c.x, c.y);
        // Drains the ids from the press and the move, so only the release's ids are compared.
        Events();
        Window.Up();
        const Ids clicked = {WIDGET_EVENT_BUTTON_UP, WIDGET_EVENT_BUTTON_LEFT_UP};
        EXPECT_EQ(Events(), c.clicked ? clicked : Ids{});
    }
}

TEST_F(OButtonTest, TheMouseButtonIdFollowsOnlyWhenNobodyTookTheGenericOne) {
    Make<OButton>("b");
    Window.Move(210, 110);
    Events();
    // A right-button click raises the generic id followed by the right-button id, on both press
    // and release.
    Window.Down(MOUSE_BUTTON_RIGHT);
    Window.Up(MOUSE_BUTTON_RIGHT);
    EXPECT_EQ(Events(), (Ids{WIDGET_EVENT_BUTTON_DOWN, WIDGET_EVENT_BUTTON_RIGHT_DOWN, WIDGET_EVENT_BUTTON_UP,
                             WIDGET_EVENT_BUTTON_RIGHT_UP}));

    // Once the panel claims the generic down id, the left-button id no longer follows it.
    Panel->ClaimedIds = {WIDGET_EVENT_BUTTON_DOWN};
    Window.Down();
    EXPECT_EQ(Events(), (Ids{WIDGET_EVENT_BUTTON_DOWN}));
}

TEST_F(OButtonTest, ADoubleClickRaisesItsOwnIdsOnlyWhenAskedTo) {
    OButton* button = Make<OButton>("b");
    Window.Move(210, 110);
    Events();
    // Without DoubleClickEvents, a double click acts as a press: down ids and a capture. Up and
    // Events() clear that before the option is turned on.
    DoubleClick();
    EXPECT_EQ(Events(), (Ids{WIDGET_EVENT_BUTTON_DOWN, WIDGET_EVENT_BUTTON_LEFT_DOWN}));
    EXPECT_EQ(Window.Window.CapturedWidget, button) << "it holds down like a press";
    Window.Up();
    Events();

    button->DoubleClickEvents = true;
    DoubleClick();
    EXPECT_EQ(Events(), (Ids{WIDGET_EVENT_BUTTON_DOUBLE_CLICK, WIDGET_EVENT_BUTTON_LEFT_DOUBLE_CLICK}));
}

TEST_F(OButtonTest, AHandlerThatDeletesTheButtonOnThePressEndsIt) {
    OButton* button = Make<OButton>("b");
    Window.Move(210, 110);
    Events();
    // The handler deletes the button on the first id it sees. The button then raises nothing more,
    // drops the capture, and the release finds no button.
    Panel->SetAction("OnEvent", [button] { delete button; });
    Window.Down();
    EXPECT_EQ(Events(), (Ids{WIDGET_EVENT_BUTTON_DOWN}));
    EXPECT_EQ(Window.Window.CapturedWidget, nullptr);
    Window.Up();
    EXPECT_EQ(Events(), Ids{});
}

TEST_F(OButtonTest, HidingOrDisablingAHeldButtonGivesBackTheCapture) {
    OButton* button = Make<OButton>("b");
    Window.Move(210, 110);
    Window.Down();
    // Disabling a held button clears its hold, its hover flag and the window capture. Hiding it
    // clears the hold and the capture too.
    button->SetEnabled(false);
    EXPECT_FALSE(button->HeldDown);
    EXPECT_FALSE(button->MouseInside);
    EXPECT_EQ(Window.Window.CapturedWidget, nullptr);
    button->SetEnabled(true);
    // The pointer is still at (210, 110), so this press holds the button again.
    Window.Down();
    button->SetVisible(false);
    EXPECT_FALSE(button->HeldDown);
    EXPECT_EQ(Window.Window.CapturedWidget, nullptr);
}

TEST_F(OButtonTest, CheckingRestartsTheAnimationsOnceAndThenFreezesThem) {
    OButton* button = Make<OButton>("animated");
    OSpriteAnimation* animation = button->NormalParts[0]->SpriteAnimation;
    // Simulates an animation stopped partway through, at frame 3.
    auto advance = [animation] {
        animation->ActualFrame = 3;
        animation->Playing = false;
    };
    advance();
    // Checking rewinds the animation to frame 0 and plays it.
    button->SetChecked(true);
    EXPECT_EQ(animation->ActualFrame, 0);
    EXPECT_TRUE(animation->Playing);

    advance();
    // While checked, hover and press leave the frame at 3.
    Window.Move(10, 10);
    Window.Down();
    Window.Up();
    EXPECT_EQ(animation->ActualFrame, 3) << "hover and press leave a checked button's animations alone";

    // Unchecking rewinds once more, and so does leaving the button after the frame is moved again.
    button->SetChecked(false);
    EXPECT_EQ(animation->ActualFrame, 0);
    advance();
    Window.Move(500, 500);
    EXPECT_EQ(animation->ActualFrame, 0) << "leaving the button restarts them again";
}

TEST_F(OButtonTest, AButtonWithoutUsableTypeWarnsAndTakesNoClicks) {
    Make<OButton>("typeless");
    // Neither the round-typed button nor the missing id gets a usable hit area, so the press at
    // (300, 300) lands on the panel.
    Make<OButton>("missing");
    EXPECT_TRUE(Log.Contains("Invalid button type!"));
    EXPECT_TRUE(Log.Contains("Attribute 'id = missing' not found in: gui/test.gui"));
    Window.Move(300, 300);
    Window.Down();
    EXPECT_EQ(Window.Window.MouseOverWidget, Panel) << "the click reaches the widget behind";

    // A button with no data element gets no parts and a log line. Render is then called with the
    // empty parts and must simply return.
    OButton* bare = Make<OButton>("bare");
    EXPECT_TRUE(bare->NormalParts.empty());
    EXPECT_TRUE(Log.Contains("Button without data: bare"));
    bare->Render();
}

TEST_F(OButtonTest, AClickOnATransparentPixelOfAMaskReachesTheWidgetBelow) {
    // Visible on the left half only.
    std::vector<bool> visible(40 * 20);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) visible[size_t(y) * 40 + x] = true;
    Data.Write("images/mask.png", testsupport::ModelDataFolder::MaskPng(40, 20, visible));
    WriteGui(
        "<button id=\"m\"><parameters blit_x=\"100\" blit_y=\"100\" type=\"mask\" rect_width=\"40\" "
        "rect_height=\"20\"><pixel_map image=\"images/mask.png\"/></parameters><data/></button>");
    testsupport::RecordingWidget* below = Window.Make("below", Panel, 90, 90, 100, 100);
    OButton* button = Make<OButton>("m");
    button->Render();  // places the mask

    // (105, 110) is mask column 5, which is visible, so the button takes the hover. (130, 110) is
    // column 30, which is clear, so the hover falls to the widget below and the press raises no
    // button ids.
    Window.Move(105, 110);
    EXPECT_EQ(Window.Window.MouseOverWidget, button);
    EXPECT_TRUE(button->MouseInside);
    Window.Move(130, 110);
    EXPECT_EQ(Window.Window.MouseOverWidget, below);
    Window.Down();
    EXPECT_EQ(Events(), Ids{});

    // The mask follows the button.
    button->SetPos(300, 300);
    button->Render();
    // After moving to (300, 300) and rendering, (305, 310) is mask column 5 again.
    Window.Move(305, 310);
    EXPECT_EQ(Window.Window.MouseOverWidget, button);
}

TEST_F(OButtonTest, ACheckBoxTogglesOnEveryMouseUpAndKeepsNoCapture) {
    // The check box reuses the plain button description "b".
    OCheckBox* box = Make<OCheckBox>("b");
    Window.Move(210, 110);
    Events();
    Window.Down();
    Window.Up();
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(Window.Window.CapturedWidget, nullptr);
    EXPECT_FALSE(box->HeldDown);
    // A second Up with no press toggles again. The ids show the down ids and two toggles but no up
    // ids.
    Window.Up();
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(Events(), (Ids{WIDGET_EVENT_BUTTON_DOWN, WIDGET_EVENT_BUTTON_LEFT_DOWN,
                             WIDGET_EVENT_CHECKBOX_TOGGLED, WIDGET_EVENT_CHECKBOX_TOGGLED}));
}

using OButtonDeathTest = OButtonTest;

// The four fatal cases are an element that is not a button, an unknown part element, an unknown
// state id, and a mask type with no pixel_map. The messages are regular expressions, hence the
// escaped parentheses. The final check makes Create fatal when no xml file name is given.
TEST_F(OButtonDeathTest, BrokenDescriptionsAreFatal) {
    const struct {
        const char* xml;
        const char* message;
    } kCases[] = {
        {"<sprite id=\"x\"/>", "xmlDataElement.GetElementName\\(\\) == \"button\""},
        {"<button id=\"x\"><parameters type=\"rect\"/><data><node id=\"normal\"/></data></button>",
         "Invalid buttonPartElement: node"},
        {"<button id=\"x\"><parameters type=\"rect\"/><data><sprite id=\"hover\"/></data></button>",
         "Invalid button state!"},
        {"<button id=\"x\"><parameters type=\"mask\"/><data/></button>", "maskElement.GetElement\\(\\)"},
    };
    for (const auto& c : kCases) {
        WriteGui(c.xml);
        EXPECT_PANIC(Make<OButton>("x"), c.message) << c.xml;
    }
    EXPECT_PANIC(Window.Adopt(new OButton())->Create(Panel, nullptr, nullptr, "x"), "xmlFileName != NULL");
}

}  // namespace
