/*
 * Runs a cut-scene's scripts from "cutscenes_<map id>/<cut-scene id>": map "m1" and "cutscene_00"
 * load "cutscenes_m1/cutscene_00.script" and its numbered files. It registers the cut-scene timers
 * and the shared functions with transformation, which act on the current world of the module's
 * logic. SetModule must run before construction.
 */
#include "game/script/OScriptSystemCutscene.h"

#include "engine/main/Logger/ILogger.h"
#include "game/script/ScriptTimerFunctions.h"
#include "game/script/SharedScriptFunctions.h"

OScriptSystemCutscene::OScriptSystemCutscene() {
    O_ASSERT_NAMED(Module != nullptr, "OCutsceneModule::IsInstance()", __FILE__, __LINE__,
                   "OScriptSystemCutscene::OScriptSystemCutscene");
}

OScriptSystemCutscene::~OScriptSystemCutscene() = default;

void OScriptSystemCutscene::Create() {
    FileNameBase = "cutscenes_" + Module->GetMapID() + "/" + Module->GetCutsceneID();
    OScriptSystemBase::Create();
}

void OScriptSystemCutscene::FillEventTable(luakit::Table& table) {
    FillEventFields(table, Module->GetTickCount());
}

void OScriptSystemCutscene::RegisterTimerFunctions() {
    RegisterScriptTimerFunctions<OScriptSystemCutscene>(*LuaState);
}

void OScriptSystemCutscene::RegisterScriptFunctions() {
    SharedScriptFunctions::RegisterWithTransformationToAll<CurrentWorldLookup<OScriptSystemCutscene>>(*LuaState);
}
