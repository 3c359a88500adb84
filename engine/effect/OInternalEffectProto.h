#pragma once

#include <memory>
#include <string>

#include "engine/core/ORefObject.h"

namespace ParticleKit {
class IParticleEmitter;
class IParticleFile;
class IParticleLibrary;
}  // namespace ParticleKit

// One loaded effect file ("effects/<name>.ptk"), kept while referenced.
class OInternalEffectProto : public virtual ORefObject {
public:
    OInternalEffectProto();
    // Releases the file's device objects, then the file.
    ~OInternalEffectProto() override;

    // False (warned with the kit's text) when the kit refuses the file.
    bool Load(const char* name, ParticleKit::IParticleLibrary* library);
    // A new emitter of the file's first emitter prototype: a file's first
    // emitter is the effect.
    ParticleKit::IParticleEmitter* CreateInstance();

    const std::string& GetName() const { return Name; }
    ParticleKit::IParticleFile* GetParticleFile() const { return ParticleFile.get(); }

private:
    std::unique_ptr<ParticleKit::IParticleFile> ParticleFile;
    std::string Name;
};
