#pragma once

#include <string>

#include "engine/core/OGameSaver.h"
#include "game/entity/OEntity.h"
#include "game/entity/OProtoCatalog.h"
#include "game/main/OGame.h"
#include "game/world/OGameLogic.h"
#include "game/world/OWorld.h"
#include "tests/game/world/WorldFiles.h"
#include "tests/support/GameObject.h"
#include "tests/support/ModelDataFolder.h"

namespace testsupport {

// The map of the save fixtures and the world-save seeds, map "t": the
// location "a" with the nook "n", and the location "b". "a" holds three
// decorations "leaf" (a prototype with one rain-drop map), the object "box",
// the swarm "swarm" of two members and the hidden object "gem"; "n" one
// leaf; "b", "ability" and "missclick" nothing.
inline void WriteSaveMap(const ModelDataFolder& data) {
    data.WriteModel("leaf", BoxModel(10, 10) + "<pixel_map id=\"rain_drop_ground_01\" w=\"10\" h=\"10\"/>");
    data.Write("protos/dumb/leaf.xml", ProtoXml("ODumbProto", "leaf"));
    WriteBoxProto(data, "objects", "box", "OObjectProto");
    data.WriteModel("fly", "<pixel_map id=\"fly_dir135\" w=\"4\" h=\"4\"/><pixel_map id=\"fly_dir045\" w=\"4\" h=\"4\"/>");
    data.Write("protos/swarms/swarm.xml",
               XmlFile("proto", "<general class=\"OSwarmProto\" model=\"fly\"/><attributes num_members=\"2\" "
                                "fly_to_random_flower_nearby=\"true\"/>"));
    data.WriteModel("gem", BoxModel(10, 10) + "<pixel_map id=\"found\" w=\"10\" h=\"10\"/>");
    data.Write("protos/hidden/gem.xml", ProtoXml("OHiddenObjectProto", "gem"));
    data.Write("protos/protos_ce.xml", CatalogueXml({"data/protos/dumb/leaf.xml", "data/protos/objects/box.xml",
                                                     "data/protos/swarms/swarm.xml", "data/protos/hidden/gem.xml"}));
    data.Write("maps/t_worlds.xml",
               XmlFile("worlds", "<location id=\"a\"><nook id=\"n\"/></location><location id=\"b\"/>"));
    WriteWorld(data, "a", {{"leaf", 10, 20, "leaf0"}, {"leaf", 30, 40, "leaf1"}, {"leaf", 50, 60, "leaf2"},
                           {"box", 70, 80, "box"}, {"swarm", 90, 100, "swarm"}, {"gem", 110, 120, "gem"}});
    WriteWorld(data, "n", {{"leaf", 1, 2, "inside"}});
    for (const char* id : {"b", "ability", "missclick"}) WriteWorld(data, id, {});
}

// Reads the catalogue file of the map.
inline void LoadSaveMapCatalogue() {
    OProtoCatalog::G()->Create();
    while (OProtoCatalog::G()->LoadOneProto()) {
    }
}

// A logic with every world of the map; with `continuing`, as when a saved
// game is being continued (the worlds then have no entities).
inline std::unique_ptr<OGameLogic> LoadSaveMapLogic(bool continuing) {
    GameFlags().LoadGamePlay = continuing;
    auto logic = std::make_unique<OGameLogic>();
    logic->Create();
    while (logic->LoadOneWorld()) {
    }
    OGame::G()->LoadGamePlay = false;
    return logic;
}

// The state of the golden save: in "a" decoration 1 waits for deletion
// (its slot is free), the grid is 2 x 1 and the box blocks point 1.
inline void PrepareGoldenState(OGameLogic& logic) {
    OWorld* a = logic.GetWorld("a");
    a->GetEntity("leaf1")->DelayedDelete();
    a->ResizeGrid(2, 1);
    a->MarkBlockMap(1, a->GetEntity("box")->EntityID);
    logic.TickCount = 7;
}

}  // namespace testsupport
