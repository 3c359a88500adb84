#pragma once

#include <cstdint>

// The class number kept in every entity and every prototype. An entity class
// is even; its prototype's is one more.
enum EntityClass : int32_t {
    ENTITY_CLASS_NONE = 0,
    ENTITY_CLASS_ENTITY_PROTO = 1,
    ENTITY_CLASS_DUMB = 2,
    ENTITY_CLASS_DUMB_PROTO = 3,
    ENTITY_CLASS_OBJECT = 4,
    ENTITY_CLASS_OBJECT_PROTO = 5,
    ENTITY_CLASS_HIDDEN_OBJECT = 6,
    ENTITY_CLASS_HIDDEN_OBJECT_PROTO = 7,
    ENTITY_CLASS_SWARM = 8,
    ENTITY_CLASS_SWARM_PROTO = 9,
};
