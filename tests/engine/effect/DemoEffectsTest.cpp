// The demo's effect files load through the real kit from the demo's data
// folder, run and draw; the sparkle ends by itself, the others never do.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "_sdk/particles/ParticleKit.h"
#include "engine/core/OFileSystem.h"
#include "engine/effect/OEffectSystem.h"
#include "platform/resource/KResource.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingParticleDevice.h"

namespace {

// One frame at 60 frames a second.
constexpr float kStep = 1.0f / 60.0f;

class DemoEffectsTest : public ::testing::Test {
protected:
    // Effect names resolve under the demo's data folder, and archives from earlier tests are
    // dropped. The library is created with the kit's version and draws through the recording
    // device.
    DemoEffectsTest() {
        OFileSystem::Reset();
        OFileSystem::SetHomePath(PROJECT_SOURCE_DIR "/demo");
        OFileSystem::AddDataDirectory("data");
        KResource::cleanup();
        OEffectSystem* system = OEffectSystem::New();
        ParticleKit::IParticleLibrary* library = ParticleKit::CreateParticleLibrary(ParticleKit::kParticleKitVersion);
        system->SetLibrary(library);
        library->AttachDevice(&device);
    }
    // Undoes the constructor's global state so later tests start clean.
    ~DemoEffectsTest() override {
        OEffectSystem::Delete();
        KResource::cleanup();
        OFileSystem::Reset();
    }

    // True when the device recorded exactly this call text.
    bool HasCall(const std::string& call) const {
        return std::find(device.calls.begin(), device.calls.end(), call) != device.calls.end();
    }

    testsupport::LogCapture log;
    testsupport::RecordingParticleDevice device;
};

TEST_F(DemoEffectsTest, EveryEffectLoadsRunsAndDraws) {
    // For each effect: the textures it creates, which of the two recorded blend-factor calls it
    // makes, and whether it ends by itself.
    struct sCase {
        const char* name;
        int textures;
        bool additive, normal;
        bool endsBySelf;
    };
    const sCase cases[] = {
        {"sparkle", 1, true, false, true},
        {"smoke", 1, false, true, false},
        {"fountain", 2, true, true, false},
    };
    OEffectSystem* system = OEffectSystem::G();
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The device's call record is cleared per effect, but its texture count is not, hence the
        // difference from texturesBefore.
        device.calls.clear();
        device.quadsDrawn = 0;
        const int texturesBefore = device.texturesMade;
        OIdx proto, effect;
        system->LoadInternalEffectProto(proto, c.name, true);
        ASSERT_TRUE(proto.IsValid()) << log.Text();
        EXPECT_EQ(device.texturesMade - texturesBefore, c.textures);
        // The effect starts half a second ahead and then runs one second before it draws.
        system->StartInternalEffect(effect, proto, OVector2(683, 427), 0.5f);
        for (int i = 0; i < 60; ++i) system->Tick(effect, kStep);
        system->Render(effect, OVector2());
        EXPECT_GT(device.quadsDrawn, 0);
        EXPECT_EQ(HasCall("SetBlendFactors 4 1"), c.additive);
        EXPECT_EQ(HasCall("SetBlendFactors 4 5"), c.normal);
        for (int i = 0; i < 150; ++i) system->Tick(effect, kStep);
        // 4 s of its own time in all.
        EXPECT_EQ(system->IsInternalEffectFinished(effect), c.endsBySelf);
        system->DeleteInternalEffect(effect);
        system->ReleaseInternalEffectProto(proto);
    }
    // No warning may appear for any of the three effects.
    EXPECT_FALSE(log.Contains("WARNING")) << log.Text();
}

}  // namespace
