/*
 * Adapts one KResource to the particle kit's reader interface. A failed open, or a failed or
 * negative tell, sets Failed. From then on reads give 0 bytes, Seek returns 1 and Tell returns 0.
 * Read reports only the bytes actually there.
 */
#include "engine/effect/OParticleFileIO.h"

#include <algorithm>

OParticleFileIO::OParticleFileIO(const char* path) : Path(path ? path : "") {
    if (Resource.open(path) != K_RES_OK) Failed = true;
}

// Finds the end by seeking to it, then seeks back to `position`. If the end cannot be reached, the
// end counts as `position`, giving 0. Example: size 100 at 90 gives 10.
int64_t OParticleFileIO::BytesLeft(int64_t position) {
    int64_t end = position;
    if (Resource.seek(KResource::kSeekEnd, 0) == K_RES_OK) Resource.tell(&end);
    Resource.seek(KResource::kSeekStart, position);
    return std::max<int64_t>(0, end - position);
}

int32_t OParticleFileIO::Read(void* buffer, int32_t size) {
    if (Failed || size <= 0) return 0;
    int64_t position = 0;
    if (Resource.tell(&position) != K_RES_OK) return 0;
    // Example: a 16-byte read at 90 in a 100-byte file fails, returns 10 and leaves the position
    // at 100.
    if (Resource.read(buffer, static_cast<size_t>(size)) == K_RES_OK) return size;
    // A short read: only what was left before it counts.
    const auto got = static_cast<int32_t>(std::min<int64_t>(size, BytesLeft(position)));
    Resource.seek(KResource::kSeekStart, position + got);
    return got;
}

int32_t OParticleFileIO::Seek(int32_t offset, int32_t origin) {
    // Once not Failed, this returns 0 even for an unknown origin or a seek that fails.
    if (Failed) return 1;
    if (origin == KResource::kSeekStart || origin == KResource::kSeekCurrent || origin == KResource::kSeekEnd)
        Resource.seek(origin, offset);
    return 0;
}

int32_t OParticleFileIO::Tell() {
    if (Failed) return 0;
    int64_t position = 0;
    // The start of the file is a position like any other.
    if (Resource.tell(&position) == K_RES_OK && position >= 0) return static_cast<int32_t>(position);
    Failed = true;
    return 0;
}
