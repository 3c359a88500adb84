#pragma once

#include <array>
#include <cstdint>

class OButton;
class OWidget;

// The three difficulty boxes of the menu's and game play's difficulty
// screens, in the order casual, hard, advanced: a box's place is the
// difficulty it stands for. They act as radio buttons over the active
// chapter's progress data.
namespace difficultyboxes {

inline constexpr int32_t kCount = 3;
// The layouts name the boxes' widgets by these.
inline constexpr const char* kNames[kCount] = {"casual", "hard", "advanced"};
using Boxes = std::array<OButton*, kCount>;

// Checks the box of the stored difficulty; a value outside them checks none.
void ShowStored(const Boxes& boxes);
// The box that sent is checked whatever its toggle did (a click on the
// checked box leaves it checked), the others unchecked; false when the
// sender is none of them.
bool Select(const Boxes& boxes, const OWidget* sender);
// Stores the checked box's difficulty (casual when none is) and saves the
// active profile's progress.
void StoreChecked(const Boxes& boxes);

}  // namespace difficultyboxes
