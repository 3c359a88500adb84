#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Singleton.h"
#include "game/entity/EntityState.h"
#include "game/script/IScriptModule.h"
#include "game/script/OScriptSystemBase.h"

// The game-play module's script system: "maps/<map id>" and its numbered
// files.
class OScriptSystem final : public OScriptSystemBase {
    O_SINGLETON(OScriptSystem);

public:
    // The game-play module as its script system sees it.
    class IModule : public IScriptModule {
    public:
        // The selected map id of the active progress record.
        virtual std::string GetMapID() const = 0;
        // The active profile's folder number ("data/%02u").
        virtual int32_t GetActiveProfileDirNum() const = 0;

    protected:
        ~IModule() = default;
    };
    // The module registers itself before New and clears itself when it goes.
    static void SetModule(IModule* module) { Module = module; }
    // Runs on each new system once its script files have run, before any
    // event reaches them; tests hook their own functions in here.
    static inline void (*CreatedHook)(OScriptSystem& system) = nullptr;

    void Create() override;
    void FillEventTable(luakit::Table& table) override;
    // The timers into the game save, then the global table `f` as Lua text
    // into "data/<profile>/<map>_script.save" below the user folder, as a
    // file of the game save's commit: both are put in place together.
    // Throws "Savegame write error" when that file cannot be written: the
    // game save then fails as a whole and the previous files stay.
    void SaveGamePlay(OGameSaver& saver) override;
    // The timers, then `f` from that file, read as data and never run; an
    // empty file leaves `f` as the scripts set it. A missing or refused file
    // throws, and `f` stays as it was.
    void LoadGamePlay(OGameSaver& saver) override;
    void RegisterTimerFunctions() override;
    void RegisterScriptFunctions() override;

    // The interaction state a script names; 0 for a name outside the table
    // (letter case counts).
    static EntityState StringToEntityState(const char* name);

    // The full path of the saved script state of the module's profile and map.
    std::string GetScriptStatePath() const;

private:
    OScriptSystem();
    ~OScriptSystem();

    static inline IModule* Module = nullptr;
};
