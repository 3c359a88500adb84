#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/_include/CreateEngine.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/Random.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/OEngine.h"
#include "game/entity/OEntity.h"
#include "game/entity/OProtoCatalog.h"
#include "game/play/OVariables.h"
#include "tests/game/world/TestWorld.h"
#include "tests/support/EngineTestSetup.h"
#include "tests/support/ModelDataFolder.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// A prototype of that class made from a prototype file of the data folders
// ("protos/<name>.xml"); the catalogue owns it.
template <typename Proto>
Proto& AddProtoFromFile(const std::string& name, const std::string& file) {
    OXmlData* xml = OXmlDataCache::G()->Load(file.c_str(), true, "proto", true);
    EXPECT_NE(xml, nullptr);
    auto proto = std::make_unique<Proto>(name);
    proto->Create(xml);
    OXmlDataCache::G()->Release(xml);
    Proto& made = *proto;
    OProtoCatalog::G()->AddProto(std::move(proto));
    return made;
}

// An engine over fake windows that loads real model files from a data
// folder, the game variables, a prototype catalogue the test fills, the
// random generator reseeded, and one test world on a test logic.
class WorldFixture : public ::testing::Test {
protected:
    WorldFixture() {
        CreateEngine(EngineTestSetup::Params());
        OVariables::New();
        OProtoCatalog::New();
        Random::Seed(1);
        world = std::make_unique<TestWorld>(logic);
    }
    ~WorldFixture() override {
        world.reset();
        OProtoCatalog::Delete();
        OVariables::Delete();
        // The engine goes with `setup`, after the resource manager has given
        // its pictures back through it.
    }

    // Writes "protos/<name>.xml" with the body inside its "proto" root and
    // makes a prototype of that class read it; the catalogue owns it.
    template <typename Proto>
    Proto& MakeProto(const std::string& name, const std::string& body) {
        const std::string file = "protos/" + name + ".xml";
        data.Write(file, "<?xml version=\"1.0\"?>\n<proto>" + body + "</proto>\n");
        return AddProtoFromFile<Proto>(name, file);
    }

    // An entity of a catalogue prototype, created as a world file would.
    OEntity* Create(const char* protoName, OVector2 pos = OVector2(), const std::string& scriptID = "") {
        std::unique_ptr<OEntity::sDesc> desc(OProtoCatalog::G()->CreateDesc(protoName));
        desc->Pos = pos;
        desc->ScriptID = scriptID;
        return world->Get(OEntity::CreateFromDesc(*desc, world.get()));
    }

    // Runs the logic until its tick count reaches `tick`.
    void RunUntil(uint64_t tick) {
        while (logic.TickCount < tick) logic.Step();
    }

    // The bytes of the save stream that `write` fills.
    std::string SaveBytes(const std::function<void(OGameSaver&)>& write) {
        const std::string file = saves / "record.save";
        OGameSaver saver;
        saver.CreateToWrite(file.c_str());
        write(saver);
        saver.Close();
        return ReadFile(file);
    }
    // Hands the bytes to `read` as a save stream: the text it throws, or ""
    // when it throws none.
    std::string LoadBytes(const std::string& bytes, const std::function<void(OGameSaver&)>& read) {
        const std::string file = saves.Write("load.save", bytes);
        OGameSaver saver;
        saver.CreateToRead(file.c_str());
        try {
            read(saver);
        } catch (const char* text) {
            return text;
        }
        return "";
    }

    EngineTestSetup setup;
    ModelDataFolder data{false};
    TempDir saves;
    TestLogic logic;
    std::unique_ptr<TestWorld> world;
};

}  // namespace testsupport
