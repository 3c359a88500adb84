#pragma once

#include <string>

#include "engine/core/Singleton.h"
#include "game/script/IScriptModule.h"
#include "game/script/OScriptSystemBase.h"

class ILogic;

// The cut-scene module's script system: "cutscenes_<map id>/<cut-scene id>"
// and its numbered files.
class OScriptSystemCutscene final : public OScriptSystemBase {
    O_SINGLETON(OScriptSystemCutscene);

public:
    // The cut-scene module as its script system sees it.
    class IModule : public IScriptModule {
    public:
        // The selected map id of the active progress record.
        virtual std::string GetMapID() const = 0;
        // The cut-scene played ("cutscene_00").
        virtual std::string GetCutsceneID() const = 0;
        // The logic whose current world the entity functions act on; null
        // while there is none.
        virtual ILogic* GetLogic() const = 0;

    protected:
        ~IModule() = default;
    };
    // The module registers itself before New and clears itself when it goes.
    static void SetModule(IModule* module) { Module = module; }
    static IModule* GetModule() { return Module; }
    static constexpr const char* kScriptFunctionContext =
        "OScriptSystemCutscene::RegisterScriptFunctions::ScriptFunctionClass::ScriptFunction";

    void Create() override;
    void FillEventTable(luakit::Table& table) override;
    void RegisterTimerFunctions() override;
    void RegisterScriptFunctions() override;

private:
    OScriptSystemCutscene();
    ~OScriptSystemCutscene();

    static inline IModule* Module = nullptr;
};
