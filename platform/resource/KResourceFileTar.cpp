#include "platform/resource/KResourceFileTar.h"

#include <algorithm>

#include "platform/resource/KResourceArchiveTar.h"

int32_t KResourceFileTar::seek(int32_t origin, int64_t offset) {
    return seekWithin(Position, Size, origin, offset);
}

int32_t KResourceFileTar::tell(int64_t* position) {
    *position = Position;
    return K_RES_OK;
}

int32_t KResourceFileTar::read(void* buffer, size_t size) {
    if (!Stream) return K_RES_NOT_OPEN;
    if (size == 0) return K_RES_OK;
    // Nothing is read at or past the end, yet the position moves on by the
    // whole request as after any other read.
    size_t left = Position < Size ? static_cast<size_t>(Size - Position) : 0;
    size_t wanted = std::min(size, left);
    size_t got = wanted ? KResourceArchiveTar::readUnscrambled(*Stream, DataOffset + Position,
                                                               buffer, wanted, Key)
                        : 0;
    Position += static_cast<int64_t>(size);
    return got == size ? K_RES_OK : K_RES_IO_ERROR;
}
