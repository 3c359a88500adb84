#pragma once

#include <string>

#include "engine/core/Singleton.h"
#include "game/script/IScriptModule.h"
#include "game/script/OScriptSystemBase.h"

class ILogic;

// The main-menu module's script system: the menu world id, unchanged, is
// the file base ("menu" runs "menu.script" and its numbered files).
class OScriptSystemMenu final : public OScriptSystemBase {
    O_SINGLETON(OScriptSystemMenu);

public:
    // The main-menu module as its script system sees it.
    class IModule : public IScriptModule {
    public:
        virtual std::string GetMenuWorldID() const = 0;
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
        "OScriptSystemMenu::RegisterScriptFunctions::ScriptFunctionClass::ScriptFunction";

    void Create() override;
    void FillEventTable(luakit::Table& table) override;
    void RegisterTimerFunctions() override;
    void RegisterScriptFunctions() override;

private:
    OScriptSystemMenu();
    ~OScriptSystemMenu();

    static inline IModule* Module = nullptr;
};
