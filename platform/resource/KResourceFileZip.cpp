/*
 * Reads and seeks over a zip entry held whole in memory. The position is a plain counter moved by
 * seekWithin.
 */
#include "platform/resource/KResourceFileZip.h"

#include <algorithm>
#include <cstring>

int32_t KResourceFileZip::seek(int32_t origin, int64_t offset) {
    return seekWithin(Position, Size, origin, offset);
}

int32_t KResourceFileZip::tell(int64_t* position) {
    *position = Position;
    return K_RES_OK;
}

int32_t KResourceFileZip::read(void* buffer, size_t size) {
    if (size == 0) return K_RES_OK;
    size_t available = Position < Size ? static_cast<size_t>(Size - Position) : 0;
    size_t copied = std::min(size, available);
    if (copied) std::memcpy(buffer, Data.get() + Position, copied);
    // Example: with Size 10 and Position 8, a 4-byte read copies 2 bytes, zeroes 2, moves to 12
    // and fails.
    std::memset(static_cast<unsigned char*>(buffer) + copied, 0, size - copied);
    Position += static_cast<int64_t>(size);
    return copied == size ? K_RES_OK : K_RES_IO_ERROR;
}
