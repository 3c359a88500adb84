/*
 * Tests the menu module's life: building its world, view and script, its ticks and pauses,
 * lightning, deletion and the script's entity lookups. The fixture writes a home data folder
 * holding two world ids, each with its world, transformations and recording script, plus both menu
 * resource blocks. MakeMenu creates a module for one id, Ticks drives its Tick, Run executes Lua
 * in the menu script system, and Heard reads the global the recording script appends its events
 * to. Probe, registered as a Lua function, snapshots the module's state while OnMenuStop runs,
 * which reveals the order of deletion.
 */
#include "game/menu/OMenuModule.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "_sdk/luakit/State.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/widget/OFadeWidget.h"
#include "game/entity/OProtoCatalog.h"
#include "game/gui/OMouseManager.h"
#include "game/main/OModuleEventRouter.h"
#include "game/menu/OMenuLogic.h"
#include "game/menu/OMenuView.h"
#include "game/menu/OMenuWorld.h"
#include "game/play/lightning/OLightningManager.h"
#include "tests/game/main/ModuleFixture.h"
#include "tests/game/script/ScriptFixture.h"
#include "tests/support/Death.h"
#include "tests/game/world/RecordingEntity.h"
#include "tests/game/world/WorldFiles.h"
#include "tests/support/DemoEngine.h"
#include "tests/support/TempDir.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using scripttest::Global;
using scripttest::kRecordingScript;
using testsupport::RecordingProto;
using Strings = std::vector<std::string>;

// What the module holds while its script hears its last event.
Strings gProbes;
// Appends one line of 0/1 flags to gProbes. A block counts as loaded when FindLoadedResourceBlock
// returns an index of 0 or more. It is reached only from Lua through _Probe.
void Probe() {
    OMenuModule* menu = OMenuModule::G();
    OResourceManager* resources = OResourceManager::G();
    gProbes.push_back(String_Format("lightning %d view %d logic %d menu %d intro %d", OLightningManager::Exists(),
                                    menu->MenuView != nullptr, menu->MenuLogic != nullptr,
                                    resources->FindLoadedResourceBlock("resources.xml", "menu") >= 0,
                                    resources->FindLoadedResourceBlock("resources.xml", "menu_intro") >= 0));
}

// The menu module over an engine with its game windows and a home whose data
// folder (in front of the demo's) holds the worlds "menu" and "xmenu_intro2"
// with the recording entities "lamp" and "bird", their empty transformation
// files, the recording script and both resource blocks of the menu.
class MenuModule : public moduletest::ModuleTest {
protected:
    // The home folder is put in front of the demo data before texts and fonts load, so later reads
    // find the written worlds. The transformation resources and catalogue created here are deleted
    // in the destructor after the module.
    MenuModule() {
        testsupport::UseHomeOverDemoData(Home.Path());
        // The menu's screens show texts.
        OMessageResources::G()->LoadMessageTexts();
        OMessageResources::G()->LoadFontProperties();
        OTransformationResources::New();
        OProtoCatalog::New();
        // Both entities of every world use this prototype, so proto->Calls records the calls to
        // "lamp" and "bird" alike.
        proto = &testsupport::AddRecordingProto("thing");
        // Each id gets a world with two entities, a transformation named "<id>_pulse" and the
        // recording script. The deletion test checks the "<id>_pulse" transformation to see the
        // file loaded and unloaded.
        for (const char* id : {"menu", "xmenu_intro2"}) {
            Home.Write(std::string("data/") + id + ".world",
                       testsupport::WorldXml({{"thing", 1, 2, "lamp"}, {"thing", 3, 4, "bird"}}, nullptr));
            Home.Write(std::string("data/") + id + "_transformations.xml",
                       testsupport::XmlFile("transformations", std::string("<transformation id=\"") + id +
                                                                   "_pulse\" transformation_anchor_point_x=\"0\" "
                                                                   "transformation_anchor_point_y=\"0\"/>"));
            Home.Write(std::string("data/") + id + ".script", kRecordingScript);
        }
        // One block is named "menu" and the other "menu_intro". This lets the deletion test tell
        // which block a world id unloads.
        Home.Write("data/resources.xml", "<resources>"
                                         "<resource_block id=\"menu\"><image id=\"images/hud_panel.png\"/></resource_block>"
                                         "<resource_block id=\"menu_intro\"><image id=\"images/hud_panel.png\"/>"
                                         "</resource_block></resources>");
        gProbes.clear();
    }
    // The module goes first, then the catalogue and transformation resources it was built over.
    ~MenuModule() override {
        OMenuModule::Delete();
        OProtoCatalog::Delete();
        OTransformationResources::Delete();
    }

    // The world id must be set before Create, which builds the world and view and starts the
    // script.
    static OMenuModule* MakeMenu(const char* id = "menu") {
        OMenuModule* menu = OMenuModule::New();
        menu->SetMenuWorldID(id);
        menu->Create();
        return menu;
    }
    // Queues both blocks and calls LoadOneResource until it returns false, so both are loaded
    // before a module is made.
    static void LoadBlocks() {
        OResourceManager* resources = OResourceManager::G();
        resources->ClearResourceBlocksToLoad();
        resources->AddResourceBlockToLoad("resources.xml", "menu");
        resources->AddResourceBlockToLoad("resources.xml", "menu_intro");
        resources->StartLoading();
        while (resources->LoadOneResource()) {
        }
    }
    static std::string Heard() { return Global(*OScriptSystemMenu::G(), "heard"); }
    // runString returns 0 on success; any Lua error fails the test here.
    static void Run(const char* code) { ASSERT_EQ(OScriptSystemMenu::G()->GetLuaState()->runString(code), 0); }
    // Runs the module's ticks from..to (inclusive) as its clock would.
    static void Ticks(uint64_t from, uint64_t to) {
        for (uint64_t tick = from; tick <= to; ++tick) OMenuModule::G()->Tick(tick, OModule::kTickFps);
    }

    testsupport::TempDir Home;
    RecordingProto* proto = nullptr;
};

TEST_F(MenuModule, CreateBuildsTheWorldTheViewAndStartsTheScript) {
    OMenuModule* menu = MakeMenu();
    OMenuWorld* world = menu->MenuLogic->World;
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(menu->MenuLogic->GetCurrentWorld(), world);
    EXPECT_EQ(menu->MenuLogic->GetActiveWorld(), world);
    EXPECT_STREQ(menu->MenuLogic->GetActiveWorldID(), "menu");
    EXPECT_EQ(world->GetLogic(), menu->MenuLogic);
    EXPECT_EQ(world->EntityCollection.GetOccupied(), 2);
    EXPECT_EQ(OLightningManager::G()->Logic, menu->MenuLogic);
    EXPECT_TRUE(menu->UsePreciseClock);
    EXPECT_EQ(menu->MenuView->GetParent(), menu->Routers[0]);
    EXPECT_EQ(Heard(), "OnBeforeFirstTick;");
    EXPECT_EQ(setup.log.Warnings(), Strings{});

    // The view reaches above the window; its viewport shows the world from
    // that row down, and the fade overlay covers all of it.
    OMenuView* view = menu->MenuView;
    // The view starts kTopOverhang above the window and is 85 taller than the router. The fade
    // overlay's top at -85 reaches that hidden strip.
    EXPECT_EQ(view->GetPos(), OVector2(0, -OMenuView::kTopOverhang));
    EXPECT_EQ(view->GetHeight(), menu->Routers[0]->GetHeight() + 85);
    ASSERT_NE(view->FadeWidget, nullptr);
    EXPECT_FALSE(view->FadeWidget->UpdateWithParent);
    EXPECT_EQ(view->FadeWidget->Rect.y1, -85.0f);
    EXPECT_TRUE(view->FadeWidget->FadeData.FadeOutRequested);
    EXPECT_EQ(view->FadeWidget->FadeData.FadeTime, OMenuView::kOpeningFadeSeconds);
    // The end of the fade out deletes the overlay and clears the view's pointer to it.
    view->FadeWidget->SendEvent(view->FadeWidget, OFadeWidget::EVENT_FADE_OUT_ENDED, 0);
    EXPECT_EQ(view->FadeWidget, nullptr);
}

// "OnEverySecond" follows the module's own ticks; the logic's pause stops
// only the world.
TEST_F(MenuModule, TicksRunTheWorldTheTimersAndEverySecond) {
    OMenuModule* menu = MakeMenu();
    // Ticks 0 through 120 give three OnEverySecond events and pass tick 120 on to the entities.
    Ticks(0, 120);
    EXPECT_EQ(Heard(), "OnBeforeFirstTick;OnEverySecond;OnEverySecond;OnEverySecond;");
    EXPECT_EQ(menu->MenuLogic->TickCount, 121u);
    EXPECT_THAT(proto->Calls, testing::Contains("lamp Tick 120"));

    // Clears heard and starts a 0.5 second timer, then pauses only the logic. Over ticks 121 to
    // 180 the timer still ends and OnEverySecond still fires, but TickCount stays 121 and no
    // entity ticks.
    Run("heard = '' _CreateTimer('t', 0, 0.5)");
    menu->MenuLogic->SetPause(true);
    proto->Calls.clear();
    Ticks(121, 180);
    EXPECT_EQ(Heard(), "OnTimerEnded_t;OnEverySecond;");
    EXPECT_EQ(menu->MenuLogic->TickCount, 121u);
    EXPECT_TRUE(proto->Calls.empty());
}

TEST_F(MenuModule, AModulePauseStopsTheTicksAndPausesTheLogic) {
    OMenuModule* menu = MakeMenu();
    // A module pause also pauses the logic. The 200 router updates of 10 ms that follow, from 1000
    // to 2990, advance no module tick, so the script hears nothing past OnBeforeFirstTick.
    menu->SetPause(true);
    EXPECT_TRUE(menu->MenuLogic->IsPaused());
    for (uint32_t at = 1000; at < 3000; at += 10) {
        SetNow(at);
        menu->Routers[0]->Update(10.0f);
    }
    EXPECT_EQ(menu->GetTickCount(), 0u);
    EXPECT_EQ(Heard(), "OnBeforeFirstTick;");
    menu->SetPause(false);
    EXPECT_FALSE(menu->MenuLogic->IsPaused());
}

// Random flashes wait for a frequency; a flash on request lights the menu
// world, which the lightning file marks as outdoor.
TEST_F(MenuModule, LightningTicksOnlyWithAFrequencyAndLightsTheMenuWorld) {
    MakeMenu();
    // With no frequency set, ten ticks leave the lightning timer unset; one tick after setting 15
    // seconds starts it.
    Ticks(0, 9);
    EXPECT_TRUE(OLightningManager::G()->LightningTimer.IsNotValid());
    Run("_SetLightningFrequencyInSec(15)");
    Ticks(10, 10);
    EXPECT_TRUE(OLightningManager::G()->LightningTimer.IsValid());
    proto->Calls.clear();
    Run("_DoLightning('common_lightning_v01')");
    EXPECT_EQ(proto->Calls, (Strings{"lamp SetLightning common_lightning_v01", "bird SetLightning common_lightning_v01"}));
}

// The lightning goes first, view and logic next; the block the world id
// names goes before the script hears its last event.
TEST_F(MenuModule, DeletionUnloadsTheBlockItsIdNamesAfterViewAndLogicAndBeforeTheLastEvent) {
    // Deleting "menu" unloads the "menu" block and keeps "menu_intro". Deleting "xmenu_intro2"
    // does the reverse. mouse records whether Create shows the hidden pointer: "menu" shows it,
    // the intro id leaves it hidden.
    const struct {
        const char* id;
        const char* probe;
        bool mouse;
    } kCases[] = {
        {"menu", "lightning 0 view 0 logic 0 menu 0 intro 1", true},
        {"xmenu_intro2", "lightning 0 view 0 logic 0 menu 1 intro 0", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.id);
        gProbes.clear();
        // Reloaded each case, since the previous deletion unloaded one block.
        LoadBlocks();
        OMouseManager* mice = GameWindow(0)->MouseManager;
        const int32_t pointer = mice->GetDefaultMouse();
        // Hidden first, so the visibility read after Create shows only what Create did.
        mice->SetVisible(pointer, false);
        MakeMenu(c.id);
        EXPECT_TRUE(OTransformationResources::G()->Transformations.contains(std::string(c.id) + "_pulse"));
        EXPECT_EQ(mice->MouseCollection[pointer].Visible, c.mouse);
        // Registered each case on the menu script system, which Delete removes. The OnMenuStop
        // below replaces the recording script's handler.
        OScriptSystemMenu::G()->GetLuaState()->registerFunction("_Probe", &Probe);
        // Lightning is gone by then: asking for it does nothing.
        Run("function OnMenuStop() _Probe() _SetLightningFrequencyInSec(5) _DoLightning('common_lightning_v01') end");
        OMenuModule::Delete();
        // Exactly one probe line: view, logic and lightning are already gone when OnMenuStop runs,
        // and one block is already unloaded.
        EXPECT_THAT(gProbes, ElementsAre(c.probe));
        EXPECT_FALSE(OScriptSystemMenu::Exists() || OLightningManager::Exists());
        EXPECT_FALSE(OTransformationResources::G()->Transformations.contains(std::string(c.id) + "_pulse"));
        EXPECT_EQ(setup.log.Warnings(), Strings{});
    }
}

// The scripts find entities in the menu world whatever world id they pass.
TEST_F(MenuModule, TheScriptFindsEntitiesInTheMenuWorldWhateverWorldItNames) {
    MakeMenu();
    proto->Calls.clear();
    // 'elsewhere' is not a loaded world id, yet lamp is found; lookups always go to the menu
    // world.
    Run("_SetEntityTransformation('elsewhere', 'lamp', 'pulse') _SetEntityVisible('menu', 'bird', false)");
    EXPECT_EQ(proto->Calls, (Strings{"lamp SetTransformation pulse", "bird SetVisible 0 0 1"}));

    // Records message boxes so that the failing lookup of the unknown "ghost" entity reports its
    // assertion text.
    testsupport::RecordingMessageBoxes boxes;
    EXPECT_THAT(scripttest::FatalText(*OScriptSystemMenu::G(), "_SetEntityVisible('menu', 'ghost', true)"),
                HasSubstr("Assertion -> e <- failed"));
}

}  // namespace
