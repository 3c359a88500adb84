/*
 * Keeps every world of the selected map in Worlds by id and owns each one. Create opens the worlds
 * file, then repeated LoadOneWorld calls each add one location and its nook children; the last
 * call closes the file and makes the ability and miss-click worlds. SetActiveWorld and
 * SetActiveNook deactivate the previous world before activating the new one, swapping the
 * location's sound group or raising the nook-start event. Saving writes each world's state under
 * its id plus the active ids. Loading requires every named world to exist already and checks
 * entity timers against the tick timer before reactivating the saved world and nook.
 */
#include "game/world/OGameLogic.h"

#include <memory>
#include <vector>

#include "engine/core/OGameSaver.h"
#include "engine/core/StringTools.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/Logger/ILogger.h"
#include "game/entity/ODumb.h"
#include "game/entity/OHiddenObject.h"
#include "game/entity/OObject.h"
#include "game/entity/OSwarm.h"
#include "game/main/OGame.h"
#include "game/play/OGameManager.h"
#include "game/main/OProfile.h"
#include "game/main/OSoundManager.h"
#include "game/script/OScriptSystem.h"
#include "game/script/ScriptEventNames.h"
#include "game/world/OWorld.h"

namespace {
constexpr const char* kUnknownWorld = "OGameLogic Loading error: unknown world";
constexpr const char* kTimerNamesNoTimer = "OGameLogic Loading error: entity timer";

// The tick timers that an entity's record names, by the entity's own type
// whatever class its id names.
std::vector<OIdx> SavedTimers(OEntity* entity) {
    // The casts are tried in this order and the first match wins. An entity of none of these types
    // gives an empty list.
    if (const auto* decoration = dynamic_cast<ODumb*>(entity)) return {decoration->FadeOutTimer};
    if (const auto* object = dynamic_cast<OObject*>(entity)) return {object->FadeOutTimer};
    if (const auto* item = dynamic_cast<OHiddenObject*>(entity)) return {item->FadeOutTimer, item->ClickedTimer};
    if (const auto* swarm = dynamic_cast<OSwarm*>(entity)) return {swarm->FlowerTimer};
    return {};
}

// For example, id "hall" gives the group "world_hall".
std::string SoundGroup(const std::string& id) { return String_Format("world_%s", id.c_str()); }

bool ContinuingSavedGame() { return OGame::Exists() && OGame::G()->LoadGamePlay; }

void Deactivate(OWorld* world) {
    if (!world) return;
    world->SetActive(false);
}
}  // namespace

OGameLogic::~OGameLogic() {
    // The file is given back first. The active world and nook are then deactivated before any
    // world is deleted.
    CloseFile();
    if (!ActiveWorldID.empty()) {
        auto found = Worlds.find(ActiveWorldID);
        if (found != Worlds.end()) Deactivate(found->second);
        if (OSoundManager::Exists()) OSoundManager::G()->UnloadGroup(SoundGroup(ActiveWorldID).c_str());
    }
    if (!ActiveNookID.empty()) {
        auto found = Worlds.find(ActiveNookID);
        if (found != Worlds.end()) Deactivate(found->second);
    }
    // Every registered world is deleted, the active ones included, now inactive.
    for (auto& [id, world] : Worlds) delete world;
    Worlds.clear();
    // The special worlds were activated when they were made, so they are deactivated too.
    // Deactivate skips a null world, and deleting null does nothing.
    for (OWorld* world : {AbilityWorld, MissClickWorld}) {
        Deactivate(world);
        delete world;
    }
    AbilityWorld = nullptr;
    MissClickWorld = nullptr;
}

IWorld* OGameLogic::GetCurrentWorld() {
    // Unlike GetWorld, this returns null without a panic when the id is empty or unknown.
    auto found = Worlds.find(ActiveWorldID);
    return found == Worlds.end() ? nullptr : found->second;
}

IWorld* OGameLogic::GetActiveWorld() { return RequireActiveWorld(); }

// An empty id gives null. Any other id goes through GetWorld, which panics when the id is unknown.
IWorld* OGameLogic::GetActiveNook() { return ActiveNookID.empty() ? nullptr : GetWorld(ActiveNookID.c_str()); }

OWorld* OGameLogic::RequireActiveWorld() {
    O_ASSERT(!ActiveWorldID.empty());
    // This check after the assert keeps an empty id from reaching GetWorld's panic.
    if (ActiveWorldID.empty()) return nullptr;
    return GetWorld(ActiveWorldID.c_str());
}

void OGameLogic::Create() {
    const std::string file =
        String_Format("maps/%s_worlds.xml", OProfile::G()->GetProgressData()->GetSelectedMapID().c_str());
    WorldLoadXmlData = OXmlDataCache::G()->Load(file.c_str(), true, "worlds", true);
    O_ASSERT(WorldLoadXmlData);
    WorldsLoaded = false;
}

int32_t OGameLogic::GetWorldsNum() {
    O_ASSERT(WorldLoadXmlData);
    if (!WorldLoadXmlData) return 0;
    OXmlDataElement root = WorldLoadXmlData->CaptureRootElement();
    int32_t count = 0;
    // Only the root's direct children are counted, so the nooks nested in each location are not.
    for (OXmlDataElement e = root.GetFirstChildElement(); e.GetElement(); e = e.GetNextSiblingElement()) ++count;
    WorldLoadXmlData->Release();
    return count;
}

bool OGameLogic::LoadOneWorld() {
    O_ASSERT(WorldLoadXmlData);
    if (!WorldLoadXmlData) return false;
    // The first call starts at the root's first child. Later calls resume from the element the
    // previous call stored.
    if (!WorldLoadElement.GetElement()) {
        // The element lives in the document, which the file's own reference
        // keeps until CloseFile.
        WorldLoadElement = WorldLoadXmlData->CaptureRootElement().GetFirstChildElement();
        WorldLoadXmlData->Release();
    }
    const OXmlDataElement location = WorldLoadElement;
    AddWorld(location);
    // Only the first location loaded, while no world is active yet, becomes the active one.
    if (ActiveWorldID.empty()) {
        const std::string id = location.GetString("id", "");
        // A continued game activates its saved world when the save is read.
        if (ContinuingSavedGame())
            ActiveWorldID = id;
        else
            SetActiveWorld(id.c_str());
    }
    // A location's child elements are its nooks. They share the one map with the locations, so a
    // clash of ids goes to AddWorld's replacement.
    for (OXmlDataElement nook = location.GetFirstChildElement(); nook.GetElement(); nook = nook.GetNextSiblingElement())
        AddWorld(nook);
    if (location.GetElement()) WorldLoadElement = location.GetNextSiblingElement();
    // For example, a file of three locations returns true, true, then false; the file is closed
    // and the special worlds are made only on that last call.
    if (WorldLoadElement.GetElement()) return true;
    CloseFile();
    AbilityWorld = MakeSpecialWorld(kAbilityWorldID, this);
    MissClickWorld = MakeSpecialWorld(kMissClickWorldID, this);
    WorldsLoaded = true;
    return false;
}

OWorld* OGameLogic::MakeSpecialWorld(const char* id, ILogic* logic) {
    // The special worlds are kept out of Worlds, so FindWorld and GetWorld never return them.
    auto world = std::make_unique<OWorld>();
    world->Create(id, logic);
    world->SetActive(true);
    return world.release();
}

// A second world of a taken id replaces the first, which would otherwise be
// left unreachable and never deleted.
void OGameLogic::AddWorld(const OXmlDataElement& element) {
    const std::string id = element.GetString("id", "");
    // Owned here until registered: its creation may end in a panic.
    auto made = std::make_unique<OWorld>();
    made->Create(id, this);
    OWorld* world = made.release();
    auto found = Worlds.find(id);
    if (found == Worlds.end()) {
        Worlds[id] = world;
        return;
    }
    O_WARNING("Duplicate world id '%s' in %s", id.c_str(), element.GetFileName().c_str());
    // A replaced world that was active is deactivated before it is deleted, and its replacement is
    // activated, so the active id keeps naming an active world.
    const bool wasActive = id == ActiveWorldID || id == ActiveNookID;
    if (wasActive) found->second->SetActive(false);
    delete found->second;
    found->second = world;
    if (wasActive) world->SetActive(true);
}

void OGameLogic::CloseFile() {
    if (!WorldLoadXmlData) return;
    // The element is cleared before the document it points into is released.
    WorldLoadElement = OXmlDataElement();
    OXmlDataCache::G()->Release(WorldLoadXmlData);
}

void OGameLogic::SetActiveWorld(const char* id) {
    // The previous location loses its activity and its sound group before the switch.
    if (!ActiveWorldID.empty()) {
        auto found = Worlds.find(ActiveWorldID);
        if (found != Worlds.end()) found->second->SetActive(false);
        if (OSoundManager::Exists()) OSoundManager::G()->UnloadGroup(SoundGroup(ActiveWorldID).c_str());
    }
    // The id is stored before the lookup, so it is set even if the lookup then returns.
    ActiveWorldID = id;
    OWorld* world = GetWorld(id);
    if (!world) return;
    world->SetActive(true);
    if (OSoundManager::Exists()) OSoundManager::G()->LoadGroup(SoundGroup(ActiveWorldID).c_str());
}

void OGameLogic::SetActiveNook(const char* id) {
    // The previous nook is deactivated first. An empty id then closes the nook without raising any
    // event.
    if (!ActiveNookID.empty()) {
        auto found = Worlds.find(ActiveNookID);
        if (found != Worlds.end()) found->second->SetActive(false);
    }
    ActiveNookID = id;
    if (ActiveNookID.empty()) return;
    OWorld* nook = GetWorld(id);
    if (!nook) return;
    nook->SetActive(true);
    if (!OScriptSystem::Exists()) return;
    OScriptSystem::G()->CallEventFunction(String_Format(script_event::kOnNookStart, ActiveNookID.c_str()).c_str());
}

IWorld* OGameLogic::FindWorld(const char* id) {
    // This lookup returns null without a panic when the id is unknown.
    auto found = Worlds.find(id);
    return found == Worlds.end() ? nullptr : found->second;
}

OWorld* OGameLogic::GetWorld(const char* id) {
    auto found = Worlds.find(id);
    if (found != Worlds.end()) return found->second;
    O_PANIC("No World found for '%s'", id);
    return nullptr;
}

void OGameLogic::Tick(uint64_t tick, int32_t tickFps) {
    // The nook ticks first, then the ability and miss-click worlds, then the current location.
    if (!ActiveNookID.empty()) GetWorld(ActiveNookID.c_str())->Tick(tick, tickFps);
    if (AbilityWorld) AbilityWorld->Tick(tick, tickFps);
    if (MissClickWorld) MissClickWorld->Tick(tick, tickFps);
    if (OWorld* world = static_cast<OWorld*>(GetCurrentWorld())) world->Tick(tick, tickFps);
}

void OGameLogic::PlayStepsSound() {
    OWorld* world = RequireActiveWorld();
    if (!world || world->StepsSoundID.empty() || !OSoundManager::Exists()) return;
    OSoundManager::G()->PlaySfx(world->StepsSoundID.c_str(), false);
}

float OGameLogic::GetCameraPosY() {
    OWorld* world = RequireActiveWorld();
    // A camera height of zero or less falls back to the default. For example, 0 gives 85.
    if (!world || world->CameraPosY <= 0.0f) return kDefaultCameraPosY;
    return world->CameraPosY;
}

void OGameLogic::SaveGamePlay(OGameSaver& saver) {
    // Markers separate the sections: the world count, then id and state for each world in map
    // order (sorted by id), then the two active ids, then the base timer and count. LoadGamePlay
    // reads them back in this same order.
    saver.WriteMarker();
    saver.Write(static_cast<uint32_t>(Worlds.size()));
    saver.WriteMarker();
    for (auto& [id, world] : Worlds) {
        saver.Write(id);
        world->SaveGamePlay(saver);
    }
    saver.WriteMarker();
    saver.Write(ActiveWorldID);
    saver.Write(ActiveNookID);
    ILogic::SaveGamePlay(saver);
}

// A save names its worlds: one the worlds file lacks makes the save unusable.
void OGameLogic::LoadGamePlay(OGameSaver& saver) {
    saver.ReadMarker();
    uint32_t count = 0;
    saver.Read(count);
    saver.ReadMarker();
    O_ASSERT_SOFT(Worlds.size() != 0);
    for (uint32_t i = 0; i < count; ++i) {
        std::string id;
        saver.Read(id);
        // An unknown id throws here, before Worlds[id] could insert a null entry and call through
        // it.
        RequireSavedWorld(id);
        Worlds[id]->LoadGamePlay(saver);
    }
    saver.ReadMarker();
    std::string activeWorld;
    std::string activeNook;
    saver.Read(activeWorld);
    saver.Read(activeNook);
    ILogic::LoadGamePlay(saver);
    // The timers are checked after the base has loaded the tick timer, because the check consults
    // that timer.
    CheckEntityTimers();
    // The active world and nook are both verified before anything is activated. An empty nook id
    // is skipped.
    RequireSavedWorld(activeWorld);
    if (!activeNook.empty()) RequireSavedWorld(activeNook);
    SetActiveWorld(activeWorld.c_str());
    if (activeNook.empty()) return;
    // When the game manager exists, the nook is opened through it; otherwise it is opened directly
    // on this logic.
    if (OGameManager::Exists())
        OGameManager::G()->SetActiveNook(activeNook.c_str());
    else
        SetActiveNook(activeNook.c_str());
}

void OGameLogic::RequireSavedWorld(const std::string& id) {
    if (Worlds.contains(id)) return;
    O_WARNING("Saved world '%s' is not in the worlds file", id.c_str());
    // The text is thrown as a plain const char*.
    throw kUnknownWorld;
}

void OGameLogic::CheckEntityTimers() {
    for (auto& [id, world] : Worlds)
        for (OCollection<OEntity*>* collection : {&world->DumbCollection, &world->EntityCollection})
            for (int32_t i = 0; i < collection->GetSize(); ++i) {
                // Empty slots are skipped.
                if (!collection->IsValid(i)) continue;
                for (OIdx timer : SavedTimers((*collection)[i])) {
                    // Timer indexes that are not valid are skipped; only a valid index that the
                    // tick timer lacks fails the load.
                    if (timer.IsNotValid() || TickTimer.HasTimer(timer)) continue;
                    O_WARNING("Entity %d of class %d in world '%s' names timer %d, which does not exist", i,
                              (*collection)[i]->EntityID.Class, id.c_str(), static_cast<int32_t>(timer));
                    throw kTimerNamesNoTimer;
                }
            }
}
