/*
 * Builds the engine's effect system around a particle device and a kit library made for the kit's
 * version constant, hands both to the system, and attaches the device to the library.
 */
#include "tests/support/KitEffectSystem.h"

#include "_sdk/particles/ParticleKit.h"
#include "_sdk/particles/common/CGraphics_Duvo.h"
#include "engine/effect/OEffectSystem.h"

namespace testsupport {

KitEffectSystem::KitEffectSystem() {
    OEffectSystem* system = OEffectSystem::New();
    auto* device = new ParticleKit::CGraphics_Duvo;
    system->SetDevice(device);
    ParticleKit::IParticleLibrary* library = ParticleKit::CreateParticleLibrary(ParticleKit::kParticleKitVersion);
    system->SetLibrary(library);
    library->AttachDevice(device);
}

KitEffectSystem::~KitEffectSystem() { OEffectSystem::Delete(); }

}  // namespace testsupport
