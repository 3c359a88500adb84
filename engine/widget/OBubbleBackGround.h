#pragma once

#include <cstdint>
#include <list>

class OPicture;
class OWidget;
class OXmlData;

// The background of a bubble of any size, stacked from fixed pictures: a top
// row, some middle rows and a bottom row, each a left piece, a run of middle
// pieces of standard widths and a right piece. Not a widget: it makes the
// pictures children of the bubble and owns them.
class OBubbleBackGround {
public:
    struct sParameters {
        OWidget* Parent = nullptr;
        OXmlData* GuiData = nullptr;
        int32_t BoxWidth = 0;
        int32_t MiddleRowCount = 0;
        bool UseTextWidth = false;
        int32_t TextWidth = 0;
        int32_t TopCut = 0;
        int32_t WidthCut = 0;
        int32_t BottomCut = 0;
        int32_t PieceOverlap = 0;
        bool WithClick = false;
    };

    struct sRow {
        OPicture* Left = nullptr;
        std::list<OPicture*> Pieces;
        OPicture* Right = nullptr;
    };

    OBubbleBackGround() = default;
    OBubbleBackGround(const OBubbleBackGround&) = delete;
    OBubbleBackGround& operator=(const OBubbleBackGround&) = delete;
    virtual ~OBubbleBackGround();

    void Create(const sParameters& parameters);
    virtual void CreateMiddlePiece(int32_t remaining, OPicture*& piece, const char* rowName);

    sParameters Parameters;
    int32_t TotalWidth = 0;
    int32_t TotalHeight = 0;
    sRow TopRow;
    std::list<sRow*> MiddleRows;
    sRow BottomRow;
    OPicture* ClickPicture = nullptr;

protected:
    OPicture* MakePicture(const char* id);

private:
    void BuildRow(sRow& row, const char* rowName);
    static void DeleteRow(sRow& row);
};
