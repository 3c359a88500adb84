#pragma once

#include <cstdint>
#include <memory>

#include "engine/widget/OPicture.h"

class OWidget;
class OXmlData;

// What the extras screens share besides the menu screens' base: the frame
// round a shown picture, the numbered picture itself and the paging through
// the numbers.
namespace cescreen {

// One more or one less, wrapping round 1..count.
int32_t TurnPage(int32_t number, int32_t step, int32_t count);

// The picture of the gui element named by idFormat ("..._%02u") and the
// number, as a child of parent.
std::unique_ptr<OPicture> MakeNumberedPicture(OWidget* parent, OXmlData* guiData, const char* idFormat,
                                              int32_t number);

// The four pictures round a shown picture, "<prefix>_top_border" and so on.
struct sBorders {
    void Create(OWidget* parent, OXmlData* guiData, const char* prefix);

    OPicture Top;
    OPicture Bottom;
    OPicture Left;
    OPicture Right;
};

}  // namespace cescreen
