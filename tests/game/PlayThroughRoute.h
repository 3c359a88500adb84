#pragma once

#include <functional>
#include <vector>

#include "tests/game/PlayThroughPlayer.h"

// The demo's route as a player takes it, step by step; each step gives its
// input and waits for what the player then sees, false (with the player's
// report) when that never comes.
namespace playthrough::route {

using Condition = PlayThroughPlayer::Condition;

// What the steps of both halves look for: a world filling the play area,
// the main menu's world where no screen, logo or version line lies over
// it, the HUD's centre bar slid in, an item's picture in an inventory slot
// (0 the leftmost).
Condition ShowsWorld(PlayThroughPlayer& player, const char* world);
Condition MenuWorldShown(PlayThroughPlayer& player);
Condition HudShown(PlayThroughPlayer& player);
sPicture InInventorySlot(const DemoLayout& data, int slot, const char* item);
sPicture InFirstSlot(const DemoLayout& data, const char* item);
// A button of the main menu's screens.
sPicture MenuButton(PlayThroughPlayer& player, const char* id);
// Waits for the main menu's button `id` (`what` names the wait) and clicks it.
bool PressMenuButton(PlayThroughPlayer& player, const char* what, const char* id);

// The splash's pictures, each skipped by a click once it shows; then the
// menu's scene.
bool ReachMenu(PlayThroughPlayer& player);
// The name the player gives the first start.
inline constexpr char kProfileName[] = "Tester";

// The first start's name screen: the name typed and its OK pressed.
bool EnterTheName(PlayThroughPlayer& player);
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

// The main menu's extras, their play open once the story is completed,
// and the difficulty's OK: the bonus chapter's lighthouse.
bool PlayTheBonusChapter(PlayThroughPlayer& player);
// The HUD's map in the bonus chapter, opened and closed.
bool OpenAndCloseTheBonusChaptersMap(PlayThroughPlayer& player);

// ---- The route, one list of steps for the play-through test and the bench ----
using Step = bool (*)(PlayThroughPlayer&);
// A new game from the splash along the chapter to the save in the main
// menu, and the program's end through its exit.
const std::vector<Step>& NewGameToTheSave();
// The program started again on the same user folder: the continue, what it
// shows checked, saved again to the main menu.
const std::vector<Step>& ContinueFromTheSave();
// From the main menu after a save: the save continued and played to the
// chapter's end (the crystal charged and pressed in the cellar, the glyph
// wall's piece taken, the end's bubble walked away from up the cellar's
// arrow), the menu's news of the extras, the bonus chapter played from
// them, saved and left; the program's end through the main menu's exit.
const std::vector<Step>& ContinueToTheEnd();

// ---- The shore and its scenes, up to the cellar's door ----------------
// (PlayThroughRouteShore.cpp)

// The chest opens its close-up; the journal in it is taken, and a press on
// the propped lid closes the close-up.
bool OpenAndCloseTheChest(PlayThroughPlayer& player);
// The driftwood dragged along the sand stays where it is dropped.
bool DragTheDriftwood(PlayThroughPlayer& player);
// Up the hatch into the attic, whose list replaces the inventory.
bool EnterTheAttic(PlayThroughPlayer& player);
// Every listed item clicked where it lies until the list is empty, the red
// ones from the drawer; the coin, takeable last, flies into the inventory
// beside the key.
bool FindTheAtticsItems(PlayThroughPlayer& player);
// The attic's arrow back down to the shore.
bool LeaveTheAttic(PlayThroughPlayer& player);
// Through the gate into the garden, whose bar of silhouettes replaces the
// inventory.
bool EnterTheGarden(PlayThroughPlayer& player);
// Each object whose silhouette shows found into its slot and dragged from
// there onto its bed; the filled garden's coin follows the attic's into the
// inventory.
bool FillTheGardensSilhouettes(PlayThroughPlayer& player);
// The garden's arrow back to the shore.
bool LeaveTheGarden(PlayThroughPlayer& player);

// ---- From the cellar on (PlayThroughRouteCellar.cpp) ----
// The HUD's hint button pressed once it is lit: the needle empties and
// starts to fill again.
bool AskForAHintAndSeeItRecharge(PlayThroughPlayer& player);
// The needle full and the light lit again.
bool HintRecharged(PlayThroughPlayer& player);
// The cabinet opens the shelf; its bar's items dragged onto their places;
// the coin that leaves taken; back to the cellar.
bool EmptyTheShelf(PlayThroughPlayer& player);
// The wall panel opens the tiles; each turned upright; the cellar with
// the crystal they give.
bool SolveTheTiles(PlayThroughPlayer& player);
// The crystal the tiles left clicked until it is taken (a click may only
// dismiss the tiles' message) flies into the HUD's ability button, which
// charges and then shows the charged button's words.
bool TakeTheCrystalAndLetItCharge(PlayThroughPlayer& player);
// The HUD's charged button pressed: the activation runs until the active
// button's words show.
bool PressTheChargedAbilityButton(PlayThroughPlayer& player);
// A click on the glyph wall over the arch opens it onto the medal piece.
bool OpenTheGlyphWall(PlayThroughPlayer& player);
// The medal piece clicked flies into the journal.
bool TakeTheMedalPiece(PlayThroughPlayer& player);
// The HUD's journal button: story 2 chosen shows its first piece; closed.
bool ReadStoryTwoInTheJournal(PlayThroughPlayer& player);
// The HUD's map: the shore (the cellar) chosen and travelled to.
bool TravelToTheShoreByTheMap(PlayThroughPlayer& player);
bool TravelToTheCellarByTheMap(PlayThroughPlayer& player);
// The inventory's coins dragged onto the wishing well one by one.
bool ThrowTheCoinsIntoTheWell(PlayThroughPlayer& player);
// The HUD's journal button: story 1 chosen shows its three medals; closed.
bool ReadStoryOneInTheJournal(PlayThroughPlayer& player);
// Continued: the shore with an empty inventory and the hint charged, as the
// route saved it.
bool OnTheShoreAsSaved(PlayThroughPlayer& player);
// Both stories done, a bubble at the top tells the chapter's end; walked
// away from up the cellar's arrow, it ends game play as a click on it does:
// the screen fades out to the menu, which tells that the extras are open;
// its OK leads to the main menu.
bool WalkAwayFromTheChaptersEnd(PlayThroughPlayer& player);
// Continued from a save made while the end's bubble stood unread: the
// bubble tells the end, and its click ends game play; the menu tells that
// the extras are open, its OK leads to the main menu.
bool ClickTheChaptersEnd(PlayThroughPlayer& player);
// Continued from a save made as the chapter ended, once its end was read,
// or while its bubble stood after an end before: the bubble tells the end
// again; clicked, or walked away from down the shore's cellar door, it
// ends game play again, now straight to the main menu.
bool ClickTheChaptersEndAgain(PlayThroughPlayer& player);
bool WalkDownFromTheChaptersEndAgain(PlayThroughPlayer& player);
// The end's bubble told and clicked once, and `atOnce` done right after
// the click, while the bubble fades out.
bool ClickTheChaptersEndAndAtOnce(PlayThroughPlayer& player, const std::function<void()>& atOnce);
// The in-game menu that the window's focus lost opens over game play.
bool InGameMenuShown(PlayThroughPlayer& player);
// Its continue over the end's bubble clicked: the bubble's close goes on
// and ends the chapter; the menu's news of the extras, the main menu.
bool EndTheChapterFromTheInGameMenu(PlayThroughPlayer& player);
// The main menu's exit and its question's yes: the program ends.
bool QuitThroughTheMainMenu(PlayThroughPlayer& player);

}  // namespace playthrough::route
