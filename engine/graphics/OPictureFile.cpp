/*
 * Loads the whole file through KResource and decodes it, by its name, into the caller's image.
 * Returns false when either step fails or the file passes INT32_MAX bytes.
 */
#include "engine/graphics/OPictureFile.h"

#include <cstdint>

#include "platform/image/KImage.h"
#include "platform/resource/KResource.h"

bool DecodePictureFile(const std::string& file, KImage* image) {
    unsigned char* bytes = nullptr;
    size_t size = 0;
    if (!KResource::loadResource(file.c_str(), &bytes, &size)) return false;
    const bool decoded = size <= INT32_MAX &&
                         KImage::decodeNamedFromMemory(file.c_str(), bytes, static_cast<int>(size), image);
    delete[] bytes;
    return decoded;
}
