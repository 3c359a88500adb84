#pragma once

#include <string>
#include <vector>

#include "engine/widget/OMessageWindow.h"
#include "tests/support/RecordingWidget.h"

namespace testsupport {

// A message window set up as the engine sets up each window's (its own
// message window, 1366 x 854, shown and enabled), with a full-size recording
// widget `Root` standing in for the game window, and helpers to build
// recording widgets and feed engine events. Widgets made here that are still
// alive are deleted newest first when the window goes.
class WidgetTestWindow {
public:
    static constexpr int32_t kWidth = 1366;
    static constexpr int32_t kHeight = 854;

    // Without a root, widgets need a game window of their own (see SetGameWindow).
    explicit WidgetTestWindow(bool withRoot = true);
    ~WidgetTestWindow();
    WidgetTestWindow(const WidgetTestWindow&) = delete;
    WidgetTestWindow& operator=(const WidgetTestWindow&) = delete;

    // A recording widget created under parent (Root when null) at top-left
    // (x, y) with the given size.
    RecordingWidget* Make(const std::string& name, OWidget* parent, float x, float y, int32_t width,
                          int32_t height);
    // Takes a widget created elsewhere into the deletion order; returns it.
    template <typename W>
    W* Adopt(W* widget) {
        Made.emplace_back(widget);
        return widget;
    }
    // Makes a widget the game window of its subtree. The engine only keeps
    // and compares that pointer, so any widget can stand in for it.
    static void StandInAsGameWindow(OWidget* widget);

    bool Send(const sEngineEvent& event);
    bool Move(float x, float y);
    bool Down(int32_t button = MOUSE_BUTTON_LEFT);
    bool Up(int32_t button = MOUSE_BUTTON_LEFT);
    bool KeyDown(int32_t key);
    bool Event(int32_t type);
    void Frame(float frameMs = 16.667f) { Window.Update(frameMs); }

    // The log since the last call, cleared.
    std::vector<std::string> TakeLog();

    OMessageWindow Window;
    std::vector<std::string> Log;
    RecordingWidget* Root = nullptr;

private:
    std::vector<OWidgetRef> Made;
};

}  // namespace testsupport
