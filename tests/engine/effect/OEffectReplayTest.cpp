// A finished effect replayed through the real kit draws, step by step, what
// it drew the first time.
#include <gtest/gtest.h>

#include <vector>

#include "_sdk/particles/ParticleKit.h"
#include "engine/core/OFileSystem.h"
#include "engine/effect/OEffectSystem.h"
#include "platform/resource/KResource.h"
#include "tests/support/FakeParticleTextures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingParticleDevice.h"
#include "tests/support/TempDir.h"

namespace {

using Vertex = testsupport::RecordingParticleDevice::sVertex;

// One tick at 60 ticks a second.
constexpr float kStep = 1.0f / 60.0f;
constexpr int kTicks = 90;  // past the finish rule's first second

// A burst and half a second of births, every particle alike but for its
// birth time, so that no random draw changes what is drawn.
constexpr const char* kEffect =
    "<particle_effect version=\"1\"><emitter name=\"pulse\" duration=\"0.5\">"
    "<layer texture=\"p.png\" blend=\"additive\" burst=\"3\" rate=\"20\" max_particles=\"32\" life_min=\"0.3\" "
    "life_max=\"0.3\" speed_min=\"50\" speed_max=\"50\" direction=\"-90\" spread=\"0\" gravity_y=\"40\" radius=\"0\">"
    "<size t=\"0\" value=\"4\"/><size t=\"1\" value=\"12\"/><alpha t=\"0\" value=\"1\"/><alpha t=\"1\" value=\"0\"/>"
    "</layer></emitter></particle_effect>";

// Compares position, colour and texture coordinates exactly, vertex by vertex. Any difference in
// count or in value fails.
bool SameVertices(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].color != b[i].color || a[i].u != b[i].u || a[i].v != b[i].v)
            return false;
    return true;
}

TEST(OEffectReplayTest, AReplayedEffectDrawsEachStepAsItsFirstPlayDid) {
    testsupport::LogCapture log;
    testsupport::TempDir home;
    // The name pulse resolves to effects/pulse.ptk under the data folder of this temporary home.
    home.Write("data/effects/pulse.ptk", kEffect);
    OFileSystem::Reset();
    OFileSystem::SetHomePath(home.Path().string());
    OFileSystem::AddDataDirectory("data");
    KResource::cleanup();
    testsupport::FakeParticleTextures textures(true);
    testsupport::RecordingParticleDevice device;
    OEffectSystem* system = OEffectSystem::New();
    ParticleKit::IParticleLibrary* library = ParticleKit::CreateParticleLibrary(ParticleKit::kParticleKitVersion);
    system->SetLibrary(library);
    library->AttachDevice(&device);

    OIdx proto, effect;
    system->LoadInternalEffectProto(proto, "pulse", true);
    ASSERT_TRUE(proto.IsValid()) << log.Text();
    // Each step's quads, the fast-forward's last step and each tick's.
    auto play = [&] {
        std::vector<std::vector<Vertex>> steps;
        // kTicks + 1 renders, each taken before its tick, so step 0 is the state the start's
        // fast-forward left.
        for (int i = 0; i <= kTicks; ++i) {
            device.vertices.clear();
            system->Render(effect, OVector2(1, 2));
            steps.push_back(device.vertices);
            system->Tick(effect, kStep);
        }
        return steps;
    };
    // The first play uses the same position and 0.2-second fast-forward as the replay below, so
    // both runs begin alike.
    system->StartInternalEffect(effect, proto, OVector2(100, 200), 0.2f);
    const std::vector<std::vector<Vertex>> first = play();
    // Births stop after half a second and each particle lives 0.3 seconds, so the effect has
    // finished by the end of the first play.
    ASSERT_TRUE(system->IsInternalEffectFinished(effect));
    const OIdx started = effect;
    // Replay reuses the finished effect's index and starts it afresh.
    system->ReplayInternalEffect(effect, OVector2(100, 200), 0.2f);
    EXPECT_EQ(int32_t(effect), int32_t(started));
    EXPECT_FALSE(system->IsInternalEffectFinished(effect));
    const std::vector<std::vector<Vertex>> again = play();

    // The first step must draw something; otherwise two equal empty lists would prove nothing.
    ASSERT_FALSE(first.front().empty());
    for (int i = 0; i <= kTicks; ++i) EXPECT_TRUE(SameVertices(first[size_t(i)], again[size_t(i)])) << "step " << i;
    EXPECT_TRUE(system->IsInternalEffectFinished(effect));

    // Tears everything down in reverse order, restoring the global file system and archives.
    system->DeleteInternalEffect(effect);
    system->ReleaseInternalEffectProto(proto);
    OEffectSystem::Delete();
    KResource::cleanup();
    OFileSystem::Reset();
}

}  // namespace
