#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/OIdx.h"
#include "engine/core/Singleton.h"

class ILogic;
class IWorld;
class OEntity;
class OGameSaver;

// What the hints ask of the game-play module around them; tests install
// their own (null: the game-play module itself).
class IHintOutput {
public:
    virtual ~IHintOutput() = default;
    virtual void ResetZoomAndSwipe() = 0;
    // Queues a message for the message bubble.
    virtual void QueueMessage(const char* messageID) = 0;
};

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
    static constexpr int32_t kAdventureRechargeSeconds = 27;
    static constexpr const char* kNothingToDo = "message_hint_nothing_to_do";
    static constexpr const char* kNotReady = "message_hint_button_pressed_but_not_ready";

    // Recharge: the hint is ready from the start; a hint that showed
    // something starts a recharge at the next tick, whose length the
    // difficulty multiplies.
    void Create(ILogic* logic);
    void Tick(int32_t tickFps);
    // Not ready: queues the not-ready message.
    bool IsHintReady();
    void UseAdventureHint();
    void UseSpiritHOHint();
    void UseReverseHOHint();
    // A hidden-object scene showed a hint.
    void OnHintUsed();
    void MakeHintReady();

    // The scene's script marks, per candidate entity, whether it leads
    // towards the red item by setting `RedItemHintGood`.
    void OnRedItemHintPressed(const std::string& worldID, const std::string& redItemName);
    bool OnSpiritHOHintPressed();
    bool OnReverseHOHintPressed();
    // True when an entity (not an arrow) was marked.
    bool OnAdventureHintPressed();

    // The hint groups, each picking one of its candidates at random.
    OEntity* FindOneEntityFromHintGroup01PickUpItems(const std::string& worldID);
    OEntity* FindOneEntityFromHintGroup02DirectUseItems(const std::string& worldID);
    OEntity* FindOneEntityFromHintGroup03InNookUseItems(const std::string& worldID);
    OEntity* FindOneEntityFromHintGroup04NotClickedMagnifiers(const std::string& worldID);
    OEntity* FindOneEntityFromHintGroup05HOGsAndMinigames(const std::string& worldID);
    // The groups in order, group 4 only while `ExamineMagnifiers`.
    OEntity* FindOneEntity(const std::string& worldID);
    void AddNeighbourWorldsToExamine(const std::string& worldID);
    // Nearest first through the arrows: marks the start world's arrow
    // towards the first world with something to do.
    bool ShowOneArrow(const std::string& worldID);
    void ShowAllArrows(const std::string& worldID);
    // The active view's zoom and swipe back to rest before a mark shows.
    void ResetZoomAndSwipe();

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
    // die on, or when the recharge timer names no timer of the logic, which
    // would end the game at the next press. Entities are not checked:
    // scripts delete registered ones.
    void ValidateLoaded(const std::function<bool(const std::string&)>& isWorld) const;

    std::map<std::string, sWorldData> WorldDatas;
    ILogic* Logic = nullptr;
    float RechargePercent = 100.0f;
    OIdx RechargeTimerIdx = -1;
    int32_t RechargeSeconds = kRechargeSeconds;
    bool ExamineMagnifiers = true;
    // {arrow id of the start world, world id}: the neighbour search's list.
    std::vector<std::pair<std::string, std::string>> WorldsToExamine;
    IHintOutput* Output = nullptr;

private:
    OHintManager() = default;
    ~OHintManager();

    using Candidates = std::vector<OEntity*>;
    template <typename Rule>
    OEntity* PickFromGroup(Candidates& candidates, const std::string& worldID, Rule rule);
    bool IsUsable(const std::string& id) const;
    bool IsDirectlyUsable(OEntity& entity, const sWorldData& data) const;
    IWorld& World(const std::string& id) const;
    // The open nook's id, else the active world's.
    const char* ActiveLocationID() const;
    // "<format with the location's id>" to the script.
    void CallLocationEvent(const char* format);
    // A record at the end of the list, reusing a cleared one's strings.
    std::pair<std::string, std::string>& AddWorldToExamine();
    void ClearWorldsToExamine();
    void DeleteRechargeTimer();
    bool Use(bool (OHintManager::*search)(), int32_t rechargeSeconds);
    bool OnHOHintPressed(const char* eventName);
    void QueueMessage(const char* messageID);

    // Kept between presses, with what they have grown to: a press allocates
    // nothing once one like it has run.
    Candidates PickUps, DirectUses, InNookUses, Magnifiers, Entries;
    std::vector<std::pair<std::string, std::string>> SpareRecords;
    std::string Examined, Location, EventName;
};
