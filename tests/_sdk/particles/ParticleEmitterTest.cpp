/*
 * Checks how emitters move and emit, through the ParticleTest fixture. Each test builds a
 * one-layer file with Ptk, loads it, then calls Step, which runs Prepare and then Move per frame,
 * and reads layer 0's particles. The tests cover exact ballistic paths at uneven steps, dying once
 * emission stops, burst and duration cycles, births spread along a move within one step, scale,
 * pool limits, and per-emitter seeds drawn from Random.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/_sdk/particles/ParticleTestUtil.h"

namespace {

using namespace ParticleKit;
using particletest::ParticleTest;
using particletest::Ptk;

// One timing case: a step length and how many steps to take.
struct Throw {
    float step;
    int steps;
};

// No variance: every particle starts at the emitter with speed 100 to the
// right under gravity 50 down, so each must sit on p0 + vt + gt^2/2 for its
// own age, and the ages must be those of births at 25 per second.
TEST_F(ParticleTest, ParticlesFollowTheExactParabolaAtAnyStep) {
    // 30 steps of 1/60 last 0.5 s, giving floor(12.5) = 12 births. 20 steps of 1/19 last about
    // 1.053 s, giving floor(26.3) = 26 births. The second case uses a step that does not divide
    // the 0.04 s birth spacing.
    for (const Throw& c : {Throw{1.0f / 60, 30}, Throw{1.0f / 19, 20}}) {
        SCOPED_TRACE(c.step);
        Load(Ptk("rate=\"25\" life_min=\"10\" speed_min=\"100\" direction=\"0\" gravity_y=\"50\""));
        Step(c.step, 100, 200, true, c.steps);
        const double elapsed = double(c.step) * c.steps;
        const size_t births = size_t(std::floor(25 * elapsed));
        ASSERT_EQ(Live(), births);
        std::vector<float> ages;
        for (const sParticle& p : emitter->GetParticles(0)) {
            ages.push_back(p.age);
            EXPECT_NEAR(p.x, 100 + 100 * p.age, 1e-3);
            // Gravity 50 gives y = 200 + 50/2 * age^2, with vy growing as 50 * age.
            EXPECT_NEAR(p.y, 200 + 25 * p.age * p.age, 1e-3);
            EXPECT_NEAR(p.vy, 50 * p.age, 1e-3);
        }
        std::sort(ages.rbegin(), ages.rend());
        // With ages sorted from the oldest down, the j-th particle was born at (j+1)/25 s. The
        // oldest therefore has age elapsed - 0.04.
        for (size_t j = 0; j < births; ++j) EXPECT_NEAR(ages[j], elapsed - double(j + 1) / 25, 1e-4);
    }
}

TEST_F(ParticleTest, WithoutEmittingLiveParticlesRunOutAndTheEmitterDies) {
    Load(Ptk("rate=\"60\" life_min=\"0.5\""));
    // A freshly loaded emitter with no particles does not count as alive.
    EXPECT_FALSE(emitter->IsAlive());
    Step(1.0f / 60, 0, 0, true, 30);
    const size_t before = Live();
    // 30 frames at 60 per second against a 0.5 s life leaves more than 20 alive.
    EXPECT_GT(before, 20u);
    Step(1.0f / 60, 0, 0, false, 10);
    EXPECT_LT(Live(), before);
    EXPECT_TRUE(emitter->IsAlive());
    // By now 31 frames, more than 0.5 s, have passed without emitting, so every particle has died
    // and the emitter reports dead.
    Step(1.0f / 60, 0, 0, false, 21);
    EXPECT_EQ(Live(), 0u);
    EXPECT_FALSE(emitter->IsAlive());
}

// A cycle: a burst at its start, the rate while "duration" lasts, then
// nothing until a pause opens the next cycle.
TEST_F(ParticleTest, BurstAndDurationPerEmissionCycle) {
    Load(Ptk("rate=\"9.5\" burst=\"5\" life_min=\"100\"", "duration=\"1\""));
    Step(1.0f / 60, 0, 0, true, 1);
    EXPECT_EQ(Live(), 5u);
    // After 1.5 s the count is the burst of 5 plus floor(9.5 * 1 s) = 9, because emission stops
    // once the 1 s duration ends.
    Step(1.0f / 60, 0, 0, true, 89);
    EXPECT_EQ(Live(), 5u + 9u);
    // One frame without emitting, then emitting again, opens a new cycle. That cycle gives another
    // burst of 5 plus floor(9.5 * 0.5 s) = 4, so 23 in all.
    Step(1.0f / 60, 0, 0, false, 1);
    Step(1.0f / 60, 0, 0, true, 30);
    EXPECT_EQ(Live(), 14u + 5u + 4u);

    // Endless: one burst, then the rate for as long as it emits.
    Load(Ptk("rate=\"9.5\" burst=\"5\" life_min=\"100\""));
    // With no duration, 2 s of emitting gives 5 + floor(19) = 24.
    Step(1.0f / 60, 0, 0, true, 120);
    EXPECT_EQ(Live(), 5u + 19u);
}

TEST_F(ParticleTest, BirthsSpreadAlongAMoveWithinOneStep) {
    // 600 per second at 1/60 s per step gives 10 births per step.
    Load(Ptk("rate=\"600\" life_min=\"10\""));
    Step(1.0f / 60, 0, 0);
    ASSERT_EQ(Live(), 10u);
    // The emitter moves from 0 to 600 within one step. Its 10 births are placed along that path,
    // the j-th at j/10 of the move: 60, 120, ... 600.
    Step(1.0f / 60, 600, 0);
    ASSERT_EQ(Live(), 20u);
    std::vector<float> xs;
    for (const sParticle& p : emitter->GetParticles(0)) xs.push_back(p.x);
    std::sort(xs.begin(), xs.end());
    for (size_t j = 0; j < 10; ++j) EXPECT_NEAR(xs[j], 0, 1e-3);
    for (size_t j = 1; j <= 10; ++j) EXPECT_NEAR(xs[9 + j], 60.0f * float(j), 0.05);
}

TEST_F(ParticleTest, ScaleMultipliesBirthSpeedGravityAndSize) {
    Load(Ptk("burst=\"1\" life_min=\"10\" speed_min=\"100\" direction=\"90\" gravity_x=\"40\"", "",
             "<size t=\"0\" value=\"10\"/>"));
    // A scale of 2 doubles the birth speed to 200, the gravity to 80 and the size to 20.
    emitter->SetScale(2);
    Step(0.25f, 0, 0, true, 4);
    ASSERT_EQ(Live(), 1u);
    const sParticle& p = emitter->GetParticles(0)[0];
    EXPECT_FLOAT_EQ(p.age, 1.0f);
    // After 4 steps of 0.25 s the age is 1. x = 0.5 * 80 * 1^2 = 40 from the scaled gravity alone,
    // and y = 200 * 1 from the scaled speed along direction 90.
    EXPECT_NEAR(p.x, 0.5f * 80 * 1, 1e-3);
    EXPECT_NEAR(p.y, 200 * 1, 1e-3);
    emitter->RenderAllLayers();
    ASSERT_EQ(device.vertices.size(), 4u);
    // The quad is as wide as the scaled size, 10 * 2 = 20.
    EXPECT_NEAR(device.vertices[2].x - device.vertices[0].x, 20, 1e-4);
}

TEST_F(ParticleTest, AFullPoolSkipsBirths) {
    Load(Ptk("burst=\"20\" rate=\"600\" max_particles=\"8\" life_min=\"10\""));
    Step(1.0f / 60, 0, 0, true, 30);
    // The burst of 20 and the rate of 600 per second both stop at the pool of 8. Births that find
    // no free slot are skipped.
    EXPECT_EQ(Live(), 8u);
}

TEST_F(ParticleTest, EachEmitterDrawsItsSeedFromTheRandomSource) {
    const std::string text = Ptk("rate=\"120\" life_min=\"0.5\" life_max=\"2\" speed_min=\"10\" speed_max=\"90\" "
                                 "spread=\"360\" radius=\"20\" gravity_y=\"30\"");
    auto run = [&](uint32_t seed) {
        Random::Seed(seed);
        Load(text);
        Step(1.0f / 60, 300, 300, true, 60);
        std::vector<float> xs;
        for (const sParticle& p : emitter->GetParticles(0)) xs.push_back(p.x);
        return xs;
    };
    const std::vector<float> first = run(7);
    // Reseeding with the same value reproduces the positions exactly, while another seed changes
    // them. Each emitter's randomness therefore comes from the global Random source at load.
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

}  // namespace
