#pragma once

#include "engine/main/Logger/ILogger.h"

// Parent, child and sibling links of a tree whose nodes derive from
// OFamilyMember<T>. The newest child is the head of the child list; children
// are visited from the first (newest) along the older-sibling links.
template <typename T>
class OFamilyMember {
public:
    T* GetParent() const { return Parent; }
    T* GetFirstChild() const { return FirstChild; }
    T* GetLastChild() const { return LastChild; }
    T* GetNewerSibling() const { return NewerSibling; }
    T* GetOlderSibling() const { return OlderSibling; }

    void AddChild(T* child) {
        O_ASSERT_NAMED(child != nullptr, "Child is a null pointer", __FILE__, __LINE__,
                       "OFamilyMember::AddChild");
        if (!child) return;
        O_ASSERT_NAMED(child->Parent == nullptr, "Child already has a parent", __FILE__,
                       __LINE__, "OFamilyMember::AddChild");
        child->Parent = Self();
        if (!LastChild) LastChild = child;
        child->OlderSibling = FirstChild;
        if (FirstChild) FirstChild->NewerSibling = child;
        FirstChild = child;
    }

    void RemoveChild(T* child) {
        const bool ours = FirstChild != nullptr && child != nullptr && child->Parent == Self();
        O_ASSERT_NAMED(ours, "Invalid parameter", __FILE__, __LINE__,
                       "OFamilyMember::RemoveChild");
        if (!ours) return;
        if (child == LastChild) LastChild = child->NewerSibling;
        if (child == FirstChild) {
            FirstChild = child->OlderSibling;
            if (FirstChild) FirstChild->NewerSibling = nullptr;
        } else {
            // The predecessor is the newer sibling: a walk from the head to
            // find it made dropping many children quadratic.
            T* before = child->NewerSibling;
            O_ASSERT_NAMED(before != nullptr && before->OlderSibling == child, "Invalid parameter", __FILE__,
                           __LINE__, "OFamilyMember::RemoveChild");
            if (!before || before->OlderSibling != child) return;
            before->OlderSibling = child->OlderSibling;
            if (child->OlderSibling) child->OlderSibling->NewerSibling = before;
        }
        child->Parent = nullptr;
        child->NewerSibling = nullptr;
        child->OlderSibling = nullptr;
    }

private:
    T* Self() { return static_cast<T*>(this); }

    T* Parent = nullptr;
    T* FirstChild = nullptr;
    T* LastChild = nullptr;
    T* NewerSibling = nullptr;
    T* OlderSibling = nullptr;
};
