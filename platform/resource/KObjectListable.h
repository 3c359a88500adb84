#pragma once

#include "platform/resource/KObjectBase.h"

// An object that can sit in one KList at a time. The list owns the links;
// the object never changes them itself.
class KObjectListable : public KObjectBase {
public:
    KObjectListable() = default;
    // Copying would duplicate the links and corrupt the list.
    KObjectListable(const KObjectListable&) = delete;
    KObjectListable& operator=(const KObjectListable&) = delete;

    KObjectListable* next = nullptr;
    KObjectListable* previous = nullptr;
};
