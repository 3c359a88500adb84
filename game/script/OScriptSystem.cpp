/*
 * Runs the game-play module's scripts from "maps/<map id>" and keeps their global table `f` with
 * the game save. Create builds the file base and then hands over to the base class, and the
 * Register methods install the entity, manager, view, ability-book, sound and timer functions.
 * Saving writes the timers into the saver, then serialises `f` as Lua text and passes it to the
 * save's commit. Loading restores the timers, then parses that file as data. Failures throw
 * C-string constants for the save code to catch, and SetModule must run before construction.
 */
#include "game/script/OScriptSystem.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "_sdk/luakit/State.h"
#include "_sdk/luakit/ValueReader.h"
#include "_sdk/luakit/ValueWriter.h"
#include "engine/core/OFileCommit.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/StringTools.h"
#include "engine/main/Logger/ILogger.h"
#include "game/script/AbilityBookFunctions.h"
#include "game/script/GamePlayLookup.h"
#include "game/script/GamePlayManagerFunctions.h"
#include "game/script/GamePlayViewFunctions.h"
#include "game/script/ScriptEntityFunctions.h"
#include "game/script/ScriptTimerFunctions.h"
#include "game/script/SoundScriptFunctions.h"
#include "platform/resource/KResource.h"

namespace {
// The Lua global whose contents are saved with the game.
constexpr char kScriptStateName[] = "f";
// Profile folder number padded to two digits, then the map id: profile 3 and map "m1" give
// "data/03/m1_script.save".
constexpr char kScriptStateFile[] = "data/%02u/%s_script.save";
const char* const kWriteError = "Savegame write error";
const char* const kFileLoadingError = "OScriptSystemBase::LoadGamePlay - File Loading Error";
const char* const kExecutionError = "OScriptSystemBase::LoadGamePlay - Lua script execution error";

// As large as the game-play save may be, far above the few kilobytes a map
// keeps: a larger file is not one the game wrote, and reading it would take
// long.
constexpr uintmax_t kMaxStateFileSize = uintmax_t{64} << 20;

// The whole file in one block of its size. Only a regular file is opened: a
// pipe would block, a device never end.
std::string ReadScriptState(const std::string& path) {
    // Any result other than FILE_USABLE throws before the file is opened.
    if (OFileSystem::CheckFile(path.c_str(), kMaxStateFileSize) != OFileSystem::FILE_USABLE) throw kFileLoadingError;
    KResource file;
    int64_t size = 0;
    // A negative size would turn into a huge size_t below, so it throws as well.
    if (file.open(path.c_str()) != K_RES_OK || file.getSize(&size) != K_RES_OK || size < 0) throw kFileLoadingError;
    std::string text(static_cast<size_t>(size), '\0');
    // An empty file skips the read and returns an empty string.
    if (size > 0 && file.read(text.data(), text.size()) != K_RES_OK) throw kFileLoadingError;
    return text;
}

}  // namespace

// The module must be registered before the singleton is built, because Create and the event calls
// read it.
OScriptSystem::OScriptSystem() {
    O_ASSERT_NAMED(Module != nullptr, "OGameManager::IsInstance()", __FILE__, __LINE__,
                   "OScriptSystem::OScriptSystem");
}

OScriptSystem::~OScriptSystem() = default;

void OScriptSystem::Create() {
    // Must be set before the base Create, which asserts it is non-empty and loads from it: map
    // "m1" loads "maps/m1.script".
    FileNameBase = "maps/" + Module->GetMapID();
    OScriptSystemBase::Create();
    // Runs after every script file has loaded.
    if (CreatedHook) CreatedHook(*this);
}

void OScriptSystem::FillEventTable(luakit::Table& table) {
    FillEventFields(table, Module->GetTickCount());
}

void OScriptSystem::RegisterTimerFunctions() {
    RegisterScriptTimerFunctions<OScriptSystem>(*LuaState);
}

void OScriptSystem::RegisterScriptFunctions() {
    ScriptEntityFunctions<GamePlayLookup>::RegisterAll(*LuaState);
    GamePlayManagerFunctions<GamePlayLookup>::RegisterAll(*LuaState);
    GamePlayViewFunctions::RegisterAll(*LuaState);
    RegisterAbilityBookFunctions(*LuaState);
    SoundScriptFunctions::RegisterShared(*LuaState);
    SoundScriptFunctions::RegisterGamePlay(*LuaState);
}

// An exact, case-sensitive match; the table index becomes the state. The name must not be null,
// because std::strcmp reads it.
EntityState OScriptSystem::StringToEntityState(const char* name) {
    for (int32_t state = 0; state < kEntityStateNameCount; ++state)
        if (std::strcmp(name, kEntityStateNames[state]) == 0) return static_cast<EntityState>(state);
    return ENTITY_STATE_INVALID;
}

std::string OScriptSystem::GetScriptStatePath() const {
    const std::string relative =
        String_Format(kScriptStateFile, static_cast<unsigned>(Module->GetActiveProfileDirNum()),
                      Module->GetMapID().c_str());
    return OFileSystem::MakeUserPath(relative.c_str());
}

void OScriptSystem::SaveGamePlay(OGameSaver& saver) {
    O_ASSERT(LuaState);
    // Timers come first, both here and in LoadGamePlay, so the saver reads them back in the order
    // it wrote them.
    ScriptTimer.SaveGamePlay(saver);
    luakit::ValueWriter writer(*LuaState);
    const std::string text = writer.writeGlobal(kScriptStateName);
    // Writer warnings are only logged; they do not stop the save.
    for (const std::string& warning : writer.warnings())
        O_WARNING("Saved script state: %s", warning.c_str());
    const std::string path = GetScriptStatePath();
    OFileCommit* commit = saver.GetCommit();
    O_ASSERT(commit);
    // A missing commit and a failed write both end the save with kWriteError.
    if (!commit || !commit->WriteFile(path, text)) {
        O_WARNING("Saved script state not written: %s", path.c_str());
        throw kWriteError;
    }
}

void OScriptSystem::LoadGamePlay(OGameSaver& saver) {
    O_ASSERT(LuaState);
    // The timers are already restored if the file read or parse below throws.
    ScriptTimer.LoadGamePlay(saver);
    const std::string path = GetScriptStatePath();
    const std::string text = ReadScriptState(path);
    // Read as data: a save file that was edited or shared runs nothing.
    luakit::ValueReader reader(*LuaState);
    // On refusal the warning gives the file, the reader's line and its message before throwing.
    if (!reader.readGlobal(kScriptStateName, text.data(), text.size())) {
        O_WARNING("Saved script state refused: %s:%d: %s", path.c_str(), reader.errorLine(),
                  reader.errorMessage().c_str());
        throw kExecutionError;
    }
}
