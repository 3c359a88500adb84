#pragma once

// Root of every platform-layer class: no data, only a virtual destructor, so
// that any object of the family can be deleted through a base pointer.
class KObjectBase {
public:
    KObjectBase() = default;
    virtual ~KObjectBase() = default;
};
