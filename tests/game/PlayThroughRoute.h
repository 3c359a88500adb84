#pragma once

#include "tests/game/PlayThroughPlayer.h"

// The demo's route as a player takes it, step by step; each step gives its
// input and waits for what the player then sees, false (with the player's
// report) when that never comes.
namespace playthrough::route {

// The splash's pictures, each skipped by a click once it shows; then the
// menu's scene.
bool ReachMenu(PlayThroughPlayer& player);
// The name the player gives the first start.
inline constexpr char kProfileName[] = "Tester";

// The menu's ways into a new game and into the saved one; the first start
// asks for the player's name first.
bool StartNewGame(PlayThroughPlayer& player);
bool ContinueGame(PlayThroughPlayer& player);
// The intro runs until its skip button shows, which ends it; the shore
// follows.
bool SkipIntroToTheShore(PlayThroughPlayer& player);
// The greeting dismissed; the key clicked flies into the first inventory slot.
bool TakeTheKey(PlayThroughPlayer& player);
// The key dragged from its slot onto the cellar door spends it and opens
// the door: the closed leaf fades out, the open one in.
bool OpenTheCellarDoorWithTheKey(PlayThroughPlayer& player);
// The open door leads down into the cellar, shown whole once the first
// visit's monologue is over.
bool WalkIntoTheCellar(PlayThroughPlayer& player);
// The HUD's menu button, the in-game menu's exit and the question's yes:
// game play saved, the main menu.
bool SaveAndLeaveToTheMainMenu(PlayThroughPlayer& player);
// The cellar with its HUD, and no key in the inventory.
bool InTheCellarWithoutTheKey(PlayThroughPlayer& player);

}  // namespace playthrough::route
