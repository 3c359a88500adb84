#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Singleton.h"
#include "game/main/OModule.h"
#include "game/script/OScriptSystemCutscene.h"

class OCutsceneLogic;
class OCutsceneView;
class OXmlData;

// A cut-scene as a module: its resource block, its properties, a logic with
// the stage world, the lightning over it, its script and the view that runs
// the stages' timeline. The game creates it with New and Create; the view
// announces the end, on which the game deletes it.
class OCutsceneModule final : public OModule, public OScriptSystemCutscene::IModule {
    O_SINGLETON(OCutsceneModule);

public:
    // The cut-scene of the active progress, its block loaded whole, then the
    // logic, the lightning, the script, the routers and the view. Always true.
    bool Create() override;
    // The logic (unless paused), the lightning (with a frequency), the
    // script timers, and "OnEverySecond" on every module tick that is a
    // whole second.
    void Tick(uint64_t tick, int32_t tickFps) override;
    // The logic pauses with the module.
    void SetPauseDescendant(bool pause) override;

    uint64_t GetTickCount() const override { return OModule::GetTickCount(); }
    // The selected map of the active progress.
    std::string GetMapID() const override;
    std::string GetCutsceneID() const override { return CutsceneID; }
    ILogic* GetLogic() const override;
    std::string GetStageWorldID() const { return StageWorldID; }

    OCutsceneLogic* CutsceneLogic = nullptr;
    OCutsceneView* CutsceneView = nullptr;
    std::string CutsceneID;
    std::string StageWorldID;
    OXmlData* PropertiesData = nullptr;

private:
    OCutsceneModule() = default;
    // Lightning, view, logic with the world; a stage still loaded has its
    // transformations unloaded (quietly); the properties, the block, the
    // script.
    ~OCutsceneModule() override;

    // "cutscenes_<map id>/<cut-scene id><suffix>".
    std::string CutsceneFile(const char* suffix) const;
    void LoadResourceBlock();
    void UnloadStageTransformations();
};
