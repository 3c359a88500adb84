#pragma once

#include <cstdint>
#include <span>

#include "_sdk/particles/CParticleException.h"
#include "_sdk/particles/IParticleFileIO.h"
#include "_sdk/particles/KitGraphics.h"

// The particle kit: reads .ptk effect files (see PTK_FORMAT.md), simulates
// their emitters and draws them through the device the program attaches.
namespace ParticleKit {

// The interface version this kit serves: 1.1.10.
constexpr int32_t kParticleKitVersion = 0x1010A;

class IParticleEmitter;
class IParticleFile;

// One live particle; positions in screen pixels, times in seconds.
struct sParticle {
    float x, y;    // position now
    float vx, vy;  // velocity now, pixels per second
    float age, life;
};

class IParticleLibrary {
public:
    virtual ~IParticleLibrary() = default;

    // Takes the device (not owned) and asks it for the particle vertex buffer.
    virtual void AttachDevice(KitGraphics::IDevice* device) = 0;
    // A whole effect file with its textures decoded, or a CParticleException.
    virtual IParticleFile* LoadFile(IParticleFileIO* io) = 0;
    // Gives the particle vertex buffer back; drawing stops until the next attach.
    virtual void ReleaseDeviceObjects() = 0;
};

// A loaded effect file. Delete its emitters before the file, and the files
// before the library.
class IParticleFile {
public:
    virtual ~IParticleFile() = default;

    // The file's textures through the library's device; again after a release.
    virtual void CreateDeviceObjects() = 0;
    virtual void ReleaseDeviceObjects() = 0;
    // Name of emitter prototype i in file order; null outside the file.
    virtual const char* GetEmitterProtoName(int32_t index) const = 0;
    // A new emitter of that name (exact), with its particle pools; null for
    // an unknown name.
    virtual IParticleEmitter* CreateEmitter(const char* name) = 0;
};

class IParticleEmitter {
public:
    virtual ~IParticleEmitter() = default;

    // Multiplies particle size, birth speed and gravity.
    virtual void SetScale(float scale) = 0;
    // Ages and moves the live particles by step seconds, freeing the dead.
    virtual void Prepare(float time, float step) = 0;
    // Takes the emitter to (x, y) over step seconds, emitting on the way
    // while emitting is set.
    virtual void Move(float time, float step, float x, float y, float z, bool emitting) = 0;
    virtual bool IsAlive() const = 0;
    virtual void SetRenderOffset(float x, float y, float z) = 0;
    virtual void RenderAllLayers() = 0;

    virtual int32_t GetLayerCount() const = 0;
    // The live particles of a layer, valid until the next Prepare or Move.
    virtual std::span<const sParticle> GetParticles(int32_t layer) const = 0;
};

// Throws CParticleException for any version but kParticleKitVersion.
IParticleLibrary* CreateParticleLibrary(int32_t version);
// Frees the library; release its device objects first.
void DestroyParticleLibrary(IParticleLibrary* library);

}  // namespace ParticleKit
