/*
 * Tests how the script system writes the Lua global `f` to a "<map>_script.save" file beside the
 * game save, and how it reads that file back along with the script timers. Each test loads a map
 * script, writes through OGameSaver with SaveGamePlay, and reloads with LoadGamePlay, which
 * reports failures by throwing a C string. The file may hold only an assignment to f. The refusal
 * cases check that other code, bad syntax, compiled chunks, deep nesting and oversized files are
 * rejected with f left as it was. Write failures are injected with FlushFails to check that the
 * previous files survive.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/OGameSaver.h"
#include "tests/game/script/ScriptFixture.h"
#include "tests/support/FlushFails.h"
#include "tests/support/UserFolder.h"

using scripttest::Global;
using scripttest::ScriptTest;

namespace {

namespace fs = std::filesystem;

// The exact texts LoadGamePlay throws: this one when the file cannot be opened or is too large,
// the next when its text is refused as Lua.
constexpr char kFileLoadingError[] = "OScriptSystemBase::LoadGamePlay - File Loading Error";
constexpr char kExecutionError[] = "OScriptSystemBase::LoadGamePlay - Lua script execution error";

// A compiled Lua chunk, as a hostile save could hold one.
std::string BinaryChunk() {
    // The chunk is compiled in a separate state and dumped without being run.
    luakit::State state;
    EXPECT_EQ(luaL_loadstring(state.raw(), "f = 'binary'"), 0);
    std::string bytes;
    lua_dump(
        state.raw(),
        [](lua_State*, const void* data, size_t size, void* out) {
            // lua_dump may call the writer several times; each piece is appended, and returning 0
            // lets the dump continue.
            static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
            return 0;
        },
        &bytes);
    return bytes;
}

// The user folder lies below the temporary home.
class ScriptStateTest : public ScriptTest {
protected:
    ScriptStateTest() {
        // The default profile folder 00 must exist before a save can be written into it.
        fs::create_directories(User("data/00"));
    }

    static std::string User(const char* relative) { return OFileSystem::MakeUserPath(relative); }

    OScriptSystem* Load(const std::string& script) {
        Script("maps/m.script", script);
        OScriptSystem* system = OScriptSystem::New();
        system->Create();
        return system;
    }
    // The game save's own file goes beside the script state; both are put
    // in place when the save closes.
    void Save() {
        OGameSaver saver;
        saver.CreateToWrite(User("data/00/m.save").c_str());
        OScriptSystem::G()->SaveGamePlay(saver);
        saver.Close();
    }
    // The load's thrown text; empty when it went through.
    std::string LoadSave() {
        OGameSaver saver;
        saver.CreateToRead(User("data/00/m.save").c_str());
        try {
            OScriptSystem::G()->LoadGamePlay(saver);
        } catch (const char* error) {
            return error;
        }
        return "";
    }
    std::string Run(const char* code) {
        // Returns the Lua error message, or empty when the code ran; checks are wrapped in assert
        // so a failed comparison shows up as a non-empty result.
        return OScriptSystem::G()->GetLuaState()->runString(code) == 0
                   ? ""
                   : OScriptSystem::G()->GetLuaState()->errorMessage();
    }

    testsupport::ScopedEnv DataHome{"XDG_DATA_HOME", (Home / "share").c_str()};
};

TEST_F(ScriptStateTest, SaveAndLoadBringBackTimersAndF) {
    Load("f = {visits = 2, name = 'caf\\195\\169', flags = {true, false}, [3] = 0.1}\n"
         "_CreateTimer('door', 0, 5)\n");
    // The timer is refreshed once before saving; after the load its Current is expected to be 1.
    OScriptSystem::G()->GetScriptTimer().RefreshScriptTimers();
    Save();
    // The expected text puts the keys in the order [3], flags, name, visits, uses CRLF line ends
    // and tab indents, and ends with the lines written after f.
    EXPECT_EQ(testsupport::ReadFile(User("data/00/m_script.save")),
              "f = \r\n{\r\n\t[3] = 0.1,\r\n\tflags = \r\n\t{\r\n\t\ttrue,\r\n\t\tfalse,\r\n\t},"
              "\r\n\tname = \"caf\\xc3\\xa9\",\r\n\tvisits = 2,\r\n}\r\n\r\n\r\n\n");

    OScriptSystem::Delete();
    Load("f = {visits = 0}");  // the scripts run first, then the load replaces f
    ASSERT_EQ(LoadSave(), "");
    EXPECT_EQ(Run("assert(f.visits == 2 and f.name == 'caf\\195\\169' and f[3] == 0.1)\n"
                  "assert(f.flags[1] == true and f.flags[2] == false)"),
              "");
    const OScriptTimer::TimerMap& timers = OScriptSystem::G()->GetScriptTimer().GetScriptTimers();
    ASSERT_EQ(timers.count("door"), 1u);
    EXPECT_EQ(timers.at("door").Current, 1);
    EXPECT_TRUE(Log.Warnings().empty()) << Log.Text();
}

TEST_F(ScriptStateTest, FilesAreNamedByProfileFolderAndMap) {
    Modules.ProfileDirNum = 7;
    Modules.MapID = "cellar";
    fs::create_directories(User("data/07"));
    Script("maps/cellar.script", "f = 1");
    OScriptSystem::New()->Create();
    // The path combines the two-digit profile number and the map ID: profile 7 and map "cellar"
    // give data/07/cellar_script.save.
    EXPECT_EQ(OScriptSystem::G()->GetScriptStatePath(), User("data/07/cellar_script.save"));
    OGameSaver saver;
    saver.CreateToWrite(User("data/07/cellar.save").c_str());
    OScriptSystem::G()->SaveGamePlay(saver);
    // The script state appears only at Close, not during SaveGamePlay.
    EXPECT_FALSE(fs::exists(User("data/07/cellar_script.save")));
    saver.Close();
    EXPECT_EQ(testsupport::ReadFile(User("data/07/cellar_script.save")), "f = 1\r\n\n");
}

TEST_F(ScriptStateTest, AnEmptyFileLeavesFAsTheScriptsSetIt) {
    Load("");  // no f
    Save();
    // With no global f the file is written empty, and loading an empty file leaves f as the
    // reloaded scripts set it.
    EXPECT_EQ(testsupport::ReadFile(User("data/00/m_script.save")), "");
    OScriptSystem::Delete();
    Load("f = 'from the scripts'");
    EXPECT_EQ(LoadSave(), "");
    EXPECT_EQ(Global(*OScriptSystem::G(), "f"), "from the scripts");
}

// A state of 8 MB is read in one block of its size; the file is written a
// megabyte at a time. One over 64 MB is not one the game wrote: it is
// refused unread.
TEST_F(ScriptStateTest, ALargeStateIsReadWholeAndOneOver64MegabytesIsRefused) {
    Load("f = 'kept'");
    Save();
    const std::string path = User("data/00/m_script.save");
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << "f = {visits = 3,";
        // Each padding line is 2^20 - 1 spaces plus a newline, exactly one MiB, so eight of them
        // plus the opening and closing text put the file just over 8 MiB.
        const std::string padding((1 << 20) - 1, ' ');
        for (int megabyte = 0; megabyte < 8; ++megabyte) file << padding << '\n';
        file << "name = 'end'}\r\n";
        ASSERT_TRUE(file.good());
    }
    ASSERT_GT(fs::file_size(path), 8u << 20);
    ASSERT_EQ(LoadSave(), "");
    EXPECT_EQ(Run("assert(f.visits == 3 and f.name == 'end')"), "");

    EXPECT_EQ(Run("f = 'kept'"), "");
    // At exactly 64 MiB the file is still read and fails only as Lua, because of the zero bytes
    // resize_file appends; one byte more is refused before reading.
    fs::resize_file(path, 64u << 20);
    EXPECT_EQ(LoadSave(), kExecutionError) << "read, and refused as Lua";
    fs::resize_file(path, (64u << 20) + 1);
    EXPECT_EQ(LoadSave(), kFileLoadingError);
    // f still holds the value set through Run, so neither refused load changed it.
    EXPECT_EQ(Global(*OScriptSystem::G(), "f"), "kept");
}

TEST_F(ScriptStateTest, AMissingFileFailsTheLoad) {
    Load("f = 'kept'");
    Save();
    fs::remove(User("data/00/m_script.save"));
    EXPECT_EQ(LoadSave(), kFileLoadingError);
    EXPECT_EQ(Global(*OScriptSystem::G(), "f"), "kept");
    // A directory at the file's path fails just like a missing file.
    fs::create_directories(User("data/00/m_script.save"));  // a folder in its place
    EXPECT_EQ(LoadSave(), kFileLoadingError);
    EXPECT_EQ(Global(*OScriptSystem::G(), "f"), "kept");
}

// An edited or shared save is read as data and never runs.
TEST_F(ScriptStateTest, HostileAndDamagedFilesAreRefused) {
    // The os.execute case would create this file if it ran; its absence at the end shows that no
    // case was executed.
    const std::string touched = Home / "touched";
    struct Case {
        std::string text;
        std::string found;  // the log names the file, the line and this
    };
    // Each case breaks the plain `f = <value>` form: a leading call, a call as the value, a second
    // statement after f, a compiled chunk, an unfinished string, and nesting past the limit of
    // 199.
    const Case kCases[] = {
        {"os.exit()", ":1: 'f' expected near 'os.exit()'"},
        {"f = os.execute(\"touch " + touched + "\")",
         ":1: value expected near 'os.execute(\"touch'"},
        {"f = {}\r\ng = 1", ":2: '<eof>' expected near 'g'"},
        {BinaryChunk(), ":1: 'f' expected near '\\x1bLuaQ"},
        {"f = {\n\t'unterminated\n}", ":2: unfinished string near ''unterminated'"},
        {"f = " + std::string(10000, '{'), ":1: more than 199 nested tables near '{"},
    };
    Load("f = 'kept'");
    Save();
    const std::string path = User("data/00/m_script.save");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.found);
        // Home.Write takes a path relative to the home, so the user path is converted before the
        // state file is overwritten.
        Home.Write(fs::relative(path, Home.Path()).string(), c.text);
        const size_t warningsBefore = Log.Warnings().size();
        EXPECT_EQ(LoadSave(), kExecutionError);
        EXPECT_EQ(Global(*OScriptSystem::G(), "f"), "kept");
        EXPECT_EQ(Global(*OScriptSystem::G(), "g"), "nil");
        // The refused file is left on disk unchanged.
        EXPECT_EQ(testsupport::ReadFile(path), c.text);
        const std::vector<std::string> warnings = Log.Warnings();
        ASSERT_EQ(warnings.size(), warningsBefore + 1);
        // The warning joins the full path directly to ":line: message".
        EXPECT_NE(warnings.back().find("Saved script state refused: " + path + c.found),
                  std::string::npos)
            << warnings.back();
    }
    EXPECT_FALSE(fs::exists(touched));
}

TEST_F(ScriptStateTest, AFileThatCannotBeWrittenFailsTheSaveAndKeepsThePreviousFiles) {
    Load("f = 'first'");
    Save();
    const std::string gameSave = testsupport::ReadFile(User("data/00/m.save"));
    ASSERT_EQ(Run("f = 'second' _CreateTimer('t', 0, 1)"), "");

    // The disk fails the script state's write, as a full disk does.
    try {
        // Failing the temporary script-state file must abort the whole save: the old script state
        // and game save stay as they were, and no m.save.tmp is left behind.
        testsupport::FlushFails fails({"/m_script.save.tmp"});
        Save();
        FAIL() << "saved";
    } catch (const char* error) {
        EXPECT_STREQ(error, "Savegame write error");
    }
    EXPECT_EQ(testsupport::ReadFile(User("data/00/m_script.save")), "f = \"first\"\r\n\n");
    EXPECT_EQ(testsupport::ReadFile(User("data/00/m.save")), gameSave);
    EXPECT_FALSE(fs::exists(User("data/00/m.save.tmp")));

    // A profile folder whose path runs through a regular file.
    Modules.ProfileDirNum = 5;
    // A regular file named data/05 stops the profile folder from being created, so SaveGamePlay
    // throws and logs the path it could not write.
    Home.Write(fs::relative(User("data/05"), Home.Path()).string(), "a file");
    OGameSaver saver;
    saver.CreateToWrite((Home / "elsewhere.save").c_str());
    EXPECT_THROW(OScriptSystem::G()->SaveGamePlay(saver), const char*);
    const std::vector<std::string> warnings = Log.Warnings();
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("Saved script state not written: " +
                                   User("data/05/m_script.save")),
              std::string::npos);
}

TEST_F(ScriptStateTest, WhatTheWriterLeavesOutIsLogged) {
    // f.self refers back to f and f[true] has a boolean key; the writer leaves both out with one
    // warning each, and what remains loads back.
    Load("f = {a = 1} f.self = f f[true] = 1");
    Save();
    const std::vector<std::string> warnings = Log.Warnings();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Saved script state: f"), std::string::npos);
    EXPECT_EQ(LoadSave(), "");
    EXPECT_EQ(Run("assert(f.a == 1 and f.self == nil and f[true] == nil)"), "");
}

}  // namespace
