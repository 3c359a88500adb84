#pragma once

#include "game/main/OGame.h"

namespace testsupport {

// The game object's end is the game's shut-down, which would tear down the
// fixture around a test; so a test that only reads its flags keeps it, and
// it outlives that test.

// The game object for a test that reads its flags, made when there is none,
// every flag cleared.
inline OGame& GameFlags() {
    if (!OGame::Exists()) OGame::New();
    OGame& game = *OGame::G();
    game.StoryFinished = game.SaveLoadFailed = game.SaveOutdated = false;
    game.LoadGamePlay = game.ExtraChapter = false;
    return game;
}

// A new game object for a test that runs the game from its start. One an
// earlier test kept for its flags goes first, while nothing that its
// shut-down deletes is alive.
inline OGame& NewGame() {
    OGame::Delete();
    return *OGame::New();
}

}  // namespace testsupport
