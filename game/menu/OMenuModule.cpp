#include "game/menu/OMenuModule.h"

#include "game/script/ScriptEventNames.h"

OMenuModule::~OMenuModule() {
    if (OScriptSystemMenu::Exists()) {
        OScriptSystemMenu::G()->CallEventFunction(script_event::kOnMenuStop);
        OScriptSystemMenu::Delete();
    }
    OScriptSystemMenu::SetModule(nullptr);
}

bool OMenuModule::Create() {
    OModule::Create();
    UsePreciseClock = true;
    OScriptSystemMenu::SetModule(this);
    OScriptSystemMenu* scripts = OScriptSystemMenu::New();
    scripts->Create();
    scripts->CallEventFunction(script_event::kOnBeforeFirstTick);
    return true;
}

void OMenuModule::Tick(uint64_t tick, int32_t tickFps) {
    OScriptSystemMenu* scripts = OScriptSystemMenu::G();
    scripts->GetScriptTimer().RefreshScriptTimers();
    if (tick % static_cast<uint64_t>(tickFps) == 0) scripts->CallEventFunction(script_event::kOnEverySecond);
}
