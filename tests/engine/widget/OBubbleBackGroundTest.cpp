/*
 * Builds a synthetic bubble layout in the test data folder and checks how OBubbleBackGround and
 * OCustomBubbleBackGround lay it out. The checks cover how each row is filled with middle pieces,
 * where rows and pieces go, how cuts and overlap shrink the result, how pictures are parented and
 * freed, and the warning for a zero-width piece. Each test writes the pieces with WriteGui,
 * creates a bubble from Parameters, and reads back piece widths, positions and total sizes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/widget/OBubbleBackGround.h"
#include "engine/widget/OCustomBubbleBackGround.h"
#include "engine/widget/OPicture.h"
#include "tests/engine/widget/WidgetLayoutFixture.h"

namespace {

struct sRowSize {
    const char* name;
    int32_t height;
};

// Rows 30, 20 and 25 high; left pieces 8 wide, right pieces 6 wide, every
// middle piece as wide as its name says.
std::string Sprite(const std::string& id, int32_t width, int32_t height, const char* extra = "") {
    // Builds one self-closing sprite element. The extra text is pasted in verbatim as attributes,
    // so it must be well-formed on its own.
    return "<sprite id=\"" + id + "\" image=\"images/bubble.png\" w=\"" + std::to_string(width) + "\" h=\"" +
           std::to_string(height) + "\" " + extra + "/>";
}

// Writes a left piece, a right piece and six middle pieces for each of the three rows, plus a 12 x
// 12 click sprite. middleTenWidth lets a test make the smallest piece zero wide.
std::string BubblePieces(int32_t middleTenWidth = 10) {
    std::string gui;
    for (const sRowSize& row : {sRowSize{"top", 30}, sRowSize{"middle", 20}, sRowSize{"bottom", 25}}) {
        const std::string name = row.name;
        gui += Sprite(name + "_left", 8, row.height, "offset_x=\"1\" offset_y=\"2\"");
        gui += Sprite(name + "_right", 6, row.height);
        for (int32_t width : {653, 200, 100, 50, 20})
            gui += Sprite(name + "_middle_" + std::to_string(width), width, row.height);
        gui += Sprite(name + "_middle_10", middleTenWidth, row.height);
    }
    return gui + Sprite("click", 12, 12);
}

class OBubbleBackGroundTest : public widget_test::WidgetLayoutFixture {
protected:
    OBubbleBackGround::sParameters Parameters(int32_t boxWidth, int32_t middleRows) {
        OBubbleBackGround::sParameters parameters;
        parameters.Parent = Panel;
        parameters.GuiData = Gui();
        parameters.BoxWidth = boxWidth;
        parameters.MiddleRowCount = middleRows;
        return parameters;
    }

    static std::vector<int32_t> Widths(const OBubbleBackGround::sRow& row) {
        std::vector<int32_t> widths;
        for (OPicture* piece : row.Pieces) widths.push_back(piece->GetWidth());
        return widths;
    }
};

TEST_F(OBubbleBackGroundTest, MiddlePiecesAreTheWidestThatFitAndPlacedSideBySide) {
    WriteGui(BubblePieces());
    struct sCase {
        bool custom;
        bool useTextWidth;
        int32_t width;
        std::vector<int32_t> pieces;
    };
    // With useTextWidth set, the width goes to TextWidth and the box width is a 999 filler;
    // otherwise it is the reverse. Width 5 still takes one 10 piece and width 0 takes none. The
    // custom bubble covers 130 with 100 + 50 = 150.
    const sCase kCases[] = {
        {false, false, 1306, {653, 653}},
        {false, false, 700, {653, 20, 20, 10}},
        {false, true, 5, {10}},
        {true, true, 130, {100, 50}},
        {true, false, 450, {200, 200, 50}},
        {false, true, 0, {}},
    };
    for (const sCase& c : kCases) {
        SCOPED_TRACE(c.width);
        std::unique_ptr<OBubbleBackGround> bubble(c.custom ? new OCustomBubbleBackGround() : new OBubbleBackGround());
        auto parameters = Parameters(c.useTextWidth ? 999 : c.width, 1);
        parameters.UseTextWidth = c.useTextWidth;
        parameters.TextWidth = c.useTextWidth ? c.width : 999;
        bubble->Create(parameters);

        int32_t run = 0;
        for (int32_t width : c.pieces) run += width;
        for (const OBubbleBackGround::sRow* row : {&bubble->TopRow, bubble->MiddleRows.front(), &bubble->BottomRow})
            EXPECT_EQ(Widths(*row), c.pieces);
        // Each piece starts where the one before it ends.
        float x = 8;
        for (OPicture* piece : bubble->TopRow.Pieces) {
            EXPECT_EQ(piece->Pos.x, x);
            x += static_cast<float>(piece->GetWidth());
        }
        EXPECT_EQ(bubble->TopRow.Left->Pos, OVector2(1, 2));
        // The right piece follows the run. For 700 that is 8 + 703 = 711, and the total adds the
        // right piece's 6 for 717.
        EXPECT_EQ(bubble->TopRow.Right->Pos.x, 8 + run);
        EXPECT_EQ(bubble->TotalWidth, 8 + run + 6);
    }
}

TEST_F(OBubbleBackGroundTest, RowsStackDownwardAndTheCutsAndOverlapShrinkTheBubble) {
    WriteGui(BubblePieces());
    OBubbleBackGround bubble;
    bubble.Create(Parameters(100, 3));
    EXPECT_EQ(bubble.TotalHeight, 30 + 3 * 20 + 25);
    ASSERT_EQ(bubble.MiddleRows.size(), 3u);
    float y = 30;
    // Middle rows start at y 30, 50 and 70. Each left piece carries its (1, 2) offset, and each
    // right piece sits at 8 + 100 = 108.
    for (const OBubbleBackGround::sRow* row : bubble.MiddleRows) {
        EXPECT_EQ(row->Left->Pos, OVector2(1, y + 2));
        EXPECT_EQ(row->Right->Pos, OVector2(108, y));
        y += 20;
    }
    // The bottom row starts at 30 + 3 * 20 = 90, and its left piece is again 2 lower because of
    // the offset.
    EXPECT_EQ(bubble.BottomRow.Left->Pos, OVector2(1, 92));
    EXPECT_EQ(bubble.BottomRow.Pieces.front()->Pos, OVector2(8, 90));
    EXPECT_EQ(bubble.BottomRow.Right->Pos, OVector2(108, 90));

    OBubbleBackGround cut;
    auto parameters = Parameters(100, 1);
    parameters.TopCut = 3;
    parameters.BottomCut = 4;
    parameters.WidthCut = 5;
    parameters.PieceOverlap = 2;
    cut.Create(parameters);
    // The cuts take 3 off the top row and 4 off the bottom row, giving 68. The width loses both
    // the cut and the overlap: 8 + 100 + 6 - 5 - 2 = 107.
    EXPECT_EQ(cut.TotalHeight, 30 - 3 + 20 + 25 - 4);
    EXPECT_EQ(cut.TotalWidth, 8 + 100 + 6 - 5 - 2);
    // The middle row starts at 30 - 3 = 27, so its left piece sits at 29. The bottom row starts at
    // 47, and the overlap of 2 pulls its first piece to x 6 and its right piece to x 106.
    EXPECT_EQ(cut.MiddleRows.front()->Left->Pos, OVector2(1, 29));
    EXPECT_EQ(cut.BottomRow.Pieces.front()->Pos, OVector2(6, 47));
    EXPECT_EQ(cut.BottomRow.Right->Pos, OVector2(106, 47));
}

TEST_F(OBubbleBackGroundTest, TheClickSitsOnTheBottomRightPieceAndEverythingGoesWithTheBubble) {
    WriteGui(BubblePieces());
    {
        // Scoped so the bubble is destroyed before the panel is checked for leftover children.
        OBubbleBackGround bubble;
        auto parameters = Parameters(1306, 2);
        parameters.WithClick = true;
        bubble.Create(parameters);
        ASSERT_NE(bubble.ClickPicture, nullptr);
        // The click hangs off the bottom right piece, while the pieces themselves hang off the
        // panel.
        EXPECT_EQ(bubble.ClickPicture->GetParent(), bubble.BottomRow.Right);
        EXPECT_EQ(bubble.BottomRow.Right->GetParent(), Panel);
        EXPECT_EQ(bubble.TopRow.Left->GetParent(), Panel);
    }
    // Deleted children unlink themselves; the sanitizer catches a stale one.
    EXPECT_EQ(Panel->GetFirstChild(), nullptr);

    OBubbleBackGround plain;
    // With no middle rows and no click, only the top and bottom rows remain: 30 + 25 = 55.
    plain.Create(Parameters(10, 0));
    EXPECT_EQ(plain.ClickPicture, nullptr);
    EXPECT_EQ(plain.TotalHeight, 55);
}

TEST_F(OBubbleBackGroundTest, APieceWithoutWidthEndsTheRunWithAWarning) {
    // With the 10 piece zero wide, a box of 5 takes that one piece, ends the run and warns. The
    // bubble is then only its side pieces, 8 + 6 = 14 wide.
    WriteGui(BubblePieces(0));
    OBubbleBackGround bubble;
    bubble.Create(Parameters(5, 0));
    EXPECT_EQ(Widths(bubble.TopRow), std::vector<int32_t>{0});
    EXPECT_EQ(bubble.TotalWidth, 8 + 6);
    EXPECT_TRUE(Log.Contains("# WARNING # "));
}

}  // namespace
