/*
 * Drives engine widgets in tests: the constructor configures the message window and an optional
 * root, Make and Adopt collect widgets in Made for deletion, and each event helper builds one
 * sEngineEvent and passes it to the window. Every recording widget made here appends to the shared
 * Log, which TakeLog hands out and empties.
 */
#include "tests/support/WidgetTestWindow.h"

namespace testsupport {

WidgetTestWindow::WidgetTestWindow(bool withRoot) {
    Window.SetMessageWindow(&Window);
    Window.SetSize(kWidth, kHeight);
    Window.SetVisible(true);
    Window.SetEnabled(true);
    if (withRoot) {
        Root = new RecordingWidget("root", &Log);
        // The root is its own game window, so the widgets made under it have one.
        StandInAsGameWindow(Root);
        Root->Create(&Window);
        Made.emplace_back(Root);
    }
}

WidgetTestWindow::~WidgetTestWindow() {
    // Newest first, so a child made after its parent is deleted before that parent.
    for (auto it = Made.rbegin(); it != Made.rend(); ++it) delete it->Get();
}

void WidgetTestWindow::StandInAsGameWindow(OWidget* widget) {
    widget->SetGameWindow(reinterpret_cast<OGameWindow*>(widget));
}

RecordingWidget* WidgetTestWindow::Make(const std::string& name, OWidget* parent, float x, float y,
                                        int32_t width, int32_t height) {
    auto* widget = new RecordingWidget(name, &Log);
    // A null parent means Root, which is itself null in a window built without a root.
    widget->Create(parent ? parent : Root);
    widget->SetPosSize(x, y, width, height);
    Made.emplace_back(widget);
    return widget;
}

bool WidgetTestWindow::Send(const sEngineEvent& event) { return Window.ProcessEvent(event); }

bool WidgetTestWindow::Move(float x, float y) {
    sEngineEvent event;
    event.Type = ENGINE_EVENT_MOUSE_MOVE;
    event.X = x;
    event.Y = y;
    return Send(event);
}

bool WidgetTestWindow::Down(int32_t button) {
    sEngineEvent event;
    event.Type = ENGINE_EVENT_MOUSE_DOWN;
    event.MouseButton = button;
    return Send(event);
}

bool WidgetTestWindow::Up(int32_t button) {
    sEngineEvent event;
    event.Type = ENGINE_EVENT_MOUSE_UP;
    event.MouseButton = button;
    return Send(event);
}

bool WidgetTestWindow::KeyDown(int32_t key) {
    sEngineEvent event;
    event.Type = ENGINE_EVENT_KEY_DOWN;
    event.Key = key;
    return Send(event);
}

bool WidgetTestWindow::Event(int32_t type) {
    sEngineEvent event;
    event.Type = type;
    return Send(event);
}

std::vector<std::string> WidgetTestWindow::TakeLog() {
    std::vector<std::string> taken;
    // Swapping leaves Log empty without copying its entries.
    taken.swap(Log);
    return taken;
}

}  // namespace testsupport
