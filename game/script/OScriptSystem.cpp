#include "game/script/OScriptSystem.h"

#include "engine/main/Logger/ILogger.h"

OScriptSystem::OScriptSystem() {
    O_ASSERT_NAMED(Module != nullptr, "OGameManager::IsInstance()", __FILE__, __LINE__,
                   "OScriptSystem::OScriptSystem");
}

OScriptSystem::~OScriptSystem() = default;

void OScriptSystem::Create() {
    FileNameBase = "maps/" + Module->GetMapID();
    OScriptSystemBase::Create();
}

void OScriptSystem::FillEventTable(luakit::Table& table) {
    FillEventFields(table, Module->GetTickCount());
}

// The game-play script API comes with the entity, manager, dialog and sound
// functions.
void OScriptSystem::RegisterScriptFunctions() {}
