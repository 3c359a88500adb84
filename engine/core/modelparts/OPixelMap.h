#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/OVector2.h"

class OPixelMapProto;

// One pixel map inside a model, at the position its model element gives it.
class OPixelMap {
public:
    // Holds a reference on the prototype while it lives.
    explicit OPixelMap(OPixelMapProto* proto);
    ~OPixelMap();
    OPixelMap(const OPixelMap&) = delete;
    OPixelMap& operator=(const OPixelMap&) = delete;

    // Whether the point lies strictly inside the area's rectangle on a
    // visible pixel of the mask.
    bool IsVisiblePixel(const OVector2& point) const;
    // A random visible pixel of the mask, in the coordinates of Pos.
    OVector2 GetRandomPosInside() const;

    OPixelMapProto* GetProto() const { return Proto; }
    const OVector2& GetPos() const { return Pos; }
    void SetPos(const OVector2& pos) { Pos = pos; }
    // A pixel map covers no grid cells: the model element asks and gets none.
    const std::vector<int32_t>& GetGridIndices() const { return GridIndices; }
    void ClearGridIndices() { GridIndices.clear(); }

private:
    OPixelMapProto* Proto;
    std::vector<int32_t> GridIndices;
    OVector2 Pos;
};
