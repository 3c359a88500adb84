// The map dialog in game play over the locations "a" (with its nook "n")
// and "b", whose key a hint may find, on a layout with an element for every
// id the map may ask for. The GUI ticks and the frames that run the fades
// are driven by hand.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/OTickTimer.h"
#include "engine/core/StringTools.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/WidgetEvent.h"
#include "game/dialog/ODialogMap.h"
#include "game/dialog/ODialogTrophy.h"
#include "game/entity/OEntity.h"
#include "game/entity/OProtoCatalog.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/main/OGame.h"
#include "game/main/OProfile.h"
#include "game/main/OProfileProgressData.h"
#include "game/main/OSoundManager.h"
#include "game/play/OGameManager.h"
#include "game/play/OVariables.h"
#include "game/world/OGameLogic.h"
#include "game/world/OWorld.h"
#include "tests/game/play/LeaveWatch.h"
#include "tests/game/play/SavedGamePlayFixture.h"
#include "platform/os/MessageBox.h"
#include "tests/support/Death.h"

namespace {

// Every sprite stands at the origin, since this layout only has to provide each id the map asks
// for.
std::string Element(const std::string& id) {
    return "<sprite id=\"" + id + "\" image=\"images/p.png\" w=\"10\" h=\"10\" offset_x=\"0\" offset_y=\"0\"/>";
}
std::string Button(const std::string& id) {
    return "<button id=\"" + id +
           "\"><parameters blit_x=\"0\" blit_y=\"0\" type=\"rect\" rect_width=\"10\" rect_height=\"10\"/><data>"
           "<sprite id=\"normal\" image=\"images/b.png\" w=\"10\" h=\"10\"/></data></button>";
}

// Every id of both maps with up to three tabs and of both locations.
std::string MapGui() {
    // Both layouts get ids for up to three tabs, and both locations get every marker kind and both
    // buttons, so the map never finds an id missing whatever the case.
    std::string gui = "<gui>" + Button("map_tab_widget_button");
    for (const char* name : {"map", "map_ce"}) {
        for (int n = 1; n <= 3; ++n) {
            const std::string tab = String_Format("%s_tab_%02d_", name, n);
            gui += Element(tab + "background_p1") + Element(tab + "background_p2") + Button(tab + "button");
        }
    }
    for (const char* world : {"a", "b"}) {
        for (const char* kind : {"objectives", "visited", "visited_border", "locked", "you_are_here"})
            gui += Element(String_Format("map_%s_%s", kind, world));
        gui += Button(std::string("map_select_button_") + world) + Button(std::string("map_screen_button_") + world);
    }
    // The looping effect is what the map shows for a hint; it has to exist for the cases that set
    // a hint.
    gui += "<effect id=\"map_hint_up\" filename=\"sparkle\" autoplay=\"1\" loop=\"1\" offset_x=\"0\" offset_y=\"0\" "
           "blit_x=\"0\" blit_y=\"0\" fastforward_in_sec=\"0\"/>";
    return gui + Element("map_legend") + Button("map_close_button") + "</gui>";
}

using Tabs = std::vector<std::vector<std::string>>;

// Builds a map file with one tab element per entry and one item per world id, e.g. {{"a"}, {"b"}}
// gives two tabs of one location each.
std::string MapXml(const char* name, const Tabs& tabs) {
    std::string xml = std::string("<") + name + ">";
    for (const auto& tab : tabs) {
        xml += "<tab>";
        for (const std::string& world : tab) xml += "<item world_id=\"" + world + "\"/>";
        xml += "</tab>";
    }
    return xml + "</" + name + ">";
}

class MapDialog : public testsupport::SavedGamePlayFixture {
protected:
    static constexpr float kFrameMs = 17.0f;

    // The fixture writes the base and extra-chapter files with the same content, so either edition
    // opens. Location "a" has a steps sound and "b" holds the key that hints look for.
    MapDialog() {
        Home.Write("data/gui/map.gui", MapGui());
        Home.Write("data/gui/map_ce.gui", MapGui());
        WriteMap({{"a", "b"}});
        Home.Write("data/trophy.xml", R"(<trophy><tab><item name_id="cartographer_guru"/></tab></trophy>)");
        OProfile::G()->TrophiesData.Create();
        Home.Write("data/maps/a.world",
                   R"(<world><parameters steps_sound_id="steps_sand" camera_pos_y="0"/><entities/></world>)");
        Home.Write("data/maps/b.world",
                   R"(<world><parameters steps_sound_id="" camera_pos_y="0"/><entities>)"
                   R"(<entity proto="key" x="0" y="0" model_collection_id="0" layer="0" script_id="key" )"
                   R"(transformation_id=""/></entities></world>)");
        // The key's prototype is the demo's.
        OProtoCatalog::New()->Create();
        // LoadOneProto loads one prototype per call, so it is called until it returns false.
        while (OProtoCatalog::G()->LoadOneProto()) {
        }
        Start();
        FinishFade();
        OSoundManager::G()->LoadGroup("game_common");
        OSoundManager::G()->LoadGroup("world_shore");
        // The key starts out invisible to hints, so only the cases that ask for a hint see one.
        SetHint(false);
        // Sounds played while starting are forgotten, so Plays counts only what the test itself
        // triggers.
        setup.sound.calls.clear();
    }

    ~MapDialog() override {
        OGameManager::Delete();
        OProtoCatalog::Delete();
    }

    void WriteMap(const Tabs& tabs) {
        Home.Write("data/map.xml", MapXml("map", tabs));
        Home.Write("data/map_ce.xml", MapXml("map_ce", tabs));
    }
    // GetWorld's result is dereferenced without a check, so the id has to be one of the loaded
    // worlds, "a" or "b".
    static OWorld& World(const char* id) { return *OGameManager::G()->GetLogic()->GetWorld(id); }
    // The key of "b" lies ready to pick up, or is nothing any hint finds.
    static void SetHint(bool something) {
        World("b").GetEntity("key")->State = something ? ENTITY_STATE_PICKUP_TO_CURSOR : ENTITY_STATE_INVALID;
    }

    ODialogMap* Open() {
        Raise(GAME_EVENT_MAP_OPEN);
        return game->DialogMap;
    }
    // The delay, the fade in, and one frame more.
    ODialogMap* OpenAndWait() {
        ODialogMap* map = Open();
        GuiTicks(ODialogMap::kOpenDelayTicks);
        Frames(12);
        return map;
    }
    // Each tick advances all GUI timers before the view's widget tree, with a counter that rises
    // by one per tick.
    void GuiTicks(int count) {
        for (int i = 0; i < count; ++i) {
            gGuiTickTimer.TickAll();
            game->GetActiveView()->TickTree(guiTick++, 60);
        }
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) GameWindow(0)->GetMessageWindow()->Update(kFrameMs);
    }
    static void Release(OButton& button) { button.SendEvent(&button, WIDGET_EVENT_BUTTON_UP, 0); }

    // The widgets made for the location, in a fixed order.
    static std::string Made(ODialogMap::sItemData& item) {
        std::string made;
        const std::pair<OWidget*, const char*> widgets[] = {
            {&item.VisitedBorder, "border"}, {&item.SelectButton, "select"}, {&item.Objectives, "objectives"},
            {&item.Visited, "visited"},      {&item.Locked, "locked"},        {&item.YouAreHere, "here"}};
        for (const auto& [widget, name] : widgets)
            if (ODialogMap::IsMade(*widget)) made += std::string(made.empty() ? "" : " ") + name;
        return made;
    }
    // Throws instead of returning a missing item, so a location absent from the tab fails the test
    // rather than crashing it.
    static ODialogMap::sItemData& Item(ODialogMap* map, size_t tab, const std::string& world) {
        for (auto& item : map->Tabs[tab]->Items)
            if (item->WorldID == world) return *item;
        throw std::runtime_error("no location " + world);
    }
    // Counts the warnings that contain the text; callers compare this count before and after an
    // action to see only new warnings.
    size_t Warnings(const std::string& text) const {
        size_t count = 0;
        for (const std::string& line : setup.log.Warnings())
            if (line.find(text) != std::string::npos) ++count;
        return count;
    }
    static int32_t Trophy() { return OProfile::G()->TrophiesData.Trophies.at("cartographer_guru").Value; }
    int Plays(const std::string& file) { return setup.sound.plays(file); }

    uint64_t guiTick = 0;
};

TEST_F(MapDialog, EachLocationShowsTheMarkersItsRulesAllow) {
    struct Case {
        const char* what;
        const char* world;
        bool visited, fastTravel, allLocked, backArrow, cutscene, nookClosing;
        int32_t difficulty;
        bool hint, here;
        const char* made;
    };
    const Case cases[] = {
        {"never visited", "b", false, true, false, true, false, true, 0, true, true, ""},
        {"open", "b", true, true, false, true, false, true, 0, false, false, "border select visited"},
        {"something to do", "b", true, true, false, true, false, true, 0, true, false, "border select objectives"},
        {"something to do, hard", "b", true, true, false, true, false, true, 1, true, false,
         "border select objectives"},
        {"something to do, advanced", "b", true, true, false, true, false, true, 2, true, false,
         "border select visited"},
        {"no fast travel", "b", true, false, false, true, false, true, 0, false, false, "locked"},
        {"no fast travel here", "a", true, false, false, true, false, true, 0, false, true, "locked here"},
        {"all locked", "b", true, true, true, true, false, true, 0, false, false, "locked"},
        {"all locked but here", "a", true, true, true, true, false, true, 0, false, true,
         "border select visited here"},
        {"no back arrow", "b", true, true, false, false, false, true, 0, false, false, "locked"},
        {"no back arrow but here", "a", true, true, false, false, false, true, 0, false, false,
         "border select visited"},
        {"cut-scene", "b", true, true, false, true, true, true, 0, false, false, "locked"},
        {"cut-scene here", "a", true, true, false, true, true, true, 0, false, false, "locked"},
        {"nook closing off", "b", true, true, false, true, false, false, 0, true, true, "locked here"},
        {"you are here", "b", true, true, false, true, false, true, 0, true, true, "border select objectives here"},
    };
    OVariables::sScriptVariables& variables = OVariables::G()->ScriptVariables;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OWorld& world = World(c.world);
        world.Visited = c.visited;
        world.MapFastTravelEnabled = c.fastTravel;
        // Only "a"'s back arrow is switched; the cases show that this locks "b" but leaves "a"
        // itself open.
        World("a").BackArrowVisible = c.backArrow;
        variables.MapAllWorldLocked = c.allLocked;
        variables.NookClosingEnabled = c.nookClosing;
        // "elsewhere" names no location, so no marker of this world counts as the current place.
        variables.MapYouAreHereWorldID = c.here ? c.world : "elsewhere";
        game->GameMode = c.cutscene ? OGameManager::GAME_MODE_CUTSCENE : OGameManager::GAME_MODE_ADVENTURE;
        // The cases give difficulty 0 and 1 the objectives marker for a hint, while difficulty 2
        // shows plain visited.
        OProfile::G()->GetProgressData()->Difficulty = c.difficulty;
        SetHint(c.hint);
        ODialogMap* map = Open();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(Made(Item(map, 0, c.world)), c.made);
        // Closing and restoring visited and fast travel lets each case build a new dialog on the
        // same two worlds.
        Raise(GAME_EVENT_MAP_CLOSED);
        world.Visited = world.MapFastTravelEnabled = true;
    }
}

TEST_F(MapDialog, TabButtonsComeWithTwoTabsAndTheSwitchesWithThree) {
    struct Case {
        const char* what;
        size_t tabs;
        int32_t before;
        bool tab02, tab03;
        int32_t shown;
        const char* enabled;  // per tab button, "-" when none is made
        bool warned;
    };
    const Case cases[] = {
        {"one tab", 1, 2, false, false, 0, "-", false},
        {"two tabs", 2, 1, false, false, 1, "11", false},
        {"three tabs, switches off", 3, 0, false, false, 0, "100", false},
        {"three tabs, third on", 3, 2, false, true, 2, "101", false},
        {"tab 5 of two", 2, 5, true, true, 1, "11", true},
        {"a negative tab", 3, -1, true, true, 0, "111", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteMap(Tabs(c.tabs, std::vector<std::string>{"a"}));
        OVariables* variables = OVariables::G();
        variables->MapYouAreHereTab = c.before;
        variables->MapTab02Button = c.tab02;
        variables->MapTab03Button = c.tab03;
        const std::string warning = String_Format("MapYouAreHereTab %d out of range", c.before);
        // The warning count before opening is kept so each case checks only a warning of its own.
        const size_t warnings = Warnings(warning);
        ODialogMap* map = Open();
        ASSERT_EQ(map->Tabs.size(), c.tabs);
        EXPECT_EQ(variables->MapYouAreHereTab, c.shown);
        std::string enabled;
        for (size_t j = 0; j < c.tabs; ++j) {
            ODialogMap::sTabData& tab = *map->Tabs[j];
            // Only the tab whose index equals the resulting MapYouAreHereTab is shown, e.g. a tab
            // index of 5 with two tabs ends on tab 1 after a warning.
            EXPECT_EQ(tab.Container.IsVisible(), static_cast<int32_t>(j) == c.shown) << j;
            EXPECT_TRUE(ODialogMap::IsMade(tab.BackgroundP1) && ODialogMap::IsMade(tab.BackgroundP2));
            if (!ODialogMap::IsMade(tab.TabButton)) continue;
            EXPECT_EQ(tab.TabButton.IsChecked(), static_cast<int32_t>(j) == c.shown) << j;
            // A "0" marks a tab button that exists but is off: with three tabs and only the third
            // switch on, the result is "101".
            enabled += tab.TabButton.IsEnabled() ? "1" : "0";
        }
        EXPECT_EQ(enabled.empty() ? "-" : enabled, c.enabled);
        EXPECT_EQ(Warnings(warning) - warnings, c.warned ? 1u : 0u);
        Raise(GAME_EVENT_MAP_CLOSED);
    }
}

TEST_F(MapDialog, ATabButtonShowsItsTabAndTellsTheScript) {
    WriteMap({{"a"}, {"b"}});
    OVariables::G()->MapYouAreHereTab = 0;
    ODialogMap* map = OpenAndWait();
    // Selecting a location makes the fast travel button appear, so the tab switch can be seen to
    // remove it.
    Release(Item(map, 0, "a").SelectButton);
    ASSERT_NE(map->FastTravelButton, nullptr);
    Release(map->Tabs[1]->TabButton);
    EXPECT_EQ(OVariables::G()->MapYouAreHereTab, 1);
    EXPECT_TRUE(map->Tabs[1]->Container.IsVisible());
    EXPECT_FALSE(map->Tabs[0]->Container.IsVisible());
    EXPECT_TRUE(map->Tabs[1]->TabButton.IsChecked());
    EXPECT_EQ(map->FastTravelButton, nullptr) << "the selection goes with the tab";
    // The event names tabs from 1, so the second tab (index 1) sends "_2".
    EXPECT_NE(Heard().find("OnDialogMapTabButtonPressed_2"), std::string::npos) << Heard();
}

TEST_F(MapDialog, TheExtraChapterReadsItsOwnMap) {
    OGame::G()->ExtraChapter = true;
    // The extra chapter's file lists "b" before "a", so the first item shows which file was read.
    Home.Write("data/map_ce.xml", MapXml("map_ce", {{"b"}, {"a"}}));
    ODialogMap* map = Open();
    EXPECT_EQ(map->Name, "map_ce");
    ASSERT_EQ(map->Tabs.size(), 2u);
    EXPECT_EQ(map->Tabs[0]->Items[0]->WorldID, "b");
    Raise(GAME_EVENT_MAP_CLOSED);
    OGame::G()->ExtraChapter = false;
}

// Clicks count from the end of the fade in to the start of the fade out;
// the closing ends in 152 after its fade, with one more for the trophy.
TEST_F(MapDialog, ClicksCountOnlyWhileTheMapIsOpen) {
    World("b").Visited = true;
    ODialogMap* map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(game->IsPaused());
    EXPECT_FALSE(map->IsVisible());
    EXPECT_EQ(Plays("dialogbox_in"), 0);
    const int32_t trophy = Trophy();
    const auto clickAll = [&] {
        Release(map->CloseButton);
        Release(Item(map, 0, "b").SelectButton);
    };
    // One tick before the open delay ends, the map is still hidden and ignores both clicks.
    GuiTicks(ODialogMap::kOpenDelayTicks - 1);
    clickAll();
    EXPECT_FALSE(map->IsVisible());
    GuiTicks(1);
    EXPECT_TRUE(map->IsVisible());
    EXPECT_EQ(Plays("dialogbox_in"), 1);
    // The map is visible but still fading in, so neither the close nor the select click does
    // anything yet.
    clickAll();  // fading in
    EXPECT_FALSE(map->Closing);
    EXPECT_EQ(map->FastTravelButton, nullptr);
    Frames(12);
    ASSERT_TRUE(map->Ready);
    EXPECT_NE(Heard().find("OnDialogMapOpened"), std::string::npos);

    Release(Item(map, 0, "b").SelectButton);
    ASSERT_NE(map->FastTravelButton, nullptr);
    EXPECT_EQ(map->TargetWorldID, "b");
    ASSERT_NE(map->FastTravelHint, nullptr);
    EXPECT_FALSE(map->FastTravelHint->IsEnabled());
    // Releasing the tab's container, the empty part of the page, drops the selected location.
    Release(map->Tabs[0]->Container);
    EXPECT_EQ(map->FastTravelButton, nullptr) << "the empty page clears the selection";
    EXPECT_TRUE(map->TargetWorldID.empty());

    Release(map->CloseButton);
    EXPECT_TRUE(map->Closing);
    EXPECT_TRUE(OVariables::G()->MapHighlightEndRequest);
    EXPECT_EQ(Plays("close_map"), 1);
    EXPECT_EQ(Plays("dialogbox_out"), 1);
    EXPECT_NE(Heard().find("OnDialogMapClosed"), std::string::npos);
    // While the map fades out, clicks change nothing: close_map has still played once and no
    // selection comes back.
    clickAll();  // fading out
    EXPECT_EQ(Plays("close_map"), 1);
    EXPECT_EQ(map->FastTravelButton, nullptr);
    Frames(12);
    EXPECT_EQ(game->DialogMap, nullptr);
    EXPECT_FALSE(game->IsPaused());
    // Each closing of the map adds one to the trophy, once the dialog is gone.
    EXPECT_EQ(Trophy(), trophy + 1);
}

TEST_F(MapDialog, TravelToTheActiveWorldClosesTheMapLikeTheCloseButton) {
    ODialogMap* map = OpenAndWait();
    const int32_t trophy = Trophy();
    Release(Item(map, 0, "a").SelectButton);
    Release(*map->FastTravelButton);
    EXPECT_TRUE(map->Closing);
    EXPECT_FALSE(map->FastTravelButton->IsEnabled());
    EXPECT_FALSE(map->FastTravelHint->IsVisible());
    EXPECT_TRUE(OVariables::G()->MapHighlightEndRequest);
    EXPECT_EQ(Plays("close_map"), 1);
    // Travelling to the world already shown plays no steps and sets no pending world; it only
    // closes the map.
    EXPECT_EQ(Plays("steps_sand"), 0);
    EXPECT_NE(Heard().find("OnDialogMapClosed"), std::string::npos);
    EXPECT_TRUE(game->PendingWorld.WorldID.empty());
    Frames(12);
    EXPECT_EQ(game->DialogMap, nullptr);
    EXPECT_EQ(Trophy(), trophy + 1);
}

// From the nook "n" of "a": the steps of "a", its event, the nook's close
// request and the switch to "b".
TEST_F(MapDialog, TravelElsewhereLeavesWithStepsAndClosesTheOpenNook) {
    World("b").Visited = true;
    game->SetActiveNook("n");
    FinishFade();
    ASSERT_STREQ(game->GetLogic()->GetActiveNookID(), "n");
    ODialogMap* map = OpenAndWait();
    const int32_t trophy = Trophy();
    Release(Item(map, 0, "b").SelectButton);
    Release(*map->FastTravelButton);
    EXPECT_TRUE(map->Closing);
    EXPECT_FALSE(map->FastTravelButton->IsEnabled());
    // Both select buttons are disabled once travel has begun, so a second location cannot be
    // chosen during the closing.
    EXPECT_FALSE(Item(map, 0, "a").SelectButton.IsEnabled());
    EXPECT_FALSE(Item(map, 0, "b").SelectButton.IsEnabled());
    EXPECT_EQ(Plays("steps_sand"), 1);
    EXPECT_EQ(Plays("close_map"), 0);
    EXPECT_NE(Heard().find("OnDialogMapFastTravelFrom_a"), std::string::npos) << Heard();
    const OVariables::sScriptVariables& variables = OVariables::G()->ScriptVariables;
    // Travelling from the nook asks the script to close nook "n" after the map's fixed delay.
    EXPECT_TRUE(variables.CloseNookRequest);
    EXPECT_EQ(variables.CloseNookWorldID, "n");
    EXPECT_FLOAT_EQ(variables.CloseNookDelay, ODialogMap::kNookCloseSeconds);
    EXPECT_EQ(game->PendingWorld.WorldID, "b");
    Frames(12);
    EXPECT_EQ(game->DialogMap, nullptr);
    EXPECT_EQ(Trophy(), trophy + 1);
}

// A leave asked from outside while the map is open closes the map at once,
// a location chosen or not: no travel is left to press, nothing switches,
// and the leave holds its pause alone until the menu.
TEST_F(MapDialog, ALeaveFromOutsideClosesTheOpenMapAsItStarts) {
    World("b").Visited = true;
    testsupport::LeaveWatch watch;
    watch.Hook();
    ODialogMap* map = OpenAndWait();
    Release(Item(map, 0, "b").SelectButton);
    ASSERT_NE(map->FastTravelButton, nullptr);
    // The leave starts while "b" is selected, yet it deletes the map right away and leaves no
    // travel pending.
    game->ExitFromScriptGameFinished();
    ASSERT_TRUE(OGameManager::Exists());
    EXPECT_EQ(game->DialogMap, nullptr);
    EXPECT_TRUE(game->PendingWorld.WorldID.empty());
    // The leave is expected to reach the menu in the game-finished mode after one more frame, with
    // only its own pause on game play.
    watch.ExpectLeftAlone(OGameManager::FADE_MODE_LEAVE_GAME_FINISHED, [this] { Frames(1); });
    EXPECT_TRUE(OGame::G()->StoryFinished);
    ASSERT_TRUE(OLoadingScreenSmall::Exists());
    OLoadingScreenSmall::Delete();
}

// The map's and the trophies' own code raises script events: the map's
// opened, tab, travel and closed events, the trophies' opened and closed
// ones. Each may ask for a leave of either kind, which deletes the dialog
// inside the event, or for a switch. A leave reaches the menu once in its
// mode with nothing on game play but its pause; a switch completes, and once
// the dialog is closed game play runs on. A dialog that reads itself after
// its event fails here under the address sanitizer.
TEST_F(MapDialog, EachScriptEventOfTheMapOrTheTrophiesMayLeaveOrSwitch) {
    const auto openTrophies = [this] {
        Raise(GAME_EVENT_TROPHIES_OPEN);
        Frames(12);
        return game->DialogTrophy;
    };
    const struct {
        const char* event;
        std::function<void()> raise;
    } kEvents[] = {
        {"OnDialogMapOpened", [this] { OpenAndWait(); }},
        {"OnDialogMapTabButtonPressed_2", [this] { Release(OpenAndWait()->Tabs[1]->TabButton); }},
        {"OnDialogMapFastTravelFrom_a",
         [this] {
             ODialogMap* map = OpenAndWait();
             Release(Item(map, 0, "b").SelectButton);
             ASSERT_NE(map->FastTravelButton, nullptr);
             Release(*map->FastTravelButton);
         }},
        // A travel from an open close-up asks it to close, but not under a
        // leave that its event began.
        {"OnDialogMapFastTravelFrom_a",
         [this] {
             game->SetActiveNook("n");
             Frames(12);
             ODialogMap* map = OpenAndWait();
             Release(Item(map, 0, "b").SelectButton);
             ASSERT_NE(map->FastTravelButton, nullptr);
             Release(*map->FastTravelButton);
         }},
        {"OnDialogMapClosed", [this] { Release(OpenAndWait()->CloseButton); }},
        {"OnDialogTrophyOpened", [&] { openTrophies(); }},
        {"OnDialogTrophyClosed",
         [&] {
             ODialogTrophy* trophies = openTrophies();
             ASSERT_NE(trophies, nullptr);
             Release(trophies->CloseButton);
         }},
    };
    const struct {
        const char* code;
        // A leave mode is checked against the mode the leave watch records; -1 takes the switch
        // branch instead.
        int32_t mode;  // -1: a switch to "b"
    } kAsks[] = {{"_ExitFromScript()", OGameManager::FADE_MODE_EXIT_FROM_SCRIPT},
                 {"_ExitFromScriptGameFinished()", OGameManager::FADE_MODE_LEAVE_GAME_FINISHED},
                 {"_SetActiveWorld('b')", -1}};
    WriteMap({{"a", "b"}, {"b"}});
    testsupport::LeaveWatch watch;
    for (const auto& ask : kAsks) {
        for (const auto& e : kEvents) {
            SCOPED_TRACE(std::string(e.event) + " asking for " + ask.code);
            OGame::G()->StoryFinished = false;
            OProfile::G()->StoryProgress.StoryFinished = false;
            // Every pair of event and request starts from a restarted game with the story-finished
            // flags cleared, so an earlier leave or switch leaves no trace.
            Restart();
            World("b").Visited = true;
            OVariables::G()->MapYouAreHereTab = 0;
            watch.Clear();
            watch.Hook();
            // Adds the requested call to the handler of this event, so it runs while the dialog is
            // still sending it.
            RunScript(scripttest::AlsoOn(e.event, ask.code).c_str());
            e.raise();
            ASSERT_TRUE(OGameManager::Exists());
            EXPECT_NE(Heard().find(e.event), std::string::npos) << Heard();
            // For a leave, every dialog is gone, no travel is pending, no nook close was asked
            // for, and the leave alone reaches the loading screen.
            if (ask.mode >= 0) {
                EXPECT_EQ(testsupport::OpenDialogs(*game), "");
                EXPECT_TRUE(game->PendingWorld.WorldID.empty());
                EXPECT_FALSE(OVariables::G()->ScriptVariables.CloseNookRequest) << "a close-up asked to close";
                watch.ExpectLeftAlone(ask.mode, [this] { Frames(1); });
                EXPECT_EQ(OGame::G()->StoryFinished, ask.mode == OGameManager::FADE_MODE_LEAVE_GAME_FINISHED);
                ASSERT_TRUE(OLoadingScreenSmall::Exists());
                OLoadingScreenSmall::Delete();
                continue;
            }
            // For a switch, the fade is finished and "b" becomes the active world without any
            // leave being recorded.
            FinishFade();
            EXPECT_EQ(std::string(game->GetLogic()->GetActiveWorldID()), "b");
            EXPECT_TRUE(game->PendingWorld.WorldID.empty());
            EXPECT_EQ(watch.Modes, "");
            // The player closes what the event left open.
            if (game->DialogMap) Release(game->DialogMap->CloseButton);
            if (game->DialogTrophy) Release(game->DialogTrophy->CloseButton);
            Frames(12);
            EXPECT_EQ(testsupport::OpenDialogs(*game), "");
            // No pause is left once the dialogs are closed, and 30 more ticks of game play run
            // after that.
            EXPECT_EQ(game->Pause, 0);
            RunTicks(game->GetTickCount() + 30);
        }
    }
}

TEST_F(MapDialog, AMapWithoutTabsStillCloses) {
    WriteMap({});
    // Tab index 3 is out of range for a map with no tabs; it ends up as 0.
    OVariables::G()->MapYouAreHereTab = 3;
    ODialogMap* map = OpenAndWait();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->Tabs.empty());
    EXPECT_EQ(OVariables::G()->MapYouAreHereTab, 0);
    // Without tabs the legend and close button are still made, so the map can be closed as usual.
    EXPECT_TRUE(ODialogMap::IsMade(map->Legend));
    Release(map->CloseButton);
    Frames(12);
    EXPECT_EQ(game->DialogMap, nullptr);
}

// Game data: a map that cannot be read ends the program.
TEST_F(MapDialog, ADamagedMapFileIsFatal) {
    const struct {
        const char* xml;
        const char* panic;
    } cases[] = {
        {"<other/>", "Unable to load data from file: map.xml"},
        {"<map><page/></map>", "tabXmlDataElement.GetElementName"},
        {"<map><tab><place/></tab></map>", "itemXmlDataElement.GetElementName"},
        {"<map><tab><item world_id=\"nowhere\"/></tab></map>", "No World found for 'nowhere'"},
    };
    // Each damaged file must end the program with a message containing the expected text;
    // EXPECT_PANIC checks this around the call.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panic);
        Home.Write("data/map.xml", c.xml);
        EXPECT_PANIC(
            {
                os::SetMessageBoxSink(nullptr);  // the error box to stderr
                Open();
            },
            c.panic);
    }
}

}  // namespace
