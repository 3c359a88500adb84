/*
 * Maps the difficulty boxes, by their index, to and from the active profile's stored difficulty.
 */
#include "game/gui/DifficultyBoxes.h"

#include "engine/widget/OButton.h"
#include "game/main/OProfile.h"
#include "game/main/OProfileProgressData.h"

namespace difficultyboxes {

void ShowStored(const Boxes& boxes) {
    const int32_t difficulty = OProfile::G()->GetProgressData()->Difficulty;
    if (difficulty >= 0 && difficulty < kCount) boxes[difficulty]->SetChecked(true);
}

bool Select(const Boxes& boxes, const OWidget* sender) {
    int32_t clicked = -1;
    // Every box is compared, so if the sender appeared twice the last index would count.
    for (int32_t i = 0; i < kCount; ++i)
        if (sender == boxes[i]) clicked = i;
    if (clicked < 0) return false;
    for (int32_t i = 0; i < kCount; ++i) boxes[i]->SetChecked(i == clicked);
    return true;
}

void StoreChecked(const Boxes& boxes) {
    int32_t chosen = 0;
    // Walks down from the top so the lowest checked index wins: with hard and advanced both
    // checked, hard is stored; with none, casual (0).
    for (int32_t i = kCount - 1; i >= 0; --i)
        if (boxes[i]->IsChecked()) chosen = i;
    OProfile* profile = OProfile::G();
    profile->GetProgressData()->Difficulty = chosen;
    profile->SaveProgress(profile->GetActiveProfileDirNum());
}

}  // namespace difficultyboxes
