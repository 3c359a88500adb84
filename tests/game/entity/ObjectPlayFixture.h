#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/_include/IModel.h"
#include "engine/core/Random.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "game/entity/ODumbProto.h"
#include "game/entity/OObject.h"
#include "game/entity/OObjectProto.h"
#include "game/entity/OProtoCatalog.h"
#include "game/main/OProfile.h"
#include "game/main/OSoundManager.h"
#include "game/play/OGameManager.h"
#include "game/play/items/OInventory.h"
#include "game/play/OVariables.h"
#include "game/play/hog/OHOGManager.h"
#include "game/world/IWorld.h"
#include "tests/game/play/GamePlayFixture.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/ModelDataFolder.h"

namespace testsupport {

// Every script event the map hears, "<name> <String> <ScriptID> <FloatValue>;"
// each, in order, but the clock's.
inline constexpr char kObjectEventScript[] = R"(
heard = ''
setmetatable(_G, {__index = function(_, name)
    if string.sub(name, 1, 2) ~= 'On' or name == 'OnEverySecond' then return nil end
    return function()
        heard = heard .. name .. ' ' .. event.String .. ' ' .. event.ScriptID .. ' ' ..
            string.format('%g', event.FloatValue) .. ';'
    end
end})
)";

// The real game-play module, its opening fade over, with the map's script
// recording the events and their data, message texts, the sounds of hints
// and clicks, and objects made from small model files in the active world
// "a". The decorations of glints and hints are 1 x 1 pictures.
class ObjectPlayFixture : public GamePlayFixture {
protected:
    ObjectPlayFixture() {
        Home.Write("data/maps/demo.script", kObjectEventScript);
        Home.Write("data/images/a.png", ModelDataFolder::MaskPng(1, 1, {true}));
        // 2 x 2 with its right column transparent.
        Home.Write("data/images/sel.png", ModelDataFolder::MaskPng(2, 2, {true, false, true, false}));
        for (const char* sound : {"good_click", "hint_effect"}) Home.Write(std::string("data/sounds/") + sound + ".wav", "");
        Home.Write("data/sounds.xml", R"(<sounds><game_common>
            <sound id="good_click" filename="data/sounds/good_click.wav" type="sfx" loop="false" volume_in_percent="100" pan_in_percent="0"/>
            <sound id="hint_effect" filename="data/sounds/hint_effect.wav" type="sfx" loop="false" volume_in_percent="100" pan_in_percent="0"/>
            </game_common></sounds>)");
        Home.Write("data/sounds_ce.xml", "<sounds/>");
        Start();
        FinishFade();
        // Its own sound manager over the sounds written above.
        OSoundManager::Delete();
        OSoundManager::New()->Create();
        OSoundManager::G()->LoadGroup("game_common");
        if (!OMessageResources::Exists()) OMessageResources::New();
        OMessageResources::G()->MessageTexts = {{"actuation_door", "A door."}};
        OProtoCatalog::New();
        for (const char* decoration :
             {"effect_star_object", "effect_star_hog", "effect_star_hog_background", "hint_small", "hint_up",
              "hint_down", "hint_left", "hint_right", "hint_hog_01", "hint_hog_02", "hint_hog_03", "hint_hog_04"})
            Decoration(decoration);
        Random::Seed(1);
        world = game->GetLogic()->GetActiveWorld();
    }
    ~ObjectPlayFixture() override {
        OGameManager::Delete();
        OProtoCatalog::Delete();
        OMessageResources::Delete();
        OSoundManager::Delete();
    }

    // Writes "protos/<name>.xml" with the body inside its "proto" root and
    // makes a prototype of that class read it; the catalogue owns it.
    template <typename Proto>
    Proto& MakeProto(const std::string& name, const std::string& body) {
        const std::string file = "protos/" + name + ".xml";
        Home.Write("data/" + file, "<?xml version=\"1.0\"?>\n<proto>" + body + "</proto>\n");
        return AddProtoFromFile<Proto>(name, file);
    }
    void Model(const std::string& name, const std::string& body) {
        Home.Write("data/models/" + name + ".model", "<?xml version=\"1.0\"?>\n<model>" + body + "</model>\n");
    }
    void Decoration(const std::string& name) {
        Model(name, Sprite("base", 1, 1));
        MakeProto<ODumbProto>(name, "<general class=\"ODumbProto\" model=\"" + name +
                                        "\" model_collection_id=\"3\" layer=\"0\"/>");
    }
    // An object prototype over a model of that body; `extra` adds
    // attributes to its "general" element.
    void ObjectProto(const std::string& name, const std::string& model, const std::string& extra = "") {
        Model(name, model);
        MakeProto<OObjectProto>(name, "<general class=\"OObjectProto\" model=\"" + name +
                                          "\" model_collection_id=\"2\" layer=\"0\" " + extra + "/>");
    }
    // An object in the active world, its pictures loaded.
    OObject* Make(const char* proto, const std::string& scriptID, EntityState state, OVector2 pos = OVector2()) {
        std::unique_ptr<OEntity::sDesc> desc(OProtoCatalog::G()->CreateDesc(proto));
        desc->Pos = pos;
        desc->ScriptID = scriptID;
        const OEntity::sEntityID id = OEntity::CreateFromDesc(*desc, world);
        auto* object = static_cast<OObject*>(world->GetEntityByID(id.Class, id.Index));
        object->Model->SetImagesLoaded(true);
        object->SetState(state);
        return object;
    }

    // The active world is a hidden-object scene with that many names left
    // (none of them shown) and the final object "key".
    static void ListNamesLeft(int32_t count) {
        auto list = std::make_unique<OHOGManager::sHOGData>();
        list->FinalItemScriptID = "key";
        list->NotAppearedItemNames.assign(static_cast<size_t>(count), "name");
        OHOGManager::G()->HOGDatas["a"] = std::move(list);
        OHOGManager::G()->CurrentHOGWorldID = "a";
    }

    static std::string Sprite(const std::string& id, int32_t width, int32_t height) {
        return "<sprite id=\"" + id + "\" image=\"images/a.png\" x=\"0\" y=\"0\" w=\"" + std::to_string(width) +
               "\" h=\"" + std::to_string(height) + "\" offset_x=\"0\" offset_y=\"0\"/>";
    }
    static std::string Map(const std::string& id, int32_t width, int32_t height) {
        return "<pixel_map id=\"" + id + "\" w=\"" + std::to_string(width) + "\" h=\"" + std::to_string(height) +
               "\"/>";
    }
    // The 2 x 2 selection whose left column is opaque.
    static std::string Selection() { return "<pixel_map id=\"selection\" image=\"images/sel.png\"/>"; }

    // The events heard since the last call.
    std::string Events() {
        const std::string all = Heard();
        const std::string fresh = all.substr(std::min(seen, all.size()));
        seen = all.size();
        return fresh;
    }
    // The decorations of a prototype in the active world.
    int32_t CountOf(const std::string& protoName, EntityState state) {
        int32_t count = 0;
        for (int32_t cls : {ENTITY_CLASS_DUMB})
            for (int32_t i = 0; i < 200; ++i)
                if (OEntity* entity = world->GetEntityByID(cls, i))
                    if (entity->Proto->Name == protoName && entity->GetState() == state) ++count;
        return count;
    }
    static void SetDifficulty(int32_t difficulty) { OProfile::G()->GetProgressData()->Difficulty = difficulty; }

    IWorld* world = nullptr;
    size_t seen = 0;
};

}  // namespace testsupport
