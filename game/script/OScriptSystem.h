#pragma once

#include <string>

#include "engine/core/Singleton.h"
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

    protected:
        ~IModule() = default;
    };
    // The module registers itself before New and clears itself when it goes.
    static void SetModule(IModule* module) { Module = module; }

    void Create() override;
    void FillEventTable(luakit::Table& table) override;
    void RegisterScriptFunctions() override;

private:
    OScriptSystem();
    ~OScriptSystem();

    static inline IModule* Module = nullptr;
};
