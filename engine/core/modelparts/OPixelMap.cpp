#include "engine/core/modelparts/OPixelMap.h"

#include "engine/core/Random.h"
#include "engine/core/modelparts/OPixelMapProto.h"
#include "engine/main/Logger/ILogger.h"

namespace {

// A column or row range walked from `first` to `last` inclusive by `step`
// (+1 or -1); empty when `last` lies behind `first`.
struct sSpan {
    int32_t first;
    int32_t last;
    int32_t step;

    bool Contains(int32_t value) const { return step > 0 ? value <= last : value >= last; }
};

struct sPixel {
    int32_t column = 0;
    int32_t row = 0;
};

// The first visible pixel column by column, each column row by row.
bool Scan(OPixelMapProto& proto, sSpan columns, sSpan rows, sPixel& found) {
    for (int32_t column = columns.first; columns.Contains(column); column += columns.step)
        for (int32_t row = rows.first; rows.Contains(row); row += rows.step)
            if (proto.IsVisiblePixel(column, row)) {
                found = {column, row};
                return true;
            }
    return false;
}

// 1 + rand() % (size - 1): never the first column or row. A mask one pixel
// wide or high has only index 0 to offer.
int32_t DrawIndex(int32_t size) { return size > 1 ? 1 + Random::Next() % (size - 1) : 0; }

// The four scans from the start pixel, from a random direction on. They skip
// the start column, so its other rows are looked at last: a mask visible only
// there still yields one of its pixels.
bool FindVisible(OPixelMapProto& proto, sPixel start, sPixel& found) {
    const int32_t right = proto.Width - 1, bottom = proto.Height - 1;
    const sSpan toRight{start.column + 1, right, 1}, toLeft{start.column - 1, 1, -1};
    const sSpan down{start.row, bottom, 1}, up{start.row, 1, -1};
    const sSpan spans[4][2] = {{toRight, down}, {toLeft, down}, {toRight, up}, {toLeft, up}};
    const int32_t first = Random::Next() % 4;
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t direction = (first + i) % 4;
        if (Scan(proto, spans[direction][0], spans[direction][1], found)) return true;
    }
    const sSpan column{start.column, start.column, 1};
    return Scan(proto, column, {start.row + 1, bottom, 1}, found) ||
           Scan(proto, column, {start.row - 1, 1, -1}, found);
}

}  // namespace

OPixelMap::OPixelMap(OPixelMapProto* proto) : Proto(proto) { Proto->AddRef(); }

OPixelMap::~OPixelMap() { Proto->Release(); }

bool OPixelMap::IsVisiblePixel(const OVector2& point) const {
    const float left = Proto->Offset.x + Pos.x, top = Proto->Offset.y + Pos.y;
    const float right = left + static_cast<float>(Proto->Width);
    const float bottom = top + static_cast<float>(Proto->Height);
    if (!(point.x > left && point.x < right && point.y > top && point.y < bottom)) return false;
    return Proto->IsVisiblePixel(static_cast<int32_t>(point.x - Pos.x - Proto->Offset.x),
                                 static_cast<int32_t>(point.y - Pos.y - Proto->Offset.y));
}

OVector2 OPixelMap::GetRandomPosInside() const {
    // An empty mask has no pixel to offer and nothing to draw from.
    bool goodPos = Proto->Width >= 1 && Proto->Height >= 1;
    sPixel pixel;
    if (goodPos) {
        pixel.column = DrawIndex(Proto->Width);
        pixel.row = DrawIndex(Proto->Height);
        goodPos = Proto->IsVisiblePixel(pixel.column, pixel.row) || FindVisible(*Proto, pixel, pixel);
    }
    O_ASSERT_NAMED(goodPos, "goodPos", __FILE__, __LINE__, "OPixelMap::GetRandomPosInside");
    return {Proto->Offset.x + Pos.x + static_cast<float>(pixel.column),
            Proto->Offset.y + Pos.y + static_cast<float>(pixel.row)};
}
