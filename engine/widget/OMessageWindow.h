#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/OCollection.h"
#include "engine/core/OVector2.h"
#include "engine/graphics/EngineEvent.h"
#include "engine/widget/OWidget.h"

// The root widget of one engine window. It routes engine events into the
// tree (mouse to the widget under the pointer, keys along the focus chain,
// window events to every widget), keeps every widget of the window in a
// collection and delivers the queued widget events after each frame's update.
//
// The engine makes the window its own message window, sizes it and shows it;
// the window is not in its own collection.
class OMessageWindow : public OWidget {
public:
    struct sPostedEvent {
        int32_t WidgetCollectionIdx = -1;  // the receiver; -1 once it is unregistered
        int32_t Id = 0;
        int32_t Param = 0;
    };
    struct sPoint {
        int32_t x = 0;
        int32_t y = 0;
    };

    // While a hold lasts, the hover searches that moving, showing or dropping
    // widgets ask for wait; when the last hold ends one search runs, if any
    // was asked for. A widget that places many children at once holds the
    // search, so it runs once rather than once per child over all of them.
    class sHoverHold {
    public:
        // A null window holds nothing.
        explicit sHoverHold(OMessageWindow* window);
        ~sHoverHold();
        sHoverHold(const sHoverHold&) = delete;
        sHoverHold& operator=(const sHoverHold&) = delete;

    private:
        OMessageWindow* Window;
    };

    OMessageWindow() = default;
    ~OMessageWindow() override;
    bool Update(float frameMs) override;

    // False for every type it routes, true for those it does not.
    bool ProcessEvent(const sEngineEvent& event);
    void FindMouseOverWidget(int32_t x, int32_t y);
    void RefreshMouseOver();
    void SetModalWidget(const char* widgetId, OWidget* widget);
    void UnsetModalWidget(OWidget* widget);
    int32_t AddWidgetToCollection(OWidget* widget);
    void RemoveWidgetFromCollection(OWidget* widget);
    void DispatchFadeInFinished();
    void DispatchFadeOutFinished();
    void DispatchPostedEvents();

    OWidget* MouseOverWidget = nullptr;
    sPoint MouseOverPos;  // pointer in the hover widget's coordinates
    OVector2 MousePos;    // last move, window coordinates
    bool MouseButtonDown = false;
    bool WindowInactive = false;
    // Set and cleared by the widget that wants every mouse event until its
    // button is released.
    OWidget* CapturedWidget = nullptr;
    OWidget* ModalWidget = nullptr;
    std::string ModalWidgetId;
    OCollection<OWidget*> WidgetCollection;
    std::vector<int32_t> FadeInFinishedQueue;
    std::vector<int32_t> FadeOutFinishedQueue;
    std::vector<sPostedEvent> PostedEvents;

private:
    friend class OWidget;

    void RouteMouse(const sEngineEvent& event);
    void RouteTouch(const sEngineEvent& event);
    bool RouteFocusChain(const sEngineEvent& event);
    bool RouteToEveryWidget(const sEngineEvent& event);
    // (x, y) taken from window coordinates into the widget's own.
    void ToWidgetCoordinates(OWidget* widget, int32_t& x, int32_t& y);
    void SetHover(OWidget* hover, int32_t windowX, int32_t windowY, int32_t x, int32_t y);
    void DispatchQueue(std::vector<int32_t>& queue, int32_t id);
    void Deliver(int32_t widgetIdx, int32_t id, int32_t param);
    // Called by a widget's destructor: drops every reference to it.
    void ForgetWidget(OWidget* widget);

    uint64_t NextRegistrationSerial = 1;
    int32_t HoverHolds = 0;
    bool HoverSearchWanted = false;
};
