#include "game/menu/OMenuModule.h"

#include "game/gui/OGameWindow.h"
#include "game/gui/OMouseManager.h"
#include "game/gui/OWindowManager.h"
#include "game/main/OModuleEventRouter.h"
#include "game/menu/OMenuStartArea.h"
#include "game/script/ScriptEventNames.h"

OMenuModule::~OMenuModule() {
    delete StartArea;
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
    // The menu has no view of its own yet; its pointer is the default one.
    OMouseManager* mice = OWindowManager::G()->GetPrimaryGameWindow()->MouseManager;
    mice->SetVisible(mice->GetDefaultMouse(), true);
    StartArea = new OMenuStartArea();
    StartArea->Create(Routers[0]);
    return true;
}

void OMenuModule::Tick(uint64_t tick, int32_t tickFps) {
    OScriptSystemMenu* scripts = OScriptSystemMenu::G();
    scripts->GetScriptTimer().RefreshScriptTimers();
    if (tick % static_cast<uint64_t>(tickFps) == 0) scripts->CallEventFunction(script_event::kOnEverySecond);
}
