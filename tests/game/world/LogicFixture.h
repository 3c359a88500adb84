#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/resourcemanager/OTransformationResources.h"
#include "game/main/OGame.h"
#include "game/main/OProfile.h"
#include "game/main/OSoundManager.h"
#include "game/world/OGameLogic.h"
#include "game/world/OWorld.h"
#include "tests/game/world/RecordingEntity.h"
#include "tests/game/world/WorldFiles.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/GameObject.h"

namespace testsupport {

// One location of a worlds file with the ids of its nooks.
struct sLocation {
    std::string Id;
    std::vector<std::string> Nooks;
};

// "maps/<map>_worlds.xml" listing the locations and their nooks.
inline std::string WorldsXml(const std::vector<sLocation>& locations) {
    std::string body;
    for (const sLocation& location : locations) {
        body += "<location id=\"" + location.Id + "\">";
        for (const std::string& nook : location.Nooks) body += "<nook id=\"" + nook + "\"/>";
        body += "</location>";
    }
    return XmlFile("worlds", body);
}

// The world fixture with what the game-play logic reaches: the profile (map
// "t" selected), the transformations, the sound manager with one sound per
// location group "world_<id>" ("steps_<id>"), and the logic itself. The
// test map has the location "a" with the nook "n" and the location "b"; each
// world, "ability" and "missclick" included, holds one recording entity
// whose script id is the world's id.
class LogicFixture : public WorldFixture {
protected:
    static constexpr const char* kMap = "t";

    LogicFixture() {
        OTransformationResources::New();
        OProfile::New();
        OProfile::G()->StoryProgress.MapsData = {kMap};
        OProfile::G()->StoryProgress.SelectedMapIdx = 0;
        proto = &AddRecordingProto("rec");
        WriteMap({{"a", {"n"}}, {"b", {}}});
    }
    ~LogicFixture() override {
        gameLogic.reset();
        OSoundManager::Delete();
        OProfile::Delete();
        // The game object stays: its end would tear down the whole program.
        OTransformationResources::Delete();
    }

    RecordingProto& AddRecordingProto(const std::string& name) {
        auto made = std::make_unique<RecordingProto>(ENTITY_CLASS_OBJECT, name);
        RecordingProto& kept = *made;
        OProtoCatalog::G()->AddProto(std::move(made));
        return kept;
    }
    // The worlds file, every world's file and the sound groups.
    void WriteMap(const std::vector<sLocation>& locations) {
        data.Write(std::string("maps/") + kMap + "_worlds.xml", WorldsXml(locations));
        std::string groups;
        for (const sLocation& location : locations) {
            WriteWorld(data, location.Id, {{"rec", 0, 0, location.Id}});
            for (const std::string& nook : location.Nooks) WriteWorld(data, nook, {{"rec", 0, 0, nook}});
            const std::string file = "sounds/" + location.Id + ".ogg";
            data.Write(file, "bytes");
            groups += "<world_" + location.Id + "><sound id=\"steps_" + location.Id + "\" filename=\"data/" + file +
                      "\" type=\"sfx\" loop=\"false\" volume_in_percent=\"100\" pan_in_percent=\"0\"/></world_" +
                      location.Id + ">";
        }
        for (const char* special : {OGameLogic::kAbilityWorldID, OGameLogic::kMissClickWorldID})
            WriteWorld(data, special, {{"rec", 0, 0, special}});
        data.Write("sounds.xml", XmlFile("sounds", groups));
        data.Write("sounds_ce.xml", XmlFile("sounds", ""));
    }
    // A logic over the file, all its worlds loaded; `continuing` as when a
    // saved game is being continued.
    OGameLogic& LoadLogic(bool continuing = false) {
        if (!OSoundManager::Exists()) OSoundManager::New()->Create();
        GameFlags().LoadGamePlay = continuing;
        gameLogic = std::make_unique<OGameLogic>();
        gameLogic->Create();
        while (gameLogic->LoadOneWorld()) {
        }
        OGame::G()->LoadGamePlay = false;
        return *gameLogic;
    }
    static bool GroupLoaded(const std::string& id) {
        return OSoundManager::G()->EffectTable.contains("steps_" + id);
    }

    RecordingProto* proto = nullptr;
    std::unique_ptr<OGameLogic> gameLogic;
};

}  // namespace testsupport
