/*
 * Checks which "_" functions each of the three script systems registers, and what happens when a
 * script reaches a function or a world it does not have. Each test runs in a ScriptTest, whose
 * FakeModules installs itself as the module of all three systems and deletes every system
 * singleton when the test ends, so a test only calls New() and Create(). Registration is measured
 * by scripttest::Registrations, which strips the "_" globals from a created system and counts each
 * one as the system registers it again. A failed assertion is read through FatalText, which turns
 * the program's exit into a script error and returns the text of the last recorded message box.
 */
#include "game/script/SharedScriptFunctions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "tests/game/script/ScriptFixture.h"
#include "tests/game/world/TestWorld.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using scripttest::Global;

using SharedFunctions = scripttest::ScriptTest;

// The game-play functions: entities and worlds; managers; dialogs, bubbles,
// widgets, worlds and views; sound, lightning and the rest.
constexpr const char* kGamePlayFunctions[] = {
    "_CreateEntity", "_DeleteEntity", "_SetEntityState", "_SetEntityVisible", "_SetEntityVisibleWithFade",
    "_SetEntityInvisibleButNotBecomeGhost", "_SetEntityInvisibleButNotBecomeGhostWithFade", "_SetAlreadyClicked",
    "_CreateEntityHintEffect", "_SetEntityTransformation", "_AddEntityTransformation", "_RemoveEntityTransformation",
    "_AddEntityTransformationToAllEntity", "_HandleEntityTransformationOneModelPart", "_PlayEntityAnimation",
    "_PauseEntityAnimation", "_SetEntityAnimationSpeedMultiplier", "_HandleEntityEffect", "_HandleEntityVideo",
    "_SetEntityPosition", "_GetEntityPositionX", "_GetEntityPositionY", "_GetEntityRelocateOriginalPositionX",
    "_GetEntityRelocateOriginalPositionY", "_CancelEntityRelocate", "_SetEntityLayer", "_SetEntityDirection",
    "_GetEntityDirection", "_NormalizeAngleDeg", "_SetMapFastTravelEnabled",

    "_SetVariableInt", "_SetVariableBool", "_SetVariableString", "_EnableButton", "_SetVariableFloat",
    "_GetVariableFloat", "_AddInventoryItem", "_DeleteInventoryItem", "_AddSpiritHOItem", "_DeleteSpiritHOItem",
    "_AddReverseHOItem", "_DeleteReverseHOItem", "_AddAbilityItem", "_DeleteAbilityItem", "_AddBookItem",
    "_IsItemInAbility", "_IsAbilityCharging", "_IsAbilityCharged", "_PressAbilityChargedButton", "_ActivateAbility",
    "_IsAbilityActivated", "_ClearAbilityMusicSheet", "_HideAbilityMusicSheet", "_RegisterMagnifier",
    "_RegisterArrow", "_RegisterAdventureActuation", "_RegisterAbilityActuation", "_RegisterReverseHOActuation",
    "_AchieveTrophy", "_AddIntValueToTrophy", "_AddUniqueStringToTrophy", "_MiniGameStart", "_MiniGameEnd",
    "_GetDifficulty",

    "_CreateDialog", "_IsDialogCreateForbidden", "_CreateDialogBook", "_CreateFixedBubble",
    "_CreateFixedBubbleWithFontID", "_DeleteFixedBubble", "_CreateCustomBubble", "_CreateCustomBubbleSubtitleV2",
    "_CreateCustomBubbleSubtitle", "_DeleteCustomBubble", "_DeleteAllCustomBubbles", "_CreateMessageBubble",
    "_DeleteMessageBubble", "_ShowWrongItemUsedMessage", "_AddToHistory", "_CreateWidget", "_DeleteWidget",
    "_DeleteAllWidgets", "_SetActiveWorld", "_SetActiveHOGWorld", "_SetActiveSpiritHOWorld",
    "_SetActiveReverseHOWorld", "_SetActiveMinigameWorld", "_SetActiveCutsceneWorld", "_SetActiveNook",
    "_CloseActiveNook", "_SetMonologMode", "_SetCutsceneMode", "_SetCutsceneModeSpiritHO",
    "_SetCutsceneModeReverseHO", "_GetWorldCameraPosY", "_GetGameViewNookPosX", "_GetGameViewNookPosY",
    "_GetGameViewNookPosDeltaY", "_GetWindowWidth", "_GetWindowHeight", "_IsWideScreenDevice",
    "_IsSmallDisplayDevice", "_Save", "_ExitFromScript", "_ExitFromScriptGameFinished",

    "_PlayMusic", "_StopMusic", "_IsMusicPlaying", "_PlayAmbient", "_StopAmbient", "_IsAmbientPlaying", "_PlaySfx",
    "_StopSfx", "_IsSfxPlaying", "_PlayTrack", "_StopTrack", "_IsTrackPlaying", "_SetLightningFrequencyInSec",
    "_DoLightning", "_PlayStepsSound", "_GetTickCount", "_GetSecCount", "_LogSignificantEvent"};

// The menu's functions; the cut-scenes have these and the transformation
// for all entities.
constexpr const char* kMenuFunctions[] = {
    "_SetEntityVisible", "_SetEntityVisibleWithFade", "_SetEntityInvisibleButNotBecomeGhost",
    "_SetEntityInvisibleButNotBecomeGhostWithFade", "_SetEntityTransformation", "_AddEntityTransformation",
    "_RemoveEntityTransformation", "_PlayEntityAnimation", "_HandleEntityEffect", "_HandleEntityVideo",
    "_PlayTrack", "_StopTrack", "_IsTrackPlaying", "_PlayAmbient", "_StopAmbient", "_IsAmbientPlaying", "_PlaySfx",
    "_StopSfx", "_IsSfxPlaying", "_SetLightningFrequencyInSec", "_DoLightning"};

// Each system registers the two timer functions and each function of its
// set exactly once, and nothing else.
TEST_F(SharedFunctions, EachSystemRegistersItsOwnSetOnce) {
    using Counts = std::map<std::string, int>;
    // Each expected map starts with the two timer functions once; operator[] starts a missing name
    // at zero, so each listed name ends at 1 and a name listed twice would end at 2.
    Counts gamePlay = {{"_CreateTimer", 1}, {"_DeleteTimer", 1}};
    for (const char* name : kGamePlayFunctions) gamePlay[name] += 1;
    Counts menu = {{"_CreateTimer", 1}, {"_DeleteTimer", 1}};
    for (const char* name : kMenuFunctions) menu[name] += 1;
    // The cut-scene set is the menu set plus one transformation function, so it is built from a
    // copy of the menu map.
    Counts cutscene = menu;
    cutscene["_AddEntityTransformationToAllEntity"] = 1;
    // A duplicate in the list would merge two entries, leaving 124 keys instead of 125, so this
    // stops the test before the comparisons below could mislead.
    ASSERT_EQ(gamePlay.size(), 2u + 123u) << "the list names each once";
    ASSERT_EQ(menu.size(), 2u + 21u);
    // `registered` is a reference to the local maps above, which outlive the loop; `make` returns
    // the new singleton of that system.
    const struct {
        const char* what;
        std::function<OScriptSystemBase*()> make;
        const Counts& registered;
    } kCases[] = {
        {"game play", [] { return OScriptSystem::New(); }, gamePlay},
        {"cut-scene", [] { return OScriptSystemCutscene::New(); }, cutscene},
        {"menu", [] { return OScriptSystemMenu::New(); }, menu},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Create() has to run first, because Registrations assumes the system's functions are
        // already globals of its state and strips them before counting.
        OScriptSystemBase* system = c.make();
        system->Create();
        // The maps must match exactly, so an extra function, a missing one, or one registered
        // twice all fail.
        EXPECT_EQ(scripttest::Registrations(*system), c.registered);
    }
}

// A function of game play alone is a nil global in the menu: that event
// fails, the next runs.
TEST_F(SharedFunctions, AGamePlayFunctionInTheMenuFailsItsEventOnly) {
    // The script is written under the data folder as "menu.script", matching the fake module's
    // menu world id "menu".
    Script("menu.script", "function OnPlay() _PlayMusic('music_menu', false) end\n"
                          "function OnNext() reached = true end\n");
    OScriptSystemMenu* menu = OScriptSystemMenu::New();
    menu->Create();
    // OnPlay raises a Lua error because _PlayMusic is nil in the menu; the call logs it as a
    // warning and returns, so OnNext still runs.
    menu->CallEventFunction("OnPlay");
    menu->CallEventFunction("OnNext");
    // ElementsAre requires exactly one warning, so OnNext must run without a warning of its own.
    EXPECT_THAT(Log.Warnings(), ElementsAre(HasSubstr("attempt to call global '_PlayMusic' (a nil value)")));
    EXPECT_EQ(Global(*menu, "reached"), "true");
}

// The look-up reads the logic through the module; without either there is
// no current world.
TEST_F(SharedFunctions, WithoutAModuleOrItsLogicThereIsNoCurrentWorld) {
    // The test logic supplies no world, and the box recorder is what FatalText reads.
    testsupport::TestLogic logic;
    testsupport::RecordingMessageBoxes boxes;
    OScriptSystemMenu::New()->Create();
    const struct {
        const char* what;
        OScriptSystemMenu::IModule* module;
        ILogic* logic;
    } kCases[] = {{"no logic", &Modules, nullptr}, {"no world", &Modules, &logic}, {"no module", nullptr, &logic}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Modules.Logic = c.logic;
        OScriptSystemMenu::SetModule(c.module);
        // Each case must end in the same assertion on the world pointer rather than reaching the
        // entity.
        EXPECT_THAT(scripttest::FatalText(*OScriptSystemMenu::G(), "_SetEntityVisible('menu', 'lamp', true)"),
                    HasSubstr("Assertion -> w <- failed"));
    }
    // The fixture's module is put back so the system is left as FakeModules set it up when the
    // test ends.
    OScriptSystemMenu::SetModule(&Modules);
}

}  // namespace
