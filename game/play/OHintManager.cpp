#include "game/play/OHintManager.h"

#include <algorithm>

#include "engine/core/OGameSaver.h"
#include "engine/core/OGameSaverBlock.h"
#include "engine/main/Logger/ILogger.h"

namespace {

constexpr const char* kUnknownWorld = "OHintManager Loading error: unknown world";

void SaveStrings(OGameSaver& saver, const std::map<std::string, std::string>& entries) {
    SaveBlock(saver, entries, [&](const auto& entry) {
        saver.Write(entry.first);
        saver.Write(entry.second);
    });
}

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

void OHintManager::RegisterMagnifier(const std::string& worldID, const std::string& entityID,
                                     const std::string& nookID) {
    WorldDatas[worldID].MagnifierNookIDs[entityID] = nookID;
}

void OHintManager::RegisterArrow(const std::string& worldID, const std::string& entityID,
                                 const std::string& targetWorldID) {
    if (targetWorldID == kNowhere) return;
    WorldDatas[worldID].ArrowWorldIDs[entityID] = targetWorldID;
}

void OHintManager::RegisterActuation(const std::string& id, const std::string& worldID,
                                     const std::string& entityID) {
    std::vector<std::string>& ids = WorldDatas[worldID].ActuationItemIDs[entityID].IDs;
    if (id != kDeleteClick) {
        ids.push_back(id);
        return;
    }
    auto click = std::find(ids.begin(), ids.end(), kClick);
    if (click != ids.end()) ids.erase(click);
}

void OHintManager::SaveGamePlay(OGameSaver& saver) const {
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
    auto require = [&](const std::string& id) {
        if (isWorld(id)) return;
        O_WARNING("Saved hint registration names the unknown world '%s'", id.c_str());
        throw kUnknownWorld;
    };
    for (const auto& [worldID, data] : WorldDatas) {
        require(worldID);
        for (const auto& [entityID, nookID] : data.MagnifierNookIDs) require(nookID);
        for (const auto& [entityID, targetID] : data.ArrowWorldIDs) require(targetID);
    }
}
