#pragma once

#include <cstdint>

// An index handle into an OCollection; -1 means none. It says nothing about
// whether its slot is still occupied: OCollection::IsValid does.
class OIdx {
public:
    OIdx() = default;
    OIdx(int32_t index) : Index(index) {}  // NOLINT: handles convert freely from ints

    bool IsValid() const { return Index >= 0; }
    bool IsNotValid() const { return Index < 0; }
    operator int32_t() const { return Index; }  // NOLINT: used in comparisons and arithmetic

private:
    int32_t Index = -1;
};
