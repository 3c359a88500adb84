/*
 * Tests how the script system finds and runs a map's script files, and how it hands event data to
 * Lua handlers. Each test writes scripts into a temporary home through the ScriptTest fixture and
 * builds the system with New()->Create(). It then reads Lua globals back with Global and checks
 * the warnings the fixture's log collected. The load-order cases compare the space-separated names
 * that appender scripts leave in `loaded`. The event cases call handlers through CallEventFunction
 * and inspect both the `event` table the scripts saw and the EventData left on the C++ side
 * afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/game/script/ScriptFixture.h"

using scripttest::Global;
using scripttest::ScriptTest;

namespace {

// Each file appends its name to the global `loaded`.
std::string Appender(const std::string& name) {
    // For name "m_01" this yields `loaded = (loaded or '') .. 'm_01 '`, so the first file starts
    // from an empty string and every name is followed by a space, which is why the expected values
    // end in one.
    return "loaded = (loaded or '') .. '" + name + " '\n";
}

struct LoadCase {
    const char* title;
    std::map<std::string, std::string> files;  // name below maps/ -> text ("" = appender)
    // Expected value of the global `loaded` as Global reports it; "nil" when no script got to set
    // it.
    const char* loaded;
    std::vector<std::string> warnings;         // texts the warnings contain, in order
};

class LoadOrderTest : public ScriptTest {};

TEST_F(LoadOrderTest, NumberedFilesRunInOrderUpToTheFirstMissingSubFile) {
    // The "full order" case shows the expected rule: the main file first, then the two-digit
    // numbers ascending, each followed by its three-digit sub-files only until one is missing, so
    // m_011 runs but m_013 and m_019 do not because m_012 is absent, and m_100 is not run at all.
    const LoadCase kCases[] = {
        {"numbers may be skipped", {{"m", ""}, {"m_03", ""}}, "m m_03 ", {}},
        {"sub-files stop at a gap", {{"m", ""}, {"m_01", ""}, {"m_012", ""}}, "m m_01 ", {}},
        {"sub-files need their number", {{"m", ""}, {"m_015", ""}}, "m ", {}},
        {"full order",
         {{"m", ""}, {"m_99", ""}, {"m_021", ""}, {"m_02", ""}, {"m_011", ""}, {"m_01", ""},
          {"m_013", ""}, {"m_991", ""}, {"m_019", ""}, {"m_100", ""}},
         "m m_01 m_011 m_02 m_021 m_99 m_991 ",
         {}},
        {"an empty main file stops quietly", {{"m", "-"}, {"m_01", ""}}, "nil", {}},
        {"a missing main file stops with a warning", {{"m_01", ""}}, "nil",
         {"Error Open File: maps/m.script"}},
        {"a syntax error skips only its file",
         {{"m", ""}, {"m_01", "loaded = 'lost'\nx = = 1\n"}, {"m_011", ""}, {"m_02", ""}},
         "m m_02 ",
         {"Lua script execution error: maps/m_01.script:2: unexpected symbol near '='"}},
        {"a runtime error keeps what ran before it",
         {{"m", ""}, {"m_01", "loaded = loaded .. 'half '\nerror('stop')\n"}, {"m_02", ""}},
         "m half m_02 ",
         {"Lua script execution error: maps/m_01.script:2: stop"}},
    };
    for (const LoadCase& c : kCases) {
        SCOPED_TRACE(c.title);
        // A fresh TempDir per case keeps one case's files from being found by the next.
        testsupport::TempDir home;
        UseHome(home.Path().string());
        // An empty text stands for the appender, "-" writes a zero-length file, and any other text
        // is written as given.
        for (const auto& [name, text] : c.files)
            home.Write("data/maps/" + name + ".script",
                       text.empty() ? Appender(name) : text == "-" ? "" : text);
        // Warnings are counted before Create so that only those this case produced are compared,
        // each expected text found as a substring and in order.
        const size_t warningsBefore = Log.Warnings().size();

        OScriptSystem::New()->Create();
        EXPECT_EQ(Global(*OScriptSystem::G(), "loaded"), c.loaded);
        const std::vector<std::string> all = Log.Warnings();
        const std::vector<std::string> warnings(all.begin() + warningsBefore, all.end());
        // ASSERT ends the case before the loop could index past either vector.
        ASSERT_EQ(warnings.size(), c.warnings.size());
        for (size_t i = 0; i < warnings.size(); ++i)
            EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos) << warnings[i];
        // Deleting the singleton lets the next case's New start from a fresh system.
        OScriptSystem::Delete();
    }
}

TEST_F(LoadOrderTest, FilesComeFromTheDataFoldersIgnoringCase) {
    // The folder and name are written in upper case, yet the loader is expected to find
    // maps/m.script.
    Script("MAPS/M.script", "loaded = 'upper'");
    OScriptSystem::New()->Create();
    EXPECT_EQ(Global(*OScriptSystem::G(), "loaded"), "upper");
}

TEST_F(LoadOrderTest, AnEmptyFileBaseIsFatal) {
    Modules.MenuWorldID = "";
    // Clearing the menu world's ID leaves the menu system without a file base, and Create must
    // panic with that failed check.
    EXPECT_PANIC(OScriptSystemMenu::New()->Create(), "!FileNameBase.empty\\(\\)");
}

// The handlers of the probe functions reach the system through its singleton,
// as the script API does.
void Raise(const char* name, int32_t value) {
    // Sets the value the nested handler will read before dispatching, as a C++ caller fills
    // EventData and then calls CallEventFunction.
    OScriptSystem::G()->EventData.IntValue = value;
    OScriptSystem::G()->CallEventFunction(name);
}
// Takes a string, so a script passing it a number gets the argument error checked in
// ScriptFunctionErrorsEndTheEventWithTheirPosition.
void Probe(const char*) {}

class EventTest : public ScriptTest {
protected:
    void Load(const std::string& text) {
        Script("maps/m.script", text);
        OScriptSystem::New()->Create();
        // The probes are registered after Create, so only handlers called later can use them, not
        // the map script while it loads.
        OScriptSystem::G()->GetLuaState()->registerFunction("_Raise", Raise);
        OScriptSystem::G()->GetLuaState()->registerFunction("_F", Probe);
    }
    OScriptSystemBase::sEventData& Data() { return OScriptSystem::G()->EventData; }
    void Call(const char* name) { OScriptSystem::G()->CallEventFunction(name); }
    std::string Get(const char* name) { return Global(*OScriptSystem::G(), name); }
};

TEST_F(EventTest, TimeCountsWholeSecondsOfTheModule) {
    Load("function OnEverySecond() time = event.Time end");
    // Ticks are divided by 60 in whole numbers: 59 gives 0, 60 and 119 give 1, and 3600 gives 60.
    for (uint64_t ticks : {59u, 60u, 119u, 3600u}) {
        Modules.Ticks = ticks;
        Call("OnEverySecond");
        EXPECT_EQ(Get("time"), std::to_string(ticks / 60)) << ticks;
    }
}

TEST_F(EventTest, FieldsAreClearedOnlyAfterACallThatRan) {
    Load("function Read()\n"
         "  seen = event.Time .. '|' .. event.IntValue .. '|' .. event.FloatValue .. '|' ..\n"
         "         event.String .. '|' .. event.ScriptID\n"
         "end\n"
         "function Fail()\n"
         "  before = 1\n"
         "  error('boom')\n"
         "end\n"
         "NotAFunction = 3\n");
    // 125 ticks make 2 whole seconds, the first field of the expected `seen`.
    Modules.Ticks = 125;
    Data().String = "Normal";
    Data().ScriptID = "door";
    Data().IntValue = 7;
    Data().FloatValue = 0.5f;

    // Neither a missing global nor a non-function one runs anything, so EventData must survive
    // both calls and no `event` global appears.
    Call("Missing");
    Call("NotAFunction");
    EXPECT_EQ(Get("event"), "nil") << "no table is made without a function";
    // Fail does run, but since it errors, the data are still left untouched.
    Call("Fail");
    EXPECT_EQ(Get("before"), "1") << "what ran before the error stays";
    ASSERT_EQ(Log.Warnings().size(), 1u);
    EXPECT_NE(Log.Warnings()[0].find("Lua script: 'Fail' execution error: maps/m.script:7: boom"),
              std::string::npos)
        << Log.Warnings()[0];
    EXPECT_EQ(Data().String, "Normal");
    EXPECT_EQ(Data().IntValue, 7);

    Data().IntValue = 8;  // a caller that sets only its own field
    // After a call that completes, every field is reset, strings to empty and numbers to zero, so
    // the second Read sees "2|0|0||" while Time, taken from the ticks, is unchanged.
    Call("Read");
    EXPECT_EQ(Get("seen"), "2|8|0.5|Normal|door");
    EXPECT_EQ(Data().String, "");
    EXPECT_EQ(Data().ScriptID, "");
    EXPECT_EQ(Data().IntValue, 0);
    EXPECT_EQ(Data().FloatValue, 0.0f);
    Call("Read");
    EXPECT_EQ(Get("seen"), "2|0|0||");
}

TEST_F(EventTest, EveryCallGetsAFreshEventTable) {
    // Mark keeps its table in `keep`; Look must see neither the added field nor the same table.
    Load("function Mark() event.extra = 'old' keep = event end\n"
         "function Look() extra = event.extra same = rawequal(event, keep) end\n");
    Call("Mark");
    Call("Look");
    EXPECT_EQ(Get("extra"), "nil");
    EXPECT_EQ(Get("same"), "false");
}

TEST_F(EventTest, ANestedEventReplacesTheTableAndClearsTheData) {
    Load("function Outer()\n"
         "  first = event.IntValue\n"
         "  _Raise('Inner', 9)\n"
         "  after = event.IntValue .. '/' .. tostring(event.inner)\n"
         "end\n"
         "function Inner() event.inner = true inner = event.IntValue end\n");
    Data().IntValue = 5;
    // Inner, raised from inside Outer, installs its own table, so Outer's later reads see Inner's
    // IntValue 9 and its `inner` field, and the data end up cleared.
    Call("Outer");
    EXPECT_EQ(Get("first"), "5");
    EXPECT_EQ(Get("inner"), "9");
    EXPECT_EQ(Get("after"), "9/true");
    EXPECT_EQ(Data().IntValue, 0);
}

TEST_F(EventTest, ScriptFunctionErrorsEndTheEventWithTheirPosition) {
    Load("function Bad()\n"
         "  _F(1)\n"
         "  after = 1\n"
         "end\n"
         "function Odd() error({}) end\n");
    Call("Bad");
    // Odd raises a table instead of a string, so its message has no position and uses fixed
    // placeholder text.
    Call("Odd");
    // `after` stays nil because the argument error stops Bad at its second line.
    EXPECT_EQ(Get("after"), "nil");
    const std::vector<std::string> warnings = Log.Warnings();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Lua script: 'Bad' execution error: maps/m.script:2: bad argument "
                               "#1 to '_F' (bad argument)"),
              std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("Lua script: 'Odd' execution error: (error object is not a string)"),
              std::string::npos)
        << warnings[1];
}

TEST_F(EventTest, NamesAreTheIdentifiersTheirFormatsMake) {
    Load("function OnDialogMapTabButtonPressed_1() tab = 1 end\n"
         "function OnWorldStart_cellar_2() world = 'cellar_2' end\n");
    char name[64];
    // The format constants take printf arguments, an int for the tab and a string for the world,
    // and produce the handler names the script defines.
    std::snprintf(name, sizeof(name), script_event::kOnDialogMapTabButtonPressed, 1);
    Call(name);
    std::snprintf(name, sizeof(name), script_event::kOnWorldStart, "cellar_2");
    Call(name);
    EXPECT_EQ(Get("tab"), "1");
    EXPECT_EQ(Get("world"), "cellar_2");
}

}  // namespace
