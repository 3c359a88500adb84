/*
 * Loads a texture by choosing a decoder from the path's name, fetching the file's bytes through a
 * replaceable source, and decoding them into a KImage. The source is KResource until SetSource
 * installs another.
 */
#include "_sdk/particles/TextureLoader.h"

#include <cstdint>
#include <memory>

#include "platform/image/KImage.h"
#include "platform/resource/KResource.h"

namespace ParticleKit::TextureLoader {

namespace {

bool LoadResource(const char* path, unsigned char** buffer, size_t* size) {
    return KResource::loadResource(path, buffer, size);
}

Source gSource = &LoadResource;

}  // namespace

void SetSource(Source source) { gSource = source ? source : &LoadResource; }

bool Load(const char* path, KImage& image) {
    const KImageFormat format = KImage::getFormatFromName(path);
    if (format == K_IMAGE_FORMAT_UNKNOWN) return false;
    unsigned char* raw = nullptr;
    size_t size = 0;
    if (!gSource(path, &raw, &size)) return false;
    // The new[] block is owned from here, so every return below frees it.
    const std::unique_ptr<unsigned char[]> bytes(raw);
    if (size > UINT32_MAX) return false;
    return KImage::decodeFromMemory(format, bytes.get(), static_cast<uint32_t>(size), &image);
}

}  // namespace ParticleKit::TextureLoader
