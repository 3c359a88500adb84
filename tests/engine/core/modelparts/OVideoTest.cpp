/*
 * Tests video model parts from XML parsing to playback, rendering, world switches and save files.
 * The fixture writes generated videos into the home folder. Protos are made from a `<video>`
 * element and hold a reference that the fixture releases. Videos come from `CreateVideo` and play
 * through the `OVideoSystem` singleton. `Play` advances a fake clock and waits for every decoder
 * in `KVideo::list` before each render. Draws are read back from the newest decoder's fake
 * graphic, and the save tests compare bytes with golden files in the source tree.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/_include/IEngine.h"
#include "engine/core/OCore.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/modelparts/OVideo.h"
#include "engine/core/modelparts/OVideoProto.h"
#include "engine/video/OVideoSystem.h"
#include "platform/video/KVideo.h"
#include "tests/engine/core/modelparts/ModelPartsFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestVideo.h"
#include "tests/support/VideoSleeps.h"

using testsupport::ReadFile;

namespace {

constexpr uint32_t kDecoderWait = 20000;  // only a hung decoder reaches it
// The render step: `Play` moves the clock this far before each render.
constexpr uint32_t kStepMs = 50;

std::string Golden(const char* name) { return std::string(TEST_SOURCE_DIR) + "/engine/core/modelparts/golden/" + name; }

// Video parts over the engine's video system, with generated videos (64 x
// 48, 20 fps, 2 s, a page per frame so that every frame can be sought) in the
// home folder.
class OVideoTest : public modelparts_test::ModelPartsFixture {
protected:
    // 40 frames at 20 fps make the 2 s video. The localized copy under `data_en-us` is what a
    // localized proto of `data/videos/a.ogv` opens.
    OVideoTest() {
        testsupport::TestVideoSpec spec;
        spec.width = 64;
        spec.height = 48;
        spec.fpsNumerator = 20;
        spec.frames = 40;
        spec.framesPerPage = 1;
        Home.Write("videos/a.ogv", testsupport::MakeTestVideo(spec));
        Home.Write("data_en-us/videos/a.ogv", testsupport::MakeTestVideo(spec));
    }
    // Both lists are cleared in the body, so they go before the base fixture's destructor runs.
    // Videos are cleared first because each video holds a reference to its proto.
    ~OVideoTest() override {
        Videos.clear();
        Protos.clear();
    }

    // `AddRef` runs before the proto is stored, so the `ProtoRelease` deleter's `Release` balances
    // it.
    OVideoProto* Proto(const std::string& attributes) {
        auto* proto = new OVideoProto();
        proto->AddRef();
        Protos.emplace_back(proto);
        proto->Create(Element("<video id=\"v\" " + attributes + "/>"), nullptr);
        return proto;
    }
    // The fixture owns each video, and `Video` returns a raw pointer that stays valid until the
    // destructor.
    OVideo* Video(OVideoProto* proto) {
        Videos.emplace_back(proto->CreateVideo());
        return Videos.back().get();
    }
    static OVideoSystem* System() { return OVideoSystem::G(); }
    // The play position in seconds of the video's instance, read by index from the system: 0.5
    // after 500 ms of play.
    static float LifeTime(const OVideo* video) {
        return System()->GetInternalVideoLifeTime(video->GetInternalVideoIdx());
    }
    // The draws on the newest decoder's picture since the last look.
    static std::vector<std::string> Draws() {
        // Only the newest decoder is looked at. Clearing the calls afterwards means the next call
        // sees only later draws, and `setLinearFiltering` calls are left out of the result.
        auto* frame = static_cast<testsupport::FakeGraphic*>(KVideo::list.last->getFrameGraphic());
        std::vector<std::string> draws;
        for (const std::string& call : frame->calls) {
            if (call.rfind("setLinearFiltering", 0) != 0) draws.push_back(call);
        }
        frame->calls.clear();
        return draws;
    }
    // Renders on in 50 ms steps, each after the decoders have done what they
    // can: a clock left unread for longer than the video decoded so far
    // would skip ahead.
    void Play(OVideo* video, uint32_t ms) {
        // A time that is not a multiple of 50 rounds up: 120 ms gives three steps, 150 ms in all.
        for (uint32_t t = 0; t < ms; t += kStepMs) {
            Clock.Advance(kStepMs);
            // A failed `ASSERT` returns only from `Play`, not from the test that called it.
            for (KVideo* decoder : KVideo::list) ASSERT_TRUE(decoder->waitForDecoderIdle(kDecoderWait));
            video->Render({});
        }
    }

    // Has all six keys that warn when missing. Offset (2, 3) and blit point (10, 20) feed the draw
    // positions checked below.
    static constexpr const char* kPlain = R"(file="videos/a.ogv" autoplay="0" loop="0" preload="0" seekable="1"
                                             offset_x="2" offset_y="3" blit_x="10" blit_y="20")";

    // The fake clock starts at 50000 ms.
    testsupport::FakeClock Clock{50000};
    testsupport::VideoSleeps Sleeps;
    struct ProtoRelease {
        void operator()(OVideoProto* proto) const {
            proto->Release();
            delete proto;
        }
    };
    // Videos go before their protos (each holds a reference).
    std::vector<std::unique_ptr<OVideoProto, ProtoRelease>> Protos;
    // Declared after `Protos`, so members alone would also destroy the videos first.
    std::vector<std::unique_ptr<OVideo>> Videos;
};

TEST_F(OVideoTest, CreateReadsTheElementAndWarnsOnlyForTheRequiredKeys) {
    OVideoProto* proto = Proto(R"(file="videos/a.ogv" autoplay="1" loop="1" preload="1" seekable="1" offset_x="2"
        offset_y="3" blit_x="10" blit_y="20" stretch_rect_width="128" stretch_rect_height="96"
        blend_type="multiply" blend_opacity_percent="80" transformation_id="move")");
    const OVideoProto::sVideoProtoProperties& p = proto->VideoProtoProperties;
    EXPECT_EQ(p.File, "videos/a.ogv");
    EXPECT_TRUE(p.AutoPlay && p.Parameters.Loop && p.Parameters.Preload && p.Parameters.Seekable);
    EXPECT_FALSE(p.Parameters.Localized);
    EXPECT_EQ(p.Offset, OVector2(2, 3));
    EXPECT_EQ(p.Blit, OVector2(10, 20));
    // A stretch rect of 128 x 96 is stored as {0, 0, 128, 96}.
    EXPECT_EQ(std::vector<float>(p.Parameters.StretchRect, p.Parameters.StretchRect + 4),
              (std::vector<float>{0, 0, 128, 96}));
    EXPECT_EQ(p.BlendType, OVideoProto::BLEND_MULTIPLY);
    // `blend_opacity_percent` 80 becomes 0.8.
    EXPECT_FLOAT_EQ(p.BlendOpacity, 0.8f);
    EXPECT_EQ(p.TransformationID, "move");
    EXPECT_TRUE(proto->InternalVideoProtoIdx.IsValid());

    // The video starts with the prototype's blit point, opacity and
    // transformation.
    OVideo* video = Video(proto);
    EXPECT_EQ(video->Pos, OVector2(10, 20));
    ASSERT_NE(video->GetBlitExParameters(), nullptr);
    EXPECT_FLOAT_EQ(video->GetBlitExParameters()->Alpha, 0.8f);
    ASSERT_NE(video->GetTransformations(), nullptr);

    // Only the five required keys warn when missing.
    const auto before = setup.log.Lines().size();
    OVideoProto* bare = Proto(R"(file="videos/a.ogv")");
    const std::vector<std::string> lines = setup.log.Lines();
    std::string warned;
    for (size_t i = before; i < lines.size(); ++i) {
        for (const char* key : {"autoplay", "loop", "preload", "seekable", "offset_x", "offset_y", "localized",
                                "blit_x", "stretch_rect", "blend", "transformation_id"}) {
            if (lines[i].find(std::string("Attribute: ") + key) != std::string::npos) warned += std::string(key) + " ";
        }
    }
    // Keys are collected in log-line order, then in list order, each with a trailing space.
    EXPECT_EQ(warned, "autoplay loop preload seekable offset_x offset_y ");
    // With no opacity given it defaults to 1 and the video gets no parameter record.
    EXPECT_FLOAT_EQ(bare->VideoProtoProperties.BlendOpacity, 1.0f);
    EXPECT_EQ(Video(bare)->GetBlitExParameters(), nullptr);
}

TEST_F(OVideoTest, BlendKeywordsAreComparedExactly) {
    struct Case {
        const char* keyword;
        int32_t type;
        bool warns;
    };
    const Case cases[] = {{"", 0, false},         {"normal", 0, false}, {"additive", 1, false},
                          {"multiply", 2, false}, {"overlay", 3, false}, {"Additive", 0, true}};
    for (const Case& c : cases) {
        const std::string xml = std::string("<video id=\"v7\" blend_type=\"") + c.keyword + "\"/>";
        EXPECT_EQ(OVideoProto::LoadBlendType(Element(xml)), c.type) << c.keyword;
        // `Contains` searches the whole log, so the one warning case must stay last in the list,
        // or later cases would see its line.
        EXPECT_EQ(setup.log.Contains("Unknown 'blend_type' string in file: models/test.model, Video ID: v7"), c.warns)
            << c.keyword;
    }
}

TEST_F(OVideoTest, LocalizedNamesTakeTheLanguageAfterTheFirstFolder) {
    struct Case {
        const char* file;
        const char* localized;
    };
    const Case cases[] = {
        {"data/videos/a.ogv", "data_en-us/videos/a.ogv"},
        {"videos/intro.ogv", "videos_en-us/intro.ogv"},
        {"intro.ogv", "intro.ogv"},
        {"/a.ogv", "_en-us/a.ogv"},
    };
    // The language goes after the first folder. A name with no folder is kept as it is, and a
    // leading slash gives an empty first folder: `/a.ogv` becomes `_en-us/a.ogv`.
    for (const Case& c : cases) EXPECT_EQ(OVideoProto::LocalizedFileName(c.file, "en-us"), c.localized) << c.file;

    // The expected names here depend on the set-up language being en-us.
    ASSERT_EQ(OCore::Language, "en-us");
    OVideoProto* proto = Proto(R"(file="data/videos/a.ogv" localized="1" autoplay="0" loop="0" preload="0"
                                  seekable="0" offset_x="0" offset_y="0")");
    // The proto keeps the localized name, which opens because the constructor wrote that file.
    EXPECT_EQ(proto->VideoProtoProperties.File, "data_en-us/videos/a.ogv");
    EXPECT_TRUE(proto->InternalVideoProtoIdx.IsValid());
}

using OVideoDeathTest = OVideoTest;

TEST_F(OVideoDeathTest, AnotherElementOrAFileThatDoesNotOpenIsFatal) {
    OVideoProto proto;
    EXPECT_PART_PANIC(proto.Create(Element(R"(<sprite id="v" file="videos/a.ogv"/>)"), nullptr), "GetElementName");
    EXPECT_PART_PANIC(proto.Create(Element(R"(<video id="v" file="videos/missing.ogv"/>)"), nullptr),
                      "InternalVideoProtoIdx.IsValid");
}

TEST_F(OVideoTest, AFileThatDoesNotOpenWarnsBeforeItIsFatal) {
    OVideoProto proto;
    proto.VideoProtoProperties.File = "videos/missing.ogv";
    // Turns process exit into a thrown `ProcessExit`, so the log can be checked after the fatal
    // load.
    testsupport::ScopedExitThrows exits;
    EXPECT_THROW(proto.LoadVideoFile(true), testsupport::ProcessExit);
    EXPECT_TRUE(setup.log.Contains("Error during video file loading: 'videos/missing.ogv'"));
}

TEST_F(OVideoTest, AMissingVideoNamesTheDataFileAndElementBeforeTheFatalText) {
    OVideoProto described, given;
    // `Create` names the model file and the element id in the line before the panic.
    // `LoadVideoFile` names the video file and leaves the id empty.
    std::string line = testsupport::LineBeforePanic(
        setup.log, [&] { described.Create(Element(R"(<video id="v" file="videos/missing.ogv"/>)"), nullptr); });
    EXPECT_NE(line.find("Damaged data in file: models/test.model, ID: v"), std::string::npos) << line;
    given.VideoProtoProperties.File = "videos/missing.ogv";
    line = testsupport::LineBeforePanic(setup.log, [&] { given.LoadVideoFile(true); });
    EXPECT_NE(line.find("Damaged data in file: videos/missing.ogv, ID: "), std::string::npos) << line;
}

TEST_F(OVideoTest, PlayStopPauseAndContinueDriveOneInstance) {
    OVideo* video = Video(Proto(kPlain));
    // A video with no instance counts as finished.
    EXPECT_TRUE(video->IsFinished());
    EXPECT_EQ(video->GetWidth(), 64.0f);
    EXPECT_EQ(video->GetHeight(), 48.0f);
    video->Pause();  // nothing runs: only the flag
    video->Play();
    EXPECT_FALSE(video->IsPaused());
    EXPECT_TRUE(video->IsPlaying());
    const OIdx first = video->GetInternalVideoIdx();
    ASSERT_TRUE(first.IsValid());
    EXPECT_FALSE(video->IsFinished());
    video->Play();  // a replay takes a new instance
    // The replay frees the old instance, so the count stays at one.
    EXPECT_EQ(System()->GetNumInternalVideos(), 1);
    video->Pause();
    EXPECT_TRUE(KVideo::list.last->isPaused());
    video->Continue();
    EXPECT_FALSE(KVideo::list.last->isPaused());
    video->Stop();
    EXPECT_FALSE(video->IsPlaying());
    // `Stop` frees the instance and resets the index to -1.
    EXPECT_EQ(int32_t(video->GetInternalVideoIdx()), -1);
    EXPECT_EQ(System()->GetNumInternalVideos(), 0);
}

TEST_F(OVideoTest, AFadeInFromZeroEndsOnThe304thTickOfAPlayingVideo) {
    OVideo* video = Video(Proto(kPlain));
    video->SetEffect({sPartEffect::KIND_FADE_IN, 0.0f, sPartEffect::DEFAULT_SPEED});
    video->Tick(1);
    EXPECT_EQ(video->Effect.Blend, 0.0f);  // no instance: no fade
    video->Play();
    for (int tick = 1; tick <= 303; ++tick) video->Tick(tick);
    EXPECT_EQ(video->Effect.Kind, sPartEffect::KIND_FADE_IN);
    EXPECT_LT(video->Effect.Blend, 1.0f);
    video->Tick(304);
    EXPECT_EQ(video->Effect.Kind, sPartEffect::KIND_NONE);
    EXPECT_EQ(video->Effect.Blend, 1.0f);
    EXPECT_FLOAT_EQ(video->Effect.Speed, sPartEffect::DEFAULT_SPEED);

    // Two ticks of 0.003 take 0.004 below zero. The blend stops at 0 and the kind stays fade-out.
    video->SetEffect({sPartEffect::KIND_FADE_OUT, 0.004f, 0.003f});
    video->Tick(305);
    video->Tick(306);
    EXPECT_EQ(video->Effect.Blend, 0.0f);
    EXPECT_EQ(video->Effect.Kind, sPartEffect::KIND_FADE_OUT);
}

TEST_F(OVideoTest, RenderAppliesBlendTypesOpacityFadesAndTheAdditivePass) {
    struct Case {
        const char* attributes;
        sPartEffect effect;
        std::vector<std::string> draws;
    };
    // The destination is the render origin plus blit point plus offset, (100 + 10 + 2, 200 + 20 +
    // 3) = (112, 223), and the far corner adds 64 x 48, giving (176, 271). The alpha is 1.
    const std::string plain = "blitRegionStretched 0 0 64 48 112 223 176 271 1 0 0 0 0 0";
    // Opacity 0 and the unknown kind 7 draw nothing. An additive effect repeats the draw between
    // blend-factor calls. Opacity 50 with a fade at 0.5 multiplies to 0.25.
    const Case cases[] = {
        {"", {}, {plain}},
        {R"(blend_type="additive" blend_opacity_percent="80")",
         {},
         {"setBlendFactors 4 1", "blitRegionStretched 0 0 64 48 112 223 176 271 0.8 0 0 0 0 0",
          "setBlendFactors 4 5"}},
        {R"(blend_type="overlay")", {}, {"setBlendFactors 2 1", plain, "setBlendFactors 4 5"}},
        {R"(blend_opacity_percent="0")", {}, {}},
        {"", {sPartEffect::KIND_ADDITIVE, 1.0f, 0.0f}, {plain, "setBlendFactors 4 1", plain, "setBlendFactors 4 5"}},
        {"",
         {sPartEffect::KIND_FADE_OUT, 0.5f, 0.0f},
         {"blitRegionStretched 0 0 64 48 112 223 176 271 0.5 0 0 0 0 0"}},
        {"", {sPartEffect::KIND_FADE_IN, 1.0f, 0.0f}, {plain}},
        {R"(blend_opacity_percent="50")",
         {sPartEffect::KIND_FADE_IN, 0.5f, 0.0f},
         {"blitRegionStretched 0 0 64 48 112 223 176 271 0.25 0 0 0 0 0"}},
        {"", {7, 1.0f, 0.0f}, {}},
    };
    for (const Case& c : cases) {
        OVideo* video = Video(Proto(std::string(kPlain) + " " + c.attributes));
        video->SetEffect(c.effect);
        video->Render({100, 200});
        EXPECT_TRUE(Draws().empty());  // nothing without an instance
        video->Play();
        video->Render({100, 200});
        EXPECT_EQ(Draws(), c.draws) << c.attributes << " kind " << c.effect.Kind;
        // Each case stops its instance before the next case makes its own proto and video.
        video->Stop();
    }
}

TEST_F(OVideoTest, TransformationsDrawEveryPassAndThePivotCentresTheTurn) {
    OVideo* video = Video(Proto(kPlain));
    video->SetEffect({sPartEffect::KIND_ADDITIVE, 1.0f, 0.0f});
    video->SetTransformation("move");
    video->Play();
    video->Tick(100);
    video->Tick(130);  // half a second: +50
    // The blit x of 10 moved +50 by "move" gives 60.
    EXPECT_EQ(video->Pos, OVector2(60, 20));
    video->Render({100, 200});
    // Both passes go through the transformation, which turns about its
    // anchor (0, 0): offset (2, 3) and half the size away from the centre.
    const std::string moved = "blitRegionStretched 0 0 64 48 162 223 226 271 1 0 0 0 -34 -27";
    // 162 is the plain 112 moved +50. The centre deltas are -(2 + 64 / 2) = -34 and -(3 + 48 / 2)
    // = -27.
    EXPECT_EQ(Draws(), (std::vector<std::string>{moved, "setBlendFactors 4 1", moved, "setBlendFactors 4 5"}));

    video->AddTransformation("place");
    video->SetPos(1, 1);  // placed by direct values: ignored
    EXPECT_EQ(video->Pos, OVector2(60, 20));
    video->RemoveTransformation("place");
    video->RemoveTransformation("move");
    // Removing the last transformation drops the container.
    EXPECT_EQ(video->GetTransformations(), nullptr);
    video->SetPos(1, 1);
    // With no transformation left, direct positions take effect.
    EXPECT_EQ(video->Pos, OVector2(1, 1));

    // The centre of the turn from the pivot: pivot - offset - half the size.
    IImage::sBlitExParameters parameters;
    parameters.UsePivotPos = true;
    parameters.PivotPos = {40, 30};
    video->SetBlitExParameters(parameters);
    // (40 - 2 - 32, 30 - 3 - 24) = (6, 3).
    EXPECT_EQ(video->GetBlitExParameters()->CenterPosDelta, OVector2(6, 3));
}

TEST_F(OVideoTest, APausedPartComesBackPausedAtItsPositionAfterItsWorldWasAway) {
    OVideo* video = Video(Proto(kPlain));
    video->Play();
    video->Render({});
    Play(video, 500);
    video->Pause();
    // Ten 50 ms steps give 0.5 s.
    EXPECT_FLOAT_EQ(LifeTime(video), 0.5f);

    // Leaving the world frees the instance, keeps its position and frees the proto's file once no
    // instance plays it.
    video->OnWorldActivated(false);
    EXPECT_EQ(int32_t(video->GetInternalVideoIdx()), -1);
    EXPECT_FLOAT_EQ(video->GetSavedLifeTime(), 0.5f);
    EXPECT_EQ(System()->GetNumInternalVideoProtos(), 0);  // the decoder is freed
    EXPECT_EQ(KVideo::list.count, 0);

    // Coming back makes a new instance at the kept position, keeps the pause and clears the kept
    // time.
    video->OnWorldActivated(true);
    EXPECT_TRUE(video->IsPaused());
    ASSERT_TRUE(video->GetInternalVideoIdx().IsValid());
    EXPECT_TRUE(KVideo::list.last->isPaused());
    EXPECT_EQ(video->GetSavedLifeTime(), 0.0f);
    // Counts only the waits of the next render.
    Sleeps.Reset();
    video->Render({});  // paused, without a frame yet: not waited for
    EXPECT_EQ(Sleeps.Count(), 0);
    video->Continue();
    video->Render({});
    // The tolerance is just over one 50 ms step.
    EXPECT_NEAR(LifeTime(video), 0.5f, 0.051f);
}

TEST_F(OVideoTest, TwoPartsOfOnePrototypeLetTheirWorldGoAndComeBack) {
    OVideoProto* proto = Proto(kPlain);
    OVideo* first = Video(proto);
    OVideo* second = Video(proto);
    first->Play();
    second->Play();
    first->Render({});
    // The first to go gives up the prototype's file while the second still
    // plays it; the file lives on until the second instance goes.
    first->OnWorldActivated(false);
    EXPECT_EQ(System()->GetNumInternalVideoProtos(), 1);
    second->Render({});
    second->OnWorldActivated(false);
    EXPECT_EQ(System()->GetNumInternalVideoProtos(), 0);
    first->OnWorldActivated(true);
    second->OnWorldActivated(true);
    // Coming back loads the shared file once for both parts, with one instance each.
    EXPECT_EQ(System()->GetNumInternalVideoProtos(), 1);
    EXPECT_EQ(System()->GetNumInternalVideos(), 2);
    first->Render({});
    EXPECT_FALSE(first->IsFinished());
    EXPECT_FALSE(second->IsFinished());
}

class OVideoSaveTest : public OVideoTest {
protected:
    // Writes to `out.save` in the home folder and returns the whole file as a string, so line
    // endings are compared too.
    std::string Save(const std::function<void(OGameSaver&)>& write) {
        const std::string file = (Home.Path() / "out.save").string();
        OGameSaver saver;
        saver.CreateToWrite(file.c_str());
        write(saver);
        saver.Close();
        return ReadFile(file);
    }
    // Reads from the golden file in the source tree, not from the home folder.
    static void Load(const char* golden, const std::function<void(OGameSaver&)>& read) {
        OGameSaver saver;
        saver.CreateToRead(Golden(golden).c_str());
        read(saver);
        saver.Close();
    }
};

// video_playing.golden, a paused seekable video half a second in, fading in;
// every line ends in CR LF:
//   10, 20         Pos (the blit point)
//   3, 4           Pivot
//   2, 0.25, 0.125 effect: fading in, blend, speed
//   0              no parameter record
//   0              no transformations
//   1              an instance runs
//   1              Playing
//   0              SavedLifeTime
//   1              Paused
//   0.5            the play position
//   )              marker
TEST_F(OVideoSaveTest, APlayingVideoSavesItsStateAndLoadsPlayingOnFromItsPosition) {
    OVideoProto* proto = Proto(kPlain);
    {
        // A stack video, so it is gone before the loaded one is made. It is paused at 0.5 s when
        // saved.
        OVideo video(proto);
        video.SetPivot({3, 4});
        video.Play();
        video.Render({});
        Play(&video, 500);
        video.Pause();
        // Set after the pause, so the save holds this fade as given.
        video.SetEffect({sPartEffect::KIND_FADE_IN, 0.25f, 0.125f});
        EXPECT_EQ(Save([&](OGameSaver& s) { video.SaveGamePlay(s); }), ReadFile(Golden("video_playing.golden")));
    }

    OVideo* loaded = Video(proto);
    Load("video_playing.golden", [&](OGameSaver& s) { loaded->LoadGamePlay(s); });
    EXPECT_EQ(loaded->Pivot, OVector2(3, 4));
    EXPECT_EQ(loaded->Effect.Kind, sPartEffect::KIND_FADE_IN);
    EXPECT_TRUE(loaded->IsPlaying());
    EXPECT_TRUE(loaded->IsPaused());
    ASSERT_TRUE(loaded->GetInternalVideoIdx().IsValid());
    // The loaded instance starts paused at the saved position.
    EXPECT_FLOAT_EQ(LifeTime(loaded), 0.5f);
    loaded->Continue();
    Play(loaded, 200);
    // 200 ms more from 0.5 s gives 0.7.
    EXPECT_NEAR(LifeTime(loaded), 0.7f, 0.001f);

    // A video its owner started by itself takes the saved state of a
    // stopped one without a warning.
    OVideo stopped(proto);
    // AutoPlay is set on the parsed properties directly, after `Create` has run.
    OVideoProto* autoPlay = Proto(kPlain);
    autoPlay->VideoProtoProperties.AutoPlay = true;
    OVideo started(autoPlay);
    started.Play();
    const std::string file = (Home.Path() / "stopped.save").string();
    {
        OGameSaver saver;
        saver.CreateToWrite(file.c_str());
        stopped.SaveGamePlay(saver);
        saver.Close();
    }
    OGameSaver reader;
    reader.CreateToRead(file.c_str());
    // Loading a stopped state into a started video stops it and frees its instance.
    started.LoadGamePlay(reader);
    reader.Close();
    EXPECT_EQ(int32_t(started.GetInternalVideoIdx()), -1);
    EXPECT_FALSE(started.IsPlaying());
    EXPECT_FALSE(setup.log.Contains("AutoPlay"));
}

}  // namespace
