/*
 * Checks both journal books over a small layout whose gui ids mostly follow the
 * book_story_NN_medal_colour pattern. Adding items unlocks, completes and flags medals, records
 * each distinct gui id as a piece of a profile trophy, warns on ids that name no medal of the
 * book, and starts the book button's flight; a book survives a save and load and refuses damaged
 * bytes. Main and Extra create each book on first use and return the live one after that, so a
 * test can delete a book and get a new one from the next call. _AddBookItem picks the book by the
 * game's extra-chapter flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OGameSaver.h"
#include "game/hud/OSlipperWidgetsPanel.h"
#include "game/main/OProfile.h"
#include "game/play/book/OBookManager.h"
#include "game/play/book/OBookManagerCE.h"
#include "game/script/AbilityBookFunctions.h"
#include "tests/game/play/PlayFixture.h"

namespace {

// Both books over a small layout file, the slipper panel (with no view to
// show notices in) and a profile counting the medal pieces.
class JournalBooks : public testsupport::PlayFixture {
protected:
    // Each entry is a layout id and a gui id split at '='; "letter=" gives an empty gui id, and
    // "bare" gets no gui_id attribute at all.
    JournalBooks() {
        std::string elements;
        for (const char* id :
             {"journal=book_button", "letter=", "g3=book_story_03_medal_green", "s3=book_story_03_medal_silver",
              "o3=book_story_03_medal_gold", "ce_g1=book_story_ce_01_medal_green", "ce_g2=book_story_ce_02_medal_green",
              "ce_g3=book_story_ce_03_medal_green", "m1=medal_gold", "m2=x_medal", "m3=ab_99_medal_gold",
              "m4=book_story_0x_medal_green", "m5=book_story_01_medal"}) {
            const std::string pair = id;
            const size_t eq = pair.find('=');
            elements += "<button id=\"" + pair.substr(0, eq) + "\" gui_id=\"" + pair.substr(eq + 1) + "\"/>";
        }
        elements += "<button id=\"bare\"/>";
        data.Write("gui/book_items.gui", "<gui>" + elements + "</gui>");
        // Pieces reads this trophy's Strings to count the distinct medal pieces recorded so far.
        OProfileTrophiesData::sTrophy& trophy = OProfile::G()->TrophiesData.Trophies[kTrophy];
        trophy.name_id = kTrophy;
        trophy.target_value = 100;
        OSlipperWidgetsPanel::New();
        for (OJournalBook* book : {Main(), Extra()})
            book->LoadGui(OJournalBook::kGuiFile);
    }
    ~JournalBooks() override {
        OBookManagerCE::Delete();
        OBookManager::Delete();
        OSlipperWidgetsPanel::Delete();
    }

    static OJournalBook* Main() { return OBookManager::Exists() ? OBookManager::G() : OBookManager::New(); }
    static OJournalBook* Extra() { return OBookManagerCE::Exists() ? OBookManagerCE::G() : OBookManagerCE::New(); }
    static const std::vector<std::string>& Pieces() { return OProfile::G()->TrophiesData.Trophies[kTrophy].Strings; }
    // Medal numbers start at 1; the result lists locked, complete and unseen for that medal.
    static std::vector<bool> Flags(const OJournalBook& book, int32_t medal) {
        const size_t i = static_cast<size_t>(medal - 1);
        return {book.MedalLocked[i], book.MedalComplete[i], book.MedalUnseen[i]};
    }

    static constexpr const char* kTrophy = "dragon_collector";
};

TEST_F(JournalBooks, ThreeColoursCompleteTheirMedal) {
    OJournalBook& book = *Main();
    book.AddItem("g3", OVector2(100, 200));
    // One colour unlocks medal 3 without completing it, while untouched medals start locked.
    EXPECT_EQ(Flags(book, 3), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Flags(book, 2), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(book.PageIdx, 0);
    book.AddItem("s3", OVector2(100, 200));
    book.AddItem("o3", OVector2(100, 200));
    // With green, silver and gold, the medal is complete and unseen, and the book turns to page
    // index 2.
    EXPECT_EQ(Flags(book, 3), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(book.PageIdx, 2);
    EXPECT_EQ(Pieces().size(), 3u);
    EXPECT_TRUE(book.Changed);
    // Only the main book was touched.
    EXPECT_TRUE(Extra()->Items.empty());
    EXPECT_EQ(Flags(*Extra(), 1), (std::vector<bool>{true, false, false}));
}

TEST_F(JournalBooks, ARepeatedPieceCountsOnceAndANonMedalItemOnlyChangesTheBook) {
    OJournalBook& book = *Main();
    book.AddItem("g3", OVector2());
    book.AddItem("g3", OVector2());
    // The same item added twice stays twice in Items but gives one trophy piece.
    EXPECT_EQ(book.Items.size(), 2u);
    EXPECT_EQ(Pieces(), std::vector<std::string>{"book_story_03_medal_green"});
    book.Changed = false;
    // An empty gui id and a missing one both set Changed, warn of nothing and add no piece.
    book.AddItem("letter", OVector2());
    book.AddItem("bare", OVector2());
    EXPECT_TRUE(book.Changed);
    EXPECT_TRUE(NewWarnings().empty());
    EXPECT_EQ(Pieces().size(), 1u);
    // HasItem matches by gui id here, not by the layout id "g3".
    EXPECT_TRUE(book.HasItem("book_story_03_medal_green"));
    EXPECT_FALSE(book.HasItem("book_story_03_medal_gold"));
}

TEST_F(JournalBooks, TheExtraChapterBookHasTwoMedals) {
    OJournalBook& book = *Extra();
    for (const char* id : {"ce_g1", "ce_g2", "ce_g3"}) book.AddItem(id, OVector2());
    // This book has two medals, so the third green piece warns and touches no medal, yet it is
    // kept and still counts as a piece.
    EXPECT_EQ(book.GetMedalCount(), 2);
    EXPECT_EQ(Flags(book, 1), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Flags(book, 2), (std::vector<bool>{false, false, false}));
    ASSERT_EQ(NewWarnings().size(), 1u);
    EXPECT_NE(NewWarnings()[0].find("Journal item 'book_story_ce_03_medal_green' names no medal of this book"),
              std::string::npos);
    EXPECT_EQ(book.Items.size(), 3u);
    EXPECT_EQ(Pieces().size(), 3u);
}

// A gui id with "medal" too near its start, or a number outside the book,
// keeps the item and its trophy piece but touches no medal.
TEST_F(JournalBooks, APieceNamingNoMedalOfTheBookLeavesTheMedalsAlone) {
    OJournalBook& book = *Main();
    // Each of m1 to m4 sets Changed, adds exactly one warning and one piece, and leaves every
    // medal locked.
    for (const char* id : {"m1", "m2", "m3", "m4"}) {
        SCOPED_TRACE(id);
        const size_t warnings = NewWarnings().size();
        book.Changed = false;
        book.AddItem(id, OVector2());
        EXPECT_TRUE(book.Changed);
        ASSERT_EQ(NewWarnings().size(), warnings + 1);
        EXPECT_NE(NewWarnings().back().find("names no medal of this book"), std::string::npos);
    }
    for (int32_t medal = 1; medal <= OBookManager::kMedalCount; ++medal)
        EXPECT_EQ(Flags(book, medal), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(book.Items.size(), 4u);
    EXPECT_EQ(Pieces().size(), 4u);
    // A piece without a colour suffix unlocks its medal and shows nothing.
    book.AddItem("m5", OVector2());
    // Medal 1 is unlocked but neither complete nor unseen.
    EXPECT_EQ(Flags(book, 1), (std::vector<bool>{false, false, false}));
}

TEST_F(JournalBooks, TheBookButtonFliesOnlyOnceTheBookIsThere) {
    OJournalBook& book = *Main();
    // Neither an empty book nor an item without the book_button gui id starts the flight; the
    // journal item does, and the flight stops once its progress reaches 1.
    EXPECT_FALSE(book.IsBookButtonFlying());
    book.AddItem("letter", OVector2());
    EXPECT_FALSE(book.IsBookButtonFlying());
    book.AddItem("journal", OVector2(300, 400));
    EXPECT_TRUE(book.IsBookButtonFlying());
    const OItemBar::sItem& item = *book.Items.back();
    // The same curve as the ability panel's, starting 116 pixels below the point, but ending at
    // the book slot (1121, 911): Control1 is 516 + 237 and Control2 is 911 - 237.
    EXPECT_EQ(item.Start, OVector2(300, 516));
    EXPECT_EQ(item.End, OVector2(1121, 911));
    // (516 - 911) x 0.6 = -237 toward zero.
    EXPECT_EQ(item.Control1, OVector2(300, 753));
    EXPECT_EQ(item.Control2, OVector2(1121, 674));
    book.Items.back()->T = 1.0f;
    EXPECT_FALSE(book.IsBookButtonFlying());
}

TEST_F(JournalBooks, ASavedBookLoadsItsItemsAndMedalsWithTheFirstPage) {
    OJournalBook& book = *Main();
    for (const char* id : {"journal", "g3", "s3", "o3"}) book.AddItem(id, OVector2(10, 20));
    book.Items[0]->T = 0.25f;
    book.Changed = false;
    // Saved after medal 3 was completed and the page turned to index 2.
    const std::string bytes = SaveBytes([&](OGameSaver& saver) { book.SaveGamePlay(saver); });
    OBookManager::Delete();
    OJournalBook& loaded = *Main();
    EXPECT_EQ(LoadBytes(bytes, [&](OGameSaver& saver) { loaded.LoadGamePlay(saver); }), "");
    ASSERT_EQ(loaded.Items.size(), 4u);
    EXPECT_EQ(loaded.GetBookItem(0).GuiID, "book_button");
    EXPECT_FLOAT_EQ(loaded.Items[0]->T, 0.25f);
    EXPECT_TRUE(loaded.Changed);
    // Loading restores the items, their progress and the medal flags but opens on the first page
    // and sets Changed; saving again gives identical bytes.
    EXPECT_EQ(loaded.PageIdx, 0);
    EXPECT_EQ(Flags(loaded, 3), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(SaveBytes([&](OGameSaver& saver) { loaded.SaveGamePlay(saver); }), bytes);
}

TEST_F(JournalBooks, ADamagedBookIsRefused) {
    OJournalBook& book = *Main();
    book.AddItem("journal", OVector2(10, 20));
    book.Items[0]->T = 0.25f;
    const std::string bytes = SaveBytes([&](OGameSaver& saver) { book.SaveGamePlay(saver); });
    // Finds the item's "0.25" progress text; the damaged copies swap those four characters for 1.5
    // or nan, both outside 0..1, or drop the first line and with it the marker.
    const size_t progress = bytes.find("0.25");
    constexpr const char* kBadProgress = "Corrupt save: item bar progress outside 0..1";
    ASSERT_NE(progress, std::string::npos);
    const struct {
        std::string bytes;
        const char* error;
    } kCases[] = {
        {bytes.substr(0, progress) + "1.5" + bytes.substr(progress + 4), kBadProgress},
        {bytes.substr(0, progress) + "nan" + bytes.substr(progress + 4), kBadProgress},
        {bytes.substr(bytes.find('\n') + 1), "Missing marker"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(LoadBytes(c.bytes, [&](OGameSaver& saver) { book.LoadGamePlay(saver); }), c.error);
    }
}

}  // namespace

namespace {

TEST_F(JournalBooks, TheScriptsAddToTheBookOfTheChapterBeingPlayed) {
    RegisterAbilityBookFunctions(*OScriptSystem::G()->GetLuaState());
    // With the extra-chapter flag set, the item goes to the extra book; otherwise it goes to the
    // main one.
    OGame::G()->ExtraChapter = true;
    EXPECT_EQ(Run("_AddBookItem('ce_g1', 10, 20.9)"), "");
    OGame::G()->ExtraChapter = false;
    EXPECT_EQ(Run("_AddBookItem('letter', 30, 40)"), "");
    ASSERT_EQ(Extra()->Items.size(), 1u);
    // The y of 20.9 loses its fraction before the 116-pixel drop: 20 + 116 = 136; the piece also
    // unlocks the extra book's medal 1.
    EXPECT_EQ(Extra()->Items[0]->Start, OVector2(10, 136));
    EXPECT_FALSE(Extra()->MedalLocked[0]);
    ASSERT_EQ(Main()->Items.size(), 1u);
    EXPECT_EQ(Main()->Items[0]->Name, "letter");
}

}  // namespace
