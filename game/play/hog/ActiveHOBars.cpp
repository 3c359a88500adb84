/*
 * Collects the bars of whichever spirit and reverse managers exist and have a current bar, at most
 * one from each, so the two array places always suffice.
 */
#include "game/play/hog/ActiveHOBars.h"

#include "game/play/hog/OReverseHOManager.h"
#include "game/play/hog/OSpiritHOManager.h"

sActiveHOBars ActiveHOBars() {
    sActiveHOBars bars;
    if (OSpiritHOManager::Exists())
        if (OItemBar* bar = OSpiritHOManager::G()->GetInventoryData()) bars.Bars[bars.Count++] = bar;
    if (OReverseHOManager::Exists())
        if (OItemBar* bar = OReverseHOManager::G()->GetInventoryData()) bars.Bars[bars.Count++] = bar;
    return bars;
}

bool HOBarHoldsItem() {
    for (const OItemBar* bar : ActiveHOBars())
        if (bar->HoldsItem()) return true;
    return false;
}
