/*
 * Sets up and tears down the menu module. The world id must be set before Create, because the
 * logic's world and the resource block unloaded on teardown both depend on it. Create makes the
 * logic before the lightning and the script, and makes the view last. The destructor removes the
 * lightning, view and logic first, then unloads the resource block, and last runs the script's
 * stop event and deletes the script.
 */
#include "game/menu/OMenuModule.h"

#include "engine/_include/IEngine.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/main/Logger/ILogger.h"
#include "game/main/OModuleEventRouter.h"
#include "game/menu/OMenuLogic.h"
#include "game/menu/OMenuView.h"
#include "game/play/lightning/OLightningManager.h"
#include "game/script/ScriptEventNames.h"

namespace {
constexpr char kResourceFile[] = "resources.xml";
constexpr char kIntroBlock[] = "menu_intro";
constexpr char kMenuBlock[] = "menu";
}  // namespace

OMenuModule::~OMenuModule() {
    OLightningManager::Delete();
    delete MenuView;
    MenuView = nullptr;
    delete MenuLogic;
    MenuLogic = nullptr;
    O_ASSERT_NAMED(!MenuWordID.empty(), "!MenuWordID.empty()", __FILE__, __LINE__, "OMenuModule::~OMenuModule");
    UnloadResourceBlock();
    DeleteScriptSystem();
    MenuWordID.clear();
}

// The loading screens load the block before the menu opens.
void OMenuModule::UnloadResourceBlock() {
    if (!OResourceManager::Exists()) return;
    // A world id that contains "menu_intro" unloads the intro block; any other id unloads the menu
    // block.
    const bool intro = MenuWordID.find(kIntroBlock) != std::string::npos;
    OResourceManager::G()->UnloadResourceBlock(intro ? kIntroBlock : kMenuBlock, kResourceFile);
}

// The script's last event finds neither view nor world: only sound,
// lightning and timers are safe there.
void OMenuModule::DeleteScriptSystem() {
    if (OScriptSystemMenu::Exists()) {
        OScriptSystemMenu::G()->CallEventFunction(script_event::kOnMenuStop);
        OScriptSystemMenu::Delete();
    }
    // The module is unset even when no script system exists.
    OScriptSystemMenu::SetModule(nullptr);
}

bool OMenuModule::Create() {
    MenuLogic = new OMenuLogic();
    MenuLogic->Create();
    OLightningManager::New()->Create(MenuLogic);
    OScriptSystemMenu::SetModule(this);
    OScriptSystemMenu::New()->Create();
    OModule::Create();
    UsePreciseClock = true;
    // The view is made only after OModule::Create, and it takes Routers[0] as its parent.
    MenuView = new OMenuView();
    MenuView->Create(MenuLogic, Routers[0], gEngine->GetMainRenderTarget());
    if (GetTickCount() == 0) OScriptSystemMenu::G()->CallEventFunction(script_event::kOnBeforeFirstTick);
    return true;
}

void OMenuModule::Tick(uint64_t tick, int32_t tickFps) {
    MenuLogic->RunModuleTick(tickFps);
    // A frequency of zero leaves the lightning unticked.
    if (OLightningManager::G()->FrequencyInSec != 0) OLightningManager::G()->Tick(tickFps);
    OScriptSystemMenu* scripts = OScriptSystemMenu::G();
    scripts->GetScriptTimer().RefreshScriptTimers();
    // tickFps must be above zero for the modulo. At 60 the event fires on ticks 0, 60, 120 and so
    // on.
    if (tick % static_cast<uint64_t>(tickFps) == 0) scripts->CallEventFunction(script_event::kOnEverySecond);
}

void OMenuModule::SetPauseDescendant(bool pause) {
    O_ASSERT_NAMED(MenuLogic, "MenuLogic", __FILE__, __LINE__, "OMenuModule::SetPauseDescendant");
    MenuLogic->SetPause(pause);
}

ILogic* OMenuModule::GetLogic() const { return MenuLogic; }
