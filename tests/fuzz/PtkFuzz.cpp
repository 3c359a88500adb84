// Fuzz target for the particle kit: load an effect file from memory, then
// run each of its first emitters for 120 steps with a render per step. Only
// CParticleException may leave the kit; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "_sdk/particles/ParticleKit.h"
#include "platform/image/KImage.h"
#include "tests/support/FakeParticleTextures.h"
#include "tests/support/MemoryParticleFileIO.h"
#include "tests/support/RecordingParticleDevice.h"

namespace {

constexpr int kSteps = 120;
constexpr int kMaxEmittersRun = 4;
constexpr float kStep = 1.0f / 60;

// Every texture path is served one small picture, so runs stay hermetic.
struct Harness {
    Harness() : textures(true), library(ParticleKit::CreateParticleLibrary(ParticleKit::kParticleKitVersion)) {
        device.record = false;
        library->AttachDevice(&device);
    }
    testsupport::FakeParticleTextures textures;
    testsupport::RecordingParticleDevice device;
    ParticleKit::IParticleLibrary* library;
};

void Run(ParticleKit::IParticleEmitter& emitter) {
    float time = 0;
    for (int step = 0; step < kSteps; ++step, time += kStep) {
        emitter.SetScale(step % 30 == 0 ? 1.5f : 1.0f);
        emitter.Prepare(time, kStep);
        emitter.Move(time, kStep, float(step * 5), 400 - float(step), 0, step < kSteps * 3 / 4);
        emitter.SetRenderOffset(2, 3, 0);
        emitter.RenderAllLayers();
        for (int32_t layer = 0; layer < emitter.GetLayerCount(); ++layer)
            for (const ParticleKit::sParticle& p : emitter.GetParticles(layer))
                if (!(p.age < p.life)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness harness;
    KImage::pixelByteLimit = 64 << 20;
    testsupport::MemoryParticleFileIO io(std::string(reinterpret_cast<const char*>(data), size), "fuzz.ptk");
    std::unique_ptr<ParticleKit::IParticleFile> file;
    try {
        file.reset(harness.library->LoadFile(&io));
    } catch (const ParticleKit::CParticleException&) {
        return 0;
    }
    if (!file) std::abort();
    file->CreateDeviceObjects();
    for (int32_t i = 0; i < kMaxEmittersRun; ++i) {
        const char* name = file->GetEmitterProtoName(i);
        if (!name) break;
        std::unique_ptr<ParticleKit::IParticleEmitter> emitter(file->CreateEmitter(name));
        if (!emitter) std::abort();
        Run(*emitter);
    }
    file->ReleaseDeviceObjects();
    return 0;
}
