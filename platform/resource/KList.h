#pragma once

#include <cstdint>

#include "platform/resource/KObjectListable.h"

// An intrusive doubly linked list of listable objects. It does not own them:
// whoever deletes an object removes it first. Iteration runs from `first`
// along `next`, and a range-for may remove or delete the current object.
template <typename T>
class KList : public KObjectListable {
public:
    int32_t count = 0;
    T* first = nullptr;
    T* last = nullptr;

    void append(T* object) {
        object->next = nullptr;
        object->previous = last;
        if (last) last->next = object;
        else first = object;
        last = object;
        ++count;
    }

    void prepend(T* object) {
        object->previous = nullptr;
        object->next = first;
        if (first) first->previous = object;
        else last = object;
        first = object;
        ++count;
    }

    // Unlinks the object. One that is linked nowhere is left alone, so a
    // second remove cannot corrupt the count.
    void remove(T* object) {
        if (!object->previous && first != object) return;
        if (object->previous) object->previous->next = object->next;
        else first = static_cast<T*>(object->next);
        if (object->next) object->next->previous = object->previous;
        else last = static_cast<T*>(object->previous);
        object->next = nullptr;
        object->previous = nullptr;
        --count;
    }

    static T* nextOf(const T* object) { return static_cast<T*>(object->next); }

    class iterator {
    public:
        explicit iterator(T* at) : Current(at), Following(at ? nextOf(at) : nullptr) {}
        T* operator*() const { return Current; }
        iterator& operator++() {
            Current = Following;
            Following = Current ? nextOf(Current) : nullptr;
            return *this;
        }
        bool operator!=(const iterator& other) const { return Current != other.Current; }

    private:
        T* Current;
        T* Following;  // taken before the body runs, so the current may go
    };

    iterator begin() const { return iterator(first); }
    iterator end() const { return iterator(nullptr); }
};
