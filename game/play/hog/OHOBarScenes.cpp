/*
 * Keeps one bar per hidden-object scene, keyed by world id. Start creates or reuses a scene's bar
 * and makes it current, and GetInventoryData returns that bar. OnLastItemPickedUp marks the bar
 * finished, raises the script event and drops it. Save writes the bars by world id, then the
 * current id.
 */
#include "game/play/hog/OHOBarScenes.h"

#include "engine/core/OGameSaver.h"
#include "engine/core/OGameSaverBlock.h"
#include "engine/core/StringTools.h"
#include "game/play/OGameManager.h"
#include "game/play/hog/OReverseHOBar.h"
#include "game/play/hog/OSpiritHOBar.h"
#include "game/script/OScriptSystem.h"
#include "game/script/ScriptEventNames.h"

template <typename Bar>
void OHOBarScenes<Bar>::Start(const char* worldID, const char* layoutName) {
    // For a new world id, operator[] inserts an empty pointer that is filled here, so the layout
    // is read only on a scene's first start.
    std::unique_ptr<Bar>& bar = InventoryDatas[worldID];
    if (!bar) {
        bar = std::make_unique<Bar>();
        bar->Create(layoutName);
    }
    CurrentWorldID = worldID;
    Changed = true;
}

template <typename Bar>
Bar* OHOBarScenes<Bar>::GetInventoryData() {
    if (CurrentWorldID.empty()) return nullptr;
    auto found = InventoryDatas.find(CurrentWorldID);
    return found == InventoryDatas.end() ? nullptr : found->second.get();
}

template <typename Bar>
void OHOBarScenes<Bar>::OnLastItemPickedUp() {
    Bar* bar = GetInventoryData();
    if (!bar) return;
    // The script may start another scene from the event.
    const std::string worldID = CurrentWorldID;
    bar->Finished = true;
    if (OScriptSystem::Exists())
        OScriptSystem::G()->CallEventFunction(
            String_Format(script_event::kOnLastItemPickedUp, bar->GuiName.c_str()).c_str());
    OGameManager::G()->GameMode = OGameManager::GAME_MODE_ADVENTURE;
    InventoryDatas.erase(worldID);
    // The current id is cleared only if the event left it on the finished scene.
    if (CurrentWorldID == worldID) CurrentWorldID.clear();
}

template <typename Bar>
void OHOBarScenes<Bar>::SaveGamePlay(OGameSaver& saver) const {
    saver.WriteMarker();
    SaveBlock(saver, InventoryDatas, [&](const auto& entry) {
        saver.Write(entry.first);
        entry.second->SaveGamePlay(saver);
    });
    saver.Write(CurrentWorldID);
    // Loading sets Changed, so that the HUD rebuilds its bar.
    saver.Write(true);
}

template <typename Bar>
void OHOBarScenes<Bar>::LoadGamePlay(OGameSaver& saver) {
    saver.ReadMarker();
    InventoryDatas.clear();
    LoadBlock(saver, [&] {
        std::string worldID;
        saver.Read(worldID);
        auto bar = std::make_unique<Bar>();
        bar->LoadGamePlay(saver);
        InventoryDatas[worldID] = std::move(bar);
    });
    saver.Read(CurrentWorldID);
    saver.Read(Changed);
}

// The members are defined in this file, so these two bar kinds are the only ones that can be used.
template class OHOBarScenes<OReverseHOBar>;
template class OHOBarScenes<OSpiritHOBar>;
