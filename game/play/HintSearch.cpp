// The search for the next thing to do: the five hint groups over the worlds'
// registrations, the neighbour search through the arrows and the adventure
// hint press.
#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/StringTools.h"
#include "engine/main/Logger/ILogger.h"
#include "game/entity/OEntity.h"
#include "game/play/ability/OAbility.h"
#include "game/play/OHintManager.h"
#include "game/play/PlayAssert.h"
#include "game/play/hog/OReverseHOManager.h"
#include "game/play/hog/OSpiritHOManager.h"
#include "game/play/items/OInventory.h"
#include "game/script/OScriptSystem.h"
#include "game/script/ScriptEventNames.h"
#include "game/world/ILogic.h"
#include "game/world/IWorld.h"

namespace {

// Only entities that are neither hidden nor invisible count; every search below skips the rest.
bool IsLive(const OEntity& entity) { return !entity.Hidden && entity.Visible; }

// This relies on the pick-up states forming one unbroken range of EntityState.
bool IsPickUp(EntityState state) {
    return state >= ENTITY_STATE_PICKUP_TO_CURSOR && state <= ENTITY_STATE_PICKUP_TO_SPIRIT_HO;
}

// The arrow states are likewise taken as one range, from UP to RIGHT.
bool IsArrow(EntityState state) { return state >= ENTITY_STATE_UP && state <= ENTITY_STATE_RIGHT; }

bool IsActuation(EntityState state) {
    return state == ENTITY_STATE_ACTUATION || state == ENTITY_STATE_ACTUATION_WITH_PUSHABLE_CURSOR ||
           state == ENTITY_STATE_ACTUATION_WITH_PICKUP_CURSOR || state == ENTITY_STATE_ACTUATION_REVERSE_HO;
}

// Calls `visit` with each live entity of the world in slot order until it
// returns false.
template <typename Visit>
void ForEachLive(IWorld& world, Visit visit) {
    const OCollection<OEntity*>* entities = world.GetEntityCollection();
    // A world without an entity collection visits nothing.
    if (!entities) return;
    for (int32_t i = 0; i < entities->GetSize(); ++i) {
        // An empty slot is skipped, and the walk goes on.
        if (!entities->IsValid(i)) continue;
        OEntity* entity = (*entities)[i];
        // When visit returns false, the whole walk ends; the nook searches use this to stop at
        // their first find.
        if (IsLive(*entity) && !visit(*entity)) return;
    }
}

const std::vector<std::string>& IDsOf(const OHintManager::sWorldData& data, const std::string& entityID) {
    // The static empty list gives a reference that stays valid when the entity has no registered
    // item ids.
    static const std::vector<std::string> none;
    auto found = data.ActuationItemIDs.find(entityID);
    return found == data.ActuationItemIDs.end() ? none : found->second.IDs;
}

bool AbilityHolds(const std::vector<std::string>& ids) {
    // Without the ability bar, no ability entity counts as usable.
    if (!OAbility::Exists()) return false;
    return std::any_of(ids.begin(), ids.end(), [](const std::string& id) { return OAbility::G()->HasItem(id); });
}

}  // namespace

IWorld& OHintManager::World(const std::string& id) const {
    IWorld* world = Logic->FindWorld(id.c_str());
    // A world id that the logic does not know trips the play assert.
    O_PLAY_ASSERT(world, "w");
    return *world;
}

// An open nook's id comes before the active world's.
const char* OHintManager::ActiveLocationID() const {
    return Logic->GetActiveNook() ? Logic->GetActiveNookID() : Logic->GetActiveWorldID();
}

// Runs rule on each live entity of the world so it can push candidates, then draws one of them.
template <typename Rule>
OEntity* OHintManager::PickFromGroup(Candidates& candidates, const std::string& worldID, Rule rule) {
    // Each group keeps its own list, cleared so that only this world's finds remain.
    candidates.clear();
    ForEachLive(World(worldID), [&](OEntity& entity) {
        rule(entity, candidates);
        return true;
    });
    if (candidates.empty()) return nullptr;
    // Duplicates weigh the draw: a magnifier pushed twice among three entries is drawn two times
    // in three.
    return candidates[static_cast<size_t>(Random::Next()) % candidates.size()];
}

bool OHintManager::IsUsable(const std::string& id) const {
    // kClick is accepted without asking any bar.
    if (id == kClick) return true;
    // Then come the inventory and the spirit and reverse hidden-object bars, each only when its
    // manager exists and, for the bars, has inventory data.
    if (OInventory::Exists() && OInventory::G()->HasItem(id)) return true;
    if (OSpiritHOManager::Exists())
        if (const OSpiritHOBar* bar = OSpiritHOManager::G()->GetInventoryData(); bar && bar->HasItem(id)) return true;
    if (OReverseHOManager::Exists())
        if (const OReverseHOBar* bar = OReverseHOManager::G()->GetInventoryData(); bar && bar->HasItem(id))
            return true;
    return false;
}

// Steps 1 and 2 of the nook rule, and the whole of the direct-use rule.
bool OHintManager::IsDirectlyUsable(OEntity& entity, const sWorldData& data) const {
    // The state first: most entities are scenery, and the look-up compares texts.
    const bool ability = entity.State == ENTITY_STATE_ABILITY;
    // Every state other than ability and the actuation states is rejected here.
    if (!ability && !IsActuation(entity.State)) return false;
    const std::vector<std::string>& ids = IDsOf(data, entity.ScriptID);
    // An ability entity looks only in the ability bar, never in the inventory or the hidden-object
    // bars.
    if (ability) return AbilityHolds(ids);
    // An actuation entity needs at least one usable registered id; with none registered, it never
    // counts.
    return std::any_of(ids.begin(), ids.end(), [this](const std::string& id) { return IsUsable(id); });
}

// Group 1 finds a live pick-up, or a magnifier whose nook, or a nook inside that nook, holds one.
// The magnifier is what gets the hint, and deeper nooks are not searched.
OEntity* OHintManager::FindOneEntityFromHintGroup01PickUpItems(const std::string& worldID) {
    const sWorldData& data = WorldDatas[worldID];
    return PickFromGroup(PickUps, worldID, [&](OEntity& entity, Candidates& found) {
        if (IsPickUp(entity.State)) {
            found.push_back(&entity);
            return;
        }
        if (entity.State != ENTITY_STATE_MAGNIFIER) return;
        auto nookID = data.MagnifierNookIDs.find(entity.ScriptID);
        // Every live magnifier must have a registered, non-empty nook id.
        O_PLAY_ASSERT(nookID != data.MagnifierNookIDs.end() && !nookID->second.empty(), "!nookID.empty()");
        const sWorldData& nookData = WorldDatas[nookID->second];
        ForEachLive(World(nookID->second), [&](OEntity& inNook) {
            if (IsPickUp(inNook.State)) {
                found.push_back(&entity);
                // The magnifier is pushed once for a direct pick-up, and the nook walk stops
                // there.
                return false;
            }
            if (inNook.State != ENTITY_STATE_MAGNIFIER) return true;
            auto subNookID = nookData.MagnifierNookIDs.find(inNook.ScriptID);
            O_PLAY_ASSERT(subNookID != nookData.MagnifierNookIDs.end() && !subNookID->second.empty(),
                          "!subNookID.empty()");
            // A hit in a sub-nook stops only that sub-nook's walk. The nook walk goes on, so one
            // magnifier can be pushed once for each sub-nook with a pick-up.
            ForEachLive(World(subNookID->second), [&](OEntity& inSubNook) {
                if (!IsPickUp(inSubNook.State)) return true;
                found.push_back(&entity);
                return false;
            });
            return true;
        });
    });
}

// Group 2 holds this world's entities that the held items can be used on now.
OEntity* OHintManager::FindOneEntityFromHintGroup02DirectUseItems(const std::string& worldID) {
    const sWorldData& data = WorldDatas[worldID];
    return PickFromGroup(DirectUses, worldID, [&](OEntity& entity, Candidates& found) {
        if (IsDirectlyUsable(entity, data)) found.push_back(&entity);
    });
}

// Group 3 holds magnifiers whose nook or sub-nook holds a directly usable entity.
OEntity* OHintManager::FindOneEntityFromHintGroup03InNookUseItems(const std::string& worldID) {
    const sWorldData& data = WorldDatas[worldID];
    return PickFromGroup(InNookUses, worldID, [&](OEntity& magnifier, Candidates& found) {
        if (magnifier.State != ENTITY_STATE_MAGNIFIER) return;
        auto nookID = data.MagnifierNookIDs.find(magnifier.ScriptID);
        O_PLAY_ASSERT(nookID != data.MagnifierNookIDs.end() && !nookID->second.empty(), "!nookID.empty()");
        const sWorldData& nookData = WorldDatas[nookID->second];
        ForEachLive(World(nookID->second), [&](OEntity& inNook) {
            // The walk goes on past a hit, so a magnifier is pushed once for each usable entity
            // behind it, which raises its chance in the draw.
            if (IsDirectlyUsable(inNook, nookData)) found.push_back(&magnifier);
            if (inNook.State != ENTITY_STATE_MAGNIFIER) return true;
            auto subNookID = nookData.MagnifierNookIDs.find(inNook.ScriptID);
            O_PLAY_ASSERT(subNookID != nookData.MagnifierNookIDs.end() && !subNookID->second.empty(),
                          "!subNookID.empty()");
            const sWorldData& subNookData = WorldDatas[subNookID->second];
            ForEachLive(World(subNookID->second), [&](OEntity& inSubNook) {
                if (IsDirectlyUsable(inSubNook, subNookData)) found.push_back(&magnifier);
                return true;
            });
            return true;
        });
    });
}

// Group 4 holds magnifiers not yet clicked; FindOneEntity asks it only while ExamineMagnifiers is
// set.
OEntity* OHintManager::FindOneEntityFromHintGroup04NotClickedMagnifiers(const std::string& worldID) {
    return PickFromGroup(Magnifiers, worldID, [](OEntity& entity, Candidates& found) {
        if (entity.State == ENTITY_STATE_MAGNIFIER && !entity.IsAlreadyClicked()) found.push_back(&entity);
    });
}

OEntity* OHintManager::FindOneEntityFromHintGroup05HOGsAndMinigames(const std::string& worldID) {
    return PickFromGroup(Entries, worldID, [](OEntity& entity, Candidates& found) {
        if (entity.State == ENTITY_STATE_MAGNIFIER_TO_HOG || entity.State == ENTITY_STATE_MAGNIFIER_TO_MINIGAME)
            found.push_back(&entity);
    });
}

// The groups are tried in order, and the first with any candidate wins, so a pick-up is always
// hinted before a usable item.
OEntity* OHintManager::FindOneEntity(const std::string& worldID) {
    if (OEntity* found = FindOneEntityFromHintGroup01PickUpItems(worldID)) return found;
    if (OEntity* found = FindOneEntityFromHintGroup02DirectUseItems(worldID)) return found;
    if (OEntity* found = FindOneEntityFromHintGroup03InNookUseItems(worldID)) return found;
    if (ExamineMagnifiers)
        if (OEntity* found = FindOneEntityFromHintGroup04NotClickedMagnifiers(worldID)) return found;
    return FindOneEntityFromHintGroup05HOGsAndMinigames(worldID);
}

// Queues, once each, the worlds that this world's live arrows lead to, in the order in which
// ArrowWorldIDs iterates.
void OHintManager::AddNeighbourWorldsToExamine(const std::string& worldID) {
    const sWorldData& data = WorldDatas[worldID];
    if (data.ArrowWorldIDs.empty()) return;
    IWorld& world = World(worldID);
    for (const auto& [arrowID, targetID] : data.ArrowWorldIDs) {
        OEntity* arrow = world.GetEntity(arrowID.c_str());
        O_PLAY_ASSERT(arrow, "e");
        if (!IsLive(*arrow)) continue;
        // A registered arrow whose state is not an arrow state is only warned of and skipped.
        if (!IsArrow(arrow->State)) {
            O_WARNING("Invalid EntityState! scriptID: %s", arrowID.c_str());
            continue;
        }
        auto listed = [&target = targetID](const auto& record) { return record.second == target; };
        // A target already listed, the start world included, is not added again, so the search
        // cannot loop between worlds.
        if (std::any_of(WorldsToExamine.begin(), WorldsToExamine.end(), listed)) continue;
        // Every record carries the start world's arrow its world is reached by.
        size_t from = 0;
        // Record 0 is the start world, so the search begins at 1. Example: start S leads by arrow
        // a to B, and B's arrow b leads to C. C's record then takes a from B's record, not b,
        // because the hint goes on an arrow of S.
        if (WorldsToExamine.size() >= 2) {
            auto found = std::find_if(WorldsToExamine.begin() + 1, WorldsToExamine.end(),
                                      [&](const auto& record) { return record.second == worldID; });
            from = static_cast<size_t>(found - WorldsToExamine.begin());
        }
        // Counted, not referenced: adding may move the records.
        const bool reachedByArrow = from > 0 && from < WorldsToExamine.size();
        auto& record = AddWorldToExamine();
        record.first = reachedByArrow ? WorldsToExamine[from].first : arrowID;
        record.second = targetID;
    }
}

// A record taken back by ClearWorldsToExamine is reused when one is spare, so its strings bring
// their storage with them.
std::pair<std::string, std::string>& OHintManager::AddWorldToExamine() {
    if (SpareRecords.empty()) {
        auto& record = WorldsToExamine.emplace_back();
        // Room to take every record back at the next clear.
        SpareRecords.reserve(WorldsToExamine.capacity());
        return record;
    }
    auto& record = WorldsToExamine.emplace_back(std::move(SpareRecords.back()));
    SpareRecords.pop_back();
    return record;
}

void OHintManager::ClearWorldsToExamine() {
    // Backwards, so that the next list takes each record back at its place,
    // with the room that place needed before.
    for (auto record = WorldsToExamine.rbegin(); record != WorldsToExamine.rend(); ++record)
        SpareRecords.push_back(std::move(*record));
    // The records were moved out, so this drops only the emptied shells.
    WorldsToExamine.clear();
}

// Searches breadth-first outward through the arrows. The first world, at any distance, where
// FindOneEntity finds something gets the start world's arrow that leads toward it lit.
bool OHintManager::ShowOneArrow(const std::string& worldID) {
    ClearWorldsToExamine();
    auto& start = AddWorldToExamine();
    // Record 0 has no arrow and is never examined here; it only keeps the start world from being
    // queued as a target.
    start.first.clear();
    start.second = worldID;
    AddNeighbourWorldsToExamine(worldID);
    // With no live arrow to another world, nothing is lit and false is returned.
    if (WorldsToExamine.size() <= 1) return false;
    for (size_t i = 1; i < WorldsToExamine.size(); ++i) {
        // Magnifiers not yet clicked do not count in worlds reached through arrows.
        ExamineMagnifiers = false;
        // The list may grow (and move) while the record's neighbours are added.
        Examined = WorldsToExamine[i].second;
        if (FindOneEntity(Examined)) {
            // The arrow is looked up in the start world by the id its record carries.
            OEntity* arrow = World(worldID).GetEntity(WorldsToExamine[i].first.c_str());
            O_PLAY_ASSERT(arrow, "e");
            arrow->CreateHintEffect(true);
            return true;
        }
        // Nothing was found there, so its neighbours join the end of the list and are examined
        // after those already queued.
        AddNeighbourWorldsToExamine(Examined);
    }
    return false;
}

void OHintManager::ShowAllArrows(const std::string& worldID) {
    IWorld& world = World(worldID);
    int32_t arrows = 0;
    // A first pass counts the live arrows, so the second knows which effect to give.
    ForEachLive(world, [&](OEntity& entity) {
        arrows += IsArrow(entity.State) ? 1 : 0;
        return true;
    });
    ForEachLive(world, [&](OEntity& entity) {
        // A single arrow gets the effect with true, as ShowOneArrow gives it; when there are
        // several, each gets false.
        if (IsArrow(entity.State)) entity.CreateHintEffect(arrows <= 1);
        return true;
    });
}

bool OHintManager::OnAdventureHintPressed() {
    ResetZoomAndSwipe();
    const bool inNook = Logic->GetActiveNook() != nullptr;
    Location = ActiveLocationID();
    const std::string& id = Location;
    // The location's script event runs before any search.
    CallLocationEvent(script_event::kOnAdventureHintPressed);
    // On a first visit, unclicked magnifiers count from the first search on.
    if (World(id).IsFirstVisit()) ExamineMagnifiers = true;
    if (OEntity* found = FindOneEntity(id)) {
        found->CreateHintEffect(false);
        // After a hit, unclicked magnifiers count again at the next press.
        ExamineMagnifiers = true;
        return true;
    }
    // In a nook, no arrows are searched. Both a nook and a lit arrow queue kNothingToDo and return
    // false, even though an arrow was lit.
    if (inNook || ShowOneArrow(id)) {
        QueueMessage(kNothingToDo);
        return false;
    }
    // As a last chance in this world, unclicked magnifiers now count too.
    ExamineMagnifiers = true;
    if (OEntity* found = FindOneEntity(id)) {
        found->CreateHintEffect(false);
        return true;
    }
    // When nothing is found anywhere, every live arrow is lit.
    ShowAllArrows(id);
    QueueMessage(kNothingToDo);
    return false;
}
