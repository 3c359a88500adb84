#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Singleton.h"
#include "game/main/OModule.h"
#include "game/script/OScriptSystemMenu.h"

class OMenuStartArea;

// Stand-in for the main-menu module until the menu is built: a module with
// its world id and its script system, and an area on the primary window that
// starts the chapter.
class OMenuModule final : public OModule, public OScriptSystemMenu::IModule {
    O_SINGLETON(OMenuModule);

public:
    // Names the menu world, its files and its script.
    void SetMenuWorldID(const char* id) { MenuWordID = id; }
    // The routers on the precise clock, then the script system, which
    // hears "OnBeforeFirstTick"; then the default mouse shows and the start
    // area waits for the click.
    bool Create() override;
    // The script timers, then "OnEverySecond" once a second.
    void Tick(uint64_t tick, int32_t tickFps) override;
    void SetPauseDescendant(bool pause) override {}

    uint64_t GetTickCount() const override { return OModule::GetTickCount(); }
    std::string GetMenuWorldID() const override { return MenuWordID; }

    std::string MenuWordID;
    OMenuStartArea* StartArea = nullptr;

private:
    OMenuModule() = default;
    // The script hears "OnMenuStop" before its system goes.
    ~OMenuModule() override;
};
