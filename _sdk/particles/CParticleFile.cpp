/*
 * Holds a parsed effect and the pictures its layers name, and hands out emitters and device
 * textures for them. The constructor decodes each distinct texture path once and writes its table
 * index into every layer that names it. CreateDeviceObjects later turns each picture into a device
 * bitmap and texture, which ReleaseDeviceObjects and the destructor delete. Emitters are built
 * from the prototypes by exact name.
 */
#include "_sdk/particles/CParticleFile.h"

#include <cstring>

#include "_sdk/particles/CParticleEmitter.h"
#include "_sdk/particles/CParticleLibrary.h"
#include "_sdk/particles/TextureLoader.h"

namespace ParticleKit {

CParticleFile::CParticleFile(CParticleLibrary& library, PtkEffect effect, const char* name)
    : Library(library), Effect(std::move(effect)) {
    LoadTextures(name);
}

CParticleFile::~CParticleFile() { ReleaseDeviceObjects(); }

void CParticleFile::LoadTextures(const char* name) {
    for (PtkEffect::sEmitter& emitter : Effect.emitters) {
        for (PtkEffect::sLayer& layer : emitter.layers) {
            // A path already in the table gives its index, so layers sharing one picture decode it
            // once.
            for (size_t i = 0; i < Textures.size() && layer.textureIndex < 0; ++i)
                if (Textures[i]->path == layer.texture) layer.textureIndex = static_cast<int32_t>(i);
            if (layer.textureIndex >= 0) continue;
            auto texture = std::make_unique<sTexture>();
            texture->path = layer.texture;
            if (!TextureLoader::Load(layer.texture.c_str(), texture->image))
                throw CParticleException(std::string(name) + ":" + std::to_string(layer.line) + ": texture \"" +
                                         layer.texture + "\" cannot be read as a picture");
            layer.textureIndex = static_cast<int32_t>(Textures.size());
            Textures.push_back(std::move(texture));
        }
    }
}

void CParticleFile::CreateDeviceObjects() {
    // Releasing first lets this run again, as after a new device, without keeping the previous
    // objects.
    ReleaseDeviceObjects();
    KitGraphics::IDevice* device = Library.GetDevice();
    if (!device) return;
    for (const std::unique_ptr<sTexture>& t : Textures) {
        KitGraphics::CBitmap* bitmap = nullptr;
        // A refused bitmap or texture is skipped, leaving GetTexture null for that index.
        if (device->CreateBitmap(&bitmap, t->image.pixels, t->image.width, t->image.height, 0) != 0) continue;
        // The bitmap points into image's pixels, so the picture stays loaded as long as the file.
        t->bitmap = bitmap;
        KitGraphics::ITexture* texture = nullptr;
        if (device->CreateTexture(&texture, bitmap, 0) == 0) t->texture = texture;
    }
}

void CParticleFile::ReleaseDeviceObjects() {
    for (const std::unique_ptr<sTexture>& t : Textures) {
        // The texture goes before the bitmap it was made from; nulling both keeps a second release
        // or the destructor from deleting them again.
        delete t->texture;
        delete t->bitmap;
        t->texture = nullptr;
        t->bitmap = nullptr;
    }
}

const char* CParticleFile::GetEmitterProtoName(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= Effect.emitters.size()) return nullptr;
    return Effect.emitters[static_cast<size_t>(index)].name.c_str();
}

IParticleEmitter* CParticleFile::CreateEmitter(const char* name) {
    // A null or unmatched name gives null; a new emitter belongs to the caller.
    if (!name) return nullptr;
    for (const PtkEffect::sEmitter& emitter : Effect.emitters)
        if (emitter.name == name) return new CParticleEmitter(*this, emitter);
    return nullptr;
}

KitGraphics::ITexture* CParticleFile::GetTexture(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= Textures.size()) return nullptr;
    return Textures[static_cast<size_t>(index)]->texture;
}

}  // namespace ParticleKit
