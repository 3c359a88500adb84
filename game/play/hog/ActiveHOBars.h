#pragma once

#include <array>
#include <cstddef>

#include "game/play/items/OItemBar.h"

// The bars of the current spirit and reverse hidden-object scenes, those
// that exist: the bars that may hold an item on the cursor besides the
// inventory. Asked every tick, so kept off the heap.
struct sActiveHOBars {
    std::array<OItemBar*, 2> Bars{};
    size_t Count = 0;

    OItemBar* const* begin() const { return Bars.data(); }
    OItemBar* const* end() const { return Bars.data() + Count; }
};
sActiveHOBars ActiveHOBars();
// One of them holds an item on the cursor.
bool HOBarHoldsItem();
