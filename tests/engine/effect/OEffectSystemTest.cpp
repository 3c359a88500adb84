// The effect system over a recording kit: what each operation asks of the
// emitter, the finish rule, index checks, shared files and the teardown.
#include "engine/effect/OEffectSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "platform/os/MessageBox.h"
#include "tests/support/Death.h"
#include "tests/support/FakeParticleKit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::FakeParticleKit;
using Strings = std::vector<std::string>;

class OEffectSystemTest : public ::testing::Test {
protected:
    OEffectSystemTest() {
        // The readers open nothing: the recording kit reads no byte.
        OFileSystem::Reset();
        OFileSystem::SetHomePath(Home.Path().string());
        OFileSystem::AddDataDirectory("data");
        // Installs the recording kit. The fixture's spark prototype is then loaded shared and the
        // call record cleared, so each test sees only its own calls.
        kit.Install();
        system = OEffectSystem::G();
        system->LoadInternalEffectProto(proto, "spark", true);
        kit.calls.clear();
    }
    ~OEffectSystemTest() override {
        // A test may already have deleted the system, in which case teardown stops here. Otherwise
        // running effects are deleted first, because deleting the system with one left is fatal.
        if (!OEffectSystem::Exists()) return;
        system->DeleteAllInternalEffects();
        OEffectSystem::Delete();
        OFileSystem::Reset();
    }

    // Starts an effect from the fixture's prototype, at (10, 20) by default.
    OIdx Start(float fastForward = 0.0f, OVector2 at = {10, 20}) {
        OIdx effect;
        system->StartInternalEffect(effect, proto, at, fastForward);
        return effect;
    }
    // Counts the log lines that contain the text, so a warning can be checked to appear exactly
    // once.
    int Warnings(const std::string& text) const {
        int count = 0;
        for (const std::string& line : log.Lines())
            if (line.find(text) != std::string::npos) ++count;
        return count;
    }

    testsupport::LogCapture log;
    testsupport::TempDir Home;
    FakeParticleKit kit;
    OEffectSystem* system = nullptr;
    OIdx proto;
};

TEST_F(OEffectSystemTest, FastForwardRunsWholeStepsOfANineteenthOfASecond) {
    struct sCase {
        float seconds;
        int steps;
    };
    // Fast-forward runs whole steps of 1/19 s. 1 s gives 19 steps, 0.1 s gives 1 (1.9 rounded
    // down), and 0.05 s, zero or a negative time give none. The life time equals the steps run
    // divided by 19.
    for (const sCase& c : {sCase{1.0f, 19}, sCase{0.1f, 1}, sCase{0.05f, 0}, sCase{0.0f, 0}, sCase{-1.0f, 0}}) {
        SCOPED_TRACE(c.seconds);
        kit.calls.clear();
        OIdx effect = Start(c.seconds);
        EXPECT_EQ(kit.Count("Prepare"), c.steps);
        EXPECT_EQ(kit.Count("Move"), c.steps);
        EXPECT_NEAR(system->GetInternalEffectLifeTime(effect), c.steps / 19.0f, 1e-5f);
        system->DeleteInternalEffect(effect);
        // Deleting an effect resets the caller's index to -1.
        EXPECT_EQ(int32_t(effect), -1);
    }
    kit.calls.clear();
    Start(0.1f);
    // In one step the emitter is created, scaled to 1, prepared from life time 0 for 1/19 s and
    // moved to the start position.
    EXPECT_EQ(kit.calls, (Strings{"CreateEmitter first", "SetScale 1", "Prepare 0 0.0526316",
                                  "Move 0 0.0526316 10 20 0 1"}));
}

TEST_F(OEffectSystemTest, OneTickScalesPreparesAndMovesAndPositionsApplyFromTheNextStep) {
    OIdx effect = Start();
    kit.calls.clear();
    // A tick scales, prepares and moves with the state it had when called. The position and zoom
    // set afterwards reach the kit only on the next tick, the zoom as SetScale 2.
    system->Tick(effect, 0.5f);
    system->SetPosition(effect, 30, 40);
    IImage::sBlitExParameters zoomed;
    zoomed.Zoom = 2;
    system->SetBlitExParameters(effect, zoomed);
    EXPECT_EQ(kit.calls, (Strings{"SetScale 1", "Prepare 0 0.5", "Move 0 0.5 10 20 0 1"}));
    kit.calls.clear();
    system->StopInternalEffect(effect);
    system->Tick(effect, 0.25f);
    // Rendering first sets the offset, then draws all layers.
    system->Render(effect, OVector2(5, -6));
    // After the stop, the last Move field changes from 1 to 0.
    EXPECT_EQ(kit.calls, (Strings{"SetScale 2", "Prepare 0.5 0.25", "Move 0.5 0.25 30 40 0 0",
                                  "SetRenderOffset 5 -6 0", "RenderAllLayers"}));
    // The life time is the sum of the two ticks, 0.5 plus 0.25.
    EXPECT_FLOAT_EQ(system->GetInternalEffectLifeTime(effect), 0.75f);
}

TEST_F(OEffectSystemTest, AnEffectFinishesOnlyEmittingAfterItsFirstSecondWithNoParticleLeft) {
    struct sCase {
        const char* name;
        float ran;          // seconds ticked before the question
        float restartedAt;  // < 0: never restarted
        bool stopped;
        bool alive;
        bool finished;
    };
    const sCase cases[] = {
        {"gone after a second", 1.25f, -1, false, false, true},
        {"exactly a second", 1.0f, -1, false, false, false},
        {"particles left", 1.25f, -1, false, true, false},
        {"stopped never finishes", 5.0f, -1, true, false, false},
        {"a second after the restart", 2.5f, 1.25f, false, false, true},
        {"within a second of the restart", 2.0f, 1.25f, false, false, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        kit.alive = c.alive;
        OIdx effect = Start();
        float ran = 0;
        // Ticks of 0.25 s run until at least c.ran has passed, so 1.25 s is five ticks. Comparing
        // ran to restartedAt exactly works because multiples of 0.25 are exact in binary floats.
        for (; ran < c.ran; ran += 0.25f) {
            if (c.restartedAt >= 0 && ran == c.restartedAt) system->RestartInternalEffect(effect);
            system->Tick(effect, 0.25f);
        }
        if (c.stopped) system->StopInternalEffect(effect);
        // Exactly one second is not enough, and particles left or a stop keep the effect
        // unfinished. A restart makes the second count from the restart: 2.5 s is 1.25 s after it,
        // but 2.0 s is only 0.75 s.
        EXPECT_EQ(system->IsInternalEffectFinished(effect), c.finished);
        system->DeleteInternalEffect(effect);
    }
}

TEST_F(OEffectSystemTest, LifeTimeOnlyMovesForward) {
    OIdx effect = Start();
    // A time earlier than the current one is ignored.
    system->SetInternalEffectLifeTime(effect, 2.0f);
    system->SetInternalEffectLifeTime(effect, 1.5f);
    EXPECT_FLOAT_EQ(system->GetInternalEffectLifeTime(effect), 2.0f);
    system->SetInternalEffectLifeTime(effect, 2.5f);
    EXPECT_FLOAT_EQ(system->GetInternalEffectLifeTime(effect), 2.5f);
}

TEST_F(OEffectSystemTest, IndicesThatNameNothingWarnAndSkip) {
    OIdx freed = Start();
    system->DeleteInternalEffect(freed = OIdx(int32_t(freed)));
    // An index that passes the validity check but names no slot.
    const OIdx missing = 7;
    const std::string missingText = "EffectIdx: '7' is valid, but it is missing from InternalEffectCollection.";
    struct sCase {
        const char* name;
        std::function<void(OIdx)> call;
    };
    const sCase cases[] = {
        {"Stop", [&](OIdx i) { system->StopInternalEffect(i); }},
        {"Restart", [&](OIdx i) { system->RestartInternalEffect(i); }},
        {"Tick", [&](OIdx i) { system->Tick(i, 0.1f); }},
        {"Render", [&](OIdx i) { system->Render(i, OVector2()); }},
        {"SetPosition", [&](OIdx i) { system->SetPosition(i, 1, 2); }},
        {"SetBlitExParameters", [&](OIdx i) { system->SetBlitExParameters(i, IImage::sBlitExParameters()); }},
        {"SetInternalEffectLifeTime", [&](OIdx i) { system->SetInternalEffectLifeTime(i, 1); }},
        {"IsInternalEffectFinished", [&](OIdx i) { EXPECT_TRUE(system->IsInternalEffectFinished(i)); }},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = Warnings("Not valid effectIdx");
        const int beforeMissing = Warnings(missingText);
        kit.calls.clear();
        // For every operation, -1 warns as invalid and 7 as missing, once each, and neither call
        // reaches the kit.
        c.call(-1);
        c.call(missing);
        EXPECT_EQ(Warnings("Not valid effectIdx"), before + 1);
        EXPECT_EQ(Warnings(missingText), beforeMissing + 1);
        EXPECT_TRUE(kit.calls.empty());
    }
    // The life-time query answers 1 for an invalid index and 0 for a missing one.
    EXPECT_FLOAT_EQ(system->GetInternalEffectLifeTime(-1), 1.0f);
    EXPECT_FLOAT_EQ(system->GetInternalEffectLifeTime(missing), 0.0f);

    OIdx effect;
    // A bad prototype index makes Start return -1 with a warning.
    EXPECT_EQ(int32_t(system->StartInternalEffect(effect, -1, OVector2(), 0)), -1);
    EXPECT_EQ(Warnings("Not valid protoIdx"), 1);
    EXPECT_EQ(int32_t(system->StartInternalEffect(effect, 4, OVector2(), 0)), -1);
    EXPECT_EQ(Warnings("ProtoIdx: '4' is valid, but it is missing from InternalEffectProtoCollection."), 1);

    // Release and delete of a slot that holds nothing warn once and reset the
    // index; -1 passes in silence.
    const size_t lines = log.Lines().size();
    OIdx none = -1;
    system->DeleteInternalEffect(none);
    system->ReleaseInternalEffectProto(none);
    EXPECT_EQ(log.Lines().size(), lines);
    OIdx stale = missing, staleProto = 4;
    system->DeleteInternalEffect(stale);
    system->ReleaseInternalEffectProto(staleProto);
    EXPECT_EQ(int32_t(stale), -1);
    EXPECT_EQ(int32_t(staleProto), -1);
    // Each case, the life-time question and the delete.
    EXPECT_EQ(Warnings(missingText), int(std::size(cases)) + 2);
    // One of these comes from Start and one from the release.
    EXPECT_EQ(Warnings("ProtoIdx: '4' is valid"), 2);
}

TEST_F(OEffectSystemTest, PrototypesNamingOneFileShareItUntilBothAreGone) {
    OIdx first, second, separate;
    // Prototype names match regardless of case, and a shared load returns the fixture's prototype
    // without reading the file.
    system->LoadInternalEffectProto(first, "Spark", true);
    system->LoadInternalEffectProto(second, "spark", true);
    EXPECT_EQ(int32_t(first), int32_t(proto));
    EXPECT_EQ(int32_t(second), int32_t(proto));
    EXPECT_EQ(kit.Count("LoadFile"), 0);
    // A load that is not shared reads the file again into a prototype of its own.
    system->LoadInternalEffectProto(separate, "spark", false);
    EXPECT_NE(int32_t(separate), int32_t(proto));
    EXPECT_EQ(kit.Take(), (Strings{"LoadFile effects/spark.ptk", "CreateDeviceObjects effects/spark.ptk"}));
    EXPECT_EQ(system->GetLoadedCount(), 2);

    // The separate prototype is freed at once. first and second only drop references, so the
    // shared prototype survives until the fixture's own index is released.
    system->ReleaseInternalEffectProto(separate);
    system->ReleaseInternalEffectProto(first);
    system->ReleaseInternalEffectProto(second);
    EXPECT_EQ(kit.Take(), (Strings{"ReleaseDeviceObjects effects/spark.ptk", "file deleted effects/spark.ptk"}));
    OIdx last = proto;
    system->ReleaseInternalEffectProto(last);
    EXPECT_EQ(kit.Take(), (Strings{"ReleaseDeviceObjects effects/spark.ptk", "file deleted effects/spark.ptk"}));
    EXPECT_EQ(system->GetLoadedCount(), 0);
    // A released index is reset to -1.
    EXPECT_EQ(int32_t(first), -1);
}

// An effect read from its file counts as a load for the resource manager,
// under the file's name; a shared one is not read again.
TEST_F(OEffectSystemTest, AFileReadCountsAsALoadAndASharedOneDoesNot) {
    // The load count is global, so only the difference from its starting value is checked.
    const uint64_t start = OResourceManager::GetLoadCount();
    OIdx smoke, shared;
    system->LoadInternalEffectProto(smoke, "smoke", true);
    EXPECT_EQ(OResourceManager::GetLoadCount(), start + 1);
    EXPECT_EQ(OResourceManager::GetLastLoadedFile(), "effects/smoke.ptk");
    // A shared load of the same name in another case reads nothing, so the count stays the same.
    system->LoadInternalEffectProto(shared, "Smoke", true);
    EXPECT_EQ(OResourceManager::GetLoadCount(), start + 1);
    system->ReleaseInternalEffectProto(shared);
    system->ReleaseInternalEffectProto(smoke);
}

TEST_F(OEffectSystemTest, ABrokenFileIsWarnedWithTheKitsTextAndNotKept) {
    kit.brokenFiles.insert("effects/bad.ptk");
    // The index starts at 3 to show that a failed load overwrites it with -1.
    OIdx bad = 3;
    EXPECT_EQ(int32_t(system->LoadInternalEffectProto(bad, "bad", true)), -1);
    // The warning carries the kit's own message after the file name.
    EXPECT_TRUE(log.Contains("effects/bad.ptk:1: broken"));
    // Only the fixture's prototype remains loaded.
    EXPECT_EQ(system->GetLoadedCount(), 1);
}

TEST_F(OEffectSystemTest, TheSystemReleasesFilesThenTheLibraryThenDeletesTheDevice) {
    OIdx other;
    system->LoadInternalEffectProto(other, "smoke", true);
    kit.calls.clear();
    // Prototype files are released in load order, then the library, then the device.
    OEffectSystem::Delete();
    EXPECT_EQ(kit.calls, (Strings{"ReleaseDeviceObjects effects/spark.ptk", "file deleted effects/spark.ptk",
                                  "ReleaseDeviceObjects effects/smoke.ptk", "file deleted effects/smoke.ptk",
                                  "library ReleaseDeviceObjects", "library destroyed", "device deleted"}));
}

using OEffectSystemDeathTest = OEffectSystemTest;

#define EXPECT_SYSTEM_PANIC(statement, pattern) \
    EXPECT_PANIC(                               \
        {                                       \
            os::SetMessageBoxSink(nullptr);     \
            statement;                          \
        },                                      \
        pattern)

TEST_F(OEffectSystemDeathTest, WrongScalesMissingFilesAndEmittersAndLeftEffectsAreFatal) {
    OIdx effect = Start();
    IImage::sBlitExParameters stretched;
    stretched.ScaleX = 2;
    // Only Zoom may scale an effect: any other ScaleX or ScaleY is fatal.
    EXPECT_SYSTEM_PANIC(system->SetBlitExParameters(effect, stretched), "parameters.ScaleX == 1.0f");
    stretched.ScaleX = 1;
    stretched.ScaleY = 0.5f;
    EXPECT_SYSTEM_PANIC(system->SetBlitExParameters(effect, stretched), "parameters.ScaleY == 1.0f");
    // Deleting the system while an effect is still running is fatal. The parentheses are escaped
    // because the expected text is matched as a pattern.
    EXPECT_SYSTEM_PANIC(OEffectSystem::Delete(), "InternalEffectCollection.GetOccupied\\(\\) == 0");
    // A kit that creates no emitter makes Start fatal, and one that loads no file makes an
    // unshared load fatal.
    EXPECT_SYSTEM_PANIC(
        {
            kit.emitterGivesNothing = true;
            Start();
        },
        "Assertion -> EmitterInstance <- failed");
    EXPECT_SYSTEM_PANIC(
        {
            kit.loadGivesNothing = true;
            OIdx other;
            system->LoadInternalEffectProto(other, "other", false);
        },
        "Assertion -> ParticleFile <- failed");
}

}  // namespace
