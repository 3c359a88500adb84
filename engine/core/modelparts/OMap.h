#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/OVector2.h"

class OMapProto;

// A map inside one model: the world grid cells it covers at its last
// grid-aligned position.
class OMap {
public:
    // Holds a reference on the prototype while it lives.
    explicit OMap(OMapProto* proto);
    ~OMap();
    OMap(const OMap&) = delete;
    OMap& operator=(const OMap&) = delete;

    // Fills the grid indices (column + columns x row) of the prototype's
    // cells, or of its corners, for the model standing at `pos`, which must
    // lie on the grid; cells outside the columns x rows grid are left out.
    void CalculateGridIndices(bool useCorners, int32_t columns, int32_t rows, int32_t gridWithInPixel,
                              int32_t gridHeightInPixel, const OVector2& pos);
    const std::vector<int32_t>& GetGridIndices() const { return GridIndices; }
    OMapProto* GetProto() const { return Proto; }

private:
    OMapProto* Proto;
    std::vector<int32_t> GridIndices;
};
