#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "_sdk/luakit/State.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/play/OGameManager.h"
#include "game/play/OHintManager.h"
#include "game/play/items/OInventory.h"
#include "game/script/OScriptSystem.h"
#include "game/world/OGameLogic.h"
#include "game/world/OWorld.h"
#include "tests/game/DemoGame.h"
#include "tests/game/script/ScriptFixture.h"

namespace {

using ::testing::AnyOf;

// The demo's chapter with the hint button pressed at each stage, the real
// modules and data: the script records every entity that shows a hint.
class DemoHints : public gametest::DemoGame {
protected:
    static bool Playing() {
        return OGameManager::Exists() && OGameManager::G()->Created && !OLoadingScreenSmall::Exists() &&
               !OGameManager::G()->FadeWidget;
    }
    static std::string RunLua(const std::string& code) {
        luakit::State& lua = *OScriptSystem::G()->GetLuaState();
        luakit::StackMark mark(lua);
        return lua.runString(code.c_str()) == 0 ? "" : lua.errorMessage();
    }
    // Wraps the hint events of the entities that may be marked.
    static void RecordHints() {
        ASSERT_EQ(RunLua("hinted = '' "
                         "for _, id in ipairs({'key', 'shore_chest', 'cellar_door', 'attic_hatch', 'garden_gate'}) do "
                         "  local name = 'OnObjectHint_' .. id "
                         "  local old = rawget(_G, name) "
                         "  _G[name] = function() hinted = hinted .. id .. ';' if old then old() end end "
                         "end"),
                  "");
    }
    // One press of the hint button once it is ready: the entities marked.
    std::string Press() {
        OHintManager* hints = OHintManager::G();
        hints->MakeHintReady();
        Frame();
        RunLua("hinted = ''");
        hints->UseAdventureHint();
        Frame();
        return scripttest::Global(*OScriptSystem::G(), "hinted");
    }
};

TEST_F(DemoHints, TheHintPointsAtThePickUpsFirstAndStillDoesAfterAContinue) {
    ReachMenu();
    PressPlay();
    ASSERT_TRUE(FramesUntil(Playing));
    RecordHints();
    OHintManager* hints = OHintManager::G();
    EXPECT_EQ(hints->RechargePercent, 100.0f) << "ready at the start";
    EXPECT_THAT(Press(), AnyOf("key;", "shore_chest;"));
    EXPECT_EQ(hints->RechargePercent, 0.0f) << "spent";

    // The key taken: the chest holding the journal is what is left to pick up.
    OWorld* shore = OGameManager::G()->GetLogic()->GetWorld("shore");
    const OVector2 key = shore->GetEntity("key")->GetPos();
    Click(key.x, key.y - 85);
    Frame();
    ASSERT_EQ(OInventory::G()->Items.size(), 1u);
    EXPECT_THAT(Press(), ::testing::Not(::testing::HasSubstr("key;")));
    EXPECT_EQ(hints->RechargePercent, 0.0f) << "something else was marked";

    hints->MakeHintReady();
    Frame();
    ASSERT_TRUE(SaveLeaveAndContinue(Playing));
    hints = OHintManager::G();
    RecordHints();
    EXPECT_EQ(hints->RechargePercent, 100.0f) << "made ready again before the save";
    hints->UseAdventureHint();
    EXPECT_EQ(hints->RechargePercent, 0.0f) << "the registrations came back with the save";
    EXPECT_TRUE(setup.log.Warnings().empty()) << setup.log.Text();
}

}  // namespace
