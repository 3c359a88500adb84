#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/OIdx.h"
#include "engine/core/Singleton.h"
#include "game/play/StandInCalls.h"

class ILogic;
class OGameSaver;

// The hint button's logic. Location scripts register, per world, which
// entities open a nook, which lead to another world and which ids actuate
// which entity; the search for the next thing to do reads them. The
// registrations and the recharge state are saved with the game play.
class OHintManager {
    O_SINGLETON(OHintManager);

public:
    // The registrations of one world, keyed by entity script id. Maps
    // compare their keys as byte strings: their order is the search order.
    struct sWorldData {
        // The ids that actuate one entity, in registration order: item
        // names, or "click" for a plain click. Repeats are kept.
        struct sIDData {
            std::vector<std::string> IDs;
            bool operator==(const sIDData&) const = default;
        };

        std::map<std::string, std::string> MagnifierNookIDs;
        std::map<std::string, std::string> ArrowWorldIDs;
        std::map<std::string, sIDData> ActuationItemIDs;
        bool operator==(const sWorldData&) const = default;
    };

    static constexpr const char* kNowhere = "nowhere";
    static constexpr const char* kClick = "click";
    static constexpr const char* kDeleteClick = "delete_click";
    static constexpr int32_t kRechargeSeconds = 45;

    // The hint calls of the game-play module still only count here.
    void Create(ILogic* logic) { Logic = logic, Calls.Count("Create"); }
    void Tick(int32_t tickFps) { Calls.Count("Tick"); }
    void MakeHintReady() { Calls.Count("MakeHintReady"); }
    // The HUD's hint button in each kind of scene; counted until the search is built.
    void UseAdventureHint() { Calls.Count("UseAdventureHint"); }
    void UseReverseHOHint() { Calls.Count("UseReverseHOHint"); }
    void UseSpiritHOHint() { Calls.Count("UseSpiritHOHint"); }

    // The entity opens that nook; an older entry is replaced.
    void RegisterMagnifier(const std::string& worldID, const std::string& entityID, const std::string& nookID);
    // The entity leads to the target world; "nowhere" changes nothing.
    void RegisterArrow(const std::string& worldID, const std::string& entityID, const std::string& targetWorldID);
    // Appends the id to the entity's actuation ids; "delete_click" removes
    // the first "click" instead (none: nothing).
    void RegisterActuation(const std::string& id, const std::string& worldID, const std::string& entityID);

    void SaveGamePlay(OGameSaver& saver) const;
    // Throws "Missing marker" when the sections do not line up.
    void LoadGamePlay(OGameSaver& saver);
    // After a load: throws when a registration names a world, nook or arrow
    // target that `isWorld` does not know, which the next hint search would
    // die on. Entities are not checked: scripts delete registered ones.
    void ValidateLoaded(const std::function<bool(const std::string&)>& isWorld) const;

    std::map<std::string, sWorldData> WorldDatas;
    ILogic* Logic = nullptr;
    float RechargePercent = 100.0f;
    OIdx RechargeTimerIdx = -1;
    int32_t RechargeSeconds = kRechargeSeconds;
    sStandInCalls Calls;

private:
    OHintManager() = default;
    ~OHintManager() = default;
};
