/*
 * Global Lua function names for each event, as printf-style formats grouped by the script system
 * they belong to. A caller fills the placeholder and passes the result on, as
 * OScriptTimer::EndTimer does with kOnTimerEnded and a timer name: "door" gives
 * "OnTimerEnded_door". Changing a string renames the function every script must define, so scripts
 * and these formats change together.
 */
#pragma once

// Every event the program calls into Lua, as the format of its global
// function name. At most one placeholder: %s takes an id made of letters,
// digits and "_" (entity script id, world, nook, dialog, bubble, item, stage
// or timer id), %d a number; the result is a Lua identifier.
namespace script_event {

// Game play (OScriptSystem).
inline constexpr char kOnBeforeFirstTick[] = "OnBeforeFirstTick";
// Start and stop come in pairs keyed by the same id: audio, world and nook.
inline constexpr char kOnAudioStart[] = "OnAudioStart_%s";
inline constexpr char kOnWorldStart[] = "OnWorldStart_%s";
// No placeholder, so one global function serves the whole module.
inline constexpr char kOnBeforeFirstTickAfter[] = "OnBeforeFirstTickAfter";
inline constexpr char kOnEverySecond[] = "OnEverySecond";
inline constexpr char kOnAudioStop[] = "OnAudioStop_%s";
inline constexpr char kOnWorldStop[] = "OnWorldStop_%s";
inline constexpr char kOnFadeOutAndExit[] = "OnFadeOutAndExit";
// Three names under one nook id, so a script defines one function per nook and event.
inline constexpr char kOnNookStart[] = "OnNookStart_%s";
inline constexpr char kOnNookStartedToFadeOut[] = "OnNookStartedToFadeOut_%s";
inline constexpr char kOnNookFadedOut[] = "OnNookFadedOut_%s";
inline constexpr char kOnDialogClosed[] = "OnDialogClosed_%s";
inline constexpr char kOnBubbleClosed[] = "OnBubbleClosed_%s";
inline constexpr char kOnCustomBubbleMouseDown[] = "OnCustomBubbleMouseDown_%s";
// These dialog events carry no id, so each has a single handler.
inline constexpr char kOnDialogStrategyGuideClosed[] = "OnDialogStrategyGuideClosed";
inline constexpr char kOnDialogMapOpened[] = "OnDialogMapOpened";
inline constexpr char kOnDialogMapClosed[] = "OnDialogMapClosed";
inline constexpr char kOnDialogMapFastTravelFrom[] = "OnDialogMapFastTravelFrom_%s";
// The only %d format here: tab index 2 gives "OnDialogMapTabButtonPressed_2".
inline constexpr char kOnDialogMapTabButtonPressed[] = "OnDialogMapTabButtonPressed_%d";
inline constexpr char kOnDialogTrophyOpened[] = "OnDialogTrophyOpened";
inline constexpr char kOnDialogTrophyClosed[] = "OnDialogTrophyClosed";
inline constexpr char kOnSkipTutorialButtonPressed[] = "OnSkipTutorialButtonPressed";
inline constexpr char kOnSkipCutsceneButtonPressed[] = "OnSkipCutsceneButtonPressed_%s";
// The id is the entity script id, so each clickable entity has its own handler name.
inline constexpr char kOnObjectClicked[] = "OnObjectClicked_%s";
inline constexpr char kOnItemPickedUpToInventory[] = "OnItemPickedUpToInventory_%s";
inline constexpr char kOnItemPickedUpToAbility[] = "OnItemPickedUpToAbility_%s";
inline constexpr char kOnItemPickedUpToBook[] = "OnItemPickedUpToBook_%s";
inline constexpr char kOnItemPickedUpToSpiritHOInventory[] = "OnItemPickedUpToSpiritHOInventory_%s";
inline constexpr char kOnObjectUsedOn[] = "OnObjectUsedOn_%s";
inline constexpr char kOnInventoryItemUsedOn[] = "OnInventoryItemUsedOn_%s";
inline constexpr char kOnSpiritHOInventoryItemUsedOn[] = "OnSpiritHOInventoryItemUsedOn_%s";
inline constexpr char kOnReverseHOInventoryItemUsedOn[] = "OnReverseHOInventoryItemUsedOn_%s";
inline constexpr char kOnObjectHint[] = "OnObjectHint_%s";
// The relocation and rotation events use the same entity id as the other Object events, so one
// entity can define click and drag handlers side by side.
inline constexpr char kOnObjectRelocateStarted[] = "OnObjectRelocateStarted_%s";
inline constexpr char kOnObjectRelocateCancelled[] = "OnObjectRelocateCancelled_%s";
inline constexpr char kOnObjectRelocateFinished[] = "OnObjectRelocateFinished_%s";
// X and Y updates are separate events, each named for the same entity.
inline constexpr char kOnObjectPosRelocateUpdatedX[] = "OnObjectPosRelocateUpdatedX_%s";
inline constexpr char kOnObjectPosRelocateUpdatedY[] = "OnObjectPosRelocateUpdatedY_%s";
inline constexpr char kOnObjectRelocateMouseUp[] = "OnObjectRelocateMouseUp_%s";
inline constexpr char kOnObjectRotationStarted[] = "OnObjectRotationStarted_%s";
inline constexpr char kOnObjectRotationCancelled[] = "OnObjectRotationCancelled_%s";
inline constexpr char kOnObjectRotationUpdated[] = "OnObjectRotationUpdated_%s";
inline constexpr char kOnObjectRotationFinished[] = "OnObjectRotationFinished_%s";
inline constexpr char kOnHiddenObjectClicked[] = "OnHiddenObjectClicked_%s";
inline constexpr char kOnHiddenObjectHint[] = "OnHiddenObjectHint_%s";
inline constexpr char kOnRedItemAppearInList[] = "OnRedItemAppearInList_%s";
inline constexpr char kOnLastItemPickedUp[] = "OnLastItemPickedUp_%s";
inline constexpr char kOnReverseHOInventoryEmpty[] = "OnReverseHOInventoryEmpty_%s";
inline constexpr char kOnSpiritHOItemShadeVisible[] = "OnSpiritHOItemShadeVisible_%s";
// Minigame and hint button events are keyed per id as well, one function per minigame or scene.
inline constexpr char kOnMinigameSkipped[] = "OnMinigameSkipped_%s";
inline constexpr char kOnMinigameHelpButtonPressed[] = "OnMinigameHelpButtonPressed_%s";
inline constexpr char kOnAdventureHintPressed[] = "OnAdventureHintPressed_%s";
inline constexpr char kOnRedItemHint[] = "OnRedItemHint_%s";
inline constexpr char kOnSpiritHOHintPressed[] = "OnSpiritHOHintPressed_%s";
inline constexpr char kOnReverseHOHintPressed[] = "OnReverseHOHintPressed_%s";
inline constexpr char kOnAbilityChargedButtonPressed[] = "OnAbilityChargedButtonPressed_%s";
inline constexpr char kOnAbilityActiveButtonPressed[] = "OnAbilityActiveButtonPressed_%s";

// Main menu (OScriptSystemMenu); it also gets kOnBeforeFirstTick and
// kOnEverySecond.
inline constexpr char kOnMusicMenuStart[] = "OnMusicMenuStart";
// Menu music names carry no id, unlike the game play audio events.
inline constexpr char kOnMusicMenuStop[] = "OnMusicMenuStop";
inline constexpr char kOnMenuStop[] = "OnMenuStop";

// Cut-scenes (OScriptSystemCutscene); they also get kOnEverySecond.
inline constexpr char kOnStageStart[] = "OnStageStart_%s";
// Stage ids pair start and stop, as world ids do in game play.
inline constexpr char kOnStageStop[] = "OnStageStop_%s";

// Every script system: its own timers.
inline constexpr char kOnTimerEnded[] = "OnTimerEnded_%s";

}  // namespace script_event
