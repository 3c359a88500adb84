#pragma once

#include <memory>
#include <string>
#include <vector>

#include "_sdk/particles/ParticleKit.h"
#include "_sdk/particles/PtkEffect.h"
#include "platform/image/KImage.h"

namespace ParticleKit {

class CParticleLibrary;

// A loaded effect file: its emitter prototypes and one decoded picture per
// texture path, whose pixels the device's bitmaps point into.
class CParticleFile : public IParticleFile {
public:
    // Decodes every texture; a texture that cannot be read or decoded throws
    // with the line of the first layer naming it.
    CParticleFile(CParticleLibrary& library, PtkEffect effect, const char* name);
    ~CParticleFile() override;
    CParticleFile(const CParticleFile&) = delete;
    CParticleFile& operator=(const CParticleFile&) = delete;

    void CreateDeviceObjects() override;
    void ReleaseDeviceObjects() override;
    const char* GetEmitterProtoName(int32_t index) const override;
    IParticleEmitter* CreateEmitter(const char* name) override;

    // Null before CreateDeviceObjects or when the device refused the texture.
    KitGraphics::ITexture* GetTexture(int32_t index) const;
    CParticleLibrary& GetLibrary() const { return Library; }

private:
    struct sTexture {
        std::string path;
        KImage image;
        KitGraphics::CBitmap* bitmap = nullptr;
        KitGraphics::ITexture* texture = nullptr;
    };

    void LoadTextures(const char* name);

    CParticleLibrary& Library;
    PtkEffect Effect;
    std::vector<std::unique_ptr<sTexture>> Textures;
};

}  // namespace ParticleKit
