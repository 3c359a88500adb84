// The strategy guide with the demo's layout and texts over a guide file of
// each test's own.
#include "game/dialog/ODialogStrategyGuide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/modelparts/OText.h"
#include "engine/widget/sRect.h"
#include "game/gui/GameEvent.h"
#include "game/main/OProfile.h"
#include "tests/game/dialog/DialogFixture.h"
#include "tests/support/Death.h"
#include "tests/support/DemoEngine.h"
#include "tests/support/TempDir.h"

namespace {

using dialogtest::Log;

// Chapter 1 has three pages (2-4), chapter 2 two (5, 6), and chapter 3,
// which has no contents entry, one (7) under chapter 2's heading.
constexpr const char* kGuide = R"(<xml>
  <toc><h2>Contents</h2><ul><li>One</li><li>Two</li></ul></toc>
  <guide>
    <chapter><h2>First</h2>
      <page><img src="shore.jpg"/><ul><li>Take the key.</li><p>not a line</p><li>Open the door.</li></ul></page>
      <page><img src="attic.jpg"/><img src="garden.jpg"/></page>
      <page/>
    </chapter>
    <chapter><h2>Second</h2><page/><page/></chapter>
    <chapter><page/></chapter>
  </guide>
</xml>)";

// Each test gets its own temporary home, registered before any dialog opens, so the guide.xml a
// test writes there is the one the dialog reads, while everything the test does not write still
// comes from the demo's data.
class GuideDialog : public dialogtest::Dialogs {
protected:
    GuideDialog() { testsupport::UseHomeOverDemoData(Home.Path()); }

    // The guide file and the saved page are both set before Open, because the dialog reads them
    // while it is built. Passing true opens it with its fade and sound; a later call writes over
    // the same file, so each call can use a different guide.
    ODialogStrategyGuide* OpenAt(int32_t page, const std::string& guide = kGuide) {
        Home.Write("data/strategy_guide/guide.xml", guide);
        Progress().GuidePage = page;
        return Open<ODialogStrategyGuide>(true);
    }
    static OProfileProgressData& Progress() { return *OProfile::G()->GetProgressData(); }
    // A widget with no text object reads "(none)", so a missing text is not mistaken for an empty
    // one.
    static std::string TextOf(const OTextWidget& text) { return text.Text ? text.Text->Text : "(none)"; }
    // The page text as shown, its rows joined by "|".
    static std::string PageText(const ODialogStrategyGuide* guide) {
        std::string text;
        // Rows "A" and "B" give "A|B"; a page with no rows gives "", because the separator goes
        // only between rows.
        for (const OTextWidget* row : guide->PageText.RowWidgets) text += (text.empty() ? "" : "|") + TextOf(*row);
        return text;
    }
    // Back, home and forth: "+" enabled, "-" not.
    static std::string Buttons(const ODialogStrategyGuide* guide) {
        std::string buttons;
        // On the contents page the result is "--+": there is no page before it, home is where the
        // guide already is, and only forth is enabled.
        for (const OWoodenButton* b : {&guide->BackButton, &guide->HomeButton, &guide->ForthButton})
            buttons += b->IsEnabled() ? "+" : "-";
        return buttons;
    }
    // Sends the button-up event the button itself would send on release, so a choice is made
    // without any mouse input.
    static void Release(OButton& button) { button.SendEvent(&button, WIDGET_EVENT_BUTTON_UP, 0); }
    static int Children(const OWidget* widget) {
        int count = 0;
        // Counts only direct children, walking from the first child through each older sibling
        // until none is left.
        for (const OWidget* child = widget->GetFirstChild(); child; child = child->GetOlderSibling()) ++count;
        return count;
    }
    // Fetched from the message resources, so the expected lines follow whatever dot the dialog
    // prefixes to each list line.
    std::string Dot() const { return OMessageResources::G()->GetMessageText("general_punctuation_dot"); }

    testsupport::TempDir Home;
};

// With two contents entries, entry one leads to page 2 and entry two to page 5. The contents page
// counts 1 + 3 + 2 = 6 pages, so "1/6" leaves out chapter 3's page 7, which has no entry.
TEST_F(GuideDialog, TheContentsLeadEachEntryToItsChaptersFirstPageAndCountOnlyTheirPages) {
    ODialogStrategyGuide* guide = OpenAt(1);
    EXPECT_EQ(Window()->ModalWidget, guide);
    EXPECT_EQ(Window()->ModalWidgetId, "ODialogStrategyGuide");
    EXPECT_EQ(guide->Width, 1366);
    EXPECT_EQ(Plays("dialogbox_in"), 1);
    ASSERT_EQ(guide->TOCButtons.size(), 2u);
    EXPECT_EQ(guide->TOCButtons[0]->ChapterPage, 2);
    EXPECT_EQ(guide->TOCButtons[1]->ChapterPage, 5);
    EXPECT_EQ(guide->TOCButtons[1]->Text, "Two");
    EXPECT_EQ(TextOf(guide->Heading), "Contents");
    EXPECT_EQ(TextOf(guide->PageNumber), "1/6");
    EXPECT_EQ(Buttons(guide), "--+");
    EXPECT_EQ(guide->ContentsLine.GetParent(), guide);
    Release(*guide->TOCButtons[1]->Button);
    // A contents choice reports the same single event as every page move in the test below, and
    // saves the chosen page.
    EXPECT_EQ(Heard(), Log{"145 0"});
    EXPECT_EQ(Progress().GuidePage, 5);
}

// The demo's own guide on its layout: the contents' buttons stand apart and
// each shows its own entry whole. The layout names a button's text and the
// guide its entry, so the two can drift apart.
TEST_F(GuideDialog, TheDemosContentsButtonsStandApartEachShowingItsOwnEntry) {
    // No guide is written here, so the demo's own guide.xml is read; page 1 is the contents.
    Progress().GuidePage = 1;
    ODialogStrategyGuide* guide = Open<ODialogStrategyGuide>(true);
    ASSERT_EQ(guide->TOCButtons.size(), 3u);
    std::vector<sRect> places;
    std::vector<std::string> shown;
    for (const auto& entry : guide->TOCButtons) {
        OWoodenButton& button = *entry->Button;
        SCOPED_TRACE(entry->Text);
        float x = 0, y = 0;
        button.GetAbsolutePos(x, y);
        // The button's screen rectangle, from its absolute position and its size.
        places.push_back({x, y, x + static_cast<float>(button.GetWidth()), y + static_cast<float>(button.GetHeight())});
        const OText* text = nullptr;
        // When several shown parts carry text, the last one is taken as the button's label.
        for (const auto& part : button.GetShownParts())
            if (part->Text) text = part->Text;
        ASSERT_NE(text, nullptr);
        shown.push_back(text->Text);
        // "1. The Shore" for the entry "The Shore".
        EXPECT_TRUE(text->Text.ends_with(entry->Text)) << text->Text;
        EXPECT_LE(text->Width, button.GetWidth()) << text->Text;
    }
    EXPECT_EQ(shown[2], "Bonus: The Lighthouse");
    // Every pair is tested once for strict overlap on both axes, so buttons whose edges only touch
    // still count as apart.
    for (size_t i = 0; i < places.size(); ++i)
        for (size_t j = i + 1; j < places.size(); ++j)
            EXPECT_FALSE(places[i].x1 < places[j].x2 && places[j].x1 < places[i].x2 && places[i].y1 < places[j].y2 &&
                         places[j].y1 < places[i].y2)
                << "entries " << i + 1 << " and " << j + 1 << " overlap";
}

// Pages count 7 in all here, chapter 3's page included. Page 7 is the last one, so forth is off.
// The thumbnail count is the number of img elements on the page: one on page 2 and two on page 3.
TEST_F(GuideDialog, APageShowsTheLastHeadingBeforeItItsLinesAndItsNumber) {
    const struct {
        int32_t page;
        const char* heading;
        const char* number;
        const char* buttons;
        size_t thumbnails;
    } pages[] = {
        {2, "First", "2/7", "+++", 1},  {3, "First", "3/7", "+++", 2}, {5, "Second", "5/7", "+++", 0},
        {7, "Second", "7/7", "++-", 0},  // across chapters
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        ODialogStrategyGuide* guide = OpenAt(p.page);
        EXPECT_EQ(TextOf(guide->Heading), p.heading);
        EXPECT_EQ(TextOf(guide->PageNumber), p.number);
        EXPECT_EQ(Buttons(guide), p.buttons);
        EXPECT_EQ(guide->Thumbnails.size(), p.thumbnails);
        // Contents buttons are built only for page 1.
        EXPECT_TRUE(guide->TOCButtons.empty());
    }
    // Only "li" lines, each behind the dot and ended by the box's break.
    EXPECT_EQ(PageText(OpenAt(2)), Dot() + " Take the key.|" + Dot() + " Open the door.");
    // Page 4 is the empty page element, so it has no rows at all.
    EXPECT_EQ(PageText(OpenAt(4)), "");
}

TEST_F(GuideDialog, EveryMoveSavesThePageAndAsksForTheRebuild) {
    const struct {
        int32_t from;
        // A member pointer, so one loop can release a different button of each freshly opened
        // dialog.
        OWoodenButton ODialogStrategyGuide::*button;
        int32_t to;
    } moves[] = {{3, &ODialogStrategyGuide::ForthButton, 4},
                 {3, &ODialogStrategyGuide::BackButton, 2},
                 {6, &ODialogStrategyGuide::HomeButton, 1}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.from);
        ODialogStrategyGuide* guide = OpenAt(m.from);
        Release(guide->*m.button);
        EXPECT_EQ(Heard(), Log{"145 0"});
        // The in-memory page is cleared and profile 0's progress is loaded again, so the expected
        // page can only come from what the move saved.
        Progress().GuidePage = 0;
        OProfile::G()->LoadProgress(0);
        EXPECT_EQ(OProfile::G()->GetProgressData()->GuidePage, m.to);
    }
}

TEST_F(GuideDialog, ThumbnailsStackAtTheRightFromAHeightSetByTheirNumber) {
    // The first thumbnail's y for one to four thumbnails; each further one sits 155 lower. For
    // three, the y values are 204, 359 and 514, all at x 1074.
    const float firstY[] = {359, 284, 204, 129};
    for (int count = 1; count <= 4; ++count) {
        SCOPED_TRACE(count);
        std::string page;
        for (int i = 0; i < count; ++i) page += R"(<img src="shore.jpg"/>)";
        ODialogStrategyGuide* guide =
            OpenAt(2, "<xml><toc><ul/></toc><guide><chapter><page>" + page + "</page></chapter></guide></xml>");
        ASSERT_EQ(guide->Thumbnails.size(), static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const OVector2 at(1074.0f, firstY[count - 1] + 155.0f * static_cast<float>(i));
            EXPECT_EQ(guide->Thumbnails[i]->Button->GetPos(), at) << i;
            EXPECT_EQ(guide->Thumbnails[i]->Picture->GetPos(), at) << i;
        }
    }
    // Five thumbnails are beyond the four heights in the table, and the function gives 0 for them.
    EXPECT_EQ(ODialogStrategyGuide::FirstThumbnailY(5), 0.0f);
}

TEST_F(GuideDialog, AThumbnailOpensItsScreenshotWhichASecondOneReplacesAndItsClickCloses) {
    ODialogStrategyGuide* guide = OpenAt(3);
    // The page's child count, before any screenshot is opened, as the baseline.
    const int page = Children(guide);
    Release(*guide->Thumbnails[0]->Button);
    ASSERT_NE(guide->BigPicture, nullptr);
    EXPECT_EQ(guide->BigPicture->Picture.GetParent(), guide);
    // Opening the screenshot adds four direct children to the dialog.
    EXPECT_EQ(Children(guide), page + 4);
    // The old view's widgets go (the sanitizer finds any left behind).
    Release(*guide->Thumbnails[1]->Button);
    ASSERT_NE(guide->BigPicture, nullptr);
    // A second thumbnail does not stack a second view: the count stays at the baseline plus four.
    EXPECT_EQ(Children(guide), page + 4);
    Release(guide->BigPicture->Button);
    EXPECT_EQ(guide->BigPicture, nullptr);
    // Clicking the screenshot closes it and brings the count back to the page's own.
    EXPECT_EQ(Children(guide), page);
    EXPECT_EQ(Heard(), Log{});  // 147 stays with the dialog
    EXPECT_EQ(Progress().GuidePage, 3);
}

TEST_F(GuideDialog, CloseHidesTheThumbnailsAtOnceAndReportsAfterTheFade) {
    ODialogStrategyGuide* guide = OpenAt(3);
    // Lets the opening fade finish before closing.
    Frames(12);
    Release(guide->CloseButton);
    EXPECT_EQ(Plays("dialogbox_out"), 1);
    // The thumbnails are hidden at the moment of the click, while the closing event waits for the
    // fade.
    for (const auto& thumbnail : guide->Thumbnails) EXPECT_FALSE(thumbnail->Button->IsVisible());
    EXPECT_EQ(Heard(), Log{});
    Frames(12);
    EXPECT_EQ(Heard(), Log{"146 0"});
}

TEST_F(GuideDialog, ARebuildShowsAtOnceAndSilently) {
    // Written by hand rather than through OpenAt, because OpenAt always opens with the fade.
    Home.Write("data/strategy_guide/guide.xml", kGuide);
    Progress().GuidePage = 2;
    ODialogStrategyGuide* guide = Open<ODialogStrategyGuide>(false);
    EXPECT_EQ(Plays("dialogbox_in"), 0);
    // Without the fade the dialog starts fully opaque.
    EXPECT_EQ(guide->FadeData.Alpha, 1.0f);
}

TEST_F(GuideDialog, ALongPageIsShownWhole) {
    std::string line;
    while (line.size() < 2000) line += "word" + std::to_string(line.size()) + " ";
    line.pop_back();
    ODialogStrategyGuide* guide =
        OpenAt(2, "<xml><toc><ul/></toc><guide><chapter><page><ul><li>" + line + "</li></ul></page></chapter></guide></xml>");
    std::string shown;
    for (const OTextWidget* row : guide->PageText.RowWidgets) shown += (shown.empty() ? "" : " ") + TextOf(*row);
    EXPECT_GT(guide->PageText.RowWidgets.size(), 10u);
    // Joining the rows with spaces gives back the dot and the whole line, so the wrapping loses no
    // word and breaks rows only at spaces.
    EXPECT_EQ(shown, Dot() + " " + line);
}

TEST_F(GuideDialog, MissingPartsWarnAndShowEmpty) {
    const struct {
        const char* what;
        const char* guide;
        int32_t page;
        const char* number;
        const char* warning;
    } cases[] = {
        {"no toc", "<xml><guide><chapter><page/></chapter></guide></xml>", 1, "1/1", "Element Name: toc missing"},
        {"no ul", "<xml><toc><h2>C</h2></toc><guide/></xml>", 1, "1/1", R"(no "ul" in "toc")"},
        {"no guide", "<xml><toc><ul><li>A</li></ul></toc></xml>", 1, "1/1",
         "There are less chapters in the guide than buttons in the TOC"},
        {"fewer chapters", "<xml><toc><ul><li>A</li><li>B</li></ul></toc><guide><chapter><h2>H</h2><page/></chapter></guide></xml>",
         1, "1/2", "There are less chapters in the guide than buttons in the TOC"},
        {"empty line", "<xml><toc><ul/></toc><guide><chapter><page><ul><li/></ul></page></chapter></guide></xml>", 2,
         "2/2", R"(a "li" without text)"},
        {"empty heading", "<xml><toc><ul/></toc><guide><chapter><h2/><page/></chapter></guide></xml>", 2, "2/2",
         R"(a "h2" without text)"},
        {"another root", "<guide/>", 1, "1/1", "strategy_guide/guide.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only warnings logged after this point count, so a warning from an earlier case cannot
        // satisfy a later one.
        const size_t before = setup.log.Warnings().size();
        ODialogStrategyGuide* guide = OpenAt(c.page, c.guide);
        // "fewer chapters" shows "1/2": the contents page plus the one chapter's one page.
        EXPECT_EQ(TextOf(guide->PageNumber), c.number);
        const std::vector<std::string> warnings = setup.log.Warnings();
        bool warned = false;
        for (size_t i = before; i < warnings.size(); ++i) warned |= warnings[i].find(c.warning) != std::string::npos;
        EXPECT_TRUE(warned) << setup.log.Text();
    }
    // The entries past the chapters lead to the contents.
    ODialogStrategyGuide* guide = OpenAt(1, cases[3].guide);
    EXPECT_EQ(guide->TOCButtons[1]->ChapterPage, 1);
}

TEST_F(GuideDialog, TwoHeadingsInOneChapterAreFatal) {
    // Turns the process exit into a ProcessExit exception, so the test survives the fatal check
    // and can read the log afterwards.
    testsupport::ScopedExitThrows exits;
    EXPECT_THROW(OpenAt(1, "<xml><toc><ul><li>A</li></ul></toc><guide><chapter><h2>A</h2><h2>B</h2></chapter></guide></xml>"),
                 testsupport::ProcessExit);
    EXPECT_TRUE(setup.log.Contains("TOCButtons[i]->ChapterPage == 1"));
}

}  // namespace
