/*
 * Keeps each widget's weak references in a doubly linked list headed by its Refs, adding new ones
 * at the head.
 */
#include "engine/widget/OWidgetRef.h"

#include "engine/widget/OWidget.h"

void OWidgetRef::Attach(OWidget* widget) noexcept {
    Target = widget;
    if (!widget) return;
    Prev = nullptr;
    Next = widget->Refs;
    if (Next) Next->Prev = this;
    widget->Refs = this;
}

void OWidgetRef::Detach() noexcept {
    if (!Target) return;
    if (Prev) {
        Prev->Next = Next;
    } else {
        // The head has no Prev, so the widget's list start moves on.
        Target->Refs = Next;
    }
    if (Next) Next->Prev = Prev;
    Target = nullptr;
    Prev = Next = nullptr;
}
