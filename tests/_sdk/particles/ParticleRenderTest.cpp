/*
 * Checks what RenderAllLayers sends to the recording device. It tests the vertices of one quad,
 * with size interpolated between keys, colour and alpha held from their single keys, and the
 * render offset added. It also tests splitting large layers into batches that fill the 512-quad
 * buffer, and shows that equal seeds give equal vertices frame by frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/_sdk/particles/ParticleTestUtil.h"

namespace {

using namespace ParticleKit;
using particletest::ParticleTest;
using particletest::Ptk;
using Vertex = testsupport::RecordingParticleDevice::sVertex;

// One still particle half through its life: size between its keys, colour
// and alpha held from their single keys, centred on position + offset.
TEST_F(ParticleTest, OneParticleDrawsOneQuadAroundItsPositionPlusOffset) {
    // The size runs from 10 at t=0 to 30 at t=1. The colour and alpha each have one key, which
    // holds for the whole life.
    Load(Ptk("burst=\"1\" life_min=\"1\" blend=\"premultiplied\"", "",
             "<size t=\"0\" value=\"10\"/><size t=\"1\" value=\"30\"/>"
             "<color t=\"0.2\" r=\"1\" g=\"0.5\" b=\"0\"/><alpha t=\"0\" value=\"0.5\"/>"));
    // Two steps of 0.25 s give age 0.5 of a 1 s life, so the size is 20. The centre is (100,50) +
    // (5,7) = (105,57), so the corners lie at 95..115 and 47..67.
    Step(0.25f, 100, 50, true, 2);
    emitter->SetRenderOffset(5, 7, 0);
    device.calls.clear();
    emitter->RenderAllLayers();
    // The premultiplied blend mode sets factors 1 5.
    const std::vector<std::string> calls = {"SetRenderState 0 1", "SetBlendFactors 1 5", "SetTexture 1",
                                            "DrawQuads2 0 1"};
    EXPECT_EQ(device.calls, calls);
    // Alpha 0.5 becomes 0x80, red 1 becomes 0xFF, green 0.5 becomes 0x80 and blue 0 becomes 0x00,
    // packed as ARGB.
    const uint32_t argb = 0x80FF8000u;
    const std::vector<Vertex> expected = {
        {95, 47, argb, 0, 0}, {115, 47, argb, 1, 0}, {115, 67, argb, 1, 1}, {95, 67, argb, 0, 1}};
    ASSERT_EQ(device.vertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(device.vertices[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(device.vertices[i].y, expected[i].y);
        EXPECT_EQ(device.vertices[i].color, expected[i].color);
        EXPECT_EQ(device.vertices[i].u, expected[i].u);
        EXPECT_EQ(device.vertices[i].v, expected[i].v);
    }
}

TEST_F(ParticleTest, ManyParticlesDrawInBatchesOfTheBuffersQuads) {
    Load(Ptk("burst=\"1200\" max_particles=\"1200\" life_min=\"5\" blend=\"multiply\""));
    Step(1.0f / 60, 0, 0);
    device.calls.clear();
    emitter->RenderAllLayers();
    const std::vector<std::string> calls = {"SetRenderState 0 1", "SetBlendFactors 0 9", "SetTexture 1",
                                            "DrawQuads2 0 512", "DrawQuads2 0 512", "DrawQuads2 0 176"};
    EXPECT_EQ(device.calls, calls);
    EXPECT_EQ(device.vertices.size(), 1200u * 4);
}

// The same draws of the random source give the same particles and so the
// same vertices, frame by frame.
TEST_F(ParticleTest, SameSeedSameDrawing) {
    const std::string text = Ptk("rate=\"200\" burst=\"30\" life_min=\"0.2\" life_max=\"1.5\" speed_min=\"0\" "
                                 "speed_max=\"300\" spread=\"120\" direction=\"-90\" radius=\"15\" gravity_y=\"200\"",
                                 "", "<size t=\"0\" value=\"4\"/><size t=\"1\" value=\"40\"/>");
    // Each run reseeds and reloads, so both runs start from the same state while the emitter moves
    // 3 units per frame.
    auto run = [&] {
        Random::Seed(1234);
        Load(text);
        device.vertices.clear();
        for (int frame = 0; frame < 90; ++frame) {
            Step(1.0f / 60, 400 + frame * 3.0f, 300);
            emitter->RenderAllLayers();
        }
        return device.vertices;
    };
    const std::vector<Vertex> first = run();
    const std::vector<Vertex> second = run();
    ASSERT_EQ(first.size(), second.size());
    ASSERT_FALSE(first.empty());
    for (size_t i = 0; i < first.size(); ++i) {
        // The vertices must match exactly, not within a tolerance.
        ASSERT_EQ(first[i].x, second[i].x) << i;
        ASSERT_EQ(first[i].y, second[i].y) << i;
        ASSERT_EQ(first[i].color, second[i].color) << i;
    }
}

}  // namespace
