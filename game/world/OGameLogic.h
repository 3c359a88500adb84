#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/xmldata/OXmlDataElement.h"
#include "game/world/ILogic.h"

class OWorld;
class OXmlData;

// The logic of game play: every location of the map's worlds file with its
// close-up nooks, plus the "ability" and "missclick" worlds every map has.
// One location is the active world, at most one nook the active nook. The
// worlds file is read one location (with its nooks) per call, so that the
// small loading screen can show progress.
class OGameLogic : public ILogic {
public:
    static constexpr const char* kAbilityWorldID = "ability";
    static constexpr const char* kMissClickWorldID = "missclick";
    static constexpr float kDefaultCameraPosY = 85.0f;

    OGameLogic() = default;
    // Gives the file back, deactivates the active world (dropping its sound
    // group) and nook, and deletes every world.
    ~OGameLogic() override;

    // Without checks: the world registered under the active id.
    IWorld* GetCurrentWorld() override;
    // The open nook, the ability and miss-click worlds, then the active
    // location; nothing else ticks.
    void Tick(uint64_t tick, int32_t tickFps) override;
    const char* GetActiveWorldID() override { return ActiveWorldID.c_str(); }
    IWorld* GetActiveWorld() override;
    const char* GetActiveNookID() override { return ActiveNookID.c_str(); }
    IWorld* GetActiveNook() override;
    // The worlds in id order, the active ids, the tick timer and count.
    void SaveGamePlay(OGameSaver& saver) override;
    // The worlds must exist already. A bad record throws its text.
    void LoadGamePlay(OGameSaver& saver) override;
    IWorld* FindWorld(const char* id) override;

    // Opens "maps/<map>_worlds.xml" of the selected map; fatal when it
    // cannot be read.
    void Create();
    // The locations of the file (nooks not counted).
    int32_t GetWorldsNum();
    // Creates the next location and its nooks; true while locations remain.
    bool LoadOneWorld();
    // Swaps the active location and its sound group "world_<id>".
    void SetActiveWorld(const char* id);
    // "" closes the nook; an id opens it and raises "OnNookStart_<id>".
    void SetActiveNook(const char* id);
    // Fatal when no location or nook has that id.
    OWorld* GetWorld(const char* id);
    // The active world's steps sound, when it has one.
    void PlayStepsSound();
    // The active world's camera height, 85 when it gives none.
    float GetCameraPosY();

    std::string ActiveWorldID;
    std::string ActiveNookID;
    // Looked up by the script's and the hints' plain texts without a copy.
    std::map<std::string, OWorld*, std::less<>> Worlds;
    OWorld* AbilityWorld = nullptr;
    OWorld* MissClickWorld = nullptr;
    bool WorldsLoaded = false;
    OXmlData* WorldLoadXmlData = nullptr;
    OXmlDataElement WorldLoadElement;

private:
    void CloseFile();
    // Makes and registers the world of the element's "id".
    void AddWorld(const OXmlDataElement& element);
    // The active world, fatal when there is none.
    OWorld* RequireActiveWorld();
    static OWorld* MakeSpecialWorld(const char* id, ILogic* logic);
    // Looked up without adding: a save may name a world the file lacks.
    void RequireSavedWorld(const std::string& id);
    // Every entity's timer must name one of the logic's timers.
    void CheckEntityTimers();
};
