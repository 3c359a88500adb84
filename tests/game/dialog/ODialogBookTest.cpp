// The journal book in game play over a layout whose every element stands at
// a place that names it, with a recorder in place of the story video.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/OTickTimer.h"
#include "engine/core/StringTools.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/OTextWidget.h"
#include "engine/widget/WidgetEvent.h"
#include "game/dialog/ODialogBook.h"
#include "game/dialog/ODialogBookCE.h"
#include "game/main/OGame.h"
#include "game/main/OSoundManager.h"
#include "game/play/book/OBookManager.h"
#include "game/play/book/OBookManagerCE.h"
#include "game/play/OVariables.h"
#include "tests/game/bubble/BubbleFixture.h"

namespace {

// An item in the book at rest, known by its gui id: the medal flags are set
// by each case itself.
void GiveBookItem(OJournalBook& book, const std::string& guiID) {
    // The item is made fully shown and visible with its name equal to its gui id, so the dialog
    // finds it by that id.
    auto item = std::make_unique<OJournalBook::sItem>();
    item->Name = guiID;
    item->GuiID = guiID;
    item->Visible = true;
    item->T = 1.0f;
    book.Items.push_back(std::move(item));
}

// The order is the order medals are earned in: a case that owns n medals gets the first n colours,
// and index c also sets the colour's x offset in BookGui.
constexpr const char* kColours[] = {"green", "silver", "gold"};

// Every sprite gets a distinct blit position, so a test can tell which layout element a widget
// came from by its position alone.
std::string Element(const std::string& id, int x, int y) {
    return "<sprite id=\"" + id + "\" image=\"images/p.png\" w=\"10\" h=\"10\" offset_x=\"0\" offset_y=\"0\" blit_x=\"" +
           std::to_string(x) + "\" blit_y=\"" + std::to_string(y) + "\"/>";
}
// Buttons are placed the same way as sprites, through their parameters' blit_x and blit_y, with a
// 10 by 10 hit rectangle.
std::string Button(const std::string& id, int x, int y) {
    return "<button id=\"" + id + "\"><parameters blit_x=\"" + std::to_string(x) + "\" blit_y=\"" +
           std::to_string(y) +
           "\" type=\"rect\" rect_width=\"10\" rect_height=\"10\"/><data><sprite id=\"normal\" "
           "image=\"images/b.png\" w=\"10\" h=\"10\"/></data></button>";
}

// Story n's elements of an edition at x = 100 + 10 n (medals and slots, one
// more per colour), 200 + n (video), 300 + n (buttons), 400 + n (titles);
// y says the kind: 1 medal, 2 slot, 3 locked; the extra chapter's lie 100
// lower.
std::string BookGui() {
    std::string gui = "<gui>";
    // The same five stories are laid out twice, once for the base edition and once, 100 pixels
    // lower, for the extra chapter's "_ce_" ids.
    for (const auto& [prefix, dy] : {std::pair<std::string, int>{"book_story_", 0}, {"book_story_ce_", 100}}) {
        for (int n = 1; n <= 5; ++n) {
            const std::string story = prefix + String_Format("%02d", n);
            for (int c = 0; c < 3; ++c) {
                // For example, story 2's silver medal gets x = 100 + 20 + 1 = 121 and y 1, and its
                // slot gets y 2; in the extra chapter these become y 101 and 102.
                gui += Element(story + "_medal_" + kColours[c], 100 + 10 * n + c, 1 + dy);
                gui += Element(story + "_slot_" + kColours[c], 100 + 10 * n + c, 2 + dy);
            }
            gui += Element(story + "_video", 200 + n, dy);
            gui += Button(story + "_button", 300 + n, dy);
            gui += Button(story + "_locked_button", 300 + n, 3 + dy);
            gui += Element(story + "_title", 400 + n, dy);
        }
    }
    // The cover starts at y 254, which the timeline test watches move; the text box holds the
    // medal count and later the subtitles.
    gui += Element("book_story_locked_title", 400, 3) + Element("book_story_cover", 0, 254) +
           Element("book_background_p1", 600, 0) + Element("book_background_p2", 601, 0) +
           Element("book_page_fore", 602, 0) + Button("book_replay_button", 500, 0) + Button("info_button", 501, 0) +
           Button("book_close_button", 502, 0) +
           "<text_box id=\"book_story_text\" type=\"localized_text\" message_id=\"\" font_id=\"book_story_text\" "
           "align_x=\"center\" align_y=\"top\" blit_x=\"383\" blit_y=\"700\" box_width=\"560\"/>";
    return gui + "</gui>";
}

// A global counter, because the replacement for PlayStoryVideo is a captureless lambda that
// converts to a plain function pointer and cannot reach the fixture.
int gVideoStarts = 0;

class Journal : public bubbletest::BubbleFixture {
protected:
    Journal() {
        Home.Write("data/gui/book.gui", BookGui());
        Home.Write("data/message_texts.xml",
                   "<messages><text id=\"message_book_items\" t=\"@INT1@ of 3\"/>"
                   "<text id=\"book_story_01_video_vo_01\" t=\"First line\"/>"
                   "<text id=\"book_story_01_video_vo_02\" t=\"Second line\"/></messages>");
        OMessageResources::G()->LoadMessageTexts();
        UseMonoFonts({"mono", "message_bubble_normal", "book_story_text"});
        OSoundManager::G()->LoadGroup("game_common");
        // The real video player is kept in `saved` and restored by the destructor, so the stub
        // only lasts for one test.
        saved = ODialogBook::PlayStoryVideo;
        ODialogBook::PlayStoryVideo = [](OPicture&) { ++gVideoStarts; };
        gVideoStarts = 0;
        // Sounds played while setting up are forgotten, so Plays counts only what the test itself
        // triggers.
        setup.sound.calls.clear();
    }
    ~Journal() override { ODialogBook::PlayStoryVideo = saved; }

    // Story 1 with its three medals, just completed unless `seen`.
    static void CompleteStoryOne(bool seen) {
        OBookManager* book = OBookManager::G();
        for (const char* colour : kColours)
            GiveBookItem(*book, std::string("book_story_01_medal_") + colour);
        book->MedalLocked[0] = false;
        book->MedalComplete[0] = true;
        book->MedalUnseen[0] = !seen;
    }
    ODialogBook* Open() {
        game->CreateDialogBook();
        return game->DialogBook;
    }
    // A widget counts as made once it sits in a message window, which tells created widgets apart
    // from members the dialog never set up.
    static bool Made(OWidget& widget) { return widget.GetMessageWindow() != nullptr; }
    static std::string Line(ODialogBook* book) {
        // Returns an empty string when there is no text box or it has no rows yet, so a comparison
        // fails cleanly instead of reading out of range.
        return book->TextBox && !book->TextBox->Rows.empty() ? book->TextBox->Rows[0].Text : "";
    }
    int Plays(const std::string& file) { return setup.sound.plays(file); }
    static void Release(OButton& button) { button.SendEvent(&button, WIDGET_EVENT_BUTTON_UP, 0); }

    void (*saved)(OPicture&) = nullptr;
};

TEST_F(Journal, ThePageShowsTheStorysTitleMedalsAndButtons) {
    struct Case {
        const char* what;
        int owned;  // medals of story 1 from green on
        bool unlocked, complete, unseen;
        OVector2 title;
        bool info, replay, video, opening;
    };
    const Case cases[] = {
        {"locked", 0, false, false, false, {400, 3}, true, false, false, false},
        {"one medal", 1, true, false, false, {401, 0}, true, false, false, false},
        {"two medals", 2, true, false, false, {401, 0}, true, false, false, false},
        {"completed", 3, true, true, false, {401, 0}, false, true, true, false},
        {"new", 3, true, true, true, {401, 0}, false, false, true, true},
    };
    // Each case replaces the manager's items and story 1's flags and then builds a fresh dialog,
    // so no state carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OBookManager* book = OBookManager::G();
        book->Items.clear();
        for (int i = 0; i < c.owned; ++i) GiveBookItem(*book, std::string("book_story_01_medal_") + kColours[i]);
        book->MedalLocked[0] = !c.unlocked;
        book->MedalComplete[0] = c.complete;
        book->MedalUnseen[0] = c.unseen;
        ODialogBook* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->StoryTitle.GetPos(), c.title);
        for (int i = 0; i < 3; ++i) {
            // With two medals owned, for example, medals 0 and 1 are made and only the gold slot,
            // index 2, is made.
            EXPECT_EQ(Made(dialog->Medals[i]), i < c.owned) << i;
            EXPECT_EQ(Made(dialog->MedalSlots[i]), i >= c.owned) << i;
        }
        EXPECT_EQ(Line(dialog), std::to_string(c.owned) + " of 3");
        EXPECT_EQ(Made(dialog->InfoButton), c.info);
        EXPECT_EQ(dialog->ReplayButton.IsVisible(), c.replay);
        EXPECT_EQ(Made(dialog->StoryVideo), c.video);
        EXPECT_EQ(dialog->CoverOpening, c.opening);
        ASSERT_EQ(dialog->StoryButtons.size(), 5u);
        // Story 1's button takes the place of its normal button (y 0) when unlocked, or of its
        // locked button (y 3).
        EXPECT_EQ(dialog->StoryButtons[0]->GetPos(), OVector2(301, c.unlocked ? 0 : 3));
        // The cases never unlock story 2, so its button is expected where its locked button
        // stands.
        EXPECT_EQ(dialog->StoryButtons[1]->GetPos(), OVector2(302, 3)) << "locked";
        EXPECT_TRUE(dialog->StoryButtons[0]->IsChecked());
        EXPECT_FALSE(dialog->StoryButtons[1]->IsChecked());
        EXPECT_EQ(GameWindow(0)->GetMessageWindow()->ModalWidgetId, "ODialogBook");
        // The game's pointer is cleared before the delete so it never refers to a deleted dialog.
        game->DialogBook = nullptr;
        delete dialog;
    }
}

// The cover opens 5 pixels a tick in 80 ticks once the book shows, then the
// video, its music
// and the voice-overs start; at its end the video fades and the cover
// closes again onto the replay button.
TEST_F(Journal, ANewStoryPlaysItsVideoOnItsTimeline) {
    CompleteStoryOne(false);
    ODialogBook* dialog = Open();
    // The book shows on the 18th tick, and the cover moves 5 pixels on that same tick: 254 + 5 =
    // 259.
    GuiTicks(18);
    ASSERT_TRUE(dialog->IsVisible());
    EXPECT_EQ(dialog->StoryCover.GetPos().y, 259.0f) << "it moves from the tick it shows";
    GuiTicks(78);
    // After 78 more ticks the cover has moved on 79 ticks: 254 + 79 × 5 = 649, and the video has
    // not started.
    EXPECT_EQ(dialog->StoryCover.GetPos().y, 254.0f + 79 * 5);
    EXPECT_EQ(gVideoStarts, 0);
    GuiTick();
    // The 80th tick brings the cover to 254 + 80 × 5 = 654, ends the opening, starts the video and
    // marks the story as seen.
    EXPECT_EQ(dialog->StoryCover.GetPos().y, 654.0f);
    EXPECT_FALSE(dialog->CoverOpening);
    EXPECT_EQ(gVideoStarts, 1);
    EXPECT_FALSE(OBookManager::G()->MedalUnseen[0]);
    EXPECT_EQ(Plays("story_01.ogg"), 1);
    EXPECT_TRUE(dialog->TextBox->RowWidgets[0]->FadeData.FadeOutRequested) << "the medal line goes";

    // Counting from the tick the video started, the first voice-over starts on the 90th tick, not
    // the 89th.
    GuiTicks(89);
    EXPECT_EQ(Plays("book_story_01_video_vo_01.wav"), 0);
    GuiTick();
    EXPECT_EQ(Plays("book_story_01_video_vo_01.wav"), 1);
    EXPECT_EQ(Line(dialog), "book_story_01_video_vo_01") << "the subtitle of line 1";
    EXPECT_EQ(gGuiTickTimer.GetTimerEndValue(dialog->SubtitleTimerIdx), 390);
    // Moves on to tick 528 after the video start, when the second line and its voice-over have
    // taken over.
    GuiTicks(528 - 90);
    EXPECT_EQ(Line(dialog), "book_story_01_video_vo_02");
    EXPECT_EQ(dialog->VoiceOverSoundID, "book_story_01_video_vo_02");
    EXPECT_EQ(gGuiTickTimer.GetTimerEndValue(dialog->SubtitleTimerIdx), 533) << "8.9 s";

    // Stops one tick short of tick 3090 after the video start; the next tick starts the fade of
    // the video and the closing of the cover.
    GuiTicks(3090 - 528 - 1);
    EXPECT_FALSE(dialog->CoverClosing);
    GuiTick();
    EXPECT_TRUE(dialog->CoverClosing);
    EXPECT_TRUE(dialog->StoryVideo.FadeData.FadeOutRequested);
    EXPECT_FLOAT_EQ(dialog->StoryVideo.FadeData.FadeTime, 0.8333f);
    // The cover needs 80 ticks of 5 pixels to return from 654 to 254; the replay button appears
    // only on the last of them.
    GuiTicks(79);
    EXPECT_FALSE(dialog->ReplayButton.IsVisible());
    GuiTick();
    EXPECT_EQ(dialog->StoryCover.GetPos().y, 254.0f);
    EXPECT_TRUE(dialog->ReplayButton.IsVisible());

    Release(dialog->ReplayButton);
    EXPECT_FALSE(dialog->ReplayButton.IsVisible());
    // A replay runs the cover opening again, 80 ticks, before the second start of the video.
    GuiTicks(80);
    EXPECT_EQ(gVideoStarts, 2);
}

// The book shows itself after 18 ticks with a fade; its close button waits
// for the end of that fade. Closing before the cover has opened keeps the
// story new.
TEST_F(Journal, TheCloseButtonWaitsForTheOpeningAndClosingKeepsAnUnseenStory) {
    CompleteStoryOne(false);
    ODialogBook* dialog = Open();
    EXPECT_FALSE(dialog->IsVisible());
    // The dialog stays hidden for the first 17 ticks after it is created and appears on the 18th.
    GuiTicks(17);
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_EQ(dialog->StoryCover.GetPos().y, 254.0f) << "the cover waits too";
    GuiTick();
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_FALSE(dialog->CloseButton.IsEnabled());
    // The close button stays disabled through 5 frames of the fade and is enabled after 11.
    Frames(5);
    EXPECT_FALSE(dialog->CloseButton.IsEnabled());
    Frames(6);
    EXPECT_TRUE(dialog->CloseButton.IsEnabled());
    // After 40 ticks the cover is only halfway through its 80-tick opening, so the story has not
    // become seen when the book closes.
    GuiTicks(40);
    Release(dialog->CloseButton);
    EXPECT_TRUE(OVariables::G()->JournalHighlightEndRequest);
    EXPECT_EQ(Plays("close_book.wav"), 1);
    Frames(12);
    EXPECT_EQ(game->DialogBook, nullptr);
    EXPECT_TRUE(OBookManager::G()->MedalUnseen[0]);
}

// A story button asks the module for a rebuild on that story, which deletes
// the dialog inside the send; the new one shows at once.
TEST_F(Journal, AStoryButtonRebuildsTheBookOnItsStory) {
    ODialogBook* dialog = Open();
    GuiTicks(18);
    // The dialog pointed to by `dialog` is deleted while this call runs, so from here on the test
    // goes only through game->DialogBook.
    Release(*dialog->StoryButtons[2]);
    EXPECT_EQ(OBookManager::G()->PageIdx, 2);
    ASSERT_NE(game->DialogBook, nullptr);
    EXPECT_TRUE(game->DialogBook->IsVisible());
    EXPECT_TRUE(game->DialogBook->CloseButton.IsEnabled());
    EXPECT_TRUE(game->DialogBook->StoryButtons[2]->IsChecked());
    Release(game->DialogBook->InfoButton);
    ASSERT_EQ(game->MessageQueue.Messages.size(), 1u);
    EXPECT_EQ(game->MessageQueue.Messages[0].MainMessage, "message_book_info_button_pressed");
}

// Each story's medal count stands centred under that story's row of medals
// and empty places: story 1's from x 110 to 122, story 2's from 120 to 132.
TEST_F(Journal, TheMedalCountStandsCentredUnderItsStorysMedals) {
    GiveBookItem(*OBookManager::G(), "book_story_02_medal_green");
    OBookManager::G()->MedalLocked[1] = false;
    ODialogBook* dialog = Open();
    GuiTicks(18);
    // Each middle is halfway along the row: story 1 from 110 to 122 gives 116, story 2 from 120 to
    // 132 gives 126.
    for (const auto& [story, middle] : {std::pair{0, 116.0f}, std::pair{1, 126.0f}}) {
        SCOPED_TRACE(story + 1);
        if (story > 0) {
            Release(*dialog->StoryButtons[static_cast<size_t>(story)]);
            // The story button replaced the dialog, so the pointer is read again from the game.
            dialog = game->DialogBook;
        }
        ASSERT_NE(dialog->TextBox, nullptr);
        ASSERT_EQ(dialog->TextBox->RowWidgets.size(), 1u);
        OTextWidget* line = dialog->TextBox->RowWidgets[0];
        EXPECT_EQ(line->TextProto.TextProtoProperties.Text, story == 0 ? "0 of 3" : "1 of 3");
        EXPECT_NEAR(line->GetAbsoluteCenterPos().x, middle, 0.5f);
    }
}

TEST_F(Journal, SwitchingTheStoryDuringTheVideoStopsItsMusicAndVoice) {
    CompleteStoryOne(false);
    ODialogBook* dialog = Open();
    // 18 ticks until the book shows, 79 more to the tick before the video starts, and 90 from the
    // start to the first voice-over.
    GuiTicks(18 + 79 + 90);
    OSoundManager* sounds = OSoundManager::G();
    ASSERT_TRUE(sounds->IsSfxPlaying("story_01"));
    ASSERT_TRUE(sounds->IsSfxPlaying("book_story_01_video_vo_01"));
    Release(*dialog->StoryButtons[1]);
    EXPECT_FALSE(sounds->IsSfxPlaying("story_01"));
    EXPECT_FALSE(sounds->IsSfxPlaying("book_story_01_video_vo_01"));
    EXPECT_EQ(OBookManager::G()->PageIdx, 1);
}

TEST_F(Journal, ThePageOutsideTheChapterShowsTheFirstStory) {
    // Only five stories exist, so page index 7 is out of range.
    OBookManager::G()->PageIdx = 7;
    ODialogBook* dialog = Open();
    EXPECT_TRUE(setup.log.Contains("Book story 7 out of range"));
    EXPECT_EQ(OBookManager::G()->PageIdx, 7) << "the manager's page stays";
    EXPECT_TRUE(dialog->StoryButtons[0]->IsChecked());
    // Story 1's green slot is at x 110 and y 2, which shows that the fallback laid out story 1.
    EXPECT_EQ(dialog->MedalSlots[0].GetPos(), OVector2(110, 2));
}

TEST_F(Journal, TheExtraChapterHasItsOwnStoriesAndKeys) {
    OGame::G()->ExtraChapter = true;
    OBookManagerCE::G()->MedalLocked[1] = false;
    OBookManagerCE::G()->PageIdx = 1;
    game->CreateDialogBook();
    ODialogBookCE* dialog = game->DialogBookCE;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GameWindow(0)->GetMessageWindow()->ModalWidgetId, "ODialogBookCE");
    ASSERT_EQ(dialog->StoryButtons.size(), 2u);
    // The extra chapter has two stories: story 1 is still locked (y 100 + 3) and story 2, unlocked
    // above, sits at y 100.
    EXPECT_EQ(dialog->StoryButtons[0]->GetPos(), OVector2(301, 103));
    EXPECT_EQ(dialog->StoryButtons[1]->GetPos(), OVector2(302, 100));
    EXPECT_EQ(dialog->StoryTitle.GetPos(), OVector2(402, 100));
    // Story 2's gold slot, at 100 + 20 + 2 = 122 and 2 + 100 = 102, comes from the page index set
    // to 1.
    EXPECT_EQ(dialog->MedalSlots[2].GetPos(), OVector2(122, 102));
    GuiTicks(18);
    Release(*dialog->StoryButtons[0]);
    EXPECT_EQ(OBookManagerCE::G()->PageIdx, 0);
    ASSERT_NE(game->DialogBookCE, nullptr);
    // The flag belongs to the game singleton and outlives the test, so it is switched back here.
    OGame::G()->ExtraChapter = false;
}

}  // namespace
