#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Singleton.h"
#include "game/main/OModule.h"
#include "game/script/OScriptSystemCutscene.h"

// Stand-in for the cut-scene module until cut-scenes are built: a module
// with the cut-scene's script system, and a cut-scene that ends as soon as it
// starts.
class OCutsceneModule final : public OModule, public OScriptSystemCutscene::IModule {
    O_SINGLETON(OCutsceneModule);

public:
    // The routers on the precise clock and the script system; then posts the
    // cut-scene's end to the primary game window, which acts on it after
    // this frame's update.
    bool Create() override;
    // The script timers, then "OnEverySecond" once a second.
    void Tick(uint64_t tick, int32_t tickFps) override;
    void SetPauseDescendant(bool pause) override {}

    uint64_t GetTickCount() const override { return OModule::GetTickCount(); }
    // The selected map of the active progress.
    std::string GetMapID() const override;
    // "cutscene_%02u" of the progress's cut-scene number.
    std::string GetCutsceneID() const override;
    // No worlds until cut-scenes are played.
    ILogic* GetLogic() const override { return nullptr; }

private:
    OCutsceneModule() = default;
    ~OCutsceneModule() override;
};
