#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/graphics/EngineEvent.h"
#include "engine/widget/OMessageWindow.h"
#include "game/entity/OEntity.h"
#include "game/entity/OProtoCatalog.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/gui/OWindowManager.h"
#include "game/main/OGame.h"
#include "game/main/OProfile.h"
#include "game/play/OGameManager.h"
#include "game/play/hog/OHOGManager.h"
#include "game/play/hog/OReverseHOManager.h"
#include "game/play/hog/OSpiritHOManager.h"
#include "game/script/ScriptEventNames.h"
#include "game/view/OGameView.h"
#include "game/world/IWorld.h"
#include "tests/game/play/LeaveWatch.h"
#include "tests/game/play/OpenDialogs.h"
#include "tests/game/play/SavedGamePlayFixture.h"
#include "tests/game/script/ScriptFixture.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/Death.h"

namespace testsupport {

class ScriptEventTable;

// One place where the engine raises a script event of game play. `raise`
// makes a fresh game play (or continues one) and drives it until the engine
// has raised `heard`, which the map script answers with the request of the
// case: the script's exit, the story's end or a switch to `switchTo`.
struct sEventRow {
    const char* event;  // the name's format, as the engine has it
    const char* place;
    const char* heard;  // the name raised here
    void (*raise)(ScriptEventTable&);
    // Where a switch asked here ends; the leave that this event belongs to,
    // when it is a leave's own: every request then ends in that one.
    const char* switchTo = "b";
    const char* switchEnds = nullptr;  // null: `switchTo`
    int32_t leaveStands = -1;
    // What the player closes after a switch: a dialog the row opened.
    void (*close)(ScriptEventTable&) = nullptr;
    // The switch asked: `_SetActiveWorld(switchTo)` unless a row asks for a
    // scene there. Asked while another switch's request runs, it is refused
    // with a warning, and that one ends in its own game mode.
    const char* switchCall = nullptr;
    bool switchRefused = false;
    int32_t switchEndsInMode = OGameManager::GAME_MODE_ADVENTURE;
    // The worlds' start and stop events heard in a switch's case, in order,
    // where the row pins them.
    const char* worldsHeard = nullptr;
};

// A hidden-object scene in world "a", of its two red items alone: what the
// rows of a scene's start ask for in place of a plain switch.
inline constexpr char kSceneInA[] = "_SetActiveHOGWorld('a', 2, 'cup', 'cup', 'cup')";

// Every row of every group, for the check that no event of game play lacks
// one.
inline std::vector<const sEventRow*>& AllEventRows() {
    static std::vector<const sEventRow*> rows;
    return rows;
}

// A group's rows, made known to that check as the program starts.
struct sEventRowsRegistered {
    template <size_t N>
    explicit sEventRowsRegistered(const sEventRow (&rows)[N]) {
        for (const sEventRow& row : rows) AllEventRows().push_back(&row);
    }
};

// The primary window, where the player's mouse and keys arrive.
inline OMessageWindow* PlayerWindow() { return OWindowManager::G()->GameWindows.at(0)->GetMessageWindow(); }

// One event of the player's pointer, or of the window's focus, at that point
// of the primary window.
inline void SendToPlayerWindow(int32_t type, OVector2 at = OVector2()) {
    sEngineEvent event;
    event.Type = type;
    event.X = at.x;
    event.Y = at.y;
    PlayerWindow()->ProcessEvent(event);
}

// The prototypes of the decorations that glints and hints add to a world.
inline constexpr const char* kGlintAndHintDecorations[] = {
    "effect_star_object", "effect_star_hog", "effect_star_hog_background", "hint_small", "hint_up", "hint_down",
    "hint_left", "hint_right", "hint_hog_01", "hint_hog_02", "hint_hog_03", "hint_hog_04"};

// The game-play fixture with the map script answering one event of game
// play, once, with the case's request; each case begins with no game play.
// Where the request is a leave it reaches the menu once in its mode: from
// its start to the menu no dialog is open, the pause is the leave's own, no
// switch waits and no close-up begins to close, and the story is finished
// only by the story's end. Where it is a switch, the switch completes and
// game play runs on unpaused.
class ScriptEventTable : public SavedGamePlayFixture {
public:
    using GamePlayFixture::FinishFade;
    using GamePlayFixture::game;
    using GamePlayFixture::Heard;
    using GamePlayFixture::Home;
    using GamePlayFixture::Raise;
    using GamePlayFixture::RunTicks;
    using GamePlayFixture::Start;
    using SavedGamePlayFixture::Continue;
    using SavedGamePlayFixture::RunScript;

    // A fresh game play on "a", its opening fade over.
    void Play() {
        Start();
        FinishFade();
    }
    // Frames of the primary window, 10 ms each, while game play lasts.
    void Frames(int32_t count) {
        for (int32_t i = 0; i < count && OGameManager::Exists(); ++i) Frame();
    }
    // Frames until the event of the row was raised (a thousand at most).
    void FramesUntilHeard() {
        for (int32_t i = 0; i < 1000 && OGameManager::Exists() && !WasHeard(); ++i) Frame();
    }
    bool WasHeard() { return OGameManager::Exists() && Heard().find(std::string(row->heard) + " ") != std::string::npos; }
    // The request stays unanswered until armed again: for what a row does
    // before the moment it tests. Each new game play starts armed.
    void Disarm() { RunScript("armed = false"); }
    void Arm() { RunScript("armed = true"); }

    // "gui/<name>.gui": the bar of a reverse or spirit scene over world "b",
    // a button for each item.
    void WriteBar(const std::string& name, std::initializer_list<const char*> items) {
        std::string layout = "<gui><effect id=\"object_to_inventory\" filename=\"sparkle\" autoplay=\"0\" "
                             "loop=\"1\" offset_x=\"0\" offset_y=\"0\"/>";
        for (const char* item : items)
            layout += std::string("<button id=\"") + item +
                      "\" world=\"b\"><parameters blit_x=\"0\" blit_y=\"0\" align_x=\"left\" align_y=\"top\" "
                      "type=\"rect\" rect_width=\"83\" rect_height=\"87\"/><data><sprite id=\"normal\" "
                      "image=\"images/items/apple.png\" x=\"0\" y=\"0\" w=\"96\" h=\"96\" offset_x=\"0\" "
                      "offset_y=\"0\"/></data></button>";
        Home.Write("data/gui/" + name + ".gui", layout + "</gui>");
    }
    // The fade of a found hidden object in world "b".
    void WriteFoundFade() {
        Home.Write("data/maps/b_transformations.xml",
                   "<?xml version=\"1.0\"?>\n<transformations><t id=\"common_hog_item_fadeout\" "
                   "transformation_anchor_point_x=\"0\" transformation_anchor_point_y=\"0\"><c id=\"opacity\" "
                   "interpolation_type=\"linear\"><p x=\"0\" y=\"1\"/><p x=\"2\" y=\"0\"/></c></t>"
                   "</transformations>\n");
    }

    const sEventRow* row = nullptr;

protected:
    enum : int32_t { kSwitch = -1 };

    // A sprite of the 1-pixel picture "images/a.png", that many pixels wide
    // and high, for a model's body.
    static std::string Sprite(const char* id, int32_t size) {
        return std::string("<sprite id=\"") + id + "\" image=\"images/a.png\" x=\"0\" y=\"0\" w=\"" +
               std::to_string(size) + "\" h=\"" + std::to_string(size) + "\" offset_x=\"0\" offset_y=\"0\"/>";
    }
    void Model(const std::string& name, const std::string& body) {
        Home.Write("data/models/" + name + ".model", "<?xml version=\"1.0\"?>\n<model>" + body + "</model>\n");
    }
    // "protos/<name>.xml" of that class over the model; the catalogue owns it.
    template <typename Kind>
    void Proto(const char* className, const std::string& name, const std::string& model, int32_t collection) {
        const std::string file = "protos/" + name + ".xml";
        Home.Write("data/" + file, "<?xml version=\"1.0\"?>\n<proto><general class=\"" + std::string(className) +
                                       "\" model=\"" + model + "\" model_collection_id=\"" +
                                       std::to_string(collection) + "\" layer=\"5\"/></proto>\n");
        AddProtoFromFile<Kind>(name, file);
    }

    ~ScriptEventTable() override {
        if (OLoadingScreenSmall::Exists()) OLoadingScreenSmall::Delete();
    }

    // Every row against the script's exit, the story's end and a switch.
    template <size_t N>
    void RunRows(const sEventRow (&rows)[N]) {
        for (const sEventRow& each : rows)
            for (const int32_t request : {static_cast<int32_t>(OGameManager::FADE_MODE_EXIT_FROM_SCRIPT),
                                          static_cast<int32_t>(OGameManager::FADE_MODE_LEAVE_GAME_FINISHED),
                                          static_cast<int32_t>(kSwitch)}) {
                RunCase(each, request);
                if (ended) return;
            }
    }

private:
    std::string Request(int32_t request) const {
        if (request == OGameManager::FADE_MODE_EXIT_FROM_SCRIPT) return "_ExitFromScript()";
        if (request == OGameManager::FADE_MODE_LEAVE_GAME_FINISHED) return "_ExitFromScriptGameFinished()";
        if (row->switchCall) return row->switchCall;
        return std::string("_SetActiveWorld('") + row->switchTo + "')";
    }

    void RunCase(const sEventRow& each, int32_t request) {
        row = &each;
        SCOPED_TRACE(std::string(each.heard) + " (" + each.place + ") asking for " + Request(request));
        if (OGameManager::Exists()) OGameManager::Delete();
        if (OLoadingScreenSmall::Exists()) OLoadingScreenSmall::Delete();
        OGame::G()->StoryFinished = false;
        OProfile::G()->StoryProgress.StoryFinished = false;
        Home.Write("data/maps/demo.script",
                   std::string(scripttest::kHearingScript) + "armed = true\n" +
                       scripttest::AlsoOn(each.heard, "if armed then armed = false " + Request(request) + " end"));
        watch.Clear();
        watch.HookEachNewGamePlay();
        const size_t logFrom = setup.log.Text().size();
        const size_t warnings = setup.log.Warnings().size();
        ScopedExitThrows exits;
        try {
            each.raise(*this);
            Check(each, request);
        } catch (const ProcessExit&) {
            ADD_FAILURE() << "the program ended:\n" << setup.log.Text().substr(logFrom);
            ended = true;
            return;
        }
        const bool refused = request == kSwitch && each.switchRefused;
        const size_t refusals = FailWarningsButRefusals(setup.log.Warnings(), warnings, refused ? 1 : 0);
        if (refused && each.leaveStands < 0) {
            EXPECT_EQ(refusals, 1u) << "the switch asked was not refused with a warning";
        }
    }

    void Check(const sEventRow& each, int32_t request) {
        ASSERT_TRUE(OGameManager::Exists()) << "game play left before its fade";
        EXPECT_TRUE(WasHeard()) << Heard();
        const int32_t mode = each.leaveStands >= 0 ? each.leaveStands : request;
        if (mode != kSwitch) {
            ExpectLeft(mode);
            return;
        }
        ExpectSwitched(each.switchEnds ? each.switchEnds : each.switchTo, each.switchEndsInMode);
        ExpectWorldsInOrder();
        if (each.worldsHeard) {
            EXPECT_EQ(WorldsHeard(), each.worldsHeard);
        }
    }

    void ExpectLeft(int32_t mode) {
        EXPECT_TRUE(game->LeavingGameplay) << "no leave began";
        bool pending = false;
        bool closeUpClosed = CloseUpClosedAfterTheEvent();
        watch.ExpectLeftAlone(mode, [&] {
            if (OGameManager::Exists() && !game->PendingWorld.WorldID.empty()) pending = true;
            Frames(1);
            closeUpClosed = closeUpClosed || CloseUpClosedAfterTheEvent();
        });
        EXPECT_FALSE(pending) << "a switch waited while game play left";
        EXPECT_FALSE(closeUpClosed) << "the close-up began to close under the leave";
        EXPECT_EQ(OGame::G()->StoryFinished, mode == OGameManager::FADE_MODE_LEAVE_GAME_FINISHED);
    }

    // Whether a close-up began to close after the row's event was heard.
    bool CloseUpClosedAfterTheEvent() {
        if (!OGameManager::Exists()) return false;
        const std::string format = script_event::kOnNookStartedToFadeOut;
        const std::string heard = Heard();
        const size_t at = heard.find(std::string(row->heard) + " ");
        return at != std::string::npos && heard.find(format.substr(0, format.find('%')), at + 1) != std::string::npos;
    }

    // The worlds' start and stop events heard so far, in order.
    std::string WorldsHeard() {
        static const std::regex kWorldEvent(R"re(On(Audio|World)(Start|Stop)_\w+)re");
        const std::string heard = Heard();
        std::string worlds;
        for (auto it = std::sregex_iterator(heard.begin(), heard.end(), kWorldEvent); it != std::sregex_iterator();
             ++it)
            worlds += (worlds.empty() ? "" : " ") + it->str();
        return worlds;
    }

    // Each world's events come in order: its audio, then the world, start;
    // then its audio, then the world, stop. None is stopped before it
    // started, nor started after it was stopped without a new start.
    void ExpectWorldsInOrder() {
        static const char* const kSteps[] = {"OnAudioStart_", "OnWorldStart_", "OnAudioStop_", "OnWorldStop_"};
        std::map<std::string, int32_t> next;  // by world: the index of the step due
        std::istringstream words(WorldsHeard());
        for (std::string word; words >> word;) {
            const size_t split = word.find('_') + 1;
            const std::string step = word.substr(0, split);
            const std::string world = word.substr(split);
            int32_t& due = next[world];
            EXPECT_EQ(step, kSteps[due]) << "out of order in: " << WorldsHeard();
            due = (due + 1) % 4;
        }
    }

    // The world entered, the game mode and the scene's list or bar agree.
    void ExpectSwitched(const char* world, int32_t mode) {
        for (int32_t i = 0; i < 8 && OGameManager::Exists() && game->FadeWidget; ++i) FinishFade();
        ASSERT_TRUE(OGameManager::Exists());
        if (row->close) row->close(*this);
        Frames(20);
        ASSERT_TRUE(OGameManager::Exists());
        EXPECT_EQ(watch.Modes, "") << "a leave began";
        EXPECT_EQ(std::string(game->GetLogic()->GetActiveWorldID()), world);
        EXPECT_EQ(game->GameMode, mode);
        ExpectSceneOf(world, mode);
        EXPECT_EQ(game->PendingWorld.WorldID, "") << "a switch left pending";
        EXPECT_EQ(game->FadeWidget, nullptr);
        EXPECT_EQ(OpenDialogs(*game), "");
        EXPECT_EQ(game->Pause, 0);
        RunTicks(game->GetTickCount() + 30);
    }

    static void ExpectSceneOf(const std::string& world, int32_t mode) {
        if (mode == OGameManager::GAME_MODE_HOG) {
            EXPECT_EQ(OHOGManager::G()->CurrentHOGWorldID, world) << "the list is another scene's";
            EXPECT_NE(OHOGManager::G()->GetHOGData(), nullptr) << "no list";
        }
        if (mode == OGameManager::GAME_MODE_SPIRIT_HO) ExpectBarOf(*OSpiritHOManager::G(), world);
        if (mode == OGameManager::GAME_MODE_REVERSE_HO) ExpectBarOf(*OReverseHOManager::G(), world);
    }
    template <typename Manager>
    static void ExpectBarOf(Manager& manager, const std::string& world) {
        EXPECT_EQ(manager.CurrentWorldID, world) << "the bar is another scene's";
        EXPECT_NE(manager.GetInventoryData(), nullptr) << "no bar";
    }

    LeaveWatch watch;
    bool ended = false;
};

// Where things stand in the worlds: the middle of the screen, clear of the
// HUD.
inline const OVector2 kThingsAt(700.0f, 300.0f);

// A thing of that prototype in the world, its pictures loaded, `n` places
// right of the first.
inline OEntity* Make(ScriptEventTable& t, const char* worldID, const char* proto, const std::string& scriptID,
              EntityState state, int32_t n = 0, bool hidden = false) {
    IWorld* world = t.game->GetLogic()->FindWorld(worldID);
    std::unique_ptr<OEntity::sDesc> desc(OProtoCatalog::G()->CreateDesc(proto));
    desc->Pos = t.game->GetActiveView()->ScreenToWorldPos(kThingsAt) + OVector2(30.0f * static_cast<float>(n), 0.0f);
    desc->ScriptID = scriptID;
    desc->Hidden = hidden;
    const OEntity::sEntityID id = OEntity::CreateFromDesc(*desc, world);
    OEntity* entity = world->GetEntityByID(id.Class, id.Index);
    entity->Model->SetImagesLoaded(true);
    entity->SetState(state);
    return entity;
}

}  // namespace testsupport
