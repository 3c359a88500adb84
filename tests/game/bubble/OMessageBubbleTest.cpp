// The message bubble of the main game view over the demo's frame pieces,
// on GUI ticks driven by hand.
#include <gtest/gtest.h>

#include <string>

#include "engine/widget/OTextWidget.h"
#include "game/bubble/OFixedBubble.h"
#include "game/bubble/OMBFBubble.h"
#include "game/bubble/OMessageBubble.h"
#include "tests/game/bubble/BubbleFixture.h"
#include "tests/support/Death.h"

namespace {

class MessageBubbles : public bubbletest::BubbleFixture {
protected:
    void Queue(const char* textID) {
        OMessageResources::sMessage message;
        message.MainMessage = textID;
        game->MessageQueue.Messages.push_back(message);
    }
    OMBFBubble* Shown() { return game->GetActiveView()->MessageBubble.Bubble; }
    std::string ShownText() {
        OMBFBubble* bubble = Shown();
        return bubble && !bubble->MainTextBox.Rows.empty() ? bubble->MainTextBox.Rows[0].Text : "";
    }
    bool Closing() { return Shown() && Shown()->FadeData.FadeOutParam == 1; }
};

TEST(MessageBubbleReading, TheReadingTimeGrowsWithTheTextAndItsRows) {
    struct Case {
        int32_t length, rows;
        uint32_t ticks;
    };
    const Case cases[] = {
        {100, 1, 420},  // 3 ticks a character and 2 seconds
        {8, 2, 240},    // at least 4 seconds for two rows
        {200, 2, 720},  // longer than that by its length
        {20, 3, 540},   // at least 3 seconds a row
        {0, 1, 120},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OMBFBubble::ReadingTicks(c.length, c.rows, 60), c.ticks) << c.length << " " << c.rows;
}

// The first tick starts the timer that closes the bubble; the texts of the
// fixture have 100, 100 (in two bytes each), 8 and 20 characters in 1, 1, 2
// and 3 rows.
TEST_F(MessageBubbles, ABubbleStaysForItsReadingTime) {
    struct Case {
        const char* id;
        int32_t rows;
        int32_t ticks;
    };
    for (const Case& c : {Case{"hundred", 1, 420}, Case{"hundred_cyrillic", 1, 420}, Case{"two", 2, 240},
                          Case{"three", 3, 540}}) {
        SCOPED_TRACE(c.id);
        Queue(c.id);
        GuiTick();
        ASSERT_NE(Shown(), nullptr);
        EXPECT_EQ(Shown()->NumRows, c.rows);
        EXPECT_EQ(gGuiTickTimer.GetTimerEndValue(Shown()->DisplayTimerIdx), c.ticks);
        GuiTicks(c.ticks - 1);
        EXPECT_FALSE(Closing());
        GuiTick();
        EXPECT_TRUE(Closing());
        Frames(12);
        EXPECT_EQ(Shown(), nullptr) << "deleted at the end of its fade";
    }
}

TEST_F(MessageBubbles, OnlyTheNewestWaitingMessageIsShownAndReplacesTheOldAfterASecond) {
    Queue("short");
    Queue("other");
    Queue("newest");
    GuiTick();
    EXPECT_EQ(ShownText(), "newest");
    EXPECT_TRUE(game->MessageQueue.Messages.empty());
    Queue("short");
    GuiTicks(60);
    EXPECT_FALSE(Closing());
    GuiTick();
    EXPECT_TRUE(Closing());
    Frames(12);
    GuiTick();
    EXPECT_EQ(ShownText(), "short");
}

TEST_F(MessageBubbles, AShownFixedBubbleClosesTheMessageOnItsFirstTick) {
    game->CreateFixedBubbleFromScript("mono", "other", false, false);
    Queue("short");
    GuiTick();
    EXPECT_TRUE(Closing());
    EXPECT_TRUE(game->MessageQueue.Messages.empty());
    // A fixed bubble that is closing lets it stay.
    Frames(12);
    game->FixedBubbleFromScript->FadeOut(1);
    Queue("short");
    GuiTick();
    EXPECT_FALSE(Closing());
}

TEST_F(MessageBubbles, APressOnTheViewClosesTheBubbleAndDropsTheWaitingMessages) {
    Queue("short");
    GuiTick();
    Frames(12);
    Queue("other");
    Press(683, 500);
    EXPECT_TRUE(game->MessageQueue.Messages.empty());
    GuiTick();
    EXPECT_TRUE(Closing());
    Frames(12);
    GuiTick();
    EXPECT_EQ(Shown(), nullptr);
}

// The main text starts 4 pixels below the top; the second line follows it.
TEST_F(MessageBubbles, ASecondLineStandsBelowTheMainText) {
    OMessageResources::sMessage message;
    message.MainMessage = "two";
    message.LocalizedMessage.MessageID = "found";
    message.LocalizedMessage.Variables.IntVariables = {2};
    game->MessageQueue.Messages.push_back(message);
    GuiTick();
    OMBFBubble* bubble = Shown();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->NumRows, 3);
    EXPECT_EQ(bubble->Height, 12 + 3 * 30 + 12);
    ASSERT_EQ(bubble->MainTextBox.RowWidgets.size(), 2u);
    ASSERT_EQ(bubble->SecondTextBox.RowWidgets.size(), 1u);
    const int32_t row = bubble->MainTextBox.RowHeight;
    EXPECT_EQ(bubble->MainTextBox.RowWidgets[0]->GetPos(), OVector2(683, 4));
    EXPECT_EQ(bubble->MainTextBox.RowWidgets[1]->GetPos(), OVector2(683, static_cast<float>(4 + row)));
    EXPECT_EQ(bubble->SecondTextBox.RowWidgets[0]->GetPos(), OVector2(683, static_cast<float>(4 + 2 * row)));
    EXPECT_EQ(bubble->SecondTextBox.Rows[0].Text, "Found 2 of 3");
}

TEST_F(MessageBubbles, AMessageWithoutMainTextEndsTheProgram) {
    Queue("");
    testsupport::ScopedExitThrows exits;
    EXPECT_THROW(GuiTick(), testsupport::ProcessExit);
    EXPECT_NE(setup.log.Text().find("!message.MainMessage.empty()"), std::string::npos);
}

}  // namespace
