#pragma once

#include <cstdint>

#include "platform/resource/KMiscTools.h"

// The loading screens' time per GUI tick: one 60th of a second.
constexpr float kLoadingTickBudgetMs = 16.666668f;

// Runs units of work until one reports that the work is complete or the
// budget is used up. At least one unit runs, however long it takes: the
// budget is looked at only after each unit.
template <typename Unit>
void RunWithinTickBudget(Unit unitCompletesWork) {
    const uint32_t start = KMiscTools::getMilliseconds();
    while (!unitCompletesWork()) {
        if (static_cast<float>(KMiscTools::getMilliseconds() - start) >= kLoadingTickBudgetMs) return;
    }
}
