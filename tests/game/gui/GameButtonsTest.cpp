// The game's buttons on the primary game window, with the demo's interface
// sounds on the recording sound kit.
#include "game/gui/GameButtons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/_include/IEngine.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/OGameViewMouses.h"
#include "game/main/OSoundManager.h"
#include "tests/game/main/ModuleFixture.h"
#include "tests/support/RecordingWidget.h"

using Log = std::vector<std::string>;

namespace {

// Each test gets a sound manager with the "game_common" group loaded, a recording owner widget on
// the first game window, and that window's game-view cursors; the destructor undoes these in
// reverse.
class GameButtons : public moduletest::ModuleTest {
protected:
    GameButtons() {
        OSoundManager::New()->Create();
        OSoundManager::G()->LoadGroup("game_common");
        owner = std::make_unique<testsupport::RecordingWidget>("owner", &log);
        owner->Create(GameWindow(0));
        OGameViewMouses::New()->CreateMouses(GameWindow(0));
    }
    ~GameButtons() override {
        // The buttons were created under the owner, so they go while it still exists.
        buttons.clear();
        owner.reset();
        OGameViewMouses::G()->DeleteMouses(GameWindow(0));
        OGameViewMouses::Delete();
        OSoundManager::Delete();
    }

    // A 50 x 40 rectangle button at (100, 100) of the owner.
    template <typename B>
    B* Make() {
        auto* button = new B();
        buttons.emplace_back(button);
        // The base widget Create is called by name, with the owner as parent, so what the button
        // sends shows up in the owner's OnEvent log.
        button->OWidget::Create(owner.get());
        button->Parameters.Type = OButton::TYPE_RECT;
        button->SetPosSize(OVector2(100, 100), sRect{0, 0, 50, 40});
        // Creation's own log lines and sound calls are dropped, so each test sees only what it
        // does to the button.
        log.clear();
        setup.sound.calls.clear();
        return button;
    }
    // How often the sound's file started playing since the kit's calls were cleared.
    int Plays(const std::string& id) { return setup.sound.plays(id + ".wav"); }
    // Keeps only the owner's OnEvent lines and empties the log, so each call returns what arrived
    // since the previous call or since Make.
    Log Events() {
        Log events;
        for (const std::string& line : log)
            if (line.starts_with("owner.OnEvent")) events.push_back(line);
        log.clear();
        return events;
    }
    static OGameViewMouses* Mouses() { return OGameViewMouses::G(); }

    Log log;
    std::unique_ptr<testsupport::RecordingWidget> owner;
    std::vector<std::unique_ptr<OButton>> buttons;
};

TEST_F(GameButtons, AnItemSlotSendsOnePressAndNothingAfterItWhileAWoodenButtonFallsThrough) {
    OButton* slot = Make<OItemButton>();
    EXPECT_FALSE(slot->OnMouseDown(MOUSE_BUTTON_LEFT, 10, 10));
    EXPECT_EQ(Events(), (Log{"owner.OnEvent(?,5,0)"}));
    EXPECT_FALSE(slot->HeldDown);
    EXPECT_EQ(gEngine->GetMainMessageWindow()->CapturedWidget, nullptr);
    EXPECT_EQ(Plays("item_button_click"), 1);
    // Released inside: 6 alone; outside: nothing.
    slot->OnMouseUp(MOUSE_BUTTON_LEFT, 49, 39);
    EXPECT_EQ(Events(), (Log{"owner.OnEvent(?,6,0)"}));
    // x runs 0 to 49 on the 50-wide button, so (49, 39) above is its last inside pixel and x = 50
    // is just outside.
    EXPECT_FALSE(slot->OnMouseUp(MOUSE_BUTTON_LEFT, 50, 10));
    EXPECT_FALSE(slot->MouseInside);
    EXPECT_EQ(Events(), Log{});
    // A double click is 7 only when the button asks for double clicks.
    slot->OnMouseDoubleClick(MOUSE_BUTTON_LEFT, 10, 10);
    slot->DoubleClickEvents = true;
    slot->OnMouseDoubleClick(MOUSE_BUTTON_LEFT, 10, 10);
    EXPECT_EQ(Events(), (Log{"owner.OnEvent(?,5,0)", "owner.OnEvent(?,7,0)"}));

    // Unlike the slot, the wooden button sends 8 after 5 on press and stays held down.
    OButton* wooden = Make<OWoodenButton>();
    wooden->OnMouseDown(MOUSE_BUTTON_LEFT, 10, 10);
    EXPECT_EQ(Events(), (Log{"owner.OnEvent(?,5,0)", "owner.OnEvent(?,8,0)"}));
    EXPECT_TRUE(wooden->HeldDown);
    // Every click restarts the sound, even while it still plays.
    wooden->OnMouseUp(MOUSE_BUTTON_LEFT, 10, 10);
    wooden->OnMouseDown(MOUSE_BUTTON_LEFT, 10, 10);
    EXPECT_EQ(Plays("wooden_button_click"), 2);
    wooden->OnMouseUp(MOUSE_BUTTON_LEFT, 10, 10);
}

// Each kind is hovered twice, then pressed, released, double-clicked and released; every listed
// sound other than its own must stay at zero plays, and its own sound at two.
TEST_F(GameButtons, EachKindHasItsClickAndHoverSounds) {
    struct Case {
        OButton* button;
        const char* click;  // null: silent
        const char* over;
    };
    const Case cases[] = {
        {Make<OWoodenButton>(), "wooden_button_click", nullptr},
        {Make<OTabButton>(), "tab_button_click", nullptr},
        {Make<OMenuButton>(), "menu_button_click", "button_over"},
        {Make<OHOGItemButton>(), "item_button_click", "button_over"},
        {Make<OItemButton>(), "item_button_click", "button_over"},
        {Make<OMapFastTravelButton>(), nullptr, "button_over"},
    };
    const char* const all[] = {"wooden_button_click", "tab_button_click", "menu_button_click", "item_button_click",
                               "button_over"};
    for (const Case& c : cases) {
        // The fast-travel button has no click sound, so it is traced as "map".
        SCOPED_TRACE(c.click ? c.click : "map");
        setup.sound.calls.clear();
        c.button->OnMouseOver();
        c.button->OnMouseOver();  // every hover event sounds
        // The count starts from the clear just above, so the 2 comes from the two hovers alone.
        for (const char* id : all) EXPECT_EQ(Plays(id), c.over && std::string(id) == c.over ? 2 : 0) << id;
        setup.sound.calls.clear();
        c.button->OnMouseDown(MOUSE_BUTTON_LEFT, 10, 10);
        c.button->OnMouseUp(MOUSE_BUTTON_LEFT, 10, 10);
        c.button->OnMouseDoubleClick(MOUSE_BUTTON_LEFT, 10, 10);
        c.button->OnMouseUp(MOUSE_BUTTON_LEFT, 10, 10);
        for (const char* id : all) EXPECT_EQ(Plays(id), c.click && std::string(id) == c.click ? 2 : 0) << id;
        c.button->OnMouseOut();
    }
}

// Hovering and moving over an item slot sets the view's mouse-over entity state to 24, and over a
// fast-travel button to 14; leaving resets it to 0.
TEST_F(GameButtons, SlotAndLocationSetTheirCursorUnlessTheViewIsSettingOne) {
    struct Case {
        OButton* button;
        int32_t over;
    };
    const Case cases[] = {{Make<OItemButton>(), 24}, {Make<OMapFastTravelButton>(), 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.over);
        c.button->OnMouseOver();
        c.button->OnMouseMove(10, 10);
        EXPECT_EQ(Mouses()->ActiveMouseOverEntityState, c.over);
        EXPECT_FALSE(Mouses()->Updating);
        c.button->OnMouseOut();
        EXPECT_EQ(Mouses()->ActiveMouseOverEntityState, 0);
        EXPECT_FALSE(c.button->MouseInside);

        // While the view reports that it is updating, the same hover and move leave the state at
        // 0.
        Mouses()->Updating = true;
        c.button->OnMouseOver();
        c.button->OnMouseMove(10, 10);
        EXPECT_EQ(Mouses()->ActiveMouseOverEntityState, 0);
        // Cleared before leaving, so the next case starts as this one did.
        Mouses()->Updating = false;
        c.button->OnMouseOut();
    }
}

// The press plays the menu click but neither toggles, sends an event nor captures the mouse; a
// double click plays again without toggling; only the release flips Checked and sends
// WIDGET_EVENT_CHECKBOX_TOGGLED.
TEST_F(GameButtons, TheCheckBoxPressOnlySoundsAndTheReleaseToggles) {
    OButton* box = Make<OOptionsCheckBox>();
    EXPECT_FALSE(box->OnMouseDown(MOUSE_BUTTON_LEFT, 10, 10));
    EXPECT_FALSE(box->HeldDown);
    EXPECT_EQ(gEngine->GetMainMessageWindow()->CapturedWidget, nullptr);
    EXPECT_FALSE(box->Checked);
    EXPECT_EQ(Events(), Log{});
    EXPECT_EQ(Plays("menu_button_click"), 1);
    box->OnMouseDoubleClick(MOUSE_BUTTON_LEFT, 10, 10);
    EXPECT_EQ(Plays("menu_button_click"), 2);
    EXPECT_FALSE(box->Checked);

    box->OnMouseUp(MOUSE_BUTTON_LEFT, 10, 10);
    EXPECT_TRUE(box->Checked);
    EXPECT_EQ(Events(), (Log{"owner.OnEvent(?," + std::to_string(WIDGET_EVENT_CHECKBOX_TOGGLED) + ",0)"}));
}

}  // namespace
