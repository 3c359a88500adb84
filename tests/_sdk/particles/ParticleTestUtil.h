#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "_sdk/particles/ParticleKit.h"
#include "engine/core/Random.h"
#include "tests/support/FakeParticleTextures.h"
#include "tests/support/MemoryParticleFileIO.h"
#include "tests/support/RecordingParticleDevice.h"

namespace particletest {

// A file of one emitter "e" with one layer on "p.png"; body goes inside the
// layer. Lines: 1 root, 2 emitter, 3 layer, 4 on the body.
inline std::string Ptk(const std::string& layerAttributes, const std::string& emitterAttributes = "",
                       const std::string& body = "") {
    return "<particle_effect version=\"1\">\n"
           " <emitter name=\"e\" " + emitterAttributes + ">\n"
           "  <layer texture=\"p.png\" " + layerAttributes + ">\n" +
           body + "\n"
           "  </layer>\n"
           " </emitter>\n"
           "</particle_effect>\n";
}

// A library on a recording device, with every texture path served.
class ParticleTest : public ::testing::Test {
protected:
    ParticleTest() : library(ParticleKit::CreateParticleLibrary(ParticleKit::kParticleKitVersion)) {
        library->AttachDevice(&device);
    }
    ~ParticleTest() override {
        emitter.reset();
        if (file) file->ReleaseDeviceObjects();
        file.reset();
        library->ReleaseDeviceObjects();
        ParticleKit::DestroyParticleLibrary(library);
    }

    // Loads text as the one file and makes its first emitter.
    ParticleKit::IParticleEmitter& Load(const std::string& text) {
        emitter.reset();
        file.reset();
        testsupport::MemoryParticleFileIO io(text);
        file.reset(library->LoadFile(&io));
        file->CreateDeviceObjects();
        emitter.reset(file->CreateEmitter(file->GetEmitterProtoName(0)));
        return *emitter;
    }

    // The effect system's step: prepare, then move.
    void Step(float step, float x, float y, bool emitting = true, int times = 1) {
        for (int i = 0; i < times; ++i) {
            emitter->Prepare(time, step);
            emitter->Move(time, step, x, y, 0, emitting);
            time += step;
        }
    }

    size_t Live(int layer = 0) const { return emitter->GetParticles(layer).size(); }

    testsupport::FakeParticleTextures textures{true};
    testsupport::RecordingParticleDevice device;
    ParticleKit::IParticleLibrary* library;
    std::unique_ptr<ParticleKit::IParticleFile> file;
    std::unique_ptr<ParticleKit::IParticleEmitter> emitter;
    float time = 0;
};

}  // namespace particletest
