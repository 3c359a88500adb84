/*
 * Holds the single registered game object pointer, null until set.
 */
#include "startup/IGameObject.h"

namespace {
IGameObject* gGameObject = nullptr;
}

void SetGameObject(IGameObject* game) { gGameObject = game; }

IGameObject* GetGameObject() { return gGameObject; }
