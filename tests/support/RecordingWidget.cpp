/*
 * Logs each handler call of a RecordingWidget as "name.Handler(args)" into the shared log, then
 * runs at most one pending action for that handler. A static map from widget address to name lets
 * NameOf spell out the sender of an event; the constructor fills it and the destructor empties it.
 * Any answer a handler returns is read before its action runs, and the widget is touched
 * afterwards only when an OWidgetRef taken before the action is still set. TakeHeardEvents turns
 * the log into "id param" pairs.
 */
#include "tests/support/RecordingWidget.h"

#include <cstdio>

namespace testsupport {

std::vector<std::string> TakeHeardEvents(std::vector<std::string>& log, const std::string& name, int32_t minId) {
    // The "?" in the pattern must match literally, so only events whose sender was not a live
    // recording widget count. "w.OnEvent(?,7,2)" gives "7 2", while "w.OnEvent(b,7,2)" gives
    // nothing.
    const std::string pattern = name + ".OnEvent(?,%d,%d)";
    std::vector<std::string> heard;
    for (const std::string& line : log) {
        int id = 0;
        int param = 0;
        if (std::sscanf(line.c_str(), pattern.c_str(), &id, &param) == 2 && id >= minId)
            heard.push_back(std::to_string(id) + " " + std::to_string(param));
    }
    // The whole log is emptied, including lines from other widgets.
    log.clear();
    return heard;
}
namespace {
// A function-local static, so the map exists before any widget registers in it.
std::map<const OWidget*, std::string>& Names() {
    static std::map<const OWidget*, std::string> names;
    return names;
}

// Every argument arrives as a double, so "%g" prints ints and floats alike: OnMouseDown(0, 10.5,
// 3) logs "OnMouseDown(0,10.5,3)".
std::string Format(const char* format, double a, double b, double c) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}
}  // namespace

RecordingWidget::RecordingWidget(std::string name, std::vector<std::string>* log)
    : Name(std::move(name)), Log(log) {
    Names()[this] = Name;
}

RecordingWidget::~RecordingWidget() { Names().erase(this); }

void RecordingWidget::SetAction(const std::string& handler, std::function<void()> action) {
    Actions[handler] = std::move(action);
}

std::string RecordingWidget::NameOf(const OWidget* widget) {
    auto it = Names().find(widget);
    return it == Names().end() ? "?" : it->second;
}

void RecordingWidget::Record(const std::string& call) {
    if (Log) Log->push_back(Name + "." + call);
}

void RecordingWidget::RunAction(const char* handler) {
    auto it = Actions.find(handler);
    if (it == Actions.end()) return;
    // Taken out first: the action may delete this widget and its map.
    std::function<void()> action = std::move(it->second);
    Actions.erase(it);
    action();
}

void RecordingWidget::Render() {
    if (RecordUpdates) Record("Render");
}

bool RecordingWidget::Update(float frameMs) {
    OWidgetRef self(this);
    RunAction("Update");
    // When self is no longer set after the action, the base Update is skipped and true is
    // returned, keeping the class's rule of not touching itself afterwards.
    if (!self) return true;
    return OWidget::Update(frameMs);
}

void RecordingWidget::Tick(uint64_t tick, int32_t ticksPerSecond) {
    if (RecordUpdates) Record("Tick(" + std::to_string(tick) + "," + std::to_string(ticksPerSecond) + ")");
    // The action runs whether or not the tick was logged.
    RunAction("Tick");
}

bool RecordingWidget::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    Record("OnEvent(" + NameOf(sender) + "," + std::to_string(id) + "," + std::to_string(param) + ")");
    // Read before the action, which may delete this widget together with its ClaimedIds.
    const bool claimed = ClaimedIds.count(id) != 0;
    RunAction("OnEvent");
    return claimed;
}

void RecordingWidget::OnMouseMove(float x, float y) {
    // The format ignores the third value.
    Record(Format("OnMouseMove(%g,%g)", x, y, 0));
    RunAction("OnMouseMove");
}

bool RecordingWidget::OnMouseDown(int32_t button, float x, float y) {
    Record(Format("OnMouseDown(%g,%g,%g)", button, x, y));
    // Taken before the action for the same reason as in OnEvent.
    const bool claimed = ClaimInput;
    RunAction("OnMouseDown");
    return claimed;
}

bool RecordingWidget::OnMouseUp(int32_t button, float x, float y) {
    Record(Format("OnMouseUp(%g,%g,%g)", button, x, y));
    const bool claimed = ClaimInput;
    RunAction("OnMouseUp");
    return claimed;
}

void RecordingWidget::OnMouseOver() {
    Record("OnMouseOver");
    RunAction("OnMouseOver");
}

void RecordingWidget::OnMouseOut() {
    Record("OnMouseOut");
    RunAction("OnMouseOut");
}

void RecordingWidget::OnMouseWheel(int32_t delta, float x, float y) {
    Record(Format("OnMouseWheel(%g,%g,%g)", delta, x, y));
    OWidgetRef self(this);
    RunAction("OnMouseWheel");
    // The base handler runs only if self is still set after the action.
    if (self) OWidget::OnMouseWheel(delta, x, y);
}

bool RecordingWidget::OnMouseDoubleClick(int32_t button, float x, float y) {
    Record(Format("OnMouseDoubleClick(%g,%g,%g)", button, x, y));
    const bool claimed = ClaimInput;
    RunAction("OnMouseDoubleClick");
    return claimed;
}

bool RecordingWidget::OnKeyDown(int32_t key) {
    Record("OnKeyDown(" + std::to_string(key) + ")");
    const bool claimed = ClaimInput;
    RunAction("OnKeyDown");
    return claimed;
}

bool RecordingWidget::OnKeyUp(int32_t key) {
    Record("OnKeyUp(" + std::to_string(key) + ")");
    const bool claimed = ClaimInput;
    RunAction("OnKeyUp");
    return claimed;
}

bool RecordingWidget::OnChar(char c) {
    Record(std::string("OnChar(") + c + ")");
    const bool claimed = ClaimInput;
    RunAction("OnChar");
    return claimed;
}

bool RecordingWidget::OnFocusedEvent12() {
    Record("OnFocusedEvent12");
    const bool claimed = ClaimInput;
    RunAction("OnFocusedEvent12");
    return claimed;
}

bool RecordingWidget::OnFocusedEvent13() {
    Record("OnFocusedEvent13");
    const bool claimed = ClaimInput;
    RunAction("OnFocusedEvent13");
    return claimed;
}

void RecordingWidget::OnWindowActivated() {
    Record("OnWindowActivated");
    RunAction("OnWindowActivated");
}

void RecordingWidget::OnWindowDeactivated() {
    Record("OnWindowDeactivated");
    RunAction("OnWindowDeactivated");
}

void RecordingWidget::OnToggleFullscreen() {
    Record("OnToggleFullscreen");
    RunAction("OnToggleFullscreen");
}

void RecordingWidget::OnApplicationEvent(int32_t code) {
    Record("OnApplicationEvent(" + std::to_string(code) + ")");
    RunAction("OnApplicationEvent");
}

void RecordingWidget::Touch(const char* handler, const sEngineEvent::sTouchData* touch) {
    // The handler name is also the action key, so each touch kind has its own pending action.
    Record(std::string(handler) + "(" + std::to_string(touch->X) + "," + std::to_string(touch->Y) + ")");
    RunAction(handler);
}

void RecordingWidget::OnTouchBegin(const sEngineEvent::sTouchData* touch) { Touch("OnTouchBegin", touch); }
void RecordingWidget::OnTouchMove(const sEngineEvent::sTouchData* touch) { Touch("OnTouchMove", touch); }
void RecordingWidget::OnTouchEnd(const sEngineEvent::sTouchData* touch) { Touch("OnTouchEnd", touch); }
void RecordingWidget::OnMultiTouchBegin(const sEngineEvent::sTouchData* touch) {
    Touch("OnMultiTouchBegin", touch);
}
void RecordingWidget::OnMultiTouchMove(const sEngineEvent::sTouchData* touch) {
    Touch("OnMultiTouchMove", touch);
}
void RecordingWidget::OnMultiTouchEnd(const sEngineEvent::sTouchData* touch) {
    Touch("OnMultiTouchEnd", touch);
}

}  // namespace testsupport
