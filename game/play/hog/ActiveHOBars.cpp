#include "game/play/hog/ActiveHOBars.h"

#include "game/play/hog/OReverseHOManager.h"
#include "game/play/hog/OSpiritHOManager.h"

std::vector<OItemBar*> ActiveHOBars() {
    std::vector<OItemBar*> bars;
    if (OSpiritHOManager::Exists())
        if (OItemBar* bar = OSpiritHOManager::G()->GetInventoryData()) bars.push_back(bar);
    if (OReverseHOManager::Exists())
        if (OItemBar* bar = OReverseHOManager::G()->GetInventoryData()) bars.push_back(bar);
    return bars;
}

bool HOBarHoldsItem() {
    for (const OItemBar* bar : ActiveHOBars())
        if (bar->HoldsItem()) return true;
    return false;
}
