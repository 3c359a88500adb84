#pragma once

#include <cstdint>

// The interaction state of an entity: what a click does, which cursor shows
// and which hints apply. Any int32 may be stored; only 0..28 have names.
enum EntityState : int32_t {
    ENTITY_STATE_INVALID = 0,
    ENTITY_STATE_NOT_CLICKABLE = 1,
    ENTITY_STATE_CLICKABLE = 2,
    ENTITY_STATE_CLICKABLE_WITHOUT_CLICK_SOUND = 3,
    ENTITY_STATE_PUSHABLE = 4,
    ENTITY_STATE_ABILITY = 5,
    ENTITY_STATE_ACTUATION = 6,
    ENTITY_STATE_ACTUATION_WITH_PUSHABLE_CURSOR = 7,
    ENTITY_STATE_ACTUATION_WITH_PICKUP_CURSOR = 8,
    ENTITY_STATE_ACTUATION_WITH_NORMAL_CURSOR = 9,
    ENTITY_STATE_ACTUATION_WITH_NORMAL_CURSOR_EXCEPT_WHEN_ITEM_ON_MOUSE = 10,
    ENTITY_STATE_ACTUATION_REVERSE_HO = 11,
    ENTITY_STATE_QUESTION = 12,
    ENTITY_STATE_QUESTION_WITHOUT_GLINT = 13,
    ENTITY_STATE_UP = 14,
    ENTITY_STATE_DOWN = 15,
    ENTITY_STATE_BACK = 16,
    ENTITY_STATE_LEFT = 17,
    ENTITY_STATE_RIGHT = 18,
    ENTITY_STATE_MAGNIFIER = 19,
    ENTITY_STATE_MAGNIFIER_WITHOUT_GLINT = 20,
    ENTITY_STATE_MAGNIFIER_TO_HOG = 21,
    ENTITY_STATE_MAGNIFIER_TO_MINIGAME = 22,
    ENTITY_STATE_PICKUP_TO_CURSOR = 23,
    ENTITY_STATE_PICKUP_TO_INVENTORY = 24,
    ENTITY_STATE_PICKUP_TO_ABILITY = 25,
    ENTITY_STATE_PICKUP_TO_BOOK = 26,
    ENTITY_STATE_PICKUP_TO_SPIRIT_HO = 27,
    ENTITY_STATE_ROTATE_WITH_CURSOR = 28,
    // Not a named state: marks an entity created as a hint effect.
    ENTITY_STATE_HINT_EFFECT = 31,
};

// The names of the states, indexed by value: the one table that turns states
// into the texts the scripts see and back.
inline constexpr const char* kEntityStateNames[] = {
    "invalid",
    "not_clickable",
    "clickable",
    "clickable_without_click_sound",
    "pushable",
    "ability",
    "actuation",
    "actuation_with_pushable_cursor",
    "actuation_with_pickup_cursor",
    "actuation_with_normal_cursor",
    "actuation_with_normal_cursor_except_when_item_on_mouse",
    "actuation_reverse_ho",
    "question",
    "question_without_glint",
    "up",
    "down",
    "back",
    "left",
    "right",
    "magnifier",
    "magnifier_without_glint",
    "magnifier_to_hog",
    "magnifier_to_minigame",
    "pickup_to_cursor",
    "pickup_to_inventory",
    "pickup_to_ability",
    "pickup_to_book",
    "pickup_to_spirit_ho",
    "rotate_with_cursor",
};
inline constexpr int32_t kEntityStateNameCount = sizeof(kEntityStateNames) / sizeof(kEntityStateNames[0]);

// The state's name; "unknown" for a value without one.
inline const char* GetEntityStateName(int32_t state) {
    return state >= 0 && state < kEntityStateNameCount ? kEntityStateNames[state] : "unknown";
}
