// Effect protos and effects over a recording particle kit: start, ticks,
// the once-a-second finish check, transformations and saves.
#include "engine/core/modelparts/OEffect.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/modelparts/OEffectProto.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/effect/OEffectSystem.h"
#include "platform/os/MessageBox.h"
#include "tests/support/Death.h"
#include "tests/support/FakeEngine.h"
#include "tests/support/FakeParticleKit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::FakeParticleKit;
using Strings = std::vector<std::string>;

// Passed to every Tick: one tick advances an effect by its speed multiplier divided by 60 seconds,
// for example 1.5 / 60 = 0.025 s.
constexpr uint32_t kTicksPerSecond = 60;

// "move" takes position x from 0 to 60 over one second. "place" sets x by direct values from 0 to
// 100. "grow" scales from 100 to 200 %. All are anchored at (0, 0).
const char* const kTransformations =
    "<transformations>"
    "<t id=\"move\" transformation_anchor_point_x=\"0\" transformation_anchor_point_y=\"0\">"
    "<c id=\"position_x\" interpolation_type=\"linear\"><p x=\"0\" y=\"0\"/><p x=\"1\" y=\"60\"/></c></t>"
    "<t id=\"place\" transformation_anchor_point_x=\"0\" transformation_anchor_point_y=\"0\">"
    "<c id=\"position_x\" interpolation_type=\"linear\" direct_values=\"true\">"
    "<p x=\"0\" y=\"0\"/><p x=\"1\" y=\"100\"/></c></t>"
    "<t id=\"grow\" transformation_anchor_point_x=\"0\" transformation_anchor_point_y=\"0\">"
    "<c id=\"scale\" interpolation_type=\"linear\"><p x=\"0\" y=\"100\"/><p x=\"1\" y=\"200\"/></c></t>"
    "</transformations>";

// A recording kit under a test engine, with transformations to run.
class OEffectTest : public ::testing::Test {
protected:
    OEffectTest() {
        OFileSystem::Reset();
        OFileSystem::SetHomePath(Home.Path().string());
        OFileSystem::AddDataDirectory("data");
        Home.Write("data/transformations.xml", kTransformations);
        OXmlDataCache::New();
        OTransformationResources::New();
        OTransformationResources::G()->Load("transformations.xml", true);
        kit.Install();
    }
    ~OEffectTest() override {
        // Effects are cleared before the protos that made them, and both go before
        // OEffectSystem::Delete.
        Effects.clear();
        Protos.clear();
        OEffectSystem::Delete();
        OTransformationResources::Delete();
        OXmlDataCache::Delete();
        OFileSystem::Reset();
    }

    // A proto of the "spark" effect from the attributes of an "effect" element.
    OEffectProto& Proto(const std::string& attributes) {
        TiXmlDocument document;
        // The id is always "e". The attributes are spliced into the element text verbatim, so they
        // must already be valid XML attribute syntax.
        document.Parse(("<effect id=\"e\" " + attributes + "/>").c_str());
        auto proto = std::make_unique<OEffectProto>();
        proto->Create(OXmlDataElement("models/test.model", document.RootElement()));
        // The proto is kept in the fixture, so the returned reference stays valid until a test
        // clears Protos.
        Protos.push_back(std::move(proto));
        return *Protos.back();
    }
    OEffect& Effect(OEffectProto& proto) {
        Effects.emplace_back(proto.CreateEffect());
        return *Effects.back();
    }
    // Ticks from `from` on, one logic step each.
    void Run(OEffect& effect, uint64_t from, int ticks) {
        // Ticks are numbered from, from + 1, ..., from + ticks - 1, so a following Run should
        // start at from + ticks.
        for (int i = 0; i < ticks; ++i) effect.Tick(from + i, kTicksPerSecond);
    }
    float LifeTime(const OEffect& effect) { return OEffectSystem::G()->GetInternalEffectLifeTime(effect.GetInternalEffectIdx()); }

    // Offset (5, 6) plus blit (1, 2) puts a fresh effect at (6, 8), as the Move calls below show.
    static constexpr const char* kPlain =
        "filename=\"spark\" autoplay=\"true\" loop=\"false\" offset_x=\"5\" offset_y=\"6\" blit_x=\"1\" blit_y=\"2\"";

    testsupport::LogCapture log;
    testsupport::TempDir Home;
    testsupport::FakeEngine engine;
    FakeParticleKit kit;
    std::vector<std::unique_ptr<OEffectProto>> Protos;
    std::vector<std::unique_ptr<OEffect>> Effects;
};

TEST_F(OEffectTest, ProtosReadTheirElementAndShareOneLoadedFile) {
    OEffectProto& first = Proto(std::string(kPlain) + " fastforward_in_sec=\"0.5\"");
    const OEffectProto::sEffectProtoProperties& p = first.EffectProtoProperties;
    EXPECT_EQ(p.FileName, "spark");
    EXPECT_TRUE(p.AutoPlay);
    EXPECT_FALSE(p.Loop);
    EXPECT_EQ(p.Offset, OVector2(5, 6));
    EXPECT_EQ(p.Blit, OVector2(1, 2));
    EXPECT_FLOAT_EQ(p.FastForwardInSec, 0.5f);
    EXPECT_FALSE(log.Contains("missing"));

    // Only the four keys every effect names warn when left out.
    OEffectProto& bare = Proto("filename=\"Spark\"");
    // The second proto names the same file in another letter case, yet it gets the first one's
    // proto index, and the kit loads the file only once.
    EXPECT_EQ(int32_t(bare.InternalEffectProtoIdx), int32_t(first.InternalEffectProtoIdx));
    EXPECT_EQ(kit.Count("LoadFile"), 1);
    for (const char* key : {"autoplay", "loop", "offset_x", "offset_y"})
        EXPECT_TRUE(log.Contains(std::string("Attribute: ") + key + " missing")) << key;
    for (const char* key : {"blit_x", "fastforward_in_sec"})
        EXPECT_FALSE(log.Contains(std::string("Attribute: ") + key + " missing")) << key;
    EXPECT_EQ(bare.EffectProtoProperties.FastForwardInSec, 0.0f);

    Protos.clear();
    // Clearing both protos deletes the shared file exactly once.
    EXPECT_EQ(kit.Count("file deleted"), 1);
}

TEST_F(OEffectTest, AnAutoplayEffectStartsOnItsFirstTickAtOffsetPlusBlit) {
    OEffectProto& proto = Proto(std::string(kPlain) + " fastforward_in_sec=\"0.1\"");
    OEffect& effect = Effect(proto);
    // Creating an effect takes one reference on its proto. Until its first tick the effect reports
    // finished.
    EXPECT_EQ(proto.GetRefCount(), 1);
    EXPECT_TRUE(effect.IsFinished());
    kit.calls.clear();
    effect.SetSpeedMultiplier(1.5f);
    effect.Tick(1, kTicksPerSecond);
    // One fast-forward step, then the tick's own step of 1.5 / 60 s.
    EXPECT_EQ(kit.calls, (Strings{"CreateEmitter first", "SetScale 1", "Prepare 0 0.0526316",
                                  "Move 0 0.0526316 6 8 0 1", "SetScale 1", "Prepare 0.0526316 0.025",
                                  "Move 0.0526316 0.025 6 8 0 1"}));
    EXPECT_FALSE(effect.IsFinished());
    effect.SetPos(10, 20);
    kit.calls.clear();
    effect.Tick(2, kTicksPerSecond);
    // The next step starts at 0.0526316 + 0.025 = 0.0776316 s. The set position replaces the blit
    // point, so 10 + 5 and 20 + 6 give (15, 26).
    EXPECT_EQ(kit.calls.back(), "Move 0.0776316 0.025 15 26 0 1");
}

TEST_F(OEffectTest, FinishedEffectsGoAtTheirStaggeredCheckAndLoopingOnesReplayFastForwardedOnTheirEmitter) {
    // Set false for both cases. In the non-looping case the effect then reads as finished before
    // its check removes it.
    kit.alive = false;
    struct sCase {
        const char* attributes;
        bool loops;
    };
    for (const sCase& c : {sCase{"", false}, sCase{"loop=\"true\" fastforward_in_sec=\"1\"", true}}) {
        SCOPED_TRACE(c.attributes);
        OEffectProto& proto = Proto(std::string("filename=\"spark\" autoplay=\"true\" ") + c.attributes);
        Effect(proto).Tick(0, kTicksPerSecond);  // another running effect, so indices differ between cases
        OEffect& effect = Effect(proto);
        effect.SetSpeedMultiplier(0.9f);
        effect.Tick(1, kTicksPerSecond);
        const int32_t idx = effect.GetInternalEffectIdx();
        // The first check falls at tick 60 - index. Below 59 that is tick 2 or later, so the Run
        // below has at least one tick to do.
        ASSERT_LT(idx, 59);
        // Checks fall where (tick + index) % 60 is 0; at the first one the
        // effect has run 0.9 s at most of its own time.
        const uint64_t firstCheck = 60 - uint64_t(idx);
        // Ticks 2 to firstCheck, so the last tick run is exactly the first check. For example,
        // index 1 checks at tick 59, after 59 ticks of 0.9 / 60 s, that is 0.885 s.
        Run(effect, 2, int(firstCheck) - 1);
        if (c.loops) {
            // 1 s of fast-forward made it old enough: replayed on the same
            // index and emitter, its cycle ended where it stands.
            EXPECT_EQ(kit.Count("emitter deleted"), 0);
            EXPECT_EQ(kit.Count("CreateEmitter"), 2);  // the other and the effect
            EXPECT_EQ(int32_t(effect.GetInternalEffectIdx()), idx);
            EXPECT_EQ(kit.Count("Move 0 0 0 0 0 0"), 1);
            EXPECT_NEAR(LifeTime(effect), 1.0f, 1e-5f);
        } else {
            EXPECT_FALSE(effect.IsFinished());
            // Ticks firstCheck + 1 to firstCheck + 59 hold no check, because the next one comes 60
            // ticks after the first.
            Run(effect, firstCheck + 1, 59);
            // Finished by the rule since 0.2 s, yet only the check removes it.
            EXPECT_TRUE(OEffectSystem::G()->IsInternalEffectFinished(effect.GetInternalEffectIdx()));
            EXPECT_NE(int32_t(effect.GetInternalEffectIdx()), -1);
            // This tick makes (tick + index) % 60 zero again. The check removes the internal
            // effect: its index becomes -1 and its emitter is deleted.
            effect.Tick(firstCheck + 60, kTicksPerSecond);
            EXPECT_EQ(int32_t(effect.GetInternalEffectIdx()), -1);
            EXPECT_TRUE(effect.IsFinished());
            EXPECT_EQ(kit.Count("emitter deleted"), 1);
        }
        Effects.clear();
        kit.calls.clear();
    }
}

TEST_F(OEffectTest, StopLetsParticlesDieAndRestartEmitsAgainButBothNeedARunningEffect) {
    OEffect& effect = Effect(Proto(kPlain));
    effect.Stop();
    effect.Restart();
    // Before any tick there is no internal effect, so Stop and Restart only log an invalid index,
    // and the effect is not marked stopped.
    EXPECT_EQ(log.Text().find("Not valid effectIdx") != std::string::npos, true);
    EXPECT_FALSE(effect.IsStopped());

    effect.Tick(1, kTicksPerSecond);
    effect.Stop();
    kit.calls.clear();
    kit.alive = false;
    // 200 ticks pass at least three once-a-second checks, yet the stopped effect stays; its Moves
    // end in 0, meaning no emission.
    Run(effect, 2, 200);
    EXPECT_FALSE(effect.IsFinished());
    EXPECT_NE(int32_t(effect.GetInternalEffectIdx()), -1);
    EXPECT_EQ(kit.calls.back().back(), '0');  // moved without emitting
    effect.Restart();
    effect.Tick(202, kTicksPerSecond);
    EXPECT_EQ(kit.calls.back().back(), '1');
}

TEST_F(OEffectTest, TransformationsMoveAndZoomTheEffect) {
    OEffect& effect = Effect(Proto(kPlain));
    effect.Tick(0, kTicksPerSecond);
    effect.SetTransformation("move");
    effect.AddTransformation("grow");
    kit.calls.clear();
    Run(effect, 1, 30);
    // The transformations start at tick 1: by tick 30, 29 / 60 s have gone,
    // x moved 29 from the blit point and the scale grew to 148.3 %.
    EXPECT_EQ(kit.calls[kit.calls.size() - 3], "SetScale 1.48333");
    EXPECT_EQ(kit.calls.back().substr(0, 5), "Move ");
    // x = blit 1 + 29 + offset 5 = 35, and y = blit 2 + offset 6 = 8.
    EXPECT_NE(kit.calls.back().find(" 35 8 0 1"), std::string::npos) << kit.calls.back();
    effect.RemoveTransformation("move");
    effect.RemoveTransformation("grow");
    EXPECT_EQ(effect.GetTransformations(), nullptr);

    // While a transformation places the effect, SetPos is ignored.
    effect.SetTransformation("place");
    effect.SetPos(500, 500);
    // SetPos(500, 500) is dropped. The position stays (30, 2), where "move" left it: blit x 1 plus
    // 29.
    EXPECT_EQ(effect.GetPos(), OVector2(30, 2));
    effect.SetTransformation(nullptr);
    EXPECT_EQ(effect.GetTransformations(), nullptr);
}

// Saves an effect and loads the lines into a fresh effect of the same proto.
class OEffectSaveTest : public OEffectTest {
protected:
    std::string Save(const OEffect& effect) {
        OGameSaver saver;
        saver.CreateToWrite(File.c_str());
        effect.SaveGamePlay(saver);
        saver.Close();
        // The raw text comes back, so a test can compare the save line by line.
        return testsupport::ReadFile(File);
    }
    void Load(OEffect& effect) {
        OGameSaver saver;
        saver.CreateToRead(File.c_str());
        effect.LoadGamePlay(saver);
        saver.Close();
    }
    // tickFirst starts the loaded effect before the load, which is the case the load checks
    // against AutoPlay.
    OEffect& Reload(OEffect& saved, OEffectProto& proto, bool tickFirst = false) {
        Save(saved);
        OEffect& loaded = Effect(proto);
        if (tickFirst) loaded.Tick(0, kTicksPerSecond);
        Load(loaded);
        return loaded;
    }
    const std::string File = Home / "effect.save";
};

TEST_F(OEffectSaveTest, YoungEffectsKeepTheirAgeAndOldOnesRestartFastForwarded) {
    OEffectProto& proto = Proto(std::string(kPlain) + " fastforward_in_sec=\"0.5\"");
    // Nine steps of fast-forward (0.47 s), then the ticks at 1.5 times the
    // speed: 1.47 s is kept, 3.97 s restarts from the fast-forward point.
    const float fastForward = 9.0f / 19.0f;
    for (const int ticks : {40, 140}) {
        SCOPED_TRACE(ticks);
        OEffect& effect = Effect(proto);
        effect.SetSpeedMultiplier(1.5f);
        Run(effect, 1, ticks);
        effect.SetPos(3, 4);
        const float saved = LifeTime(effect);
        // 40 ticks give 0.4737 + 40 × 0.025 = 1.4737 s; 140 ticks give 0.4737 + 3.5 = 3.9737 s.
        EXPECT_NEAR(saved, fastForward + ticks * 1.5f / 60, 1e-4f);
        OEffect& loaded = Reload(effect, proto);
        EXPECT_NEAR(LifeTime(loaded), saved < 3 ? saved : fastForward, 1e-4f);
        EXPECT_EQ(loaded.GetPos(), OVector2(3, 4));
        EXPECT_FLOAT_EQ(loaded.GetSpeedMultiplier(), 1.5f);
        EXPECT_FALSE(loaded.IsStopped());
        Effects.clear();
    }
}

TEST_F(OEffectSaveTest, AStoppedEffectReplaysWithoutFastForwardAndStaysStopped) {
    OEffectProto& proto = Proto(std::string(kPlain) + " fastforward_in_sec=\"1\"");
    OEffect& effect = Effect(proto);
    Run(effect, 1, 10);
    effect.Stop();
    kit.calls.clear();
    OEffect& loaded = Reload(effect, proto);
    EXPECT_EQ(kit.Count("Prepare"), 0);
    EXPECT_TRUE(loaded.IsStopped());
    kit.calls.clear();
    loaded.Tick(11, kTicksPerSecond);
    EXPECT_EQ(kit.calls.back().back(), '0');
    // The next play fast-forwards again.
    kit.calls.clear();
    loaded.PlayEffect();
    // PlayEffect fast-forwards the full second again: 1 s in steps of 1/19 s makes 19 Prepare
    // calls.
    EXPECT_EQ(kit.Count("Prepare"), 19);
}

TEST_F(OEffectSaveTest, TheLayoutHoldsRunningPosSpeedStoppedLifeTimeAndTheManager) {
    OEffectProto& proto = Proto(kPlain);
    OEffect& idle = Effect(proto);
    EXPECT_EQ(Save(idle), "0\r\n1\r\n2\r\n1\r\n0\r\n0\r\n0\r\n");

    OEffect& moving = Effect(proto);
    moving.Tick(0, kTicksPerSecond);
    moving.SetTransformation("move");
    Run(moving, 1, 30);
    OEffect& loaded = Reload(moving, proto);
    ASSERT_NE(loaded.GetTransformations(), nullptr);
    ASSERT_NE(loaded.GetTransformations()->GetTransformation("move"), nullptr);
    EXPECT_EQ(loaded.GetPos(), moving.GetPos());
}

TEST_F(OEffectSaveTest, AnEffectRunningBeforeItsLoadWarnsUnlessItPlaysByItself) {
    OEffectProto& automatic = Proto(kPlain);
    OEffect& saved = Effect(automatic);
    saved.Tick(0, kTicksPerSecond);
    // An autoplay effect that already ran one tick before its load raises no AutoPlay assertion.
    Reload(saved, automatic, true);
    EXPECT_FALSE(log.Contains("Proto->EffectProtoProperties.AutoPlay"));

    OEffectProto& manual = Proto("filename=\"spark\" autoplay=\"false\" loop=\"false\" offset_x=\"0\" offset_y=\"0\"");
    OEffect& played = Effect(manual);
    played.PlayEffect();
    OEffect& loaded = Effect(manual);
    loaded.PlayEffect();
    Save(played);
    Load(loaded);
    // A manual effect that is already playing logs the failed AutoPlay assertion, but the load
    // goes on. No invalid-index assertion follows, and the index stays valid.
    EXPECT_TRUE(log.Contains("Assertion -> Proto->EffectProtoProperties.AutoPlay <- failed"));
    EXPECT_FALSE(log.Contains("InternalEffectIdx.IsNotValid()"));
    EXPECT_NE(int32_t(loaded.GetInternalEffectIdx()), -1);
}

using OEffectDeathTest = OEffectTest;

TEST_F(OEffectDeathTest, PlayingAnUnloadedFileAndNullTransformationIdsAreFatal) {
    // The kit fails to load this path, which is the one the filename "broken" turns into.
    kit.brokenFiles.insert("effects/broken.ptk");
    OEffect& broken = Effect(Proto("filename=\"broken\" autoplay=\"true\" loop=\"false\" offset_x=\"0\" offset_y=\"0\""));
    OEffect& fine = Effect(Proto(kPlain));
    const auto quiet = [] { os::SetMessageBoxSink(nullptr); };
    // Ticking an effect whose file failed to load panics on the proto's invalid index. Null
    // transformation ids panic in both Add and Remove.
    EXPECT_PANIC({ quiet(); broken.Tick(0, kTicksPerSecond); }, "Proto->InternalEffectProtoIdx.IsValid\\(\\)");
    EXPECT_PANIC({ quiet(); fine.AddTransformation(nullptr); }, "Assertion -> transformationID <- failed");
    EXPECT_PANIC({ quiet(); fine.RemoveTransformation(nullptr); }, "Assertion -> transformationID <- failed");
}

}  // namespace
