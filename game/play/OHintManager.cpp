/*
 * Keeps the hint button's recharge as one timer on the logic's tick timer and runs the hint
 * searches. A press must pass IsHintReady, then counts the trophy and runs a search. A successful
 * search deletes the timer, and the next Tick adds a fresh one from zero whose length comes from
 * the seconds that press chose. Per-world registrations of magnifiers, arrows and actuation items
 * go through the save together with the recharge state, and ValidateLoaded checks them against the
 * live timers and a world test. Messages and camera resets go to Output when it is set, and to the
 * game manager otherwise.
 */
#include "game/play/OHintManager.h"

#include <algorithm>

#include "engine/core/OGameSaver.h"
#include "engine/core/OGameSaverBlock.h"
#include "engine/core/StringTools.h"
#include "engine/main/Logger/ILogger.h"
#include "game/entity/OEntity.h"
#include "game/main/OProfile.h"
#include "game/play/OGameManager.h"
#include "game/play/OVariables.h"
#include "game/play/PlayAssert.h"
#include "game/script/OScriptSystem.h"
#include "game/script/ScriptEventNames.h"
#include "game/world/ILogic.h"
#include "game/world/IWorld.h"

namespace {

// ValidateLoaded throws these as they are, so a loader catches them as const char*.
constexpr const char* kUnknownWorld = "OHintManager Loading error: unknown world";
constexpr const char* kUnknownTimer = "OHintManager Loading error: unknown recharge timer";
constexpr const char* kTrophy = "smart_adventurer";

// The difficulty stretches every recharge: easy 1, medium 2, hard 5.
int32_t DifficultyFactor() {
    switch (OProfile::G()->GetProgressData()->Difficulty) {
        case 1: return 2;
        case 2: return 5;
        default: return 1;
    }
}

void CountTrophy() { OProfile::G()->TrophiesData.AddIntValue(kTrophy, 1); }

// These are the entity states in which a red-item hint asks the script about an entity.
bool IsMarkedByRedItem(EntityState state) {
    return state == ENTITY_STATE_ACTUATION || state == ENTITY_STATE_ACTUATION_WITH_PUSHABLE_CURSOR ||
           state == ENTITY_STATE_ACTUATION_WITH_PICKUP_CURSOR || state == ENTITY_STATE_PICKUP_TO_CURSOR;
}

void SaveStrings(OGameSaver& saver, const std::map<std::string, std::string>& entries) {
    SaveBlock(saver, entries, [&](const auto& entry) {
        saver.Write(entry.first);
        saver.Write(entry.second);
    });
}

// Clears first so a load replaces rather than merges; a key read twice keeps its last value.
void LoadStrings(OGameSaver& saver, std::map<std::string, std::string>& entries) {
    entries.clear();
    LoadBlock(saver, [&] {
        std::string key;
        saver.Read(key);
        saver.Read(entries[key]);
    });
}

void SaveWorldData(OGameSaver& saver, const OHintManager::sWorldData& data) {
    SaveStrings(saver, data.MagnifierNookIDs);
    SaveStrings(saver, data.ArrowWorldIDs);
    SaveBlock(saver, data.ActuationItemIDs, [&](const auto& entry) {
        saver.Write(entry.first);
        SaveBlock(saver, entry.second.IDs, [&](const std::string& id) { saver.Write(id); });
    });
}

// Reads in the order SaveWorldData writes: magnifiers, then arrows, then each entity's list of
// item IDs.
void LoadWorldData(OGameSaver& saver, OHintManager::sWorldData& data) {
    LoadStrings(saver, data.MagnifierNookIDs);
    LoadStrings(saver, data.ArrowWorldIDs);
    data.ActuationItemIDs.clear();
    LoadBlock(saver, [&] {
        std::string entityID;
        saver.Read(entityID);
        std::vector<std::string>& ids = data.ActuationItemIDs[entityID].IDs;
        ids.clear();
        LoadBlock(saver, [&] { saver.Read(ids.emplace_back()); });
    });
}

}  // namespace

OHintManager::~OHintManager() { DeleteRechargeTimer(); }

void OHintManager::ResetZoomAndSwipe() {
    if (Output)
        Output->ResetZoomAndSwipe();
    else
        OGameManager::G()->ResetZoomAndSwipe();
}

void OHintManager::QueueMessage(const char* messageID) {
    if (Output) {
        Output->QueueMessage(messageID);
        return;
    }
    OMessageResources::sMessage message;
    message.MainMessage = messageID;
    OGameManager::G()->MessageQueue.Messages.push_back(message);
}

void OHintManager::CallLocationEvent(const char* format) {
    String_FormatTo(EventName, format, Location.c_str());
    OScriptSystem::G()->CallEventFunction(EventName.c_str());
}

// The index becomes -1 even without a logic, and Tick takes -1 as the sign to add a new timer.
void OHintManager::DeleteRechargeTimer() {
    if (Logic && RechargeTimerIdx != -1) Logic->GetTickTimer()->DeleteTimer(RechargeTimerIdx);
    RechargeTimerIdx = -1;
}

void OHintManager::Create(ILogic* logic) {
    Logic = logic;
    // The length counts 60 ticks a second: RechargeSeconds 30 on hard gives 30*60*5 = 9000. Value
    // and end both start at the length, which matches the full percent set below.
    const int32_t length = RechargeSeconds * 60 * DifficultyFactor();
    RechargeTimerIdx = Logic->GetTickTimer()->AddTimer(length, length);
    RechargePercent = 100.0f;
}

void OHintManager::Tick(int32_t tickFps) {
    OTickTimer& timers = *Logic->GetTickTimer();
    // A used hint leaves no timer. The new one counts up from zero over the seconds that Use
    // chose, and later recharges fall back to kRechargeSeconds.
    if (RechargeTimerIdx == -1) {
        RechargeTimerIdx = timers.AddTimer(0, RechargeSeconds * tickFps * DifficultyFactor());
        RechargeSeconds = kRechargeSeconds;
    }
    const double end = timers.GetTimerEndValue(RechargeTimerIdx);
    // A timer at 900 of 3600 shows 25 percent.
    RechargePercent = static_cast<float>(timers.GetTimerValue(RechargeTimerIdx) * 100.0 / end);
}

bool OHintManager::IsHintReady() {
    // A missing timer, as after a used hint before the next Tick, counts as not ready and queues
    // the not-ready message.
    if (RechargeTimerIdx != -1 && Logic->GetTickTimer()->IsTimerFinished(RechargeTimerIdx)) return true;
    QueueMessage(kNotReady);
    return false;
}

bool OHintManager::Use(bool (OHintManager::*search)(), int32_t rechargeSeconds) {
    if (!IsHintReady()) return false;
    // The trophy counts every ready press, even when the search finds nothing; only a success
    // starts the recharge.
    CountTrophy();
    if (!(this->*search)()) return false;
    DeleteRechargeTimer();
    RechargePercent = 0.0f;
    RechargeSeconds = rechargeSeconds;
    return true;
}

void OHintManager::UseAdventureHint() { Use(&OHintManager::OnAdventureHintPressed, kAdventureRechargeSeconds); }
void OHintManager::UseSpiritHOHint() { Use(&OHintManager::OnSpiritHOHintPressed, kRechargeSeconds); }
void OHintManager::UseReverseHOHint() { Use(&OHintManager::OnReverseHOHintPressed, kRechargeSeconds); }

// Unlike Use, this leaves the recharge length as it was.
void OHintManager::OnHintUsed() {
    CountTrophy();
    DeleteRechargeTimer();
    RechargePercent = 0.0f;
}

void OHintManager::MakeHintReady() {
    DeleteRechargeTimer();
    // The timer's value equals its end, as in Create with a full length.
    RechargeTimerIdx = Logic->GetTickTimer()->AddTimer(1, 1);
}

void OHintManager::OnRedItemHintPressed(const std::string& worldID, const std::string& redItemName) {
    ResetZoomAndSwipe();
    IWorld* world = Logic->FindWorld(worldID.c_str());
    O_PLAY_ASSERT(world, "w");
    const OCollection<OEntity*>* entities = world->GetEntityCollection();
    if (!entities) return;
    const std::string event = String_Format(script_event::kOnRedItemHint, redItemName.c_str());
    bool& good = OVariables::G()->ScriptVariables.RedItemHintGood;
    for (int32_t i = 0; i < entities->GetSize(); ++i) {
        // The script may delete entities during its event: look each up anew.
        if (!entities->IsValid(i)) continue;
        OEntity* entity = (*entities)[i];
        if (entity->Hidden || !IsMarkedByRedItem(entity->State)) continue;
        OScriptSystem::G()->EventData.ScriptID = entity->ScriptID;
        OScriptSystem::G()->CallEventFunction(event.c_str());
        // Skips when the script left the flag unset or the slot now holds another entity. Clearing
        // the flag lets each later entity be judged on its own.
        if (!good || !entities->IsValid(i) || (*entities)[i] != entity) continue;
        good = false;
        entity->CreateHintEffect(false);
    }
}

bool OHintManager::OnSpiritHOHintPressed() { return OnHOHintPressed(script_event::kOnSpiritHOHintPressed); }
bool OHintManager::OnReverseHOHintPressed() { return OnHOHintPressed(script_event::kOnReverseHOHintPressed); }

bool OHintManager::OnHOHintPressed(const char* eventName) {
    ResetZoomAndSwipe();
    const bool inNook = Logic->GetActiveNook() != nullptr;
    // Stored first because CallLocationEvent formats the event name from Location.
    Location = ActiveLocationID();
    const std::string& id = Location;
    CallLocationEvent(eventName);
    IWorld* world = Logic->FindWorld(id.c_str());
    O_PLAY_ASSERT(world, "w");
    ExamineMagnifiers = true;
    if (OEntity* found = FindOneEntity(id)) {
        found->CreateHintEffect(false);
        return true;
    }
    // Outside a nook, a failed search stays silent.
    if (inNook) QueueMessage(kNothingToDo);
    return false;
}

void OHintManager::RegisterMagnifier(const std::string& worldID, const std::string& entityID,
                                     const std::string& nookID) {
    WorldDatas[worldID].MagnifierNookIDs[entityID] = nookID;
}

void OHintManager::RegisterArrow(const std::string& worldID, const std::string& entityID,
                                 const std::string& targetWorldID) {
    // Arrows leading nowhere are not registered, so validation never sees kNowhere.
    if (targetWorldID == kNowhere) return;
    WorldDatas[worldID].ArrowWorldIDs[entityID] = targetWorldID;
}

void OHintManager::RegisterActuation(const std::string& id, const std::string& worldID,
                                     const std::string& entityID) {
    std::vector<std::string>& ids = WorldDatas[worldID].ActuationItemIDs[entityID].IDs;
    // Any ID other than kDeleteClick is appended, duplicates included. kDeleteClick removes only
    // the first kClick entry, and removes nothing if there is none.
    if (id != kDeleteClick) {
        ids.push_back(id);
        return;
    }
    auto click = std::find(ids.begin(), ids.end(), kClick);
    if (click != ids.end()) ids.erase(click);
}

void OHintManager::SaveGamePlay(OGameSaver& saver) const {
    // LoadGamePlay reads these fields in this same order, so changing one side breaks every save.
    saver.WriteMarker();
    SaveBlock(saver, WorldDatas, [&](const auto& entry) {
        saver.Write(entry.first);
        SaveWorldData(saver, entry.second);
    });
    saver.Write(RechargePercent);
    saver.Write(RechargeTimerIdx);
    saver.Write(RechargeSeconds);
}

void OHintManager::LoadGamePlay(OGameSaver& saver) {
    saver.ReadMarker();
    // Cleared before reading so that registrations from the running game do not outlive the load.
    WorldDatas.clear();
    LoadBlock(saver, [&] {
        std::string worldID;
        saver.Read(worldID);
        LoadWorldData(saver, WorldDatas[worldID]);
    });
    saver.Read(RechargePercent);
    saver.Read(RechargeTimerIdx);
    saver.Read(RechargeSeconds);
}

void OHintManager::ValidateLoaded(const std::function<bool(const std::string&)>& isWorld) const {
    // A saved index must still name a timer in the logic's tick timer; -1 is accepted.
    if (RechargeTimerIdx != -1 && !(Logic && Logic->GetTickTimer()->HasTimer(RechargeTimerIdx))) {
        O_WARNING("Saved hint recharge names no timer (%d)", static_cast<int>(RechargeTimerIdx));
        throw kUnknownTimer;
    }
    auto require = [&](const std::string& id) {
        if (isWorld(id)) return;
        O_WARNING("Saved hint registration names the unknown world '%s'", id.c_str());
        throw kUnknownWorld;
    };
    // Each registered world, magnifier nook and arrow target must pass isWorld; actuation entries
    // are not checked.
    for (const auto& [worldID, data] : WorldDatas) {
        require(worldID);
        for (const auto& [entityID, nookID] : data.MagnifierNookIDs) require(nookID);
        for (const auto& [entityID, targetID] : data.ArrowWorldIDs) require(targetID);
    }
}
