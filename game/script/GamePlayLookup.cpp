/*
 * Answers script look-ups through the game manager: its logic's world by id, and its relocated
 * entity id.
 */
#include "game/script/GamePlayLookup.h"

#include "game/play/OGameManager.h"
#include "game/world/OWorld.h"

IWorld* GamePlayLookup::GetWorld(const char* worldID) { return OGameManager::G()->GetLogic()->GetWorld(worldID); }

OEntity::sEntityID GamePlayLookup::GetRelocatedEntityID() { return OGameManager::G()->RelocatedEntityID; }
