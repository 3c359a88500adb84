#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/resourcemanager/OTransformationResources.h"
#include "game/play/ability/OAbility.h"
#include "game/script/AbilityBookFunctions.h"
#include "game/world/OWorld.h"
#include "tests/game/play/items/ItemBarFixture.h"

namespace testsupport {

// A logic whose active world and nook ids the test sets.
class AbilityLogic : public TestLogic {
public:
    const char* GetActiveWorldID() override { return WorldID.c_str(); }
    const char* GetActiveNookID() override { return NookID.c_str(); }

    std::string WorldID = "cellar";
    std::string NookID;
};

// The ability panel on its own logic with an empty ability world, the music
// sheet's prototypes (the signs of "cellar") recording their calls, the
// panel's script functions, and a layout with the items "crystal" and
// "glyph" of both the panel and the books ("journal", gui id "book_button")
// and their trails.
class AbilityFixture : public ItemBarFixture {
protected:
    static constexpr const char* kAbilityGui = "gui/test_ability_items.gui";

    AbilityFixture() {
        std::string layout = "<?xml version=\"1.0\"?>\n<gui>\n";
        for (const char* id : {"crystal", "glyph", "journal"})
            layout += std::string("<button id=\"") + id + "\"" +
                      (std::string(id) == "journal" ? " gui_id=\"book_button\"" : "") +
                      "><parameters blit_x=\"0\" blit_y=\"0\" type=\"rect\" rect_width=\"83\" rect_height=\"87\"/>"
                      "<data><sprite id=\"normal\" image=\"images/item.png\" w=\"2\" h=\"2\"/></data></button>\n";
        for (const char* trail : {"object_to_ability", "object_to_book"})
            layout += std::string("<effect id=\"") + trail + "\" filename=\"sparkle\" autoplay=\"0\" loop=\"1\"/>\n";
        data.Write(kAbilityGui, layout + "</gui>\n");
        if (!OTransformationResources::Exists()) OTransformationResources::New();
        data.Write("maps/ability.world",
                   R"(<world><parameters steps_sound_id="" camera_pos_y="0"/><entities/></world>)");
        abilityWorld = std::make_unique<OWorld>();
        abilityWorld->Create("ability", &abilityLogic);
        sheet = &AddProto("ability_world_ability_sheet");
        for (int32_t k = 1; k <= 3; ++k) signs.push_back(&AddProto("ability_world_cellar_ability_sign" + std::to_string(k)));
        ability = OAbility::New();
        ability->Logic = &abilityLogic;
        ability->AbilityWorld = abilityWorld.get();
        ability->LoadGui(kAbilityGui);
        RegisterAbilityBookFunctions(*OScriptSystem::G()->GetLuaState());
    }
    ~AbilityFixture() override {
        OAbility::Delete();
        abilityWorld.reset();
        OTransformationResources::Delete();
    }

    // One game tick: the logic's timers, then the panel.
    void Step(int32_t ticks = 1) {
        for (int32_t i = 0; i < ticks; ++i) {
            abilityLogic.Step();
            ability->Tick(60);
        }
    }
    int32_t SheetEntities() { return abilityWorld->EntityCollection.GetOccupied(); }
    // The transformations the sheet and the first sign were given since the
    // last look.
    std::string Transformations() {
        std::string given;
        for (RecordingProto* proto : {sheet, signs[0]}) {
            for (const std::string& call : proto->Calls)
                if (call.find("AddTransformation") != std::string::npos) given += call.substr(call.rfind(' ') + 1) + ";";
            proto->Calls.clear();
        }
        return given;
    }

    AbilityLogic abilityLogic;
    std::unique_ptr<OWorld> abilityWorld;
    RecordingProto* sheet = nullptr;
    std::vector<RecordingProto*> signs;
    OAbility* ability = nullptr;
};

}  // namespace testsupport
