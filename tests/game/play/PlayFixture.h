#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "_sdk/luakit/State.h"
#include "game/entity/OEntity.h"
#include "game/main/OGame.h"
#include "game/main/OProfile.h"
#include "game/play/OHintManager.h"
#include "game/script/GamePlayManagerFunctions.h"
#include "game/script/OScriptSystem.h"
#include "game/script/ScriptEntityFunctions.h"
#include "tests/game/script/ScriptFixture.h"
#include "tests/game/world/RecordingEntity.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/GameObject.h"

namespace testsupport {

// Game play around hand-made worlds, for the managers' tests: the world
// fixture (engine over the fake sound kit, random generator reseeded, game
// variables, prototype catalogue), test worlds by id on its test logic with
// recording entities that write every call into `calls`, the profile with
// the small trophy list below and both progress records, the chapter flags
// of the game object, the hint manager, and the real game-play script
// system of map "m" whose script records every event it hears (`Heard`).
// The world and entity script functions reach these worlds.
class PlayFixture : public WorldFixture {
protected:
    // How a test entity starts.
    struct sEntity {
        std::string ScriptID;
        EntityState State = ENTITY_STATE_INVALID;
        bool Hidden = false;
        bool Visible = true;
        std::string Proto = "rec";
        float Angle = 0.0f;
    };

    // The hints' messages and view resets, in order.
    struct RecordingHintOutput : IHintOutput {
        std::vector<std::string> Messages;
        int32_t Resets = 0;
        void ResetZoomAndSwipe() override { ++Resets; }
        void QueueMessage(const char* messageID) override { Messages.emplace_back(messageID); }
    };

    static constexpr const char* kTrophies =
        "<trophy><tab>"
        "<item name_id=\"cartographer_guru\" target_value=\"3\"/>"
        "<item name_id=\"keen_lookout\" target_value=\"2\"/>"
        "<item name_id=\"smart_adventurer\" target_value=\"3\"/>"
        "</tab></trophy>";

    PlayFixture() {
        Current = this;
        proto = &AddProto("rec");
        data.Write("trophy.xml", kTrophies);
        OProfile::New()->TrophiesData.Create();
        GameFlags();
        OHintManager::New()->Create(&logic);
        OHintManager::G()->Output = &hintOutput;
        data.Write("maps/m.script", scripttest::kHearingScript);
        OScriptSystem::New()->Create();
        luakit::State& lua = *OScriptSystem::G()->GetLuaState();
        ScriptEntityFunctions<Lookup>::RegisterAll(lua);
        GamePlayManagerFunctions<Lookup>::RegisterAll(lua);
        warningsBefore = setup.log.Warnings().size();
    }
    ~PlayFixture() override {
        OScriptSystem::Delete();
        OHintManager::Delete();
        worlds.clear();
        OProfile::Delete();
        // The game object stays: its end would tear down the whole program.
        Current = nullptr;
    }

    // A recording prototype of the catalogue, its entities writing into `calls`.
    RecordingProto& AddProto(const std::string& name) {
        auto made = std::make_unique<RecordingProto>(ENTITY_CLASS_OBJECT, name);
        made->SharedCalls = &calls;
        RecordingProto& kept = *made;
        OProtoCatalog::G()->AddProto(std::move(made));
        return kept;
    }
    TestWorld& AddWorld(const std::string& id) {
        auto& made = worlds[id];
        made = std::make_unique<TestWorld>(logic);
        logic.WorldsByID[id] = made.get();
        return *made;
    }
    // The entity in its world (made when missing), started as described;
    // its creation is not recorded.
    OEntity* Add(const std::string& worldID, const sEntity& start) {
        if (!worlds.contains(worldID)) AddWorld(worldID);
        TestWorld* world = worlds[worldID].get();
        std::unique_ptr<OEntity::sDesc> desc(OProtoCatalog::G()->CreateDesc(start.Proto.c_str()));
        desc->ScriptID = start.ScriptID;
        OEntity* entity = world->Get(OEntity::CreateFromDesc(*desc, world));
        entity->State = start.State;
        entity->Hidden = start.Hidden;
        entity->Visible = start.Visible;
        if (start.Angle != 0.0f) entity->SetAngle(start.Angle);
        calls.pop_back();
        return entity;
    }
    OEntity* Entity(const std::string& worldID, const std::string& scriptID) {
        return worlds.at(worldID)->GetEntity(scriptID.c_str());
    }

    // Runs the code: "" or the Lua error.
    static std::string Run(const std::string& code) {
        luakit::State* lua = OScriptSystem::G()->GetLuaState();
        luakit::StackMark mark(*lua);
        return lua->runString(code.c_str()) == 0 ? "" : lua->errorMessage();
    }
    // Runs code that must end the program: the text of its error box.
    static std::string FatalText(const std::string& code) {
        ScopedExitThrows exits;
        const size_t before = RecordingMessageBoxes::Boxes().size();
        Run(code);
        const auto& boxes = RecordingMessageBoxes::Boxes();
        return boxes.size() > before ? boxes.back().text : "no exit";
    }
    static std::string Lua(const char* name) { return scripttest::Global(*OScriptSystem::G(), name); }
    static std::string Heard() { return Lua("heard"); }
    // The warnings since the fixture was made.
    std::vector<std::string> NewWarnings() const {
        const std::vector<std::string> all = setup.log.Warnings();
        return {all.begin() + static_cast<std::ptrdiff_t>(warningsBefore), all.end()};
    }

    // The script functions' look-up: the fixture's worlds, none for another id.
    struct Lookup {
        static constexpr const char* kFunctionName = "PlayFixture";
        static IWorld* GetWorld(const char* worldID) {
            auto found = Current->worlds.find(worldID);
            return found == Current->worlds.end() ? nullptr : found->second.get();
        }
        static OEntity::sEntityID GetRelocatedEntityID() { return {}; }
    };

    scripttest::FakeModules modules;
    std::map<std::string, std::unique_ptr<TestWorld>> worlds;
    std::vector<std::string> calls;
    RecordingProto* proto = nullptr;
    size_t warningsBefore = 0;
    RecordingHintOutput hintOutput;

private:
    static inline PlayFixture* Current = nullptr;
};

}  // namespace testsupport
