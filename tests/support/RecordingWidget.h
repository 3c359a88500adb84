#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/widget/OWidget.h"

namespace testsupport {

// A widget that writes every call it gets into a shared log as
// "name.Handler(args)", takes the event ids it is told to claim, and can run
// an action inside any handler (once, after recording the call). The action
// may delete this widget or any other: the handler touches nothing of itself
// afterwards.
// Takes the events that the recording widget `name` got out of `log`, as
// "id param" each (ids below `minId` left out), and empties the log.
std::vector<std::string> TakeHeardEvents(std::vector<std::string>& log, const std::string& name, int32_t minId = 0);

class RecordingWidget : public OWidget {
public:
    RecordingWidget(std::string name, std::vector<std::string>* log);
    ~RecordingWidget() override;

    // Runs `action` the next time `handler` ("OnEvent", "Tick", "OnMouseOut",
    // "Update", ...) is called.
    void SetAction(const std::string& handler, std::function<void()> action);
    // The name of a live recording widget, "?" for anything else.
    static std::string NameOf(const OWidget* widget);

    void Render() override;
    bool Update(float frameMs) override;
    void Tick(uint64_t tick, int32_t ticksPerSecond) override;
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    void OnMouseMove(float x, float y) override;
    bool OnMouseDown(int32_t button, float x, float y) override;
    bool OnMouseUp(int32_t button, float x, float y) override;
    void OnMouseOver() override;
    void OnMouseOut() override;
    void OnMouseWheel(int32_t delta, float x, float y) override;
    bool OnMouseDoubleClick(int32_t button, float x, float y) override;
    bool OnKeyDown(int32_t key) override;
    bool OnKeyUp(int32_t key) override;
    bool OnChar(char c) override;
    bool OnFocusedEvent12() override;
    bool OnFocusedEvent13() override;
    void OnWindowActivated() override;
    void OnWindowDeactivated() override;
    void OnToggleFullscreen() override;
    void OnApplicationEvent(int32_t code) override;
    void OnTouchBegin(const sEngineEvent::sTouchData* touch) override;
    void OnTouchMove(const sEngineEvent::sTouchData* touch) override;
    void OnTouchEnd(const sEngineEvent::sTouchData* touch) override;
    void OnMultiTouchBegin(const sEngineEvent::sTouchData* touch) override;
    void OnMultiTouchMove(const sEngineEvent::sTouchData* touch) override;
    void OnMultiTouchEnd(const sEngineEvent::sTouchData* touch) override;

    std::string Name;
    std::set<int32_t> ClaimedIds;  // OnEvent answers true for these
    bool ClaimInput = false;       // key, char and focused handlers answer this
    bool RecordUpdates = false;    // Render and Tick are logged only when set

private:
    void Record(const std::string& call);
    // Runs the pending action of the handler, if any; it may delete this.
    void RunAction(const char* handler);
    void Touch(const char* handler, const sEngineEvent::sTouchData* touch);

    std::vector<std::string>* Log;
    std::map<std::string, std::function<void()>> Actions;
};

}  // namespace testsupport
