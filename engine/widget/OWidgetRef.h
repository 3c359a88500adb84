#pragma once

class OWidget;

// A weak reference to a widget: it reads null once the widget is destroyed.
// Handlers may delete any widget, the one they run on included, so code that
// goes on after calling into a widget holds one of these and checks it.
// Main thread only, like the widget tree.
class OWidgetRef {
public:
    OWidgetRef() = default;
    explicit OWidgetRef(OWidget* widget) { Attach(widget); }
    OWidgetRef(const OWidgetRef& other) { Attach(other.Target); }
    OWidgetRef(OWidgetRef&& other) noexcept { Attach(other.Target); }
    OWidgetRef& operator=(const OWidgetRef& other) { return *this = other.Target; }
    OWidgetRef& operator=(OWidget* widget) {
        if (widget != Target) {
            Detach();
            Attach(widget);
        }
        return *this;
    }
    ~OWidgetRef() { Detach(); }

    OWidget* Get() const { return Target; }
    OWidget* operator->() const { return Target; }
    explicit operator bool() const { return Target != nullptr; }

private:
    friend class OWidget;

    void Attach(OWidget* widget) noexcept;
    void Detach() noexcept;

    OWidget* Target = nullptr;
    OWidgetRef* Prev = nullptr;
    OWidgetRef* Next = nullptr;
};
