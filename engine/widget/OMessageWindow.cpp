/*
 * Takes engine events through ProcessEvent and passes them into the widget tree. Update runs the
 * base update and then empties the fade-in queue, the fade-out queue and the posted events, in
 * that order. Widgets register in WidgetCollection, and the queues refer to them by slot index.
 * Unregistering blanks a widget's queue entries, and ForgetWidget also clears the capture, modal
 * and hover pointers to it. FindMouseOverWidget picks the hovered widget and SetHover sends it the
 * over and out calls. An sHoverHold postpones RefreshMouseOver until the last hold ends.
 */
#include "engine/widget/OMessageWindow.h"

#include "engine/widget/WidgetEvent.h"

// Every widget must have unregistered before the window itself is destroyed.
OMessageWindow::~OMessageWindow() { O_ASSERT(WidgetCollection.GetOccupied() == 0); }

bool OMessageWindow::Update(float frameMs) {
    const bool result = OWidget::Update(frameMs);
    // The queues are emptied only after the tree's update has run.
    DispatchFadeInFinished();
    DispatchFadeOutFinished();
    DispatchPostedEvents();
    return result;
}

bool OMessageWindow::ProcessEvent(const sEngineEvent& event) {
    switch (event.Type) {
        case ENGINE_EVENT_MOUSE_MOVE:
        case ENGINE_EVENT_MOUSE_DOWN:
        case ENGINE_EVENT_MOUSE_UP:
        case ENGINE_EVENT_MOUSE_DOUBLE_CLICK:
        case ENGINE_EVENT_MOUSE_WHEEL:
            RouteMouse(event);
            // Returns false whether or not any widget took the event.
            return false;
        case ENGINE_EVENT_CHAR:
        case ENGINE_EVENT_KEY_DOWN:
        case ENGINE_EVENT_KEY_UP:
        case ENGINE_EVENT_FOCUSED_12:
        case ENGINE_EVENT_FOCUSED_13:
            RouteFocusChain(event);
            return false;
        case ENGINE_EVENT_WINDOW_ACTIVATED:
        case ENGINE_EVENT_WINDOW_DEACTIVATED:
        case ENGINE_EVENT_TOGGLE_FULLSCREEN:
        case ENGINE_EVENT_APPLICATION:
            RouteToEveryWidget(event);
            return false;
        case ENGINE_EVENT_TOUCH_BEGIN:
        case ENGINE_EVENT_TOUCH_MOVE:
        case ENGINE_EVENT_TOUCH_END:
        case ENGINE_EVENT_MULTITOUCH_BEGIN:
        case ENGINE_EVENT_MULTITOUCH_MOVE:
        case ENGINE_EVENT_MULTITOUCH_END:
            RouteTouch(event);
            return false;
        default:  // none, context menu and unknown types
            return true;
    }
}

void OMessageWindow::RouteMouse(const sEngineEvent& event) {
    // Only a move carries the position: presses, double clicks and the
    // wheel act where the last move left the pointer.
    if (event.Type == ENGINE_EVENT_MOUSE_MOVE) MousePos = OVector2(event.X, event.Y);
    if (event.Type == ENGINE_EVENT_MOUSE_DOWN) MouseButtonDown = true;
    if (event.Type == ENGINE_EVENT_MOUSE_UP) MouseButtonDown = false;
    // The hover is searched again for every mouse event, so a press after widgets have moved goes
    // to whatever is under the pointer now.
    FindMouseOverWidget(static_cast<int32_t>(MousePos.x), static_cast<int32_t>(MousePos.y));

    OWidget* hover = MouseOverWidget;
    if (!hover) return;
    // Handlers get the position in the hovered widget's own coordinates.
    const float x = static_cast<float>(MouseOverPos.x);
    const float y = static_cast<float>(MouseOverPos.y);
    switch (event.Type) {
        case ENGINE_EVENT_MOUSE_MOVE: hover->OnMouseMove(x, y); break;
        case ENGINE_EVENT_MOUSE_DOWN: hover->OnMouseDown(event.MouseButton, x, y); break;
        case ENGINE_EVENT_MOUSE_UP: hover->OnMouseUp(event.MouseButton, x, y); break;
        case ENGINE_EVENT_MOUSE_DOUBLE_CLICK: hover->OnMouseDoubleClick(event.MouseButton, x, y); break;
        // The wheel is the only mouse type left by the time this default is reached.
        default: hover->OnMouseWheel(static_cast<int32_t>(event.WheelDelta), x, y); break;
    }
}

void OMessageWindow::RouteTouch(const sEngineEvent& event) {
    // Touches use the same hover search and replace MouseOverWidget, but they leave MousePos
    // unchanged.
    FindMouseOverWidget(event.Touch.X, event.Touch.Y);
    OWidget* hover = MouseOverWidget;
    if (!hover) return;
    const sEngineEvent::sTouchData* touch = &event.Touch;
    switch (event.Type) {
        case ENGINE_EVENT_TOUCH_BEGIN: hover->OnTouchBegin(touch); break;
        case ENGINE_EVENT_TOUCH_MOVE: hover->OnTouchMove(touch); break;
        case ENGINE_EVENT_TOUCH_END: hover->OnTouchEnd(touch); break;
        case ENGINE_EVENT_MULTITOUCH_BEGIN: hover->OnMultiTouchBegin(touch); break;
        case ENGINE_EVENT_MULTITOUCH_MOVE: hover->OnMultiTouchMove(touch); break;
        default: hover->OnMultiTouchEnd(touch); break;
    }
}

bool OMessageWindow::RouteFocusChain(const sEngineEvent& event) {
    OWidget* widget = this;
    while (widget->KeyFocusChild) widget = widget->KeyFocusChild;
    while (widget) {
        // The reference tells whether the handler deleted this widget.
        OWidgetRef alive(widget);
        bool handled = false;
        switch (event.Type) {
            case ENGINE_EVENT_CHAR: handled = widget->OnChar(static_cast<char>(event.Char)); break;
            case ENGINE_EVENT_KEY_DOWN: handled = widget->OnKeyDown(event.Key); break;
            case ENGINE_EVENT_KEY_UP: handled = widget->OnKeyUp(event.Key); break;
            case ENGINE_EVENT_FOCUSED_12: handled = widget->OnFocusedEvent12(); break;
            default: handled = widget->OnFocusedEvent13(); break;
        }
        // A handler that deleted the widget it ran on took the event.
        if (handled || !alive) return true;
        widget = widget->GetParent();
    }
    // No widget on the chain took the event.
    return false;
}

bool OMessageWindow::RouteToEveryWidget(const sEngineEvent& event) {
    if (event.Type == ENGINE_EVENT_WINDOW_ACTIVATED) WindowInactive = false;
    if (event.Type == ENGINE_EVENT_WINDOW_DEACTIVATED) WindowInactive = true;
    // Each slot is read again as the pass reaches it: handlers may delete
    // widgets or register new ones, and those new ones get nothing.
    const uint64_t registeredBefore = NextRegistrationSerial;
    // The slot count is read once, so slots added during the pass are not visited.
    const int32_t slots = WidgetCollection.GetSize();
    for (int32_t i = 0; i < slots; ++i) {
        if (!WidgetCollection.IsValid(i)) continue;
        OWidget* widget = WidgetCollection[i];
        // Example: if NextRegistrationSerial is 10 when the pass starts, a widget that a handler
        // registers gets serial 10 and is skipped.
        if (widget->RegistrationSerial >= registeredBefore) continue;
        switch (event.Type) {
            case ENGINE_EVENT_WINDOW_ACTIVATED: widget->OnWindowActivated(); break;
            case ENGINE_EVENT_WINDOW_DEACTIVATED: widget->OnWindowDeactivated(); break;
            case ENGINE_EVENT_TOGGLE_FULLSCREEN: widget->OnToggleFullscreen(); break;
            default: widget->OnApplicationEvent(event.MessageId); break;
        }
    }
    return false;
}

void OMessageWindow::ToWidgetCoordinates(OWidget* widget, int32_t& x, int32_t& y) {
    for (OWidget* step = widget; step && step != this; step = step->GetParent()) {
        // Each step subtracts one widget's Pos, up to the window. For a widget at (10,10) inside a
        // parent at (100,50), the window point (150,80) becomes (40,20).
        x = static_cast<int32_t>(static_cast<float>(x) - step->Pos.x);
        y = static_cast<int32_t>(static_cast<float>(y) - step->Pos.y);
    }
}

void OMessageWindow::FindMouseOverWidget(int32_t x, int32_t y) {
    const int32_t windowX = x;
    const int32_t windowY = y;
    // While the window is inactive nothing is hovered. The old widget's OnMouseOut runs only after
    // the pointer to it has been cleared.
    if (WindowInactive) {
        OWidget* old = MouseOverWidget;
        MouseOverWidget = nullptr;
        MouseOverPos = {x, y};
        if (old) old->OnMouseOut();
        return;
    }
    OWidget* current = this;
    // A captured widget gets every event wherever the pointer is, and its children are not
    // searched.
    if (CapturedWidget) {
        current = CapturedWidget;
        ToWidgetCoordinates(current, x, y);
    } else {
        if (ModalWidget) {
            // The modal widget itself is not tested: a pointer outside it
            // still hovers it.
            current = ModalWidget;
            ToWidgetCoordinates(current, x, y);
        }
        for (;;) {
            OWidget* hit = nullptr;
            // The first child, in GetFirstChild and then GetOlderSibling order, that IsMouseTarget
            // accepts is taken. The search then goes down into it, with the point made relative to
            // it.
            for (OWidget* child = current->GetFirstChild(); child; child = child->GetOlderSibling()) {
                if (child->IsMouseTarget(x, y)) {
                    hit = child;
                    break;
                }
            }
            if (!hit) break;
            x = static_cast<int32_t>(static_cast<float>(x) - hit->Pos.x);
            y = static_cast<int32_t>(static_cast<float>(y) - hit->Pos.y);
            current = hit;
        }
    }
    // When no child is hit, the hover is the widget the search started from, which may be the
    // window itself.
    SetHover(current, windowX, windowY, x, y);
}

void OMessageWindow::SetHover(OWidget* hover, int32_t windowX, int32_t windowY, int32_t x, int32_t y) {
    // Staying on the same widget only moves the position; no over or out call is made.
    if (hover == MouseOverWidget) {
        MouseOverPos = {x, y};
        return;
    }
    // Watches whether OnMouseOut deletes the new target.
    OWidgetRef target(hover);
    if (OWidget* old = MouseOverWidget) {
        // Cleared first, so a search that the handler sets off (by hiding,
        // moving or deleting widgets) does not send the same widget a second
        // OnMouseOut; when such a search ran it already set the hover.
        MouseOverWidget = nullptr;
        old->OnMouseOut();
        if (MouseOverWidget) return;
        if (!target) {
            // The handler deleted the widget about to be hovered.
            FindMouseOverWidget(windowX, windowY);
            return;
        }
    }
    MouseOverWidget = hover;
    MouseOverPos = {x, y};
    // OnMouseOver runs after the hover is set, so the handler already sees itself as hovered.
    hover->OnMouseOver();
}

OMessageWindow::sHoverHold::sHoverHold(OMessageWindow* window) : Window(window) {
    // Holds nest, so only a count is kept.
    if (Window) ++Window->HoverHolds;
}

OMessageWindow::sHoverHold::~sHoverHold() {
    // Only the end of the outermost hold runs a search, and only if one was asked for while the
    // holds lasted.
    if (!Window || --Window->HoverHolds > 0 || !Window->HoverSearchWanted) return;
    Window->HoverSearchWanted = false;
    Window->RefreshMouseOver();
}

void OMessageWindow::RefreshMouseOver() {
    if (HoverHolds > 0) {
        // The search is noted and runs when the last hold ends.
        HoverSearchWanted = true;
        return;
    }
    FindMouseOverWidget(static_cast<int32_t>(MousePos.x), static_cast<int32_t>(MousePos.y));
    if (OWidget* hover = MouseOverWidget) {
        // The hovered widget gets a move at the current pointer position, so it reacts to a change
        // of the tree without the pointer having moved.
        hover->OnMouseMove(static_cast<float>(MouseOverPos.x), static_cast<float>(MouseOverPos.y));
    }
}

void OMessageWindow::SetModalWidget(const char* widgetId, OWidget* widget) {
    if (ModalWidget) {
        O_PANIC("An other widget already modal. New widgetId: %s, already modal widgetID: %s", widgetId,
                ModalWidgetId.c_str());
        // A second modal widget is refused, and the first one stays modal.
        return;
    }
    ModalWidget = widget;
    ModalWidgetId = widgetId ? widgetId : "";
    // The capture is dropped because a captured widget would otherwise get events past the modal
    // one.
    CapturedWidget = nullptr;
    RefreshMouseOver();
}

void OMessageWindow::UnsetModalWidget(OWidget* widget) {
    // Only the current modal widget may unset itself.
    if (widget != ModalWidget) {
        O_PANIC("An other widget is modal, invalid unset.");
        return;
    }
    ModalWidget = nullptr;
    ModalWidgetId.clear();
    RefreshMouseOver();
}

int32_t OMessageWindow::AddWidgetToCollection(OWidget* widget) {
    // RouteToEveryWidget uses the serial to skip widgets registered during its pass.
    widget->RegistrationSerial = NextRegistrationSerial++;
    // The queues refer to a widget by the slot index returned here.
    return WidgetCollection.Add(widget);
}

void OMessageWindow::RemoveWidgetFromCollection(OWidget* widget) {
    const int32_t index = widget->WidgetCollectionIdx;
    O_ASSERT(WidgetCollection.IsValid(widget->WidgetCollectionIdx));
    if (!WidgetCollection.IsValid(index)) return;
    WidgetCollection.Remove(index);
    // The slot may be handed out again before the queues are delivered: the
    // entries of the widget that left must not reach its successor.
    for (int32_t& entry : FadeInFinishedQueue) {
        // Deliver skips an entry that is marked -1.
        if (entry == index) entry = -1;
    }
    for (int32_t& entry : FadeOutFinishedQueue) {
        if (entry == index) entry = -1;
    }
    for (sPostedEvent& entry : PostedEvents) {
        if (entry.WidgetCollectionIdx == index) entry.WidgetCollectionIdx = -1;
    }
}

void OMessageWindow::ForgetWidget(OWidget* widget) {
    if (CapturedWidget == widget) CapturedWidget = nullptr;
    bool refresh = false;
    if (ModalWidget == widget) {
        // Its owner should have unset it; carrying on with a dangling modal
        // widget would route every click into freed memory.
        O_WARNING("Modal widget %s destroyed while modal", ModalWidgetId.c_str());
        ModalWidget = nullptr;
        ModalWidgetId.clear();
        refresh = true;
    }
    // An unregistered widget (-1) is skipped, and resetting the index keeps a second call from
    // removing it again.
    if (widget->WidgetCollectionIdx >= 0) {
        RemoveWidgetFromCollection(widget);
        widget->WidgetCollectionIdx = -1;
    }
    if (MouseOverWidget == widget) {
        MouseOverWidget = nullptr;
        refresh = true;
    }
    // A single search covers both a dropped modal widget and a dropped hover.
    if (refresh) RefreshMouseOver();
}

void OMessageWindow::DispatchFadeInFinished() { DispatchQueue(FadeInFinishedQueue, WIDGET_EVENT_FADE_IN_FINISHED); }

void OMessageWindow::DispatchFadeOutFinished() {
    DispatchQueue(FadeOutFinishedQueue, WIDGET_EVENT_FADE_OUT_FINISHED);
}

void OMessageWindow::DispatchQueue(std::vector<int32_t>& queue, int32_t id) {
    // The length is read again for each entry: handlers may append.
    for (size_t i = 0; i < queue.size(); ++i) Deliver(queue[i], id, 0);
    // Cleared after the loop, so entries appended by handlers are still delivered in this pass.
    queue.clear();
}

void OMessageWindow::DispatchPostedEvents() {
    // The size is read again for each entry, so events posted during delivery are still delivered
    // in this pass.
    for (size_t i = 0; i < PostedEvents.size(); ++i) {
        // A copy: a handler that posts may move the queue.
        const sPostedEvent entry = PostedEvents[i];
        Deliver(entry.WidgetCollectionIdx, entry.Id, entry.Param);
    }
    PostedEvents.clear();
}

void OMessageWindow::Deliver(int32_t widgetIdx, int32_t id, int32_t param) {
    // A stale or -1 slot is skipped.
    if (!WidgetCollection.IsValid(widgetIdx)) return;
    OWidget* widget = WidgetCollection[widgetIdx];
    // The widget is both the receiver and the sender of the event.
    widget->SendEvent(widget, id, param);
}
