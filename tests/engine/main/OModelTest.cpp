#include "engine/main/OModel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/modelparts/OEffect.h"
#include "engine/core/modelparts/OPixelMapProto.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/core/modelparts/OVideo.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/main/OModelProto.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/main/OScene.h"
#include "engine/video/OVideoSystem.h"
#include "platform/video/KVideo.h"
#include "platform/resource/KResource.h"
#include "tests/support/Death.h"
#include "tests/support/FakeEngine.h"
#include "tests/support/FakeParticleKit.h"
#include "tests/support/KitEffectSystem.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/LogCapture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ModelDataFolder.h"
#include "tests/support/TestVideo.h"
#include "tests/support/VideoSleeps.h"

namespace {

using Strings = std::vector<std::string>;

// Element indices of "test.model", in document order.
enum : int32_t {
    kRoot, kGroup, kSprite, kAnimation, kBar, kNode, kMap, kMask, kPivot, kLabel, kFilm, kEffect, kElementCount
};

const char* const kFrame = "<sprite image=\"images/a.png\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" offset_x=\"0\" offset_y=\"0\"/>";

std::string TestModel(bool withPivot, bool extraNode) {
    std::string body =
        "<dummy id=\"group\">"
        "<sprite id=\"s\" image=\"images/a.png\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" offset_x=\"0\" offset_y=\"0\"/>"
        "<animation id=\"anim\"><parameters fps=\"30\" frame_order=\"forward\" autoplay=\"0\" "
        "autoplay_random_start_frame=\"0\" loop=\"1\" frame_blend_style=\"no_blend\" frame_blend_speed=\"0\" "
        "frames_data_style=\"independent_sprites\"/><frames_data>" +
        std::string(kFrame) + kFrame + kFrame +
        "</frames_data></animation></dummy>"
        "<sprite_ex id=\"bar\" image=\"images/a.png\" x=\"0\" y=\"0\" w=\"100\" h=\"10\" offset_x=\"0\" "
        "offset_y=\"0\" indicator_style=\"horizontal\" blend_type=\"normal\"/>"
        "<node id=\"n\" x=\"5\" y=\"6\" dir=\"0\"/>"
        "<map id=\"map\" pivot_coord_column=\"1\" pivot_coord_row=\"1\" row_01=\"11\"/>"
        "<pixel_map id=\"mask\" image=\"images/mask.png\"/>";
    if (withPivot) body += "<node id=\"pivot\" x=\"10\" y=\"20\" dir=\"0\"/>";
    body +=
        "<text id=\"label\" type=\"localized_image\" message_id=\"title\" offset_x=\"1\" offset_y=\"2\"/>"
        "<video id=\"film\" file=\"data/videos/a.ogv\" autoplay=\"0\" loop=\"1\" preload=\"0\" seekable=\"1\" "
        "offset_x=\"0\" offset_y=\"0\"/>";
    if (extraNode) body += "<node id=\"extra\" x=\"0\" y=\"0\" dir=\"0\"/>";
    body += "<effect id=\"fx\" filename=\"spark\" autoplay=\"false\" loop=\"true\" offset_x=\"1\" offset_y=\"2\" "
            "fastforward_in_sec=\"0.5\"/>";
    return body;
}

// "move": position x from +0 to +100 over one second.
const char* const kTransformations =
    "<transformations>"
    "<t id=\"move\" transformation_anchor_point_x=\"0\" transformation_anchor_point_y=\"0\">"
    "<c id=\"position_x\" interpolation_type=\"linear\"><p x=\"0\" y=\"0\"/><p x=\"1\" y=\"100\"/></c></t>"
    "</transformations>";

std::string Golden() { return std::string(TEST_SOURCE_DIR) + "/engine/main/golden/model.golden"; }

std::string ReadFile(const std::string& path) {
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

// The message pictures of localized-image texts and the video system,
// around everything that loads models.
struct TextAndVideoSystems {
    TextAndVideoSystems() {
        OMessageResources::New();
        OVideoSystem::New()->Created = true;
    }
    ~TextAndVideoSystems() {
        OVideoSystem::Delete();
        OMessageResources::Delete();
    }
};

constexpr uint32_t kDecoderWait = 20000;  // only a hung decoder reaches it

// Renders on in 50 ms steps, each after the decoders have done what they
// can, so that the play position follows the clock alone.
void PlayFor(IModel& model, uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 50) {
        testsupport::FakeClock::Advance(50);
        for (KVideo* decoder : KVideo::list) ASSERT_TRUE(decoder->waitForDecoderIdle(kDecoderWait));
        model.Render(OVector2());
    }
}

float VideoLifeTime(OModel& model) {
    const auto* film = static_cast<OModel::sVideoData*>(model.GetModelElementCollection()[kFilm]);
    return OVideoSystem::G()->GetInternalVideoLifeTime(film->Video->GetInternalVideoIdx());
}

class OModelTest : public ::testing::Test {
protected:
    OModelTest() {
        data.Write("message_images.xml",
                   "<messages><sprite id=\"title\" image=\"images/title.png\" x=\"0\" y=\"0\" w=\"90\" h=\"12\" "
                   "offset_x=\"0\" offset_y=\"0\"/></messages>");
        OMessageResources::G()->MessageImages = OXmlDataCache::G()->Load("message_images.xml", true, "messages", true);
        // 64 x 48, 20 frames a second, a page per frame so that every frame
        // can be sought.
        testsupport::TestVideoSpec video;
        video.width = 64;
        video.height = 48;
        video.fpsNumerator = 20;
        video.frames = 40;
        video.framesPerPage = 1;
        data.Write("videos/a.ogv", testsupport::MakeTestVideo(video));
        data.Write("images/a.png", testsupport::ModelDataFolder::MaskPng(1, 1, {true}));
        data.Write("images/title.png", testsupport::ModelDataFolder::MaskPng(1, 1, {true}));
        // One visible pixel, at (2, 3).
        std::vector<bool> mask(16, false);
        mask[3 * 4 + 2] = true;
        data.Write("images/mask.png", testsupport::ModelDataFolder::MaskPng(4, 4, mask));
        data.Write("transformations.xml", kTransformations);
        OTransformationResources::New();
        OTransformationResources::G()->Load("transformations.xml", true);
        kit.Install();
        data.WriteModel("test", TestModel(true, false));
        data.WriteModel("plain", TestModel(false, false));
        data.WriteModel("bigger", TestModel(true, true));
        for (const char* name : {"test", "plain", "bigger"}) {
            protos.push_back(std::make_unique<OModelProto>());
            EXPECT_TRUE(protos.back()->Load(name));
            engine().modelProtos[int32_t(protos.size()) - 1] = protos.back().get();
        }
    }
    ~OModelTest() override {
        for (IModel*& model : models) scene.DeleteModel(model);
    }

    static testsupport::FakeEngine& engine() { return *static_cast<testsupport::FakeEngine*>(gEngine); }

    // 0 "test" (pivot (10, 20)), 1 "plain" (no pivot), 2 "bigger" (one node more).
    OModel& Make(int32_t proto = 0) {
        models.push_back(scene.CreateModel(proto, 1));
        return *static_cast<OModel*>(models.back());
    }
    testsupport::FakeGraphic& Picture() {
        const auto* sprite = static_cast<const OModelProto::sSpriteProtoData*>(protos[0]->GetElementCollection()[kSprite]);
        return *static_cast<testsupport::FakeGraphic*>(
            OResourceManager::G()->GetImage(sprite->spriteProto->ImageIdx)->GetKGraphic());
    }
    // The plain blits of one render, as "x y w h" (the destination and the
    // source size).
    Strings Blits(OModel& model, OVector2 offset) {
        return BlitsOf([&] { model.Render(offset); });
    }
    template <class Draw>
    Strings BlitsOf(Draw draw) {
        Picture().calls.clear();
        draw();
        Strings blits;
        for (const std::string& call : Picture().calls) {
            float sx1, sy1, sx2, sy2, dx, dy;
            if (std::sscanf(call.c_str(), "blitRegionBlendedF %g %g %g %g %g %g", &sx1, &sy1, &sx2, &sy2, &dx, &dy) != 6)
                continue;
            char line[64];
            std::snprintf(line, sizeof line, "%g %g %g %g", dx, dy, sx2 - sx1, sy2 - sy1);
            blits.push_back(line);
        }
        return blits;
    }
    std::string Save(OModel& model) {
        const std::string file = (home.Path() / "model.save").string();
        OGameSaver saver;
        saver.CreateToWrite(file.c_str());
        model.SaveGamePlay(saver);
        saver.Close();
        return ReadFile(file);
    }
    static void Load(OModel& model, const std::string& file) {
        OGameSaver saver;
        saver.CreateToRead(file.c_str());
        model.LoadGamePlay(saver);
        saver.Close();
    }

    testsupport::LogCapture log;
    testsupport::TempDir home;
    testsupport::ModelDataFolder data;
    testsupport::FakeParticleKit kit;
    testsupport::FakeClock clock{50000};
    testsupport::VideoSleeps sleeps;
    TextAndVideoSystems systems;
    std::vector<std::unique_ptr<OModelProto>> protos;
    OScene scene;
    std::vector<IModel*> models;
};

TEST_F(OModelTest, ThePivotShiftsDrawingAndTheFramesOfPositions) {
    OModel& model = Make();
    model.SetActive(kSprite, true);
    EXPECT_EQ(model.GetPivot(), OVector2(10, 20));
    EXPECT_EQ(Blits(model, OVector2(100, 100)), Strings{"90 80 10 10"});
    EXPECT_EQ(model.GetNodePosRelative(kPivot), OVector2(0, 0));
    EXPECT_EQ(model.GetNodePosRelative(kNode), OVector2(-5, -14));
    // The mask's one visible pixel (2, 3) lies at (-8, -17) in the model's frame.
    EXPECT_TRUE(model.IsPosInside(kMask, OVector2(-7.5f, -16.5f)));
    EXPECT_FALSE(model.IsPosInside(kMask, OVector2(2.5f, 3.5f)));
    EXPECT_EQ(model.GetRandomPosInside(kMask), OVector2(-8, -17));

    OModel& plain = Make(1);
    plain.SetActive(kSprite, true);
    EXPECT_EQ(plain.GetPivot(), OVector2(0, 0));
    EXPECT_EQ(Blits(plain, OVector2(100, 100)), Strings{"100 100 10 10"});
    EXPECT_TRUE(plain.IsPosInside(kMask, OVector2(2.5f, 3.5f)));
    EXPECT_EQ(plain.GetRandomPosInside(kMask), OVector2(2, 3));
}

TEST_F(OModelTest, PositionsReachEveryPartAndTheSceneResorts) {
    OModel& model = Make();
    model.SetActive(-2, true);
    scene.Render(OVector2(0, 0));
    EXPECT_FALSE(scene.NeedsSort[0]);
    model.SetPos(50, 60);
    EXPECT_TRUE(scene.NeedsSort[0]);
    // The sprite, the animation's frame and the indicator, each 10 high.
    EXPECT_EQ(Blits(model, OVector2(0, 0)), (Strings{"40 40 10 10", "40 40 10 10", "40 40 0 10"}));
    // The indicator rounds its share up by most of a pixel.
    model.SetIndicatorPercent(-2, 37);
    EXPECT_EQ(Blits(model, OVector2(0, 0)), (Strings{"40 40 10 10", "40 40 10 10", "40 40 37.99 10"}));
}

TEST_F(OModelTest, ActiveFlagsFollowTheSubtreeAndEachElementDecidesAlone) {
    OModel& model = Make();
    EXPECT_EQ(model.GetFirstActiveIdx(), -1);
    EXPECT_TRUE(Blits(model, OVector2(0, 0)).empty());

    model.SetActive(-2, true);
    for (int32_t i = 0; i < kElementCount; ++i) EXPECT_TRUE(model.IsActive(i)) << i;

    // The dummy and its descendants, not its siblings.
    model.SetActive(kGroup, false);
    for (int32_t i : {kGroup, kSprite, kAnimation}) EXPECT_FALSE(model.IsActive(i)) << i;
    for (int32_t i : {kRoot, kBar, kNode, kMap, kMask, kPivot}) EXPECT_TRUE(model.IsActive(i)) << i;

    // An active child of an inactive dummy draws.
    model.SetActive(-2, false);
    model.SetActive(kSprite, true);
    EXPECT_EQ(model.GetFirstActiveIdx(), kSprite);
    EXPECT_EQ(Blits(model, OVector2(10, 20)), Strings{"0 0 10 10"});
}

TEST_F(OModelTest, TickReachesInactiveElementsAndOtherKindsAnswerTheBaseResults) {
    OModel& model = Make();
    model.PlayAnimation(kAnimation, 0);
    for (int i = 0; i < 3; ++i) model.Tick(uint64_t(i), 60);  // half a frame per tick
    EXPECT_FLOAT_EQ(model.GetAnimationActualFrame(kAnimation), 1.5f);
    EXPECT_FALSE(model.IsAnimationFinished(kAnimation));
    EXPECT_TRUE(Blits(model, OVector2(0, 0)).empty());
    model.SetPlaybackSpeedMultiplier(-2, 2);
    model.Tick(3, 60);
    EXPECT_FLOAT_EQ(model.GetAnimationActualFrame(kAnimation), 2.5f);

    EXPECT_TRUE(model.IsAnimationFinished(kSprite));
    EXPECT_FALSE(model.IsPosInside(kSprite, OVector2(0, 0)));
    EXPECT_FLOAT_EQ(model.GetAnimationActualFrame(kSprite), 0);
    EXPECT_TRUE(model.IsEffectFinished(kSprite));
    EXPECT_TRUE(model.IsVideoFinished(kSprite));
    EXPECT_TRUE(model.GetGridIndices(kSprite).empty());
    EXPECT_FLOAT_EQ(model.GetWidth(kGroup), 0);
    EXPECT_FLOAT_EQ(model.GetWidth(kBar), 100);
    EXPECT_FLOAT_EQ(model.GetHeight(kMask), 4);
    EXPECT_FLOAT_EQ(model.GetWidth(kAnimation), 10);

    // Standing at (20, 10) on a grid of 10-pixel cells, the map's two cells
    // are cells 1 and 2 of the first row.
    model.CalculateGridIndices(kMap, OVector2(20, 10), false, 10, 10, 10, 10);
    EXPECT_EQ(model.GetGridIndices(kMap), (std::vector<int32_t>{1, 2}));
    model.CalculateGridIndices(kMask, OVector2(20, 10), false, 10, 10, 10, 10);
    EXPECT_TRUE(model.GetGridIndices(kMask).empty());
}

TEST_F(OModelTest, ImagesUnloadedPutTheDummyInTheSpritesAndDropTheMask) {
    OModel& model = Make();
    const auto& elements = protos[0]->GetElementCollection();
    OSpriteProto* sprite = static_cast<OModelProto::sSpriteProtoData*>(elements[kSprite])->spriteProto.get();
    OPixelMapProto* mask = static_cast<OModelProto::sPixelMapProtoData*>(elements[kMask])->pixelMapProto.get();
    const OIdx real = sprite->ImageIdx;
    ASSERT_NE(mask->PixelData, nullptr);

    model.SetImagesLoaded(false);
    EXPECT_EQ(sprite->ImageIdx, OResourceManager::G()->GetDummyImageIdx());
    EXPECT_EQ(mask->PixelData, nullptr);

    model.SetImagesLoaded(true);
    EXPECT_EQ(sprite->ImageIdx, real);
    EXPECT_NE(mask->PixelData, nullptr);
}

// model.golden, CR LF lines. The test model after Golden(): at (30, 40),
// layer 3, twelve elements:
//   30, 40         position
//   3              layer
//   12, 12         occupied elements, used slots
//   1              root: Active
//   0              group: Active
//   sprite "s":
//     30, 40       Pos (the model position)
//     10, 20       Pivot
//     3, 0.25, 0.25  effect: fading out, blend after three ticks, speed
//     0            no parameter record
//     0            no transformations
//     1            Active
//   animation "anim":
//     3            frame count
//     )            marker
//     30, 40, 10, 20, 0, 1, 0.0033, 0, 0   each frame sprite (three times)
//     30           Speed
//     1.5          ActualFrame: three ticks at half a frame
//     2            MaxFrameIdx
//     0, 1, 1      Finished, Playing, ForwardPhase
//     0            Active
//   sprite_ex "bar" at 37 %:
//     0, 0, 37.990002, 10  ClipRect (the indicator's share of the 100 wide
//                  region, rounded up by most of a pixel)
//     0, 0         ClipOffset
//     0            IndicatorAngle
//     30, 40       Pos, before "move" ticks
//     10, 20       Pivot
//     0, 1, 0.0033  no effect
//     0            no parameter record
//     1            transformations present:
//     [, 1, ]      marker, count, marker
//     move, move   key, id
//     7            start tick
//     30, 40       start position
//     0, 0         offset
//     100, 10      width, height
//     0, 1, 1, 1, 1, 0, 0, -50, -5, 0, 0, 0   its parameters (12 lines;
//                  the centre offset about anchor (0, 0) of the 100 x 10 region)
//     1            Active
//   node "n": 30, 40 position; 1 Active
//   map "map": 1 Active
//   pixel_map "mask": 30, 40 position; 0 Active
//   node "pivot": 30, 40 position; 1 Active
//   text "label", a localized image:
//     1            its sprite:
//       30, 40, 0, 0, 0, 1, 0.0033, 0, 0   Pos, Pivot (none: texts take
//                  no pivot), no effect, no parameter record, no
//                  transformations
//     0            no animation
//     0            no parameter record
//     9            Align (left, top)
//     30, 40       Pos
//     0, 0         second vector
//     {, }         markers around the text (a picture has none)
//     1, 1, 1, 1   Color
//     1            Alpha
//     90, 12       Width, Height (the picture's)
//     1            Active
//   video "film", paused half a second in:
//     30, 40       Pos
//     10, 20       Pivot
//     0, 1, 0.0033  no effect
//     0            no parameter record
//     0            no transformations
//     1, 1         an instance runs, Playing
//     0            SavedLifeTime
//     1            Paused
//     0.5          the play position
//     (            marker
//     1            Active
//   effect "fx", running about 1.5 s of its own time:
//     1            running
//     98.333336, 40  Pos: 30 moved +68.33 by "move" 41 ticks after tick 7
//     1.5          SpeedMultiplier
//     0            not stopped
//     1.4986833    LifeTime: 9 fast-forward steps of 1/19 s, then 41 x 1.5 / 60
//     1            transformations present:
//     ), 1, [      marker, count, marker
//     move, move   key, id
//     7            start tick
//     30, 40       start position
//     0, 0         offset
//     0, 0         width, height (effects have no draw rectangle)
//     0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0   its parameters (12 lines)
//     1            Active
void MakeGoldenState(OModel& model) {
    model.SetPos(30, 40);
    model.SetLayer(3);
    model.SetActive(-2, true);
    model.SetActive(kGroup, false);
    model.SetActive(kSprite, true);
    model.SetActive(kMask, false);
    model.SetEffect(kSprite, {sPartEffect::KIND_FADE_OUT, 1.0f, 0.25f});
    model.PlayAnimation(kAnimation, 0);
    for (uint64_t tick = 0; tick < 3; ++tick) model.Tick(tick, 60);
    model.SetIndicatorPercent(kBar, 37);
    model.SetTransformation(kBar, "move", 7);
    model.PlayVideo(kFilm);
    PlayFor(model, 500);
    model.PauseVideo(kFilm);
    // The effect alone runs on: 41 ticks at 1.5 times the speed after its
    // fast-forward, moving along "move" from tick 7.
    model.SetPlaybackSpeedMultiplier(kEffect, 1.5f);
    model.PlayEffect(kEffect);
    model.SetTransformation(kEffect, "move", 7);
    OEffect& effect = *static_cast<OModel::sEffectData*>(model.GetModelElementCollection()[kEffect])->Effect;
    for (uint64_t tick = 8; tick <= 48; ++tick) effect.Tick(tick, 60);
}

TEST_F(OModelTest, EffectElementsPlayMoveAndDrawTheirEffect) {
    OModel& model = Make();
    model.SetActive(kEffect, true);
    EXPECT_TRUE(model.IsEffectFinished(kEffect));
    model.Render(OVector2());
    EXPECT_EQ(kit.Count("RenderAllLayers"), 0);  // nothing runs yet

    model.SetPos(100, 50);
    model.PlayEffect(kEffect);
    EXPECT_FALSE(model.IsEffectFinished(kEffect));
    kit.calls.clear();
    model.Tick(1, 60);
    model.Render(OVector2(5, 5));
    // At the model position plus the element's offset; drawn at the scene
    // offset minus the pivot (10, 20).
    EXPECT_EQ(kit.calls, (Strings{"SetScale 1", "Prepare 0.473684 0.0166667", "Move 0.473684 0.0166667 101 52 0 1",
                                  "SetRenderOffset -5 -15 0", "RenderAllLayers"}));
    model.StopEffect(kEffect);
    model.Tick(2, 60);
    EXPECT_EQ(kit.calls.back().back(), '0');
    model.RestartEffect(kEffect);
    model.Tick(3, 60);
    EXPECT_EQ(kit.calls.back().back(), '1');
    model.SetActive(kEffect, false);
    kit.calls.clear();
    model.Render(OVector2());
    EXPECT_TRUE(kit.calls.empty());
}

TEST_F(OModelTest, SavesAndLoadsTheHandWrittenLayout) {
    const std::string golden = ReadFile(Golden());
    ASSERT_FALSE(golden.empty());
    OModel& model = Make();
    MakeGoldenState(model);
    EXPECT_EQ(Save(model), golden);
    // Instances of one video prototype share its decoder: the saved model
    // goes first, so that only the loaded one moves it.
    scene.DeleteModel(models.back());
    models.pop_back();

    OModel& loaded = Make();
    Load(loaded, Golden());
    EXPECT_EQ(loaded.GetPosition(), OVector2(30, 40));
    EXPECT_EQ(loaded.GetLayer(), 3);
    EXPECT_FALSE(loaded.IsActive(kGroup));
    EXPECT_TRUE(loaded.IsActive(kSprite));
    // Below 3 s the effect keeps its age rather than restarting.
    EXPECT_FALSE(loaded.IsEffectFinished(kEffect));
    EXPECT_EQ(Save(loaded), golden);

    // The loaded video goes on from where the saved one stood.
    EXPECT_FLOAT_EQ(VideoLifeTime(loaded), 0.5f);
    EXPECT_FALSE(loaded.IsVideoFinished(kFilm));
    loaded.ContinueVideo(kFilm);
    PlayFor(loaded, 200);
    EXPECT_NEAR(VideoLifeTime(loaded), 0.7f, 0.001f);
}

TEST_F(OModelTest, ModelsLoadedFromASaveDrawInTheirSavedOrderFromTheFirstFrame) {
    OModel& first = Make();
    OModel& second = Make();
    for (OModel* model : {&first, &second}) {
        model->SetActive(-2, false);
        model->SetActive(kSprite, true);
    }
    first.SetPos(0, 50);
    Save(first);
    first.SetPos(0, 0);
    const OVector2 view(100, 100);  // the sprites on the screen
    EXPECT_EQ(BlitsOf([&] { scene.Render(view); }), (Strings{"90 80 10 10", "90 80 10 10"}));

    // Loaded below the second, the first draws after it on the very next frame.
    Load(first, (home.Path() / "model.save").string());
    EXPECT_EQ(BlitsOf([&] { scene.Render(view); }), (Strings{"90 80 10 10", "90 130 10 10"}));
}

TEST_F(OModelTest, ASaveOfAnotherElementSetThrows) {
    OModel& bigger = Make(2);
    bigger.SetLayer(4);
    try {
        Load(bigger, Golden());
        ADD_FAILURE() << "no throw";
    } catch (const char* text) {
        EXPECT_STREQ(text,
                     "OModel::LoadGamePlay - Error loading a model file. Probably the model's .proto file changed.");
    }
    // What came before the counts is already read.
    EXPECT_EQ(bigger.GetPosition(), OVector2(30, 40));
    EXPECT_EQ(bigger.GetLayer(), 3);
}

// Every model of the demo's data folder, read from there with the demo's
// transformations.
TEST(DemoModelTest, EachDemoModelLoadsTicksAndRendersWithoutAWarning) {
    testsupport::LogCapture log;
    testsupport::ModelDataFolder data;
    testsupport::KitEffectSystem effects;
    OFileSystem::Reset();
    OFileSystem::SetHomePath(std::string(PROJECT_SOURCE_DIR) + "/demo");
    OFileSystem::AddDataDirectory("data");
    KResource::cleanup();
    OTransformationResources::New();
    OTransformationResources::G()->Load("transformations.xml", true);
    TextAndVideoSystems systems;
    // Image fonts draw through the graphics engine's batch.
    struct GraphicsBatch {
        GraphicsBatch() { OGraphicsEngine::New()->Batch = new testsupport::FakeBatch; }
        ~GraphicsBatch() { OGraphicsEngine::Delete(); }
    } batch;
    OMessageResources* messages = OMessageResources::G();
    messages->LoadMessageTexts();
    messages->LoadFontProperties();
    messages->MessageImages = OXmlDataCache::G()->Load("message_images.xml", true, "messages", true);
    testsupport::FakeClock clock{50000};
    testsupport::VideoSleeps sleeps;
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(PROJECT_SOURCE_DIR) + "/demo/data/models")) {
        SCOPED_TRACE(entry.path().string());
        OModelProto proto;
        ASSERT_TRUE(proto.Load(entry.path().stem().string().c_str()));
        static_cast<testsupport::FakeEngine*>(gEngine)->modelProtos[0] = &proto;
        {
            OScene scene;
            IModel* model = scene.CreateModel(0, 1);
            model->SetActive(-2, true);
            model->SetPos(200, 300);
            const auto& elements = static_cast<OModel*>(model)->GetModelElementCollection();
            for (int32_t idx = 0; idx < int32_t(elements.GetOccupied()); ++idx) model->PlayVideo(idx);
            for (uint64_t tick = 0; tick < 120; ++tick) {
                model->Tick(tick, 60);
                testsupport::FakeClock::Advance(16);
                for (KVideo* decoder : KVideo::list) ASSERT_TRUE(decoder->waitForDecoderIdle(kDecoderWait));
                scene.Render(OVector2(0, 0));
            }
            scene.DeleteModel(model);
        }
        ++loaded;
    }
    EXPECT_GE(loaded, 1);
    EXPECT_FALSE(log.Contains("WARNING")) << log.Text();
}

using OModelDeathTest = OModelTest;

TEST_F(OModelDeathTest, IndicesOutsideTheElementsAreFatal) {
    const char* const kCheck = "Assertion -> idx >= 0 && idx < \\(int32\\)ModelElementCollection.GetOccupied\\(\\) <- failed";
    EXPECT_PANIC(Make().IsActive(-2), kCheck);
    EXPECT_PANIC(Make().IsActive(kElementCount), kCheck);
    EXPECT_PANIC(Make().PlayAnimation(-2, 0), kCheck);
    EXPECT_PANIC(Make().SetActive(-1, true), kCheck);
}

}  // namespace
