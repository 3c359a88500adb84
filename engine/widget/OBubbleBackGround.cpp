/*
 * Builds a bubble background as stacked rows of pictures and deletes them again. Create stores the
 * parameters, then builds the top row, the middle rows and the bottom row in that order, each
 * placed at the height reached so far, and hangs the optional click picture on the bottom row's
 * right piece. BuildRow fills a row left to right with middle pieces whose widths
 * CreateMiddlePiece chooses, and the first row built fixes TotalWidth.
 */
#include "engine/widget/OBubbleBackGround.h"

#include <iterator>
#include <string>

#include "engine/core/StringTools.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/OPicture.h"

namespace {

// The standard middle widths, widest first; the last is taken for any rest.
constexpr int32_t kMiddleWidths[] = {653, 200, 100, 50, 20, 10};

}  // namespace

OBubbleBackGround::~OBubbleBackGround() {
    // The click picture is a child of a piece, so it goes first.
    delete ClickPicture;
    for (sRow* row : MiddleRows) {
        DeleteRow(*row);
        delete row;
    }
    DeleteRow(BottomRow);
    DeleteRow(TopRow);
}

// The row is reset to empty afterwards, so deleting it again deletes nothing.
void OBubbleBackGround::DeleteRow(sRow& row) {
    delete row.Left;
    for (OPicture* piece : row.Pieces) delete piece;
    delete row.Right;
    row = sRow();
}

void OBubbleBackGround::Create(const sParameters& parameters) {
    // Stored first, since every picture is made under Parameters.Parent with Parameters.GuiData.
    Parameters = parameters;
    // TotalHeight is still 0 here, so the top row sits at the top; each later row is placed at the
    // height summed before it and then adds its own.
    BuildRow(TopRow, "top");
    TotalHeight = TopRow.Left->GetHeight() - Parameters.TopCut;
    for (int32_t i = 0; i < Parameters.MiddleRowCount; ++i) {
        auto* row = new sRow();
        MiddleRows.push_back(row);
        BuildRow(*row, "middle");
        TotalHeight += row->Left->GetHeight();
    }
    BuildRow(BottomRow, "bottom");
    TotalHeight += BottomRow.Left->GetHeight() - Parameters.BottomCut;
    if (Parameters.WithClick) {
        ClickPicture = new OPicture();
        ClickPicture->Create(BottomRow.Right, Parameters.GuiData, nullptr, "click", nullptr);
    }
}

void OBubbleBackGround::CreateMiddlePiece(int32_t remaining, OPicture*& piece, const char* rowName) {
    // Picks the widest standard width not above remaining, else the narrowest. Remaining 300 gives
    // 200, then 100; remaining 7 gives 10.
    int32_t width = kMiddleWidths[std::size(kMiddleWidths) - 1];
    for (int32_t candidate : kMiddleWidths) {
        if (remaining >= candidate) {
            width = candidate;
            break;
        }
    }
    piece = MakePicture(String_Format("%s_middle_%d", rowName, width).c_str());
}

OPicture* OBubbleBackGround::MakePicture(const char* id) {
    auto* picture = new OPicture();
    picture->Create(Parameters.Parent, Parameters.GuiData, nullptr, id, nullptr);
    return picture;
}

void OBubbleBackGround::BuildRow(sRow& row, const char* rowName) {
    const float height = static_cast<float>(TotalHeight);
    row.Left = MakePicture(String_Format("%s_left", rowName).c_str());
    const OVector2 leftOffset = row.Left->GetOffsetPos();
    row.Left->SetPos(leftOffset.x, leftOffset.y + height);
    const int32_t leftWidth = row.Left->GetWidth();

    int32_t remaining = Parameters.UseTextWidth ? Parameters.TextWidth : Parameters.BoxWidth;
    int32_t sum = 0;
    // The run ends once the widths reach or pass the wanted width, so the last piece may overhang,
    // as when 7 is filled by a 10.
    while (remaining > 0) {
        OPicture* piece = nullptr;
        CreateMiddlePiece(remaining, piece, rowName);
        row.Pieces.push_back(piece);
        const OVector2 offset = piece->GetOffsetPos();
        // Pieces start one left width in, pulled back by PieceOverlap, and each follows the sum of
        // those before it.
        piece->SetPos(offset.x + static_cast<float>(leftWidth + sum - Parameters.PieceOverlap), offset.y + height);
        const int32_t width = piece->GetWidth();
        // A piece without width would never end the run.
        if (width <= 0) {
            O_WARNING("Bubble piece of row %s has no width", rowName);
            break;
        }
        sum += width;
        remaining -= width;
    }

    row.Right = MakePicture(String_Format("%s_right", rowName).c_str());
    const OVector2 rightOffset = row.Right->GetOffsetPos();
    row.Right->SetPos(rightOffset.x + static_cast<float>(sum + leftWidth - Parameters.PieceOverlap),
                      rightOffset.y + height);
    // Only the first row built, the top one, sets TotalWidth. Left 20, right 20, pieces 300,
    // WidthCut 5 and overlap 2 give 333.
    if (TotalWidth == 0)
        TotalWidth = leftWidth + row.Right->GetWidth() + sum - Parameters.WidthCut - Parameters.PieceOverlap;
}
