/*
 * Creates the library only for the exact interface version this kit serves, and deletes it.
 */
#include "_sdk/particles/ParticleKit.h"

#include <cstdio>

#include "_sdk/particles/CParticleLibrary.h"

namespace ParticleKit {

IParticleLibrary* CreateParticleLibrary(int32_t version) {
    if (version != kParticleKitVersion) {
        // Each field is unpacked from the unsigned bits, major above bit 16 and then two bytes, so
        // 0x1010A shows as 1.1.10.
        const auto v = static_cast<uint32_t>(version);
        char message[128];
        std::snprintf(message, sizeof(message),
                      "Incompatible particle kit and SDK version (DLL = %d.%d.%d, SDK = %d.%d.%d)",
                      kParticleKitVersion >> 16, (kParticleKitVersion >> 8) & 0xFF, kParticleKitVersion & 0xFF,
                      int(v >> 16), int((v >> 8) & 0xFF), int(v & 0xFF));
        throw CParticleException(message);
    }
    return new CParticleLibrary();
}

void DestroyParticleLibrary(IParticleLibrary* library) { delete library; }

}  // namespace ParticleKit
