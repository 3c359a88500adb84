/*
 * Runs the item lists of hidden-object scenes, one sHOGData per world id. Start draws a scene's
 * names once and fills its slots. Each find reported to OnItemEntityClickedTimerFinished frees
 * that name's slot and moves the next waiting name in; when no name is left, the final object
 * becomes pickable, and OnLastItemPickedUp then drops the list. Hints read the current list and
 * the world's entities, and ValidateLoaded checks loaded lists against the logic's worlds.
 */
#include "game/play/hog/OHOGManager.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/OGameSaver.h"
#include "engine/core/OGameSaverBlock.h"
#include "engine/core/Random.h"
#include "engine/core/StringTools.h"
#include "game/entity/OEntity.h"
#include "game/entity/OEntityProto.h"
#include "game/entity/OHiddenObject.h"
#include "game/main/OSettings.h"
#include "game/play/OGameManager.h"
#include "game/play/OHintManager.h"
#include "game/play/PlayAssert.h"
#include "game/script/OScriptSystem.h"
#include "game/script/ScriptEventNames.h"
#include "game/world/ILogic.h"
#include "game/world/IWorld.h"

namespace {

// Known at compile time, so it can size the array in ShowRandomHint.
constexpr int32_t kNumSlots = OSettings::GetNumAppearedItemNamesOnHiddenObjectScreens();
// The count handed to the scene counts the two red items.
constexpr int32_t kNumRedItems = 2;

constexpr char kBadSlot[] = "OHOGManager Loading error: invalid slot";
constexpr char kUnknownWorld[] = "OHOGManager Loading error: unknown world";
constexpr char kUnknownEntity[] = "OHOGManager Loading error: unknown entity";

bool IsSlot(int32_t slot) { return slot >= 0 && slot < kNumSlots; }

OEntity* RequireEntity(IWorld* world, const std::string& scriptID) {
    OEntity* entity = world->GetEntity(scriptID.c_str());
    O_PLAY_ASSERT(entity, "e");
    return entity;
}

// "The event data is not set": the script reads what the last event left.
void CallScriptEvent(const char* format, const std::string& name) {
    // Nothing is raised when no script system exists; the name fills the event's format.
    if (OScriptSystem::Exists()) OScriptSystem::G()->CallEventFunction(String_Format(format, name.c_str()).c_str());
}

}  // namespace

void OHOGManager::sHOGData::Initialize(IWorld* world, int32_t count, const std::string& red1,
                                       const std::string& red2, const std::string& finalItem) {
    RedItemName1 = red1;
    RedItemName2 = red2;
    FinalItemScriptID = finalItem;
    Finished = false;
    // Below two the world would be asked for a negative count: all its items.
    world->GetRandomHOGItems(std::max(count - kNumRedItems, 0), NotAppearedItemNames);
    NotAppearedItemNames.push_back(red1);
    NotAppearedItemNames.push_back(red2);
    // Shuffling mixes the red items among the drawn names, so they may show in any slot and at any
    // point.
    Random::Shuffle(NotAppearedItemNames.begin(), NotAppearedItemNames.end());
    // One call per slot. With fewer names than slots the rest stay free, since each later call
    // returns -1 once nothing waits.
    for (int32_t i = 0; i < kNumSlots; ++i) AddNewAppearedItemName(world);
}

int32_t OHOGManager::sHOGData::AddNewAppearedItemName(IWorld* world) {
    if (NotAppearedItemNames.empty()) return -1;
    int32_t slot = 0;
    while (slot < kNumSlots && !AppearedItemNames[slot].empty()) ++slot;
    if (slot == kNumSlots) return -1;
    const std::string name = NotAppearedItemNames.front();
    NotAppearedItemNames.erase(NotAppearedItemNames.begin());
    AppearedItemNames[slot] = name;
    // A red item only raises its event. Any other name needs its entity in the world, which
    // becomes clickable.
    if (IsRedItem(name))
        CallScriptEvent(script_event::kOnRedItemAppearInList, name);
    else
        RequireEntity(world, name)->SetState(ENTITY_STATE_CLICKABLE);
    return slot;
}

void OHOGManager::sHOGData::RemoveItemName(const std::string& name) {
    const int32_t slot = GetSlotOfItemName(name);
    if (slot >= 0) AppearedItemNames[slot].clear();
}

int32_t OHOGManager::sHOGData::GetSlotOfItemName(const std::string& name) const {
    // The map goes through slots in ascending order, so for a duplicate name the lowest slot is
    // returned.
    for (const auto& [slot, item] : AppearedItemNames)
        if (item == name) return slot;
    return -1;
}

int32_t OHOGManager::sHOGData::GetNumRemainingItemNames() const {
    // Empty entries left by slot scans are not counted. With 8 names shown and 2 waiting the
    // result is 10, red items included.
    const auto shown = std::count_if(AppearedItemNames.begin(), AppearedItemNames.end(),
                                     [](const auto& entry) { return !entry.second.empty(); });
    return static_cast<int32_t>(shown + static_cast<std::ptrdiff_t>(NotAppearedItemNames.size()));
}

void OHOGManager::sHOGData::SaveGamePlay(OGameSaver& saver) const {
    saver.WriteMarker();
    saver.Write(RedItemName1);
    saver.Write(RedItemName2);
    saver.Write(FinalItemScriptID);
    saver.Write(Finished);
    SaveBlock(saver, AppearedItemNames, [&](const auto& entry) {
        saver.Write(entry.first);
        saver.Write(entry.second);
    });
    SaveBlock(saver, NotAppearedItemNames, [&](const std::string& name) { saver.Write(name); });
}

void OHOGManager::sHOGData::LoadGamePlay(OGameSaver& saver) {
    saver.ReadMarker();
    saver.Read(RedItemName1);
    saver.Read(RedItemName2);
    saver.Read(FinalItemScriptID);
    saver.Read(Finished);
    AppearedItemNames.clear();
    LoadBlock(saver, [&] {
        int32_t slot = -1;
        saver.Read(slot);
        // A slot outside 0..kNumSlots-1 throws before anything is stored under it.
        if (!IsSlot(slot)) throw kBadSlot;
        saver.Read(AppearedItemNames[slot]);
    });
    NotAppearedItemNames.clear();
    LoadBlock(saver, [&] { saver.Read(NotAppearedItemNames.emplace_back()); });
}

void OHOGManager::Start(const char* worldID, int32_t count, const char* red1, const char* red2,
                        const char* finalItem) {
    // A new world id gets a null entry here, which is filled once; the world must then exist in
    // the logic.
    std::unique_ptr<sHOGData>& data = HOGDatas[worldID];
    if (!data) {
        data = std::make_unique<sHOGData>();
        data->Initialize(RequireWorld(worldID), count, red1, red2, finalItem);
    }
    CurrentHOGWorldID = worldID;
    Changed = true;
}

OHOGManager::sHOGData* OHOGManager::GetHOGData() {
    auto found = HOGDatas.find(CurrentHOGWorldID);
    return found == HOGDatas.end() ? nullptr : found->second.get();
}

void OHOGManager::OnItemEntityClickedTimerFinished(const std::string& scriptID) {
    sHOGData* data = GetHOGData();
    // A hidden object the script made clickable outside a scene.
    if (!data) return;
    IWorld* world = RequireWorld(CurrentHOGWorldID);
    // The name is removed before the add, so the freed slot is refilled when it is the lowest free
    // one. NewItemSlot becomes -1 when nothing waited.
    data->RemoveItemName(scriptID);
    NewItemSlot = data->AddNewAppearedItemName(world);
    // Red names count too, so in a list of 10 names every one must be reported here before the
    // final object becomes pickable.
    if (data->GetNumRemainingItemNames() == 0)
        RequireEntity(world, data->FinalItemScriptID)->SetState(ENTITY_STATE_PICKUP_TO_INVENTORY);
    Changed = true;
}

int32_t OHOGManager::GetNumRemainingItemNames() {
    const sHOGData* data = GetHOGData();
    return data ? data->GetNumRemainingItemNames() : 0;
}

void OHOGManager::OnLastItemPickedUp() {
    sHOGData* data = GetHOGData();
    if (!data) return;
    // The script may start another scene from the event.
    const std::string worldID = CurrentHOGWorldID;
    data->Finished = true;
    CallScriptEvent(script_event::kOnLastItemPickedUp, data->FinalItemScriptID);
    OGameManager::G()->GameMode = OGameManager::GAME_MODE_ADVENTURE;
    // The finished id stays current, but GetHOGData finds nothing for it until another Start.
    HOGDatas.erase(worldID);
}

std::string OHOGManager::GetItemName(int32_t slot) {
    O_PLAY_ASSERT(IsSlot(slot), "slot >= 0 && slot < OSettings::G()->GetNumAppearedItemNamesOnHiddenObjectScreens()");
    const sHOGData* data = GetHOGData();
    if (!data) return "";
    auto found = data->AppearedItemNames.find(slot);
    if (found == data->AppearedItemNames.end() || found->second.empty()) return "";
    // The slot holds the entity's script id; the player is shown its prototype's name.
    return RequireEntity(RequireWorld(CurrentHOGWorldID), found->second)->Proto->Name;
}

// The entity of a list entry the player can still see and click.
bool OHOGManager::IsHintable(const std::string& name) {
    if (name.empty()) return false;
    // Red items are always hintable and need no entity lookup.
    if (IsRedItem(name)) return true;
    OEntity* entity = RequireEntity(RequireWorld(CurrentHOGWorldID), name);
    return !entity->Hidden && entity->Visible && entity->State != ENTITY_STATE_NOT_CLICKABLE;
}

void OHOGManager::ShowHint(int32_t slot) {
    O_PLAY_ASSERT(IsSlot(slot), "slot >= 0 && slot < OSettings::G()->GetNumAppearedItemNamesOnHiddenObjectScreens()");
    const sHOGData* data = GetHOGData();
    if (!data) return;
    auto found = data->AppearedItemNames.find(slot);
    if (found == data->AppearedItemNames.end() || found->second.empty()) return;
    const std::string name = found->second;
    // A hint is used up only when one is ready and the entry is hintable; otherwise nothing
    // changes.
    if (!OHintManager::G()->IsHintReady()) return;
    if (!IsHintable(name)) return;
    OHintManager::G()->OnHintUsed();
    ShowHintEffect(name);
    // For a red item the hint manager is also told, with the scene's world id.
    if (IsRedItem(name)) OHintManager::G()->OnRedItemHintPressed(CurrentHOGWorldID, name);
}

void OHOGManager::ShowRandomHint() {
    const sHOGData* data = GetHOGData();
    if (!data) return;
    int32_t slots[kNumSlots];
    int32_t count = 0;
    for (const auto& [slot, name] : data->AppearedItemNames)
        if (IsSlot(slot) && IsHintable(name)) slots[count++] = slot;
    if (count > 0) ShowHint(slots[Random::Next() % count]);
}

void OHOGManager::ShowLastItemHint() {
    const sHOGData* data = GetHOGData();
    if (!data || !OHintManager::G()->IsHintReady()) return;
    OHintManager::G()->OnHintUsed();
    // Aims at the final object whether or not the list is done.
    ShowHintEffect(data->FinalItemScriptID);
}

void OHOGManager::ShowHintEffect(const std::string& scriptID) {
    OHintManager::G()->ResetZoomAndSwipe();
    OEntity* entity = RequireEntity(RequireWorld(CurrentHOGWorldID), scriptID);
    // The same visibility test as IsHintable; a hidden or unclickable entity gets no effect.
    if (!entity->Hidden && entity->Visible && entity->State != ENTITY_STATE_NOT_CLICKABLE)
        entity->CreateHintEffect(false);
}

bool OHOGManager::IsRedItem(const std::string& name) {
    const sHOGData* data = GetHOGData();
    return data && data->IsRedItem(name);
}

void OHOGManager::Cheat_AutomaticallyFindsAllHOItems() {
    sHOGData* data = GetHOGData();
    if (!data) return;
    IWorld* world = RequireWorld(CurrentHOGWorldID);
    // The slot advances only past empty and red entries. A found name's slot is refilled and
    // looked at again, so names moved in later are found too. The walk ends when every slot is
    // empty or red.
    for (int32_t slot = 0; slot < kNumSlots;) {
        const std::string name = data->AppearedItemNames[slot];
        if (name.empty() || data->IsRedItem(name)) {
            ++slot;
            continue;
        }
        OEntity* entity = RequireEntity(world, name);
        O_PLAY_ASSERT(entity->EntityID.Class == ENTITY_CLASS_HIDDEN_OBJECT, "e");
        static_cast<OHiddenObject*>(entity)->StartFoundFadeOut();
        OnItemEntityClickedTimerFinished(entity->ScriptID);
        // A red item's event may have started another scene: the names
        // found from then on would be looked for in its list, never leave
        // this one, and the walk would not end.
        if (GetHOGData() != data) return;
    }
}

void OHOGManager::SaveGamePlay(OGameSaver& saver) const {
    saver.WriteMarker();
    // Each list follows its world id with its own marker, in the map's key order.
    SaveBlock(saver, HOGDatas, [&](const auto& entry) {
        saver.Write(entry.first);
        entry.second->SaveGamePlay(saver);
    });
    saver.Write(CurrentHOGWorldID);
    // Loading sets Changed, so that the HUD rebuilds the list.
    saver.Write(true);
}

void OHOGManager::LoadGamePlay(OGameSaver& saver) {
    saver.ReadMarker();
    // Old lists are dropped first, so a stream replaces them rather than merging.
    HOGDatas.clear();
    LoadBlock(saver, [&] {
        std::string worldID;
        saver.Read(worldID);
        auto data = std::make_unique<sHOGData>();
        data->LoadGamePlay(saver);
        HOGDatas[worldID] = std::move(data);
    });
    saver.Read(CurrentHOGWorldID);
    saver.Read(Changed);
}

void OHOGManager::ValidateLoaded() {
    for (const auto& [worldID, data] : HOGDatas) {
        // Asks the logic directly, so an unknown world throws here instead of reaching the play
        // assertion in RequireWorld.
        IWorld* world = Logic->FindWorld(worldID.c_str());
        if (!world) throw kUnknownWorld;
        const auto require = [world](const std::string& name) {
            // Empty names are skipped, as free slots hold them.
            if (!name.empty() && !world->GetEntity(name.c_str())) throw kUnknownEntity;
        };
        for (const std::string& name : {data->RedItemName1, data->RedItemName2, data->FinalItemScriptID})
            require(name);
        for (const auto& entry : data->AppearedItemNames) require(entry.second);
        for (const std::string& name : data->NotAppearedItemNames) {
            // An empty name would move into a slot as a free one.
            if (name.empty() && !data->IsRedItem(name)) throw kUnknownEntity;
            require(name);
        }
    }
}

IWorld* OHOGManager::RequireWorld(const std::string& worldID) {
    // A null Logic counts as a missing world.
    IWorld* world = Logic ? Logic->FindWorld(worldID.c_str()) : nullptr;
    O_PLAY_ASSERT(world, "w");
    return world;
}
