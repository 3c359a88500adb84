#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "game/play/StandInCalls.h"

class ILogic;
class IWorld;
class OGameSaver;

// The item lists of the hidden-object scenes: per scene entered and not yet
// finished, the names shown in the eight slots, the names still waiting, the
// two red items the script makes findable itself and the final object picked
// up once the list is done. A found name leaves its slot when the hidden
// object reports it, and the next waiting name takes the lowest free slot.
class OHOGManager {
    O_SINGLETON(OHOGManager);

public:
    // One scene's list.
    struct sHOGData {
        // Takes the red and final items and draws the names: count - 2 of the
        // world's shown hidden objects (none below 2) and the two red items,
        // shuffled, then fills the slots.
        void Initialize(IWorld* world, int32_t count, const std::string& red1, const std::string& red2,
                        const std::string& finalItem);
        // The first waiting name moves into the lowest free slot: a red item
        // raises its event, another becomes clickable. The slot, or -1 when
        // nothing waits or no slot is free.
        int32_t AddNewAppearedItemName(IWorld* world);
        // Frees the lowest slot holding the name (none: nothing).
        void RemoveItemName(const std::string& name);
        // The slot holding the name, -1 when none.
        int32_t GetSlotOfItemName(const std::string& name) const;
        // Names in the slots and names still waiting.
        int32_t GetNumRemainingItemNames() const;
        bool IsRedItem(const std::string& name) const { return name == RedItemName1 || name == RedItemName2; }
        void SaveGamePlay(OGameSaver& saver) const;
        // Throws at a slot outside the list.
        void LoadGamePlay(OGameSaver& saver);

        std::string RedItemName1;
        std::string RedItemName2;
        std::string FinalItemScriptID;
        bool Finished = false;
        std::map<int32_t, std::string> AppearedItemNames;  // "" or no entry: a free slot
        std::vector<std::string> NotAppearedItemNames;     // in the order they will appear
    };

    // The scene becomes current; a scene entered for the first time gets a
    // new list, one already entered keeps its list and ignores the rest.
    void Start(const char* worldID, int32_t count, const char* red1, const char* red2, const char* finalItem);
    // The current scene's list, null when there is none.
    sHOGData* GetHOGData();
    // The hidden object of that name was found: its slot is refilled, and
    // the final object becomes pickable once the list is done.
    void OnItemEntityClickedTimerFinished(const std::string& scriptID);
    // Of the current scene; 0 without one.
    int32_t GetNumRemainingItemNames();
    // The final object was picked up: its event, adventure mode, and the
    // list goes (the scene id stays).
    void OnLastItemPickedUp();
    // The prototype name of the item shown in the slot, "" for a free slot.
    std::string GetItemName(int32_t slot);
    bool IsRedItem(const std::string& name);
    // The hints of the list; counted until the hint search is built. A
    // slot outside the eight is a broken invariant of the caller.
    void ShowHint(int32_t slot);
    void ShowRandomHint() { Calls.Count("ShowRandomHint"); }
    void ShowLastItemHint() { Calls.Count("ShowLastItemHint"); }
    // Finds every listed item but the red ones, refilled slots included.
    void Cheat_AutomaticallyFindsAllHOItems();

    void SaveGamePlay(OGameSaver& saver) const;
    // Throws when the stream does not hold the lists.
    void LoadGamePlay(OGameSaver& saver);
    // After a load: throws when a list names a world the logic lacks, or a
    // name without its entity there, which a later update would die on.
    void ValidateLoaded();

    ILogic* Logic = nullptr;
    std::map<std::string, std::unique_ptr<sHOGData>> HOGDatas;
    std::string CurrentHOGWorldID;  // kept after the scene is finished
    bool Changed = false;           // the HUD rebuilds the list and clears it
    int32_t NewItemSlot = -1;       // where a name appeared after the last find
    int32_t ClickedItemSlot = -1;   // of the item clicked last
    sStandInCalls Calls;

private:
    OHOGManager() = default;
    ~OHOGManager() = default;

    // The logic's world of that id; fatal when none.
    IWorld* RequireWorld(const std::string& worldID);
};
