// The achievements page with the demo's layout and texts over a trophy list
// of each test's own.
#include "game/dialog/ODialogTrophy.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/widget/OTextWidget.h"
#include "game/gui/GameEvent.h"
#include "game/main/OProfile.h"
#include "tests/game/dialog/DialogFixture.h"
#include "tests/support/DemoEngine.h"
#include "tests/support/TempDir.h"

namespace {

using dialogtest::Log;

// Five trophies on the first tab (the fifth opens the second row), a hidden
// one alone on the second.
constexpr const char* kTwoTabs =
    R"(<trophy><tab><item name_id="gatherer" target_value="1"/><item name_id="never_boring" target_value="3"/>)"
    R"(<item name_id="smart_adventurer" target_value="3"/><item name_id="cartographer_guru" target_value="2"/>)"
    R"(<item name_id="dragon_collector" target_value="3"/></tab>)"
    R"(<tab><item name_id="musician_ace" target_value="1" hidden="true"/></tab></trophy>)";
// A single tab with one trophy, so neither arrow has another tab to point to.
constexpr const char* kOneTab = R"(<trophy><tab><item name_id="gatherer" target_value="1"/></tab></trophy>)";
// A list with no tabs: the dialog opens with no containers and no arrows, and any stored tab falls
// back to 0 without a warning.
constexpr const char* kNoTabs = "<trophy/>";
// IconCell divides a sprite rect's top-left by this and truncates, so a rect at (440, 88) reads as
// "5,1".
constexpr float kIconSize = 88.0f;  // the icon sheet's cells: a column per trophy, achieved below

// Each test writes its own data/trophy.xml into a temporary home, opens the real dialog through
// the Dialogs fixture and reads its widgets and the profile directly.
class TrophyDialog : public dialogtest::Dialogs {
protected:
    // Home is constructed before this body runs, so its path is ready here; files written under it
    // are read over the demo's data, and a test that writes no trophy list gets the demo's own.
    TrophyDialog() { testsupport::UseHomeOverDemoData(Home.Path()); }

    // Create runs after the write so the profile reads this list rather than one loaded earlier.
    void UseTrophies(const char* trophies) {
        Home.Write("data/trophy.xml", trophies);
        OProfile::G()->TrophiesData.Create();
    }
    // The stored tab is set before Open because the dialog reads and clamps Progress().TrophyTab
    // while opening; the clamped value is what the arrow test checks afterwards.
    ODialogTrophy* OpenWith(const char* trophies, int32_t storedTab = 0) {
        UseTrophies(trophies);
        Progress().TrophyTab = storedTab;
        return Open<ODialogTrophy>();
    }
    static OProfileProgressData& Progress() { return *OProfile::G()->GetProgressData(); }
    // Neither index is checked against Tabs, and Items holds pointers that are dereferenced, so
    // callers must name a tab and item that exist.
    static ODialogTrophy::sItemData& Item(ODialogTrophy* d, size_t tab, size_t j) { return *d->Tabs[tab].Items[j]; }
    // The text shown, its rows joined by blanks.
    static std::string Shown(const OTextWidgetBox& box) {
        std::string text;
        // Rows are joined with one blank and none leads, so rows "Use 1 item" and "from the
        // inventory" give "Use 1 item from the inventory"; an empty box gives "".
        for (const OTextWidget* row : box.RowWidgets) text += (text.empty() ? "" : " ") + row->Text->Text;
        return text;
    }
    // The icon's cell in the sheet, "column,row".
    static std::string IconCell(const ODialogTrophy::sItemData& item) {
        // Only the top-left corner counts; the rect's width and height are not looked at.
        const ORect& rect = item.Icon.PictureProtos.SpriteProto->Properties.Rect;
        return std::to_string(static_cast<int>(rect.TopLeft.x / kIconSize)) + "," +
               std::to_string(static_cast<int>(rect.TopLeft.y / kIconSize));
    }
    // What is shown: the tabs' containers and the arrows, "t0 t1 | left right".
    static std::string Tabs(ODialogTrophy* d) {
        std::string shown;
        // One character per tab, "x" shown and "-" hidden, then "|" and the visible arrows: "x-|>"
        // means the first of two tabs is shown with only the right arrow.
        for (const auto& tab : d->Tabs) shown += tab.Container->IsVisible() ? "x" : "-";
        return shown + "|" + (d->LeftButton.IsVisible() ? "<" : "") + (d->RightButton.IsVisible() ? ">" : "");
    }
    // The button-up goes straight to OnEvent as the end of a click would; whether the dialog acts
    // on it depends on its fade state.
    static void Release(ODialogTrophy* d, OButton& button) { d->OnEvent(&button, WIDGET_EVENT_BUTTON_UP, 0); }

    testsupport::TempDir Home;
};

TEST_F(TrophyDialog, TrophiesFillThreeColumnsOfCellsOnTheirTab) {
    UseTrophies(kTwoTabs);
    // Set before Open so never_boring already stands at its target of 3 when the cells are built,
    // giving it the achieved icon row and "3 of 3".
    OProfile::G()->TrophiesData.AddIntValue("never_boring", 3);
    ODialogTrophy* trophy = Open<ODialogTrophy>();
    EXPECT_EQ(Window()->ModalWidgetId, "ODialogTrophy");
    EXPECT_EQ(trophy->Width, 1366);
    EXPECT_EQ(Plays(ODialogFrame::kOpenSound), 1);
    ASSERT_EQ(trophy->Tabs.size(), 2u);
    OWidget& container = *trophy->Tabs[0].Container;
    EXPECT_EQ(container.GetParent(), trophy);
    EXPECT_EQ(container.GetPos(), OVector2(106.0f, 97.0f));
    EXPECT_EQ(container.GetWidth(), 1176);
    // Items run left to right in three 392-wide columns at ((j % 3) * 392, (j / 3) * 166), so item
    // 4 sits at (392, 166); the three columns fill the container's 1176 width.
    const struct {
        size_t j;
        OVector2 at;
        const char* icon;
    } cells[] = {{0, {0, 0}, "0,0"}, {1, {392, 0}, "1,1"}, {2, {784, 0}, "2,0"}, {3, {0, 166}, "3,0"},
                 {4, {392, 166}, "4,0"}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.j);
        ODialogTrophy::sItemData& item = Item(trophy, 0, c.j);
        EXPECT_EQ(item.Cell.GetParent(), &container);
        EXPECT_EQ(item.Cell.GetPos(), c.at);
        EXPECT_EQ(item.Cell.GetWidth(), 392);
        EXPECT_EQ(item.Cell.GetHeight(), 166);
        EXPECT_EQ(item.Icon.GetParent(), &item.Cell);
        EXPECT_EQ(IconCell(item), c.icon);  // the achieved one from "<name>_achieved"
    }
    EXPECT_EQ(Shown(Item(trophy, 0, 0).Title), "Gatherer");
    // Unachieved, the text ends with the progress "0 of 1", built from the profile's value and the
    // trophy's target_value.
    EXPECT_EQ(Shown(Item(trophy, 0, 0).Explanation), "Use 1 item from the inventory: 0 of 1");
    EXPECT_EQ(Shown(Item(trophy, 0, 1).Explanation), "Use 3 items from the inventory: 3 of 3");
    const OTextWidgetBox& text = Item(trophy, 0, 4).Explanation;
    EXPECT_EQ(text.RowWidgets.at(0)->GetParent(), &Item(trophy, 0, 4).Cell);
    // The explanation's rows are children of the cell, with the first row blitted at (100, 56)
    // inside it.
    EXPECT_EQ(text.Rows.at(0).FontID, "achievements_text");
    EXPECT_EQ(text.Rows.at(0).Blit, OVector2(100.0f, 56.0f));
}

// The demo's own list, the hidden trophy achieved to show its text: each
// explanation's rows stay inside the 259 pixels of its box, and the progress
// ("0 of 3") is never cut over two rows.
TEST_F(TrophyDialog, TheDemosExplanationsFitTheirBoxWithTheProgressWhole) {
    // No trophy.xml is written here, so Create loads the demo's list.
    OProfile::G()->TrophiesData.Create();
    OProfile::G()->TrophiesData.SetAchieved("musician_ace");
    ODialogTrophy* trophy = Open<ODialogTrophy>();
    size_t shown = 0;
    for (const auto& tab : trophy->Tabs) {
        for (const auto& item : tab.Items) {
            SCOPED_TRACE(item->name_id);
            const OProfileTrophiesData::sTrophy& data = OProfile::G()->TrophiesData.Trophies.at(item->name_id);
            // dragon_collector counts its collected strings rather than its value, so its progress
            // is built from Strings.size().
            const std::string progress =
                std::to_string(item->name_id == "dragon_collector" ? data.Strings.size() : data.Value) + " of " +
                std::to_string(data.target_value);
            bool whole = false;
            for (OTextWidget* row : item->Explanation.RowWidgets) {
                // A row's right edge is its x plus its width, which must stay within the box
                // running from x 100 to 359.
                EXPECT_LE(row->GetPos().x + static_cast<float>(row->GetWidth()), 100.0f + 259.0f) << row->Text->Text;
                // whole only turns true when one row holds the full progress text, so "0 of"
                // ending one row with "3" on the next fails.
                whole |= row->Text->Text.find(progress) != std::string::npos;
            }
            EXPECT_TRUE(whole) << progress << " cut in \"" << Shown(item->Explanation) << "\"";
            ++shown;
        }
    }
    // Six trophies over all tabs, so no tab or item was skipped.
    EXPECT_EQ(shown, 6u);
}

TEST_F(TrophyDialog, AHiddenTrophyShowsThePlaceholderUntilItIsAchieved) {
    // Each pass rewrites the list and recreates the data before opening, so both dialogs are built
    // from the same list and differ in the achieved mark.
    for (bool achieved : {false, true}) {
        SCOPED_TRACE(achieved);
        UseTrophies(kTwoTabs);
        Progress().TrophyTab = 1;
        if (achieved) OProfile::G()->TrophiesData.SetAchieved("musician_ace");
        ODialogTrophy* trophy = Open<ODialogTrophy>();
        ODialogTrophy::sItemData& ace = Item(trophy, 1, 0);
        EXPECT_TRUE(ace.hidden);
        EXPECT_EQ(Shown(ace.Title), "Musician Ace");
        const std::string text = Shown(ace.Explanation);
        if (achieved)
            EXPECT_EQ(text.rfind("Play the music sheet 1 time", 0), 0u) << text;
        else
            EXPECT_EQ(text.rfind("A hidden achievement", 0), 0u) << text;
        // The sixth trophy's column, 5, shows the achieved row 1 only once it is achieved; until
        // then the icon stays in row 0.
        EXPECT_EQ(IconCell(ace), achieved ? "5,1" : "5,0");
    }
}

TEST_F(TrophyDialog, TheArrowsShowWhereThereIsAnotherTabAndAStoredTabOutsideIsClamped) {
    // Each case gives the list, the stored tab, the expected Tabs() string, the tab kept in the
    // profile after opening and whether a warning was logged: 9 with two tabs is clamped to the
    // last, 1, and -2 to 0, both with a warning; with no tabs, 3 becomes 0 silently.
    const struct {
        const char* trophies;
        int32_t stored;
        const char* shown;
        int32_t tab;
        bool warned;
    } cases[] = {
        {kOneTab, 0, "x|", 0, false},     {kTwoTabs, 0, "x-|>", 0, false}, {kTwoTabs, 1, "-x|<", 1, false},
        {kTwoTabs, 9, "-x|<", 1, true},   {kTwoTabs, -2, "x-|>", 0, true}, {kNoTabs, 3, "|", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.trophies) + " " + std::to_string(c.stored));
        ODialogTrophy* trophy = OpenWith(c.trophies, c.stored);
        EXPECT_EQ(Tabs(trophy), c.shown);
        EXPECT_EQ(Progress().TrophyTab, c.tab);
        // The warning names the stored value, not the clamped one.
        EXPECT_EQ(setup.log.Contains("TrophyTab " + std::to_string(c.stored) + " out of range"), c.warned);
    }
}

TEST_F(TrophyDialog, ArrowsMoveTheTabOnceOpenAndClicksDuringTheFadesDoNothing) {
    ODialogTrophy* trophy = OpenWith(kTwoTabs);
    Release(trophy, trophy->RightButton);  // still fading in
    Release(trophy, trophy->CloseButton);
    // Neither click during the fade-in acted: the first tab is still shown and no close has
    // started.
    EXPECT_EQ(Tabs(trophy), "x-|>");
    EXPECT_FALSE(trophy->Closing);
    // Twelve frames finish the fade-in, after which Ready holds and the arrows work.
    Frames(12);
    EXPECT_TRUE(trophy->Ready);
    EXPECT_FALSE(trophy->OnEvent(&trophy->BackgroundP1, WIDGET_EVENT_BUTTON_UP, 0));  // not its button
    Release(trophy, trophy->RightButton);
    EXPECT_EQ(Tabs(trophy), "-x|<");
    // Moving the tab also stores it in the profile, so the next opening starts on tab 1.
    EXPECT_EQ(Progress().TrophyTab, 1);
    Release(trophy, trophy->LeftButton);
    EXPECT_EQ(Tabs(trophy), "x-|>");
    Release(trophy, trophy->CloseButton);
    EXPECT_EQ(Plays(ODialogFrame::kCloseSound), 1);
    Release(trophy, trophy->RightButton);  // fading out
    Release(trophy, trophy->CloseButton);
    EXPECT_EQ(Tabs(trophy), "x-|>");
    // The close sound count stays at 1: the clicks during the fade-out neither move the tab nor
    // start another close.
    EXPECT_EQ(Plays(ODialogFrame::kCloseSound), 1);
    // Nothing is heard while the fade-out runs; the event is only sent once its twelve frames have
    // passed.
    EXPECT_EQ(Heard(), Log{});
    Frames(12);
    EXPECT_EQ(Heard(), Log{"143 0"});
}

}  // namespace
