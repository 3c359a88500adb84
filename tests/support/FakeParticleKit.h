#pragma once

#include <set>
#include <string>
#include <vector>

#include "_sdk/particles/ParticleKit.h"
#include "_sdk/particles/common/CGraphics_Duvo.h"

namespace testsupport {

// A recording particle kit for the effect system: a library, its files and
// emitters write every call into `calls` as text ("LoadFile effects/spark.ptk",
// "Move 0.5 0.1 10 20 0 1", floats as %g), and the device writes its own
// deletion. Install() makes the effect system over them; the kit must
// outlive it.
class FakeParticleKit {
public:
    FakeParticleKit() = default;
    // Deletes the effect system if the test left it.
    ~FakeParticleKit();
    FakeParticleKit(const FakeParticleKit&) = delete;
    FakeParticleKit& operator=(const FakeParticleKit&) = delete;

    // OEffectSystem::New with this kit's device and library.
    void Install();

    std::vector<std::string> calls;
    std::set<std::string> brokenFiles;  // LoadFile throws for these reader names
    bool loadGivesNothing = false;      // LoadFile answers null
    bool emitterGivesNothing = false;   // CreateEmitter answers null
    bool alive = true;                  // every emitter's IsAlive
    std::string emitterName = "first";  // the name of emitter prototype 0

    // The calls whose text starts with the prefix.
    int Count(const std::string& prefix) const;
    std::vector<std::string> Take();

    class Library;
    class File;
    class Emitter;
    class Device;
};

class FakeParticleKit::Device : public ParticleKit::CGraphics_Duvo {
public:
    explicit Device(FakeParticleKit& kit) : Kit(kit) {}
    ~Device() override { Kit.calls.push_back("device deleted"); }

private:
    FakeParticleKit& Kit;
};

class FakeParticleKit::Emitter : public ParticleKit::IParticleEmitter {
public:
    explicit Emitter(FakeParticleKit& kit) : Kit(kit) {}
    ~Emitter() override;
    void SetScale(float scale) override;
    void Prepare(float time, float step) override;
    void Move(float time, float step, float x, float y, float z, bool emitting) override;
    bool IsAlive() const override { return Kit.alive; }
    void SetRenderOffset(float x, float y, float z) override;
    void RenderAllLayers() override;
    int32_t GetLayerCount() const override { return 0; }
    std::span<const ParticleKit::sParticle> GetParticles(int32_t) const override { return {}; }

private:
    FakeParticleKit& Kit;
};

class FakeParticleKit::File : public ParticleKit::IParticleFile {
public:
    File(FakeParticleKit& kit, std::string name) : Kit(kit), Name(std::move(name)) {}
    ~File() override;
    void CreateDeviceObjects() override;
    void ReleaseDeviceObjects() override;
    const char* GetEmitterProtoName(int32_t index) const override;
    ParticleKit::IParticleEmitter* CreateEmitter(const char* name) override;

private:
    FakeParticleKit& Kit;
    std::string Name;
};

class FakeParticleKit::Library : public ParticleKit::IParticleLibrary {
public:
    explicit Library(FakeParticleKit& kit) : Kit(kit) {}
    ~Library() override;
    void AttachDevice(ParticleKit::KitGraphics::IDevice*) override;
    ParticleKit::IParticleFile* LoadFile(ParticleKit::IParticleFileIO* io) override;
    void ReleaseDeviceObjects() override;

private:
    FakeParticleKit& Kit;
};

}  // namespace testsupport
