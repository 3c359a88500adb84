/*
 * Exercises the game-play script functions that reach managers: variable setters and getters by
 * name, button switches, trophy counters, the difficulty, and hint registrations of magnifiers,
 * arrows and actuations. Effects are read back from the variables singleton, the profile's trophy
 * data, the hint manager's world data and the recorded entity calls, and warnings and fatal
 * assertions are checked as text. A last test counts how often each function is registered. It
 * also checks that the menu and cutscene script systems lack these functions.
 */
#include "game/script/GamePlayManagerFunctions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/StringTools.h"
#include "game/play/OVariables.h"
#include "game/script/OScriptSystemCutscene.h"
#include "game/script/OScriptSystemMenu.h"
#include "tests/game/play/PlayFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Registrations = OHintManager::sWorldData;

// World "a" holds the entities m, r and e for the registrations, and "b" serves only as an arrow's
// target.
class ManagerFunctions : public testsupport::PlayFixture {
protected:
    ManagerFunctions() {
        for (const char* id : {"m", "r", "e"}) Add("a", {id});
        AddWorld("b");
    }

    // Every member of the game variables a script may reach or that sits
    // beside them, by member name, as text.
    static std::map<std::string, std::string> Snapshot() {
        // Includes members no setter may change, such as NoScriptWidget, CloseNookRequest and
        // Reserved, so a setter that writes a neighbour shows up as a difference. Strings are
        // quoted so an empty string still shows.
        OVariables* g = OVariables::G();
        const OVariables::sScriptVariables& v = g->ScriptVariables;
        std::map<std::string, std::string> values;
        for (auto [name, value] : std::initializer_list<std::pair<const char*, int32_t>>{
                 {"TestVariable01", v.TestVariable01},
                 {"TestVariable02", v.TestVariable02},
                 {"TextureGroup", v.TextureGroup},
                 {"MapYouAreHereTab", g->MapYouAreHereTab}})
            values[name] = std::to_string(value);
        for (auto [name, value] : std::initializer_list<std::pair<const char*, bool>>{
                 {"CloseNookRequest", v.CloseNookRequest},
                 {"NookClosingEnabled", v.NookClosingEnabled},
                 {"MissClickPenaltyEnabled", v.MissClickPenaltyEnabled},
                 {"GlintPickupToCursorEnabled", v.GlintPickupToCursorEnabled},
                 {"GlintPushableEnabled", v.GlintPushableEnabled},
                 {"SaveEnabled", v.SaveEnabled},
                 {"GetSelectableEntityEnabled", v.GetSelectableEntityEnabled},
                 {"KeepAbilityMusicSheetOnScreen", v.KeepAbilityMusicSheetOnScreen},
                 {"AbilityButtonEnabled", v.AbilityButtonEnabled},
                 {"NoScriptWidget", v.NoScriptWidget},
                 {"JournalHighlightRequest", v.JournalHighlightRequest},
                 {"BookButtonPressingEnabled", v.BookButtonPressingEnabled},
                 {"RedItemHintGood", v.RedItemHintGood},
                 {"CallEventUpdateRelocatePos", v.CallEventUpdateRelocatePos},
                 {"MapAllWorldLocked", v.MapAllWorldLocked},
                 {"TrophyEnabledDuringCutscene", v.TrophyEnabledDuringCutscene},
                 {"Reserved", g->Reserved},
                 {"MenuButton", g->MenuButton},
                 {"JournalHighlightEndRequest", g->JournalHighlightEndRequest},
                 {"MapHighlightEndRequest", g->MapHighlightEndRequest},
                 {"SkipTutorialButton", g->SkipTutorialButton},
                 {"SkipCutsceneButton", g->SkipCutsceneButton},
                 {"MapTab02Button", g->MapTab02Button},
                 {"MapTab03Button", g->MapTab03Button}})
            values[name] = value ? "true" : "false";
        for (auto [name, value] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"CloseNookWorldID", v.CloseNookWorldID},
                 {"ActiveCutsceneID", v.ActiveCutsceneID},
                 {"MapYouAreHereWorldID", v.MapYouAreHereWorldID}})
            values[name] = "'" + value + "'";
        values["CloseNookDelay"] = std::to_string(v.CloseNookDelay);
        return values;
    }
    // Gives the opposite of the member's current bool as text, which is both valid Lua and the
    // snapshot's form, so each case changes the value whatever its default.
    static std::string Flipped(const std::string& name) { return Snapshot().at(name) == "true" ? "false" : "true"; }
};

TEST_F(ManagerFunctions, EachKnownNameChangesExactlyItsMember) {
    struct sCase {
        std::string function;
        std::string name;
        std::string value;     // as Lua code
        std::string expected;  // as the snapshot shows it
    };
    // Ints are truncated toward zero: 100.7 becomes 100 and -2.9 becomes -2.
    std::vector<sCase> cases = {
        {"_SetVariableInt", "TestVariable01", "100.7", "100"},
        {"_SetVariableInt", "TestVariable02", "-2.9", "-2"},
        {"_SetVariableInt", "TextureGroup", "3", "3"},
        {"_SetVariableInt", "MapYouAreHereTab", "2", "2"},
        {"_SetVariableString", "ActiveCutsceneID", "'cutscene_01'", "'cutscene_01'"},
        {"_SetVariableString", "MapYouAreHereWorldID", "'cellar'", "'cellar'"},
    };
    for (const char* name :
         {"NookClosingEnabled", "MissClickPenaltyEnabled", "GlintPickupToCursorEnabled", "GlintPushableEnabled",
          "SaveEnabled", "GetSelectableEntityEnabled", "KeepAbilityMusicSheetOnScreen", "AbilityButtonEnabled",
          "BookButtonPressingEnabled", "RedItemHintGood", "CallEventUpdateRelocatePos", "MapAllWorldLocked",
          "TrophyEnabledDuringCutscene"})
        cases.push_back({"_SetVariableBool", name, Flipped(name), Flipped(name)});
    for (const char* name : {"MenuButton", "SkipTutorialButton", "SkipCutsceneButton", "MapTab02Button",
                             "MapTab03Button"})
        cases.push_back({"_EnableButton", name, Flipped(name), Flipped(name)});

    // The expected map is the whole snapshot taken before the call with one member changed, so a
    // write to any other member fails the comparison.
    for (const sCase& c : cases) {
        std::map<std::string, std::string> expected = Snapshot();
        expected.at(c.name) = c.expected;
        const std::string code = c.function + "('" + c.name + "', " + c.value + ")";
        EXPECT_EQ(Run(code), "") << code;
        EXPECT_EQ(Snapshot(), expected) << code;
    }
    // NewWarnings gathers every warning of the test so far, and none of the known names may add
    // one.
    EXPECT_TRUE(NewWarnings().empty());
}

// Names are matched exactly and per function. 'saveenabled' differs by case, and NoScriptWidget is
// not among the bool setter's names. SaveEnabled is no int or button name, and
// JournalHighlightEndRequest is no _EnableButton name. The '%s%s' case shows the name appears as
// plain text in the warning.
TEST_F(ManagerFunctions, UnknownNamesWarnWithTheNameAndChangeNothing) {
    const std::map<std::string, std::string> before = Snapshot();
    const std::pair<const char*, const char*> kCases[] = {
        {"_SetVariableBool('saveenabled', false)", "_SetVariableBool - Unknown id: saveenabled"},
        {"_SetVariableBool('NoScriptWidget', false)", "_SetVariableBool - Unknown id: NoScriptWidget"},
        {"_SetVariableInt('SaveEnabled', 1)", "_SetVariableInt - Unknown id: SaveEnabled"},
        {"_SetVariableString('%s%s', 'x')", "_SetVariableString - Unknown id: %s%s"},
        {"_EnableButton('SaveEnabled', false)", "_EnableButton - Unknown id: SaveEnabled"},
        {"_EnableButton('JournalHighlightEndRequest', true)", "_EnableButton - Unknown id: JournalHighlightEndRequest"},
    };
    for (auto [code, warning] : kCases) {
        // The count before the call, so exactly one warning must be added per case.
        const size_t seen = NewWarnings().size();
        EXPECT_EQ(Run(code), "") << code;
        const std::vector<std::string> warnings = NewWarnings();
        ASSERT_EQ(warnings.size(), seen + 1) << code;
        EXPECT_THAT(warnings.back(), HasSubstr(warning));
    }
    // The float setter given an int member's name changes nothing and warns nothing: the total
    // below is still one warning per case.
    EXPECT_EQ(Run("_SetVariableFloat('TestVariable01', 5)"), "");
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(NewWarnings().size(), std::size(kCases));
}

// Only mg_17_Gauge01Percent is answered silently; any other name also gives 0 but warns with the
// name.
TEST_F(ManagerFunctions, TheFloatGetterAnswersZeroAndWarnsForAllButTheGauge) {
    EXPECT_EQ(Run("gauge = _GetVariableFloat('mg_17_Gauge01Percent')"), "");
    EXPECT_EQ(Lua("gauge"), "0");
    EXPECT_TRUE(NewWarnings().empty());
    EXPECT_EQ(Run("other = _GetVariableFloat('mg_17_Gauge02Percent')"), "");
    EXPECT_EQ(Lua("other"), "0");
    EXPECT_THAT(NewWarnings(), ElementsAre(HasSubstr("_GetVariableFloat - Unknown id: mg_17_Gauge02Percent")));
}

// The error of a bad argument names the script file and line; the call
// does not happen and the script stops there.
TEST_F(ManagerFunctions, AMissingOrMistypedArgumentIsTheScriptsErrorAndChangesNothing) {
    // A missing second argument and a string 'false' both fail the argument check of
    // _SetVariableBool. Each error names the script file and the line of the failing call. reached
    // stays nil because each handler stops at the call.
    data.Write("maps/m_01.script",
               "function OnMissing()\n  _SetVariableBool('SaveEnabled')\n  reached = true\nend\n"
               "function OnMistyped()\n  _SetVariableBool('SaveEnabled', 'false')\n  reached = true\nend\n");
    ASSERT_TRUE(OScriptSystem::G()->LoadScriptFile("maps/m_01.script", true));
    const std::map<std::string, std::string> before = Snapshot();
    OScriptSystem::G()->CallEventFunction("OnMissing");
    OScriptSystem::G()->CallEventFunction("OnMistyped");
    EXPECT_THAT(NewWarnings(),
                ElementsAre(HasSubstr("'OnMissing' execution error: maps/m_01.script:2: bad argument #2 to "
                                      "'_SetVariableBool'"),
                            HasSubstr("'OnMistyped' execution error: maps/m_01.script:6: bad argument #2 to "
                                      "'_SetVariableBool'")));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Lua("reached"), "nil");
}

// cartographer_guru is achieved on the third increment of 1 and not before. keen_lookout keeps
// 'shell' only once after two adds and is achieved only with a second, different string.
// _AchieveTrophy fails an assertion for 'gatherer' while it achieves 'smart_adventurer'.
TEST_F(ManagerFunctions, TrophiesCountOnTheActiveProfile) {
    OProfileTrophiesData& trophies = OProfile::G()->TrophiesData;
    for (int call = 1; call <= 3; ++call) {
        EXPECT_EQ(Run("_AddIntValueToTrophy('cartographer_guru', 1)"), "");
        EXPECT_EQ(trophies.GetAchieved("cartographer_guru"), call == 3) << call;
    }
    EXPECT_EQ(Run("_AddUniqueStringToTrophy('keen_lookout', 'shell') _AddUniqueStringToTrophy('keen_lookout', 'shell')"),
              "");
    EXPECT_THAT(trophies.Trophies.at("keen_lookout").Strings, ElementsAre("shell"));
    EXPECT_FALSE(trophies.GetAchieved("keen_lookout"));
    EXPECT_EQ(Run("_AddUniqueStringToTrophy('keen_lookout', 'anchor')"), "");
    EXPECT_TRUE(trophies.GetAchieved("keen_lookout"));
    EXPECT_EQ(Run("_AchieveTrophy('smart_adventurer')"), "");
    EXPECT_TRUE(trophies.GetAchieved("smart_adventurer"));
    EXPECT_THAT(FatalText("_AchieveTrophy('gatherer')"), HasSubstr("Assertion -> "));
}

// The story and extra progress hold different difficulties, so each answer shows which one was
// read. ExtraChapter is set back right after the second call so the flag does not outlast it.
TEST_F(ManagerFunctions, TheDifficultyIsTheRunningChaptersOne) {
    OProfile::G()->StoryProgress.Difficulty = 1;
    OProfile::G()->ExtraProgress.Difficulty = 2;
    EXPECT_EQ(Run("story = _GetDifficulty()"), "");
    OGame::G()->ExtraChapter = true;
    EXPECT_EQ(Run("extra = _GetDifficulty()"), "");
    OGame::G()->ExtraChapter = false;
    EXPECT_EQ(Lua("story"), "1");
    EXPECT_EQ(Lua("extra"), "2");
}

// Each case expects exactly one SetState on the named entity with its state number, and exactly
// one world entry in the hint manager. For adventure actuations the recorded id depends on the
// kind: both cursor kinds and click record "click", key records "key", and delete_click leaves the
// list empty.
TEST_F(ManagerFunctions, RegistrationsSetTheStateFirstThenRegister) {
    auto actuation = [](std::vector<std::string> ids) {
        Registrations record;
        record.ActuationItemIDs["e"].IDs = std::move(ids);
        return record;
    };
    Registrations magnifier;
    magnifier.MagnifierNookIDs["m"] = "n";
    Registrations arrow;
    arrow.ArrowWorldIDs["r"] = "b";
    const struct {
        const char* code;
        const char* call;
        Registrations record;
    } kCases[] = {
        {"_RegisterMagnifier('a', 'm', 'magnifier_without_glint', 'n')", "m SetState 20", magnifier},
        {"_RegisterArrow('a', 'r', 'down', 'b')", "r SetState 15", arrow},
        {"_RegisterAdventureActuation('a', 'e', 'pushable_cursor')", "e SetState 7", actuation({"click"})},
        {"_RegisterAdventureActuation('a', 'e', 'pickup_cursor')", "e SetState 8", actuation({"click"})},
        {"_RegisterAdventureActuation('a', 'e', 'key')", "e SetState 6", actuation({"key"})},
        {"_RegisterAdventureActuation('a', 'e', 'click')", "e SetState 6", actuation({"click"})},
        {"_RegisterAdventureActuation('a', 'e', 'delete_click')", "e SetState 6", actuation({})},
        {"_RegisterAbilityActuation('a', 'e', 'feather')", "e SetState 5", actuation({"feather"})},
        {"_RegisterReverseHOActuation('a', 'e', 'cup')", "e SetState 11", actuation({"cup"})},
    };
    for (const auto& c : kCases) {
        // Both the hint data and the recorded calls are cleared, so each case is compared against
        // its own effects alone.
        OHintManager::G()->WorldDatas.clear();
        calls.clear();
        EXPECT_EQ(Run(c.code), "") << c.code;
        EXPECT_THAT(calls, ElementsAre(c.call)) << c.code;
        EXPECT_EQ(OHintManager::G()->WorldDatas, (std::map<std::string, Registrations>{{"a", c.record}})) << c.code;
    }
    // "delete_click" is passed on as it stands: it takes back a click.
    OHintManager::G()->WorldDatas.clear();
    // Both calls run in one chunk against the same entity: the second empties the list the first
    // filled, and it logs no warning.
    EXPECT_EQ(Run("_RegisterAdventureActuation('a', 'e', 'pickup_cursor')"
                  "_RegisterAdventureActuation('a', 'e', 'delete_click')"),
              "");
    EXPECT_TRUE(OHintManager::G()->WorldDatas["a"].ActuationItemIDs["e"].IDs.empty());
    EXPECT_TRUE(NewWarnings().empty()) << "no obsolete-call warning";
}

// An unknown world fails the assertion on w and an unknown entity fails the one on e, before any
// SetState or registration, so both the calls and the hint data stay empty.
TEST_F(ManagerFunctions, RegistrationsNeedTheWorldAndTheEntity) {
    EXPECT_THAT(FatalText("_RegisterMagnifier('zz', 'm', 'magnifier', 'n')"), HasSubstr("Assertion -> w <- failed"));
    EXPECT_THAT(FatalText("_RegisterArrow('a', 'gone', 'up', 'b')"), HasSubstr("Assertion -> e <- failed"));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(OHintManager::G()->WorldDatas.empty());
}

// The names of the game-play managers' rows landed so far.
constexpr const char* kManagerFunctions[] = {
    "_SetVariableInt",     "_SetVariableBool",        "_SetVariableString",         "_SetVariableFloat",
    "_GetVariableFloat",   "_EnableButton",           "_RegisterMagnifier",         "_RegisterArrow",
    "_RegisterAdventureActuation", "_RegisterAbilityActuation", "_RegisterReverseHOActuation", "_AchieveTrophy",
    "_AddIntValueToTrophy", "_AddUniqueStringToTrophy", "_GetDifficulty"};

// Every registration of the game-play system passes the counting table:
// its functions are taken out of the globals first, so each name is new.
TEST_F(ManagerFunctions, EachNameIsRegisteredOnceAndOnlyInTheGamePlaySystem) {
    // The chunk removes every underscore-prefixed global function. It then sets a metatable whose
    // __newindex counts each assignment to a missing global without storing it, so a name
    // registered twice is counted twice rather than silently overwritten.
    OScriptSystem* gamePlay = OScriptSystem::G();
    ASSERT_EQ(Run("registered = {}"
                  "for name, value in pairs(_G) do"
                  "  if name:sub(1, 1) == '_' and type(value) == 'function' then rawset(_G, name, nil) end "
                  "end "
                  "setmetatable(_G, {__newindex = function(_, name) "
                  "  registered[name] = (registered[name] or 0) + 1 end})"),
              "");
    // Registration runs while the counting metatable is in place; the metatable is removed right
    // after so later Run calls assign globals normally.
    gamePlay->RegisterScriptFunctions();
    ASSERT_EQ(Run("setmetatable(_G, nil)"), "");
    // Fresh menu and cutscene systems are created, and none of the game-play names may appear
    // among their globals.
    OScriptSystemMenu::New()->Create();
    OScriptSystemCutscene::New()->Create();
    for (const char* name : kManagerFunctions) {
        EXPECT_EQ(Run(String_Format("count = registered['%s']", name)), "");
        EXPECT_EQ(Lua("count"), "1") << name;
        EXPECT_EQ(scripttest::Global(*OScriptSystemMenu::G(), name), "nil") << name;
        EXPECT_EQ(scripttest::Global(*OScriptSystemCutscene::G(), name), "nil") << name;
    }
}

}  // namespace
