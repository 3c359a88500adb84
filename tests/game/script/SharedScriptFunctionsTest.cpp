#include "game/script/SharedScriptFunctions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/script/ScriptFixture.h"
#include "tests/game/world/TestWorld.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using scripttest::Global;

class SharedFunctions : public scripttest::ScriptTest {
protected:
    // "function" or "nil" for each name, space-separated.
    static std::string Kinds(const OScriptSystemBase& system, const std::vector<const char*>& names) {
        std::string kinds;
        for (const char* name : names) kinds += (kinds.empty() ? "" : " ") + Global(system, name);
        return kinds;
    }
};

// Game play has everything; the cut-scenes add the transformation for all
// entities to the shared set; the menu has the shared set alone.
TEST_F(SharedFunctions, EachSystemRegistersItsOwnSet) {
    const std::vector<const char*> names = {"_AddEntityTransformationToAllEntity", "_PlayMusic", "_SetActiveWorld",
                                            "_SetEntityVisible", "_PlaySfx", "_CreateTimer"};
    const struct {
        const char* what;
        std::function<OScriptSystemBase*()> make;
        const char* kinds;
    } kCases[] = {
        {"game play", [] { return OScriptSystem::New(); }, "function function function function function function"},
        {"cut-scene", [] { return OScriptSystemCutscene::New(); }, "function nil nil function function function"},
        {"menu", [] { return OScriptSystemMenu::New(); }, "nil nil nil function function function"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        OScriptSystemBase* system = c.make();
        system->Create();
        EXPECT_EQ(Kinds(*system, names), c.kinds);
    }
}

// A function of game play alone is a nil global in the menu: that event
// fails, the next runs.
TEST_F(SharedFunctions, AGamePlayFunctionInTheMenuFailsItsEventOnly) {
    Script("menu.script", "function OnPlay() _PlayMusic('music_menu', false) end\n"
                          "function OnNext() reached = true end\n");
    OScriptSystemMenu* menu = OScriptSystemMenu::New();
    menu->Create();
    menu->CallEventFunction("OnPlay");
    menu->CallEventFunction("OnNext");
    EXPECT_THAT(Log.Warnings(), ElementsAre(HasSubstr("attempt to call global '_PlayMusic' (a nil value)")));
    EXPECT_EQ(Global(*menu, "reached"), "true");
}

// The look-up reads the logic through the module; without either there is
// no current world.
TEST_F(SharedFunctions, WithoutAModuleOrItsLogicThereIsNoCurrentWorld) {
    testsupport::TestLogic logic;
    testsupport::RecordingMessageBoxes boxes;
    OScriptSystemMenu::New()->Create();
    const struct {
        const char* what;
        OScriptSystemMenu::IModule* module;
        ILogic* logic;
    } kCases[] = {{"no logic", &Modules, nullptr}, {"no world", &Modules, &logic}, {"no module", nullptr, &logic}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Modules.Logic = c.logic;
        OScriptSystemMenu::SetModule(c.module);
        EXPECT_THAT(scripttest::FatalText(*OScriptSystemMenu::G(), "_SetEntityVisible('menu', 'lamp', true)"),
                    HasSubstr("Assertion -> w <- failed"));
    }
    OScriptSystemMenu::SetModule(&Modules);
}

}  // namespace
