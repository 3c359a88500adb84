// Tooltips on the primary game window, from the demo's "demo_tooltip" and
// bubble pieces, driven frame by frame on the GUI clock (one tick a frame).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/_include/IEngine.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/widget/OMessageWindow.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OTooltipManager.h"
#include "platform/os/MessageBox.h"
#include "tests/game/main/ModuleFixture.h"
#include "tests/support/Death.h"

namespace {

class Tooltips : public moduletest::ModuleTest {
protected:
    Tooltips() {
        OMessageResources::G()->LoadFontProperties();
        Game = GameWindow(0);
        Manager = Game->TooltipManager;
        Gui = OXmlDataCache::G()->Load("gui/widgets.gui", true, "gui", true);
        SlotA = MakeSlot(100, 400);
        SlotB = MakeSlot(200, 400);
        Manager->AddTooltip(SlotA, Data("demo_tooltip"));
        Manager->AddTooltip(SlotB, Data("demo_tooltip", "B"));
        TipA = Manager->Tooltips[0].second;
        TipB = Manager->Tooltips[1].second;
    }
    ~Tooltips() override {
        for (OWidget* slot : {SlotA, SlotB}) {
            Manager->RemoveTooltip(slot);
            delete slot;
        }
        OXmlDataCache::G()->Release(Gui);
    }

    OTooltip::sTooltipData Data(const char* id, const char* text = "", OVector2 position = OVector2()) {
        OTooltip::sTooltipData data;
        data.GuiData = Gui;
        data.ElementID = id;
        data.Text = text;
        data.Position = position;
        return data;
    }
    // A disabled 50 x 50 widget: registering it must enable it.
    OWidget* MakeSlot(float x, float y) {
        auto* slot = new OWidget;
        slot->SetPosSize(x, y, 50, 50);
        slot->Create(Game);
        slot->SetEnabled(false);
        return slot;
    }
    void MoveMouse(float x, float y) {
        sEngineEvent event;
        event.Type = ENGINE_EVENT_MOUSE_MOVE;
        event.X = x;
        event.Y = y;
        gEngine->GetMainMessageWindow()->ProcessEvent(event);
    }
    // A frame of 17 ms: one GUI tick, then the tree and the tooltips, then
    // the window's finished fades.
    void Frame() {
        Now += 17;
        SetNow(Now);
        gEngine->GetMainMessageWindow()->Update(17.0f);
    }
    // Frames until the tooltip shows; 0 when it did not within 30.
    int FramesUntilShown(OTooltip* tip) {
        for (int frame = 1; frame <= 30; ++frame) {
            Frame();
            if (tip->IsVisible()) return frame;
        }
        return 0;
    }
    bool InvalidTimerWarned() const { return setup.log.Contains("Invalid timerIdx"); }

    OGameWindow* Game = nullptr;
    OTooltipManager* Manager = nullptr;
    OXmlData* Gui = nullptr;
    OWidget* SlotA = nullptr;
    OWidget* SlotB = nullptr;
    OTooltip* TipA = nullptr;
    OTooltip* TipB = nullptr;
    uint32_t Now = 1000;
};

TEST_F(Tooltips, RegisteringBuildsAHiddenTransparentBubbleOutOfTheTree) {
    EXPECT_TRUE(SlotA->IsEnabled());
    for (OTooltip* tip : {TipA, TipB}) {
        EXPECT_EQ(tip->GetParent(), Game);
        EXPECT_FALSE(tip->IsVisible());
        EXPECT_FALSE(tip->IsEnabled());
        EXPECT_FALSE(tip->UpdateWithParent);
        EXPECT_EQ(tip->FadeData.Alpha, 0.0f);
        EXPECT_FLOAT_EQ(tip->FadeData.FadeTime, 0.1667f);
        EXPECT_EQ(tip->Width, tip->BubbleBackGround.TotalWidth);
        EXPECT_EQ(tip->Height, tip->BubbleBackGround.TotalHeight);
    }
    // The element's message wraps at 200 pixels; the given text is one row.
    EXPECT_GE(TipA->TextWidgetBox.RowWidgets.size(), 2u);
    EXPECT_EQ(TipB->TextWidgetBox.RowWidgets.size(), 1u);
    EXPECT_EQ(TipB->TextWidgetBox.Rows[0].Text, "B");
    // Centre and bottom at the element's screen point (400, 300) moved by (0, -8).
    EXPECT_EQ(TipA->Align, ALIGN_HCENTER | ALIGN_BOTTOM);
    EXPECT_EQ(TipA->GetPos().x, 400.0f);
    EXPECT_EQ(TipA->GetPos().y, 292.0f);
}

TEST_F(Tooltips, ShowsOnTheTwelfthTickAndFadesInOverTheShortFade) {
    MoveMouse(110, 410);
    Frame();  // the tick that sees the hover starts the wait
    for (int tick = 1; tick <= 11; ++tick) {
        Frame();
        ASSERT_FALSE(TipA->IsVisible()) << tick;
    }
    Frame();
    ASSERT_TRUE(TipA->IsVisible());
    EXPECT_EQ(TipA->FadeData.FadeState, OWidget::FADE_STATE_IN);
    EXPECT_NEAR(TipA->FadeData.Alpha, 17.0f / 166.7f, 0.01f);
    for (int frame = 0; frame < 8; ++frame) Frame();
    EXPECT_LT(TipA->FadeData.Alpha, 1.0f);  // 153 ms in
    Frame();
    EXPECT_EQ(TipA->FadeData.Alpha, 1.0f);  // 170 ms
    EXPECT_FALSE(TipB->IsVisible());
    EXPECT_FALSE(InvalidTimerWarned());
}

TEST_F(Tooltips, LeavingFadesOutAtOnceAndTheNextSlotWaitsAnew) {
    MoveMouse(110, 410);
    ASSERT_EQ(FramesUntilShown(TipA), 13);
    for (int frame = 0; frame < 10; ++frame) Frame();

    MoveMouse(210, 410);
    Frame();
    EXPECT_EQ(TipA->FadeData.FadeState, OWidget::FADE_STATE_OUT);
    EXPECT_LT(TipA->FadeData.Alpha, 1.0f);
    EXPECT_EQ(FramesUntilShown(TipB), 12);  // the first frame already counted
    EXPECT_FALSE(TipA->IsVisible());        // hidden when its fade ended

    // Away before the wait is over: nothing shows.
    MoveMouse(600, 100);
    for (int frame = 0; frame < 15; ++frame) Frame();
    MoveMouse(110, 410);
    for (int frame = 0; frame < 5; ++frame) Frame();
    MoveMouse(600, 100);
    for (int frame = 0; frame < 20; ++frame) Frame();
    EXPECT_FALSE(TipA->IsVisible());
    EXPECT_FALSE(InvalidTimerWarned());
}

TEST_F(Tooltips, BoxesThatWouldLeaveTheScreenAreMovedIn) {
    struct Case {
        OVector2 position;
        bool moved;
        float left, top;  // expected when moved; -1: as placed
    };
    // "demo_tooltip" is anchored at its centre-bottom, 8 pixels above the point.
    const int32_t width = TipA->Width, height = TipA->Height;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const Case cases[] = {
        {{700, 400}, false, 0, 0},
        {{1360, 400}, true, 1366 - w, 392 - h},
        {{10, 400}, true, 0, 392 - h},
        {{700, 3}, true, 700 - static_cast<float>(width / 2), 0},
        {{700, 900}, true, 700 - static_cast<float>(width / 2), 854 - h},
        {{1365, 2}, true, 1366 - w, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position.x * 10000 + c.position.y);
        Manager->AddTooltip(SlotA, Data("demo_tooltip", "", c.position));
        OTooltip* tip = Manager->Tooltips.back().second;
        ASSERT_EQ(tip->Width, width);
        if (!c.moved) {
            EXPECT_EQ(tip->Align, ALIGN_HCENTER | ALIGN_BOTTOM);
            EXPECT_EQ(tip->GetPos().x, c.position.x);
            EXPECT_EQ(tip->GetPos().y, c.position.y - 8);
        } else {
            EXPECT_EQ(tip->Align, ALIGN_LEFT | ALIGN_TOP);
            EXPECT_EQ(tip->Pos.x, c.left);
            EXPECT_EQ(tip->Pos.y, c.top);
        }
        // Removing the slot removes every tooltip it has.
        Manager->RemoveTooltip(SlotA);
        EXPECT_EQ(Manager->Tooltips.size(), 1u);
        Manager->AddTooltip(SlotA, Data("demo_tooltip"));
        TipA = Manager->Tooltips.back().second;
    }
}

TEST_F(Tooltips, AMissingElementGivesADefaultBoxAndNoGuiDataNoBox) {
    Manager->AddTooltip(SlotA, Data("no_such_tooltip"));
    OTooltip* tip = Manager->Tooltips.back().second;
    EXPECT_TRUE(setup.log.Contains("Attribute 'id = no_such_tooltip' not found"));
    EXPECT_EQ(tip->GetParent(), Game);
    EXPECT_EQ(tip->Width, tip->BubbleBackGround.TotalWidth);
    EXPECT_GT(tip->Height, 0);
    EXPECT_EQ(tip->Pos.x, 0.0f);

    OTooltip::sTooltipData none;
    Manager->AddTooltip(SlotB, none);
    EXPECT_EQ(Manager->Tooltips.back().second->GetParent(), nullptr);
    EXPECT_EQ(Manager->Tooltips.size(), 4u);
}

TEST_F(Tooltips, AnElementThatIsNoTooltipIsFatal) {
    EXPECT_PANIC(
        {
            os::SetMessageBoxSink(nullptr);
            Manager->AddTooltip(SlotA, Data("demo_picture_sprite"));
        },
        "GetElementName\\(\\) == std::string\\(\"tooltip\"\\)");
}

TEST_F(Tooltips, AManagerWithTooltipsLeftIsFatal) {
    EXPECT_PANIC(
        {
            os::SetMessageBoxSink(nullptr);
            delete Manager;
        },
        "Tooltips.size\\(\\) == 0");
}

// The slot under the mouse is deleted and another made in its place, maybe
// at the same address: the new one is a new hover and gets its own wait.
TEST_F(Tooltips, ASlotRebuiltUnderTheMouseWaitsAnew) {
    MoveMouse(110, 410);
    ASSERT_EQ(FramesUntilShown(TipA), 13);
    for (int frame = 0; frame < 3; ++frame) Frame();

    Manager->RemoveTooltip(SlotA);
    delete SlotA;
    SlotA = MakeSlot(100, 400);
    Manager->AddTooltip(SlotA, Data("demo_tooltip", "again"));
    TipA = Manager->Tooltips.back().second;
    gEngine->GetMainMessageWindow()->RefreshMouseOver();
    ASSERT_EQ(gEngine->GetMainMessageWindow()->MouseOverWidget, SlotA);
    EXPECT_EQ(FramesUntilShown(TipA), 13);
    EXPECT_FALSE(InvalidTimerWarned());
}

}  // namespace
