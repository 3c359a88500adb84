// The main menu's difficulty screen under a recording view.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "game/main/OProfile.h"
#include "game/main/OProfileProgressData.h"
#include "game/menu/ODifficultyMenu.h"
#include "tests/game/menu/MenuScreenFixture.h"

namespace {

using menutest::Log;

class DifficultyMenu : public menutest::MenuScreenTest {
protected:
    // Builds one character per entry of Modes in their order: "x" for a checked box and "-"
    // otherwise. For example, with only the second box checked it gives "-x-".
    static std::string Boxes(ODifficultyMenu* menu) {
        std::string boxes;
        for (auto& mode : menu->Modes) boxes += mode.Button.IsChecked() ? "x" : "-";
        return boxes;
    }
    // The active profile's (folder 0) progress file.
    static std::filesystem::path ProgressFile() { return OFileSystem::MakeUserPath("data/00/progress.save"); }
};

// One row of the table. The row sets the stored difficulty, the kind of screen and the extra
// chapter flag before the screen opens, then lists the clicks and which button is released. It
// also holds what the view should hear, the difficulty left in the progress data and whether the
// progress file was written.
struct Case {
    const char* what;
    int32_t stored;
    bool newGame;
    bool extraChapter;
    std::vector<int> clicks;  // the boxes clicked, in order
    bool ok;                  // else cancel
    const char* shown;        // the boxes at the start
    const char* checked;      // the boxes before the button
    int32_t kept;             // the difficulty afterwards
    bool saved;
    const char* heard;
};

TEST_F(DifficultyMenu, TheBoxesActAsRadioButtonsAndTheButtonsStoreAndLeadOn) {
    // The out-of-range row stores 5, so no box shows, and ok stores 0 and saves. The negative row
    // stores -1, so no box shows, and cancel leaves -1 and writes nothing. Clicking box 2 twice
    // ({2, 2}) leaves "--x", so a checked box does not uncheck itself.
    const Case cases[] = {
        {"options, ok", 1, false, false, {2, 2}, true, "-x-", "--x", 2, true, "103 0"},
        {"options, cancel keeps", 0, false, false, {1}, false, "x--", "-x-", 0, false, "103 0"},
        {"out of range stores casual", 5, false, false, {}, true, "---", "---", 0, true, "103 0"},
        {"negative checks none", -1, false, false, {}, false, "---", "---", -1, false, "103 0"},
        {"new game, ok", 2, true, false, {0}, true, "--x", "x--", 0, true, "110 0"},
        {"new game, cancel", 0, true, false, {2}, false, "x--", "--x", 0, false, "101 0"},
        {"extra chapter, ok", 1, true, true, {}, true, "-x-", "-x-", 1, true, "110 0"},
        {"extra chapter, cancel", 1, true, true, {}, false, "-x-", "-x-", 1, false, "181 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before Open, since the screen reads it; the extra chapter rows hear something else
        // on cancel than the plain new game rows.
        OGame::G()->ExtraChapter = c.extraChapter;
        OProfileProgressData* progress = OProfile::G()->GetProgressData();
        progress->Difficulty = c.stored;
        // Removed so that the exists check below reflects only this case's save and not a file
        // left by an earlier row.
        std::filesystem::remove(ProgressFile());
        ODifficultyMenu* menu = Open<ODifficultyMenu>(c.newGame);
        EXPECT_EQ(Boxes(menu), c.shown);
        for (int box : c.clicks) Toggle(menu->Modes[box].Button);
        EXPECT_EQ(Boxes(menu), c.checked);
        // Toggling boxes must send nothing to the view; only the ok or cancel release below does.
        EXPECT_EQ(Heard(), Log{}) << "the boxes are the screen's own";
        Release(c.ok ? menu->OkButton : menu->CancelButton);
        EXPECT_EQ(Heard(), Log{c.heard});
        EXPECT_EQ(progress->Difficulty, c.kept);
        EXPECT_EQ(menu->OkButton.IsChecked(), c.ok && c.newGame) << "ok stays pressed on the way to the game";
        ASSERT_EQ(std::filesystem::exists(ProgressFile()), c.saved);
        // Overwrites the difficulty in memory with 9, then reloads from disk. Seeing c.kept again
        // proves the file holds the value, not just the progress data.
        if (c.saved) {
            progress->Difficulty = 9;
            OProfile::G()->LoadProgress(0);
            EXPECT_EQ(OProfile::G()->GetProgressData()->Difficulty, c.kept);
        }
    }
}

// The screen's height is 85 more than the view's, and the mode texts' row widgets are parented to
// the screen itself.
TEST_F(DifficultyMenu, TheScreenReachesBelowTheViewAndTakesTheKeys) {
    ODifficultyMenu* menu = Open<ODifficultyMenu>(false);
    EXPECT_EQ(menu->GetWidth(), view->GetWidth());
    EXPECT_EQ(menu->GetHeight(), view->GetHeight() + 85);
    EXPECT_EQ(view->KeyFocusChild, menu);
    ASSERT_FALSE(menu->Modes[2].Text.RowWidgets.empty());
    EXPECT_EQ(menu->Modes[2].Text.RowWidgets[0]->GetParent(), menu);
}

}  // namespace
