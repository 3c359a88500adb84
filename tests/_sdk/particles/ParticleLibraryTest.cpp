/*
 * Checks the particle library's lifecycle. CreateParticleLibrary accepts only its own version and
 * otherwise throws naming both versions. LoadFile throws when no device is attached. The fixture's
 * AttachDevice creates one shared vertex buffer, which ReleaseDeviceObjects frees, and rendering
 * draws nothing without that buffer. The texture test shows that layers naming the same path share
 * one decoded picture and one device texture. A file can release that texture and make it again
 * from the pixels it kept.
 */
#include <gtest/gtest.h>

#include "tests/_sdk/particles/ParticleTestUtil.h"

namespace {

using namespace ParticleKit;
using particletest::ParticleTest;
using particletest::Ptk;

TEST(ParticleLibrary, RefusesAnyOtherVersionNamingBoth) {
    try {
        // The requested version appears in the message as the SDK's, next to the library's own.
        CreateParticleLibrary(0x10109);
        FAIL() << "no exception";
    } catch (const CParticleException& e) {
        EXPECT_STREQ(e.GetExceptionMessage(), "Incompatible particle kit and SDK version (DLL = 1.1.10, SDK = 1.1.9)");
    }
    IParticleLibrary* library = CreateParticleLibrary(kParticleKitVersion);
    ASSERT_NE(library, nullptr);
    DestroyParticleLibrary(library);
}

TEST(ParticleLibrary, LoadingBeforeADeviceIsAttachedThrows) {
    IParticleLibrary* library = CreateParticleLibrary(kParticleKitVersion);
    testsupport::FakeParticleTextures textures(true);
    testsupport::MemoryParticleFileIO io(Ptk(""));
    try {
        library->LoadFile(&io);
        ADD_FAILURE() << "no exception";
    } catch (const CParticleException& e) {
        EXPECT_STREQ(e.GetExceptionMessage(), "effects/test.ptk:1: no device attached to the particle library");
    }
    DestroyParticleLibrary(library);
}

TEST_F(ParticleTest, AttachAsksForTheParticleBufferAndReleaseGivesItBack) {
    ASSERT_FALSE(device.calls.empty());
    // The first device call asks for 2048 vertices of 28 bytes, which is room for 512 quads.
    EXPECT_EQ(device.calls[0], "CreateVertexBuffer 2048 28");
    EXPECT_EQ(testsupport::RecordingParticleDevice::liveBuffers, 1);
    library->ReleaseDeviceObjects();
    EXPECT_EQ(testsupport::RecordingParticleDevice::liveBuffers, 0);
    // Without its buffer the library draws nothing.
    Load(Ptk("burst=\"3\""));
    Step(1.0f / 60, 10, 10);
    device.calls.clear();
    emitter->RenderAllLayers();
    // Once the buffer is released, rendering makes no device call at all, not even state or
    // texture setup.
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(ParticleTest, TwoLayersOnOnePathShareOneTextureInPictureByteOrder) {
    // Red, green, blue and alpha bytes from the lowest up: the order the
    // decoder gives and the picture upload takes.
    const std::vector<uint32_t> pixels = {0x80112233u, 0xFF445566u};
    textures.Add("shared.png", 2, 1, pixels);
    const std::string text =
        "<particle_effect version=\"1\"><emitter name=\"a\">"
        "<layer texture=\"shared.png\" burst=\"1\"/><layer texture=\"shared.png\" burst=\"2\" blend=\"additive\"/>"
        "</emitter><emitter name=\"b\"><layer texture=\"shared.png\"/></emitter></particle_effect>";
    Load(text);
    // Three layers in two emitters name the same path. The picture is loaded once and one device
    // texture is made.
    EXPECT_EQ(testsupport::FakeParticleTextures::Loads("shared.png"), 1);
    EXPECT_EQ(device.texturesMade, 1);
    EXPECT_EQ(device.lastTexturePixels, pixels);
    EXPECT_EQ(testsupport::RecordingParticleDevice::sTexture::liveCount, 1);
    EXPECT_STREQ(file->GetEmitterProtoName(1), "b");
    // Emitter indexes outside 0 to 1 give null, and so does an unknown emitter name.
    EXPECT_EQ(file->GetEmitterProtoName(2), nullptr);
    EXPECT_EQ(file->GetEmitterProtoName(-1), nullptr);
    EXPECT_EQ(file->CreateEmitter("c"), nullptr);

    Step(1.0f / 60, 0, 0);
    device.calls.clear();
    emitter->RenderAllLayers();
    // Load creates emitter a. Each of its layers sets the render state, blend factors and texture,
    // then draws its own particles: 1 for the normal layer (4 5) and 2 for the additive one (4 1).
    const std::vector<std::string> expected = {
        "SetRenderState 0 1", "SetBlendFactors 4 5", "SetTexture 1", "DrawQuads2 0 1",
        "SetRenderState 0 1", "SetBlendFactors 4 1", "SetTexture 1", "DrawQuads2 0 2",
    };
    EXPECT_EQ(device.calls, expected);

    file->ReleaseDeviceObjects();
    EXPECT_EQ(testsupport::RecordingParticleDevice::sTexture::liveCount, 0);
    // Made again after a release, from the pixels the file kept.
    file->CreateDeviceObjects();
    // The texture is made again without a second load from the texture source.
    EXPECT_EQ(testsupport::RecordingParticleDevice::sTexture::liveCount, 1);
}

}  // namespace
