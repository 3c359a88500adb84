#include "game/cutscene/OCutsceneModule.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "_sdk/luakit/State.h"
#include "engine/core/OTickTimer.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/widget/OFadeWidget.h"
#include "engine/widget/OTextWidget.h"
#include "engine/widget/OTextWidgetBox.h"
#include "game/cutscene/OCutsceneLogic.h"
#include "game/cutscene/OCutsceneView.h"
#include "game/cutscene/OCutsceneWorld.h"
#include "game/entity/OProtoCatalog.h"
#include "game/gui/GameEvent.h"
#include "game/main/OModuleEventRouter.h"
#include "game/main/OProfile.h"
#include "game/main/OSoundManager.h"
#include "game/play/lightning/OLightningManager.h"
#include "tests/game/cutscene/CutsceneFiles.h"
#include "tests/game/main/ModuleFixture.h"
#include "tests/game/script/ScriptFixture.h"
#include "tests/game/world/RecordingEntity.h"
#include "tests/game/world/WorldFiles.h"
#include "tests/support/Death.h"
#include "tests/support/DemoEngine.h"
#include "tests/support/RecordingWidget.h"
#include "tests/support/TempDir.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using scripttest::Global;
using scripttest::kRecordingScript;
using testsupport::StageXml;
using Strings = std::vector<std::string>;

// Runs a statement that must end the program: the text of its error box,
// "no exit" when it went on. The log is closed after a panic, so tests
// check panics last.
std::string PanicText(const std::function<void()>& statement) {
    testsupport::RecordingMessageBoxes boxes;
    testsupport::ScopedExitThrows exits;
    try {
        statement();
    } catch (const testsupport::ProcessExit&) {
    }
    const auto& shown = testsupport::RecordingMessageBoxes::Boxes();
    return shown.empty() ? "no exit" : shown.back().text;
}

// Cut-scene 1 of the demo map over a home in front of the demo's data: two
// stages, each with the recording entities "boat" and "sky" and a
// transformation of its own, and the recording script.
class CutsceneModule : public moduletest::ModuleTest {
protected:
    CutsceneModule() {
        testsupport::UseHomeOverDemoData(Home.Path());
        testsupport::LoadFontProperties();
        OTransformationResources::New();
        OProtoCatalog::New();
        proto = &testsupport::AddRecordingProto("thing");
        for (const char* stage : {"cutscene_01_stage_01", "cutscene_01_stage_02"}) {
            const std::string base = std::string("data/cutscenes_demo/") + stage;
            Home.Write(base + ".world",
                       testsupport::WorldXml({{"thing", 1, 2, "boat"}, {"thing", 3, 4, "sky"}}, nullptr));
            Home.Write(base + "_transformations.xml",
                       testsupport::XmlFile("transformations", std::string("<transformation id=\"") + stage +
                                                                   "_t\" transformation_anchor_point_x=\"0\" "
                                                                   "transformation_anchor_point_y=\"0\"/>"));
        }
        Home.Write("data/cutscenes_demo/cutscene_01.script", kRecordingScript);
        testsupport::WriteCutscene(Home, "demo", "cutscene_01",
                                   StageXml(1, "line_01_start=\"0\" line_01_font_id=\"demo_vector\" "
                                               "line_02_start=\"2.5\" line_02_font_id=\"demo_vector\" "
                                               "line_02_end=\"4\" stage_fade_out_start=\"6\"") +
                                       StageXml(2, "line_01_start=\"1\" line_01_font_id=\"demo_vector\" "
                                                   "line_01_end=\"2\" stage_fade_out_start=\"3\""));
        // The profile is made anew from the demo's progress lists: map "demo".
        OProfile::G()->Profiles.clear();
        OProfile::G()->Create();
        OProfile::G()->GetProgressData()->CutsceneNumber = 1;
    }
    ~CutsceneModule() override {
        delete View;
        delete Top;
        OCutsceneModule::Delete();
        OSoundManager::Delete();
        OProtoCatalog::Delete();
        OTransformationResources::Delete();
    }

    static OCutsceneModule* Make() {
        OCutsceneModule::New()->Create();
        return OCutsceneModule::G();
    }
    static OCutsceneWorld* World() { return OCutsceneModule::G()->CutsceneLogic->World; }
    static bool HasTransformation(const char* id) {
        return OTransformationResources::G()->Transformations.contains(id);
    }
    static std::string Heard() { return Global(*OScriptSystemCutscene::G(), "heard"); }
    static void Run(const char* code) { ASSERT_EQ(OScriptSystemCutscene::G()->GetLuaState()->runString(code), 0); }

    // A second view of the module's logic below a recording widget that
    // hears what goes up; the module's own view stays still.
    OCutsceneView* MakeTimeline() {
        Make();
        Top = new testsupport::RecordingWidget("top", &Log);
        Top->Create(OCutsceneModule::G()->Routers[0]);
        Top->SetPosSize(0.0f, 0.0f, 1366, 854);
        Top->ClaimedIds = {GAME_EVENT_CUTSCENE_FINISHED};  // the game window would leave the cut-scene
        View = new OCutsceneView();
        View->Create(OCutsceneModule::G()->CutsceneLogic, Top, gEngine->GetMainRenderTarget());
        return View;
    }
    // GUI ticks as the game window runs them: the timers, then the view.
    void GuiTicks(int count) {
        for (int i = 0; i < count; ++i) {
            gGuiTickTimer.TickAll();
            View->Tick(0, 60);
        }
    }
    // The stage timer's value.
    int32_t StageTick() const { return gGuiTickTimer.GetTimerValue(View->StateTimer); }
    Strings EventsUp() const {
        Strings events;
        for (const std::string& line : Log)
            if (line.find("OnEvent") != std::string::npos) events.push_back(line);
        return events;
    }
    // The sound manager with the cut-scene's music "m", its ambience "a" and
    // the voice-overs of its lines.
    void LoadSounds() {
        std::string sounds;
        const auto add = [&](const std::string& id, const char* type) {
            const std::string file = "data/sounds/" + id + ".ogg";
            Home.Write(file, "bytes");
            sounds += "<sound id=\"" + id + "\" filename=\"" + file + "\" type=\"" + type + "\" loop=\"false\"/>";
        };
        add("m", "music");
        add("a", "ambient_music");
        for (const char* line : {"01_line_01", "01_line_02", "02_line_01"})
            add(std::string("demo_cutscene_01_stage_") + line, "sfx");
        Home.Write("data/sounds.xml", "<sounds><cutscene_01>" + sounds + "</cutscene_01></sounds>");
        OSoundManager::New()->Create();
        OSoundManager::G()->LoadGroup("cutscene_01");
    }
    // Which of the music, the ambience and the voice-over of the line shown
    // last are fading out.
    std::string FadingOut() const {
        OSoundManager* sounds = OSoundManager::G();
        const auto fading = [](const OSoundManager::sSoundFade& fade, OSound* sound) {
            return sound && fade.FadeOutSound == sound;
        };
        std::string out;
        if (fading(sounds->MusicFade, sounds->GetMusic("m"))) out += "music ";
        if (fading(sounds->AmbientFade, sounds->AmbientTable.at("a").Sound)) out += "ambience ";
        if (fading(sounds->EffectFade, sounds->EffectTable.at(View->SubtitleTextID).Sound)) out += "voice";
        return out;
    }
    // The overlay's fade to black ends.
    void EndFadeToBlack() { View->FadeWidget->SendEvent(View->FadeWidget, OFadeWidget::EVENT_FADE_IN_ENDED, View->FadeWidget->FadeInParam); }

    testsupport::TempDir Home;
    testsupport::RecordingProto* proto = nullptr;
    testsupport::RecordingWidget* Top = nullptr;
    OCutsceneView* View = nullptr;
    Strings Log;
};

TEST_F(CutsceneModule, CreateLoadsTheBlockAndTheTimingsButNoStage) {
    OResourceManager* resources = OResourceManager::G();
    OCutsceneModule* module = Make();
    EXPECT_EQ(module->GetCutsceneID(), "cutscene_01");
    EXPECT_GE(resources->FindLoadedResourceBlock("cutscenes_demo/cutscene_01_resources.xml", "cutscene_01"), 0);
    EXPECT_EQ(OScriptSystemCutscene::G()->GetFileNameBase(), "cutscenes_demo/cutscene_01");
    ASSERT_NE(module->PropertiesData, nullptr);
    EXPECT_EQ(World()->StagesTimings.size(), 2u);
    EXPECT_EQ(World()->EntityCollection.GetOccupied(), 0);
    EXPECT_STREQ(module->CutsceneLogic->GetActiveWorldID(), "");
    EXPECT_EQ(module->CutsceneLogic->GetActiveWorld(), World());
    EXPECT_EQ(OLightningManager::G()->Logic, module->CutsceneLogic);
    EXPECT_EQ(module->CutsceneView->GetParent(), module->Routers[0]);
    EXPECT_FALSE(module->CutsceneView->SkipButton.IsVisible());
    EXPECT_EQ(module->CutsceneView->MusicID, "m");
    EXPECT_EQ(module->CutsceneView->SkipFadeOutSeconds, 0.25f);
    EXPECT_EQ(Heard(), "");  // no event before the first tick

    OCutsceneModule::Delete();
    EXPECT_LT(resources->FindLoadedResourceBlock("cutscenes_demo/cutscene_01_resources.xml", "cutscene_01"), 0);
    EXPECT_FALSE(OScriptSystemCutscene::Exists() || OLightningManager::Exists());
}

// Numbers above 99 keep all their digits.
TEST_F(CutsceneModule, TheIdComesFromTheProgressNumber) {
    testsupport::WriteCutscene(Home, "demo", "cutscene_100", StageXml(1, "stage_fade_out_start=\"1\""));
    OProfile::G()->GetProgressData()->CutsceneNumber = 100;
    EXPECT_EQ(Make()->GetCutsceneID(), "cutscene_100");
    EXPECT_GE(OResourceManager::G()->FindLoadedResourceBlock("cutscenes_demo/cutscene_100_resources.xml",
                                                             "cutscene_100"),
              0);
}

// "OnEverySecond" follows the module's own ticks; the logic's pause stops
// only the world; the module's pause stops everything and pauses the logic.
TEST_F(CutsceneModule, PausesOfTheLogicAndOfTheModule) {
    OCutsceneModule* module = Make();
    World()->LoadStage(1);
    Run("heard = ''");
    for (uint64_t tick = 0; tick <= 60; ++tick) module->Tick(tick, 60);
    EXPECT_EQ(Heard(), "OnEverySecond;OnEverySecond;");
    EXPECT_EQ(module->CutsceneLogic->TickCount, 61u);

    module->CutsceneLogic->SetPause(true);
    proto->Calls.clear();
    for (uint64_t tick = 61; tick <= 120; ++tick) module->Tick(tick, 60);
    EXPECT_EQ(Heard(), "OnEverySecond;OnEverySecond;OnEverySecond;");
    EXPECT_EQ(module->CutsceneLogic->TickCount, 61u);
    EXPECT_TRUE(proto->Calls.empty());
    module->CutsceneLogic->SetPause(false);

    module->SetPause(true);
    EXPECT_TRUE(module->CutsceneLogic->IsPaused());
    for (uint32_t at = 1000; at < 2000; at += 10) {
        SetNow(at);
        module->Routers[0]->Update(10.0f);
    }
    EXPECT_EQ(module->GetTickCount(), 0u);
    module->SetPause(false);
    EXPECT_FALSE(module->CutsceneLogic->IsPaused());
}

TEST_F(CutsceneModule, StagesLoadAndUnloadWithTheirFilesAndEvents) {
    OCutsceneModule* module = Make();
    Run("heard = ''");
    World()->LoadStage(1);
    EXPECT_EQ(module->GetStageWorldID(), "cutscene_01_stage_01");
    EXPECT_STREQ(module->CutsceneLogic->GetActiveWorldID(), "cutscene_01_stage_01");
    EXPECT_EQ(World()->EntityCollection.GetOccupied(), 2);
    EXPECT_TRUE(HasTransformation("cutscene_01_stage_01_t"));
    EXPECT_EQ(Heard(), "OnStageStart_cutscene_01_stage_01;");

    World()->UnloadStage();
    EXPECT_EQ(Heard(), "OnStageStart_cutscene_01_stage_01;OnStageStop_cutscene_01_stage_01;");
    EXPECT_EQ(module->GetStageWorldID(), "");
    EXPECT_EQ(World()->EntityCollection.GetOccupied(), 0);
    EXPECT_FALSE(HasTransformation("cutscene_01_stage_01_t"));
    // Nothing is loaded: a second unload does nothing at all.
    World()->UnloadStage();
    EXPECT_EQ(Heard(), "OnStageStart_cutscene_01_stage_01;OnStageStop_cutscene_01_stage_01;");
    EXPECT_EQ(setup.log.Warnings(), Strings{});

    World()->LoadStage(2);
    EXPECT_THAT(PanicText([] { World()->LoadStage(1); }), HasSubstr("EntityCollection.GetOccupied() == 0"));
}

// Played again, the cut-scene finds none of the stage's transformations
// still loaded.
TEST_F(CutsceneModule, DeletedMidStageItUnloadsTheStagesTransformations) {
    Make();
    World()->LoadStage(2);
    OCutsceneModule::Delete();
    EXPECT_FALSE(HasTransformation("cutscene_01_stage_02_t"));
    Make();
    World()->LoadStage(2);
    EXPECT_EQ(setup.log.Warnings(), Strings{});
}

// A wrong world id still reaches the entity of the current world; music is
// not the cut-scene's: calling it is an event error and the scene goes on.
TEST_F(CutsceneModule, ScriptsReachTheStageWhateverWorldTheyName) {
    Make();
    World()->LoadStage(1);
    proto->Calls.clear();
    Run("_SetEntityTransformation('elsewhere', 'boat', 'wave') _AddEntityTransformationToAllEntity('x', 'glow')");
    EXPECT_THAT(proto->Calls, ElementsAre("boat SetTransformation wave", "boat AddTransformation glow",
                                          "sky AddTransformation glow"));
    Run("function OnEverySecond() _PlayMusic('m', false) end");
    OCutsceneModule::G()->Tick(0, 60);
    EXPECT_TRUE(setup.log.Contains("_PlayMusic"));
    OCutsceneModule::G()->Tick(60, 60);
    EXPECT_EQ(World()->EntityCollection.GetOccupied(), 2);
}

TEST_F(CutsceneModule, AMissingScriptIsReportedOnceAndTheSceneStillPlays) {
    std::filesystem::remove(Home.Path() / "data/cutscenes_demo/cutscene_01.script");
    Make();
    World()->LoadStage(1);
    World()->UnloadStage();
    int opens = 0;
    for (const std::string& line : setup.log.Lines())
        if (line.find("Error Open File: ") != std::string::npos) ++opens;
    EXPECT_EQ(opens, 1);
}

struct TimingsCase {
    const char* what;
    const char* stages;
    std::vector<std::vector<float>> starts;  // per stage
    std::vector<std::vector<std::string>> fonts;
    std::vector<float> lastEnds;
    std::vector<float> fadeOuts;
    size_t warnings;
};

TEST_F(CutsceneModule, TheTimingsTableReadsLinesUntilTheFirstMissingStart) {
    const TimingsCase kCases[] = {
        {"two lines, the end of the second", R"(<s id="stage_01" line_01_start="1" line_01_font_id="f" line_02_start="2.5" line_02_font_id="g" line_02_end="4" line_03_font_id="h" stage_fade_out_start="6"/>)",
         {{1.0f, 2.5f}}, {{"f", "g"}}, {4.0f}, {6.0f}, 0},
        {"no text is zero, empty ends the list, no font is empty", R"(<s id="stage_01" line_01_start="abc" line_02_start="" line_03_start="3" stage_fade_out_start="1"/>)",
         {{0.0f}}, {{""}}, {0.0f}, {1.0f}, 0},
        {"no lines, no warning; no fade-out, one warning", R"(<a id="stage_01"/><b id="stage_02" line_00_end="2" stage_fade_out_start="3"/>)",
         {{}, {}}, {{}, {}}, {0.0f, 2.0f}, {0.0f, 3.0f}, 1},
    };
    for (const TimingsCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const size_t warningsBefore = setup.log.Warnings().size();
        Home.Write("data/t.xml", std::string("<cutscene_properties><timings id=\"c\">") + c.stages + "</timings></cutscene_properties>");
        OXmlData* data = OXmlDataCache::G()->Load("t.xml", true, "cutscene_properties", true);
        const auto timings = OCutsceneWorld::ReadStagesTimings(data, "c");
        OXmlDataCache::G()->Release(data);
        ASSERT_EQ(timings.size(), c.starts.size());
        for (size_t s = 0; s < timings.size(); ++s) {
            EXPECT_EQ(timings[s].LinesStart, c.starts[s]);
            EXPECT_EQ(timings[s].LinesFontID, c.fonts[s]);
            EXPECT_EQ(timings[s].LastLineEnd, c.lastEnds[s]);
            EXPECT_EQ(timings[s].StageFadeOutStart, c.fadeOuts[s]);
        }
        EXPECT_EQ(setup.log.Warnings().size() - warningsBefore, c.warnings);
    }
}

TEST_F(CutsceneModule, TimingsOutOfSequenceOrOfAnotherCutsceneAreFatal) {
    Home.Write("data/t.xml", "<cutscene_properties><timings id=\"c\"><s id=\"stage_01\"/><s id=\"stage_02\"/>"
                             "<s id=\"stage_04\"/></timings></cutscene_properties>");
    OXmlData* data = OXmlDataCache::G()->Load("t.xml", true, "cutscene_properties", true);
    EXPECT_THAT(PanicText([data] { OCutsceneWorld::ReadStagesTimings(data, "c"); }), HasSubstr("stageID"));
    EXPECT_THAT(PanicText([data] { OCutsceneWorld::ReadStagesTimings(data, "d"); }), HasSubstr("CutsceneID"));
    OXmlDataCache::G()->Release(data);
    Make();
    EXPECT_THAT(PanicText([] { World()->GetStageTimings(3); }), HasSubstr("stageNum > 0"));
    OCutsceneModule::Delete();
    std::filesystem::remove(Home.Path() / "data/cutscenes_demo/cutscene_01_properties.xml");
    EXPECT_THAT(PanicText([] { Make(); }), HasSubstr("Unable to load timings data. CutsceneID: cutscene_01"));
}

// Stage 1: line 1 at 0 s, line 2 at 2.5 s (tick 150, the first fading at
// 120), its end at 4 s (fading at 270), the closing fade at 6 s (360).
TEST_F(CutsceneModule, TheTimelineShowsTheLinesAtTheirTicks) {
    MakeTimeline();
    GuiTicks(1);
    EXPECT_EQ(View->StageNum, 1);
    EXPECT_EQ(OCutsceneModule::G()->GetStageWorldID(), "cutscene_01_stage_01");
    EXPECT_EQ(View->SubtitleTextID, "demo_cutscene_01_stage_01_line_01");
    ASSERT_NE(View->Subtitle, nullptr);
    ASSERT_NE(View->FadeWidget, nullptr);
    EXPECT_TRUE(View->FadeWidget->FadeData.FadeOutRequested);
    EXPECT_EQ(View->FadeWidget->FadeData.FadeTime, 1.0f);

    GuiTicks(120);
    ASSERT_EQ(StageTick(), 120);
    EXPECT_TRUE(View->Subtitle->RowWidgets.at(0)->FadeData.FadeOutRequested);
    GuiTicks(30);
    EXPECT_EQ(View->SubtitleTextID, "demo_cutscene_01_stage_01_line_02");
    EXPECT_FALSE(View->Subtitle->RowWidgets.at(0)->FadeData.FadeOutRequested);
    EXPECT_FALSE(View->SkipButton.IsVisible());
    GuiTicks(150);
    EXPECT_EQ(StageTick(), 300);
    EXPECT_TRUE(View->SkipButton.IsVisible());
    GuiTicks(60);
    EXPECT_EQ(View->FadeWidget->FadeInParam, 1);
    EXPECT_TRUE(View->FadeWidget->FadeData.FadeInRequested);

    // The hand-off: stage 1 goes at the end of its fade, stage 2 comes on the
    // next tick with the shorter fade from black.
    EndFadeToBlack();
    EXPECT_EQ(OCutsceneModule::G()->GetStageWorldID(), "");
    GuiTicks(1);
    EXPECT_EQ(View->StageNum, 2);
    EXPECT_EQ(OCutsceneModule::G()->GetStageWorldID(), "cutscene_01_stage_02");
    EXPECT_EQ(View->FadeWidget->FadeData.FadeTime, 0.5f);
    EXPECT_TRUE(EventsUp().empty());
}

// The last stage's fade-out start sends 176, which the view takes itself;
// the 8888 fade ends with the stage unloaded and 177 sent up once.
TEST_F(CutsceneModule, TheLastStageEndsTheCutsceneOnce) {
    LoadSounds();
    MakeTimeline();
    GuiTicks(361);
    EndFadeToBlack();
    GuiTicks(1 + 180);
    EXPECT_EQ(FadingOut(), "ambience voice") << "the music plays on into the last fade";
    EXPECT_EQ(View->State, OCutsceneView::STATE_OVER);
    EXPECT_TRUE(View->Skipping);
    EXPECT_FALSE(View->StateTimer.IsValid());
    EXPECT_EQ(View->FadeWidget->FadeInParam, OCutsceneView::CUTSCENE_FADE_PARAM_LAST);
    EXPECT_EQ(View->FadeWidget->FadeData.FadeTime, 1.0f);
    EXPECT_TRUE(EventsUp().empty());
    GuiTicks(100);
    EndFadeToBlack();
    EXPECT_EQ(FadingOut(), "music ambience voice");
    EXPECT_EQ(OCutsceneModule::G()->GetStageWorldID(), "");
    EXPECT_THAT(EventsUp(), ElementsAre("top.OnEvent(?,177,0)"));
}

// Mid-stage, during a stage's fade, after the last fade began, and twice:
// each time the skip fade replaces the fade on screen, the sounds fade out
// at once and 177 follows once.
TEST_F(CutsceneModule, ASkipFadesOutAtOnceWhereverTheTimelineIs) {
    LoadSounds();
    const struct {
        const char* what;
        int ticks;  // before the skip
        bool stageFadeEnded;
    } kCases[] = {
        {"mid-stage", 200, false},
        {"during the stage's fade", 361, false},
        {"between the stages", 361, true},
        {"after the last fade began", 361 + 1 + 181, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        delete View;
        delete Top;
        View = nullptr;
        Top = nullptr;
        OCutsceneModule::Delete();
        Log.clear();
        MakeTimeline();
        GuiTicks(std::min(c.ticks, 361));
        if (c.ticks > 361) {
            EndFadeToBlack();
            GuiTicks(c.ticks - 361);
        }
        if (c.stageFadeEnded) EndFadeToBlack();
        View->SendEvent(View, GAME_EVENT_CUTSCENE_SKIP, 0);
        View->SendEvent(View, GAME_EVENT_CUTSCENE_SKIP, 0);
        EXPECT_EQ(View->FadeWidget->FadeInParam, OCutsceneView::CUTSCENE_FADE_PARAM_SKIP);
        EXPECT_EQ(View->FadeWidget->FadeData.FadeTime, 0.25f);
        EXPECT_EQ(FadingOut(), "music ambience voice");
        const std::string stage = OCutsceneModule::G()->GetStageWorldID();
        GuiTicks(120);
        EXPECT_EQ(OCutsceneModule::G()->GetStageWorldID(), stage);  // no further stage comes
        EndFadeToBlack();
        EXPECT_EQ(OCutsceneModule::G()->GetStageWorldID(), "");
        EXPECT_EQ(EventsUp().back(), "top.OnEvent(?,177,0)");
        size_t ends = 0;
        for (const std::string& e : EventsUp()) ends += e == "top.OnEvent(?,177,0)";
        EXPECT_EQ(ends, 1u);
    }
}

// A line at 0.2 s and the next at 0.6 s: the second's fade-out time (0.1 s)
// comes before any line is shown, and passes without a fault.
TEST_F(CutsceneModule, AFadeOutTimeBeforeTheFirstLineFadesNothing) {
    testsupport::WriteCutscene(Home, "demo", "cutscene_01",
                               StageXml(1, "line_01_start=\"0.2\" line_01_font_id=\"demo_vector\" "
                                           "line_02_start=\"0.6\" line_02_font_id=\"demo_vector\" "
                                           "line_02_end=\"1\" stage_fade_out_start=\"2\""));
    MakeTimeline();
    GuiTicks(37);
    EXPECT_EQ(View->SubtitleTextID, "demo_cutscene_01_stage_01_line_02");
}

// The stage timer stops at ten minutes: an action timed there happens once.
TEST_F(CutsceneModule, AnActionAtTheTimersEndHappensOnce) {
    testsupport::WriteCutscene(Home, "demo", "cutscene_01",
                               StageXml(1, "line_01_start=\"600\" line_01_font_id=\"demo_vector\" "
                                           "stage_fade_out_start=\"700\""));
    MakeTimeline();
    GuiTicks(36001);
    ASSERT_NE(View->Subtitle, nullptr);
    const OTextWidgetBox* shown = View->Subtitle;
    GuiTicks(3);
    EXPECT_EQ(View->Subtitle, shown);
}

}  // namespace
