#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Singleton.h"
#include "game/main/OModule.h"
#include "game/script/OScriptSystemMenu.h"

class OMenuLogic;
class OMenuView;

// The main menu as a module: a logic with the one menu world, the lightning
// over it, the menu script and the view drawn on the primary game window.
// The game creates it with New, SetMenuWorldID and Create.
class OMenuModule final : public OModule, public OScriptSystemMenu::IModule {
    O_SINGLETON(OMenuModule);

public:
    // Names the menu world, its files and its script.
    void SetMenuWorldID(const char* id) { MenuWordID = id; }
    // The logic with its world, the lightning, the script, the routers on
    // the precise clock, the view; a module that has not ticked yet runs
    // "OnBeforeFirstTick". Always true.
    bool Create() override;
    // The logic (unless paused), the lightning (with a frequency), the
    // script timers, and "OnEverySecond" on every module tick that is a
    // whole second.
    void Tick(uint64_t tick, int32_t tickFps) override;
    // The logic pauses with the module.
    void SetPauseDescendant(bool pause) override;

    uint64_t GetTickCount() const override { return OModule::GetTickCount(); }
    std::string GetMenuWorldID() const override { return MenuWordID; }
    ILogic* GetLogic() const override;

    OMenuLogic* MenuLogic = nullptr;
    OMenuView* MenuView = nullptr;
    std::string MenuWordID;

private:
    OMenuModule() = default;
    // Lightning, view, logic; the menu's resource block; "OnMenuStop", then
    // the script system.
    ~OMenuModule() override;

    void UnloadResourceBlock();
    void DeleteScriptSystem();
};
