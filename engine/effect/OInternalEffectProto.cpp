/*
 * Loads one effect file into the particle library through OParticleFileIO and creates its device
 * objects. CreateInstance then makes emitters from the file's first emitter prototype. Load must
 * have succeeded before CreateInstance is called.
 */
#include "engine/effect/OInternalEffectProto.h"

#include "_sdk/particles/ParticleKit.h"
#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/effect/OParticleFileIO.h"
#include "engine/main/Logger/ILogger.h"

namespace {
constexpr int32_t kEffectEmitter = 0;
}

OInternalEffectProto::OInternalEffectProto() = default;

OInternalEffectProto::~OInternalEffectProto() {
    // Device objects are released here, before the unique_ptr frees the file.
    if (ParticleFile) ParticleFile->ReleaseDeviceObjects();
}

bool OInternalEffectProto::Load(const char* name, ParticleKit::IParticleLibrary* library) {
    // Example: the name "fire" reads "effects/fire.ptk".
    Name = name;
    const std::string path = String_Format("effects/%s.ptk", name);
    // Counted under the file it reads, as pictures and sounds are.
    OResourceManager::CountLoad(path.c_str());
    try {
        // The reader lives only inside the try, so the file is closed before CreateDeviceObjects
        // runs.
        OParticleFileIO reader(path.c_str());
        ParticleFile.reset(library->LoadFile(&reader));
    } catch (const ParticleKit::CParticleException& exception) {
        O_WARNING("%s", exception.GetExceptionMessage());
        return false;
    }
    // A library that returns no file without throwing is fatal here.
    O_ASSERT(ParticleFile);
    ParticleFile->CreateDeviceObjects();
    return true;
}

ParticleKit::IParticleEmitter* OInternalEffectProto::CreateInstance() {
    O_ASSERT(ParticleFile);
    return ParticleFile->CreateEmitter(ParticleFile->GetEmitterProtoName(kEffectEmitter));
}
