/*
 * Runs the main menu's scripts, using the menu world id unchanged as the file base. It registers
 * the menu timers and the shared functions, which act on the current world of the module's logic.
 * Event time comes from the module's tick count, and SetModule must run before construction.
 */
#include "game/script/OScriptSystemMenu.h"

#include "engine/main/Logger/ILogger.h"
#include "game/script/ScriptTimerFunctions.h"
#include "game/script/SharedScriptFunctions.h"

OScriptSystemMenu::OScriptSystemMenu() {
    O_ASSERT_NAMED(Module != nullptr, "OMenuModule::IsInstance()", __FILE__, __LINE__,
                   "OScriptSystemMenu::OScriptSystemMenu");
}

OScriptSystemMenu::~OScriptSystemMenu() = default;

void OScriptSystemMenu::Create() {
    FileNameBase = Module->GetMenuWorldID();
    OScriptSystemBase::Create();
}

void OScriptSystemMenu::FillEventTable(luakit::Table& table) {
    FillEventFields(table, Module->GetTickCount());
}

void OScriptSystemMenu::RegisterTimerFunctions() {
    RegisterScriptTimerFunctions<OScriptSystemMenu>(*LuaState);
}

void OScriptSystemMenu::RegisterScriptFunctions() {
    SharedScriptFunctions::Register<CurrentWorldLookup<OScriptSystemMenu>>(*LuaState);
}
