/*
 * Seeking arithmetic shared by entry files whose position is a plain counter over a known size.
 */
#include "platform/resource/KResourceFile.h"

#include "platform/resource/KResource.h"

int32_t KResourceFile::seekWithin(int64_t& position, int64_t size, int32_t origin,
                                  int64_t offset) {
    int64_t base;
    switch (origin) {
        case KResource::kSeekStart: base = 0; break;
        case KResource::kSeekCurrent: base = position; break;
        case KResource::kSeekEnd: base = size; break;
        default: return K_RES_IO_ERROR;
    }
    int64_t target;
    // Example: size 100, position 40: end with offset -10 gives 90, while current with -50 gives
    // -10 and fails with the position unchanged.
    if (__builtin_add_overflow(base, offset, &target) || target < 0) return K_RES_IO_ERROR;
    position = target;
    return K_RES_OK;
}
