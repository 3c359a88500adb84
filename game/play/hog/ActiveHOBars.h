#pragma once

#include <vector>

#include "game/play/items/OItemBar.h"

// The bars of the current spirit and reverse hidden-object scenes, those
// that exist: the bars that may hold an item on the cursor besides the
// inventory.
std::vector<OItemBar*> ActiveHOBars();
// One of them holds an item on the cursor.
bool HOBarHoldsItem();
