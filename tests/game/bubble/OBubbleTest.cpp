// The script's fixed and custom bubbles on the demo's frame pieces (rows of
// 12, 30 and 12 pixels; edges 30 wide for the fixed bubble, 16 for the
// custom one; middle pieces exactly as wide as their names).
#include <gtest/gtest.h>

#include <string>

#include "engine/widget/OTextWidget.h"
#include "game/bubble/OCustomBubble.h"
#include "game/bubble/OFixedBubble.h"
#include "tests/game/bubble/BubbleFixture.h"

namespace {

constexpr int32_t kTopLeft = ALIGN_LEFT | ALIGN_TOP;
constexpr int32_t kCentre = ALIGN_HCENTER | ALIGN_VCENTER;

class Bubbles : public bubbletest::BubbleFixture {
protected:
    OCustomBubble* Custom(const char* id, int32_t x, int32_t y, int32_t align, bool closeOnClick = false,
                          bool subtitle = false) {
        game->CreateCustomBubbleFromScript(id, "mono", x, y, 300, align, closeOnClick, subtitle);
        return game->CustomBubbles.back()->Bubble;
    }
    OFixedBubble* Fixed(const char* textID, bool atTop, bool closeOnClick) {
        game->CreateFixedBubbleFromScript("mono", textID, atTop, closeOnClick);
        return game->FixedBubbleFromScript;
    }
};

TEST_F(Bubbles, TheFixedBubbleSpansTheScreenOnItsEdgeWithTwoMiddleRowsInAMonologue) {
    struct Case {
        const char* what;
        int32_t mode;
        bool atTop;
        size_t middleRows;
        float top;
    };
    const Case cases[] = {
        {"bottom", OGameManager::GAME_MODE_ADVENTURE, false, 1, 854.0f - 54.0f},
        {"monologue", OGameManager::GAME_MODE_MONOLOGUE, false, 2, 854.0f - 84.0f},
        {"top", OGameManager::GAME_MODE_ADVENTURE, true, 1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->GameMode = c.mode;
        OFixedBubble* bubble = Fixed("short", c.atTop, false);
        ASSERT_EQ(bubble->TextBox.RowWidgets.size(), 1u);
        EXPECT_EQ(bubble->BackGround->MiddleRows.size(), c.middleRows);
        EXPECT_EQ(bubble->BackGround->TopRow.Pieces.size(), 2u) << "two pieces of 653";
        EXPECT_EQ(bubble->Width, 1366);
        EXPECT_EQ(bubble->Height, 24 + 30 * static_cast<int32_t>(c.middleRows));
        EXPECT_EQ(bubble->Pos.x, 0.0f);
        EXPECT_EQ(bubble->Pos.y, c.top);
        EXPECT_EQ(bubble->TextBox.RowWidgets[0]->GetPos().x, 683.0f) << "centred";
        delete game->FixedBubbleFromScript;
        game->FixedBubbleFromScript = nullptr;
        game->FixedBubbleFromScriptDataToSave = OGameManager::sFixedBubbleParameters{};
    }
}

// Only a bubble that closes on a click carries the click sign, on a
// disabled holder, and fades on a press.
TEST_F(Bubbles, APressClosesOnlyAFixedBubbleThatClosesOnAClick) {
    OFixedBubble* stays = Fixed("short", false, false);
    EXPECT_EQ(stays->BackGroundHolder, nullptr);
    EXPECT_EQ(stays->BackGround->ClickPicture, nullptr);
    stays->OnMouseDown(MOUSE_BUTTON_LEFT, 0, 0);
    EXPECT_FALSE(stays->FadeData.FadeOutRequested);
    delete game->FixedBubbleFromScript;
    game->FixedBubbleFromScript = nullptr;
    game->FixedBubbleFromScriptDataToSave = OGameManager::sFixedBubbleParameters{};

    OFixedBubble* closes = Fixed("short", false, true);
    ASSERT_NE(closes->BackGroundHolder, nullptr);
    EXPECT_FALSE(closes->BackGroundHolder->IsEnabled());
    EXPECT_EQ(closes->BackGroundHolder->Height, closes->Height);
    EXPECT_NE(closes->BackGround->ClickPicture, nullptr);
    Frames(12);
    Press(683, 830);
    EXPECT_TRUE(closes->FadeData.FadeOutRequested);
    EXPECT_EQ(closes->FadeData.FadeOutParam, 1);
}

// Any duration asked for fades these bubbles in over a sixth of a second.
TEST_F(Bubbles, FadeInTakesTenFramesWhateverItIsAsked) {
    OFixedBubble* fixed = Fixed("short", true, false);
    OCustomBubble* custom = Custom("short", 300, 300, kTopLeft);
    Frames(12);
    for (OWidget* bubble : {static_cast<OWidget*>(fixed), static_cast<OWidget*>(custom)}) bubble->FadeIn(5.0f);
    Frames(9);
    EXPECT_EQ(fixed->FadeData.FadeState, OWidget::FADE_STATE_IN);
    EXPECT_EQ(custom->FadeData.FadeState, OWidget::FADE_STATE_IN);
    Frames(1);
    for (OWidget* bubble : {static_cast<OWidget*>(fixed), static_cast<OWidget*>(custom)}) {
        EXPECT_EQ(bubble->FadeData.FadeState, OWidget::FADE_STATE_NONE);
        EXPECT_EQ(bubble->FadeData.Alpha, 1.0f);
    }
}

// The frame's top-left is kept inside the 1366 x 854 window; a move makes
// the anchor the top-left corner.
TEST_F(Bubbles, ACustomBubbleIsKeptOnTheScreen) {
    OCustomBubble* probe = Custom("short", 0, 0, kTopLeft);
    const float w = static_cast<float>(probe->Width);
    const float h = static_cast<float>(probe->Height);
    ASSERT_EQ(GameWindow(0)->GetMessageWindow()->Width, 1366);
    ASSERT_EQ(GameWindow(0)->GetMessageWindow()->Height, 854);
    struct Case {
        const char* what;
        int32_t x, y, align;
        float left, top;
        int32_t alignAfter;
    };
    const Case cases[] = {
        {"inside", 683, 400, kCentre, 683 - w / 2, 400 - h / 2, kCentre},
        {"past the right", 1360, 100, kTopLeft, 1366 - w, 100, kTopLeft},
        {"past the bottom", 100, 850, kTopLeft, 100, 854 - h, kTopLeft},
        {"past the left", 20, 300, ALIGN_RIGHT | ALIGN_TOP, 0, 300, kTopLeft},
        {"past the top", 300, 10, kCentre, 300 - w / 2, 0, kTopLeft},
        {"past both", 1400, 900, ALIGN_LEFT | ALIGN_BOTTOM, 1366 - w, 854 - h, kTopLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OCustomBubble* bubble = Custom("short", c.x, c.y, c.align);
        EXPECT_EQ(bubble->Pos.x, static_cast<float>(static_cast<int32_t>(c.left)));
        EXPECT_EQ(bubble->Pos.y, static_cast<float>(static_cast<int32_t>(c.top)));
        EXPECT_EQ(bubble->GetAlign(), c.alignAfter);
    }
}

// The frame hugs the text; a subtitle drops it but keeps its size, place
// and centred rows; a bubble closed by a click leaves room for its sign.
TEST_F(Bubbles, ASubtitleIsPlacedAsIfFramed) {
    OCustomBubble* framed = Custom("short", 200, 300, kCentre);
    EXPECT_EQ(framed->Width, 16 + 100 + 50 + 16) << "pieces of 100 and 50 round a row of 12 characters";
    EXPECT_EQ(framed->Height, 54);
    const OVector2 framedRow = framed->TextBox.RowWidgets.at(0)->GetPos();
    OCustomBubble* subtitle = Custom("short_2", 200, 300, kCentre, false, true);
    OCustomBubble* clicked = Custom("short_3", 200, 300, kCentre, true);
    EXPECT_EQ(subtitle->BackGround, nullptr);
    EXPECT_NE(framed->BackGround, nullptr);
    EXPECT_EQ(subtitle->Width, framed->Width);
    EXPECT_EQ(subtitle->Pos, framed->Pos);
    EXPECT_EQ(subtitle->TextBox.RowWidgets.at(0)->GetPos(), framedRow);
    EXPECT_EQ(framedRow, OVector2(91, 27));
    EXPECT_EQ(clicked->TextBox.RowWidgets.at(0)->GetPos().x, static_cast<float>((clicked->Width - 13) / 2));
}

// Only the bubble's own fade-out with parameter 1 raises its closed event;
// the game manager then deletes it.
TEST_F(Bubbles, TheClosedEventsFollowAClosingFadeOnly) {
    OFixedBubble* fixed = Fixed("short", true, false);
    Custom("short", 300, 300, kTopLeft);
    Frames(12);
    fixed->FadeOut(0);
    game->CustomBubbles[0]->Bubble->FadeOut(0);
    Frames(12);
    EXPECT_EQ(game->FixedBubbleFromScript, fixed);
    EXPECT_EQ(game->CustomBubbles.size(), 1u);
    fixed->FadeIn(0);
    game->CustomBubbles[0]->Bubble->FadeIn(0);
    Frames(12);
    fixed->FadeOut(1);
    game->DeleteCustomBubbleFromScript("short");
    Frames(5);
    EXPECT_EQ(game->FixedBubbleFromScript, fixed) << "not before the fade has ended";
    Frames(7);
    EXPECT_EQ(game->FixedBubbleFromScript, nullptr);
    EXPECT_TRUE(game->CustomBubbles.empty());
    EXPECT_NE(Heard().find("OnBubbleClosed_short 0;OnBubbleClosed_short 0;"), std::string::npos);
}

// A press on the bubble itself raises its script event and closes only a
// bubble made to close on a click; a script that puts a new bubble in its
// place deletes the pressed one, which touches nothing of itself afterwards.
TEST_F(Bubbles, APressOnACustomBubbleRaisesItsEventEvenWhenTheScriptReplacesIt) {
    RunScript("function OnCustomBubbleMouseDown_short() pressed = (pressed or 0) + 1 end");
    OCustomBubble* stays = Custom("short", 400, 300, kTopLeft, false);
    Frames(12);
    Press(410, 310);
    EXPECT_EQ(scripttest::Global(*OScriptSystem::G(), "pressed"), "1");
    EXPECT_FALSE(stays->FadeData.FadeOutRequested);
    Frames(12);
    ASSERT_EQ(BubbleIDs(), std::vector<std::string>{"short"}) << "still shown";

    OCustomBubble* bubble = Custom("short", 400, 300, kTopLeft, true);
    Frames(12);
    Press(410, 310);
    EXPECT_EQ(scripttest::Global(*OScriptSystem::G(), "pressed"), "2");
    EXPECT_TRUE(bubble->FadeData.FadeOutRequested);

    RunScript(
        "function OnCustomBubbleMouseDown_other() _CreateCustomBubble('other', 'mono', 10, 10, 300, 9, true) end");
    Custom("other", 400, 500, kTopLeft, true);
    Frames(12);
    Press(410, 510);
    ASSERT_EQ(BubbleIDs(), std::vector<std::string>{"other"}) << "the first one closed on its press";
    EXPECT_EQ(game->CustomBubbles[0]->Bubble->Pos, OVector2(10, 10)) << "the new one";
    EXPECT_FALSE(game->CustomBubbles[0]->Bubble->FadeData.FadeOutRequested);
}

}  // namespace
