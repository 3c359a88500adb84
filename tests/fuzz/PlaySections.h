#pragma once

#include <cstddef>

// The game-play save sections the section fuzz target reads: the first byte
// of an input picks one (modulo the count), the rest is the section.
inline constexpr const char* kFuzzedPlaySections[] = {
    "variables", "module rows", "queue", "fixed bubble", "history", "widgets", "custom bubbles", "hints",
    "lightning", "inventory", "minigames", "hidden-object scenes", "spirit scenes", "reverse scenes",
    "ability", "book", "extra book",
};
inline constexpr size_t kFuzzedPlaySectionCount = sizeof(kFuzzedPlaySections) / sizeof(kFuzzedPlaySections[0]);
