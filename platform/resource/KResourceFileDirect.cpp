/*
 * A loose file read through a stdio stream that the object closes on destruction. Seek, tell and
 * read map onto fseeko, ftello and fread, and every failure, including a missing stream, is
 * reported as K_RES_IO_ERROR.
 */
#include "platform/resource/KResourceFileDirect.h"

KResourceFileDirect::~KResourceFileDirect() {
    if (Stream) std::fclose(Stream);
}

int32_t KResourceFileDirect::seek(int32_t origin, int64_t offset) {
    // Indexed by origin, so origins 0, 1 and 2 become SEEK_SET, SEEK_CUR and SEEK_END.
    static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (!Stream || origin < 0 || origin > 2) return K_RES_IO_ERROR;
    // The stream refuses a position before the start by itself.
    return fseeko(Stream, static_cast<off_t>(offset), kWhence[origin]) == 0 ? K_RES_OK
                                                                              : K_RES_IO_ERROR;
}

int32_t KResourceFileDirect::tell(int64_t* position) {
    if (!Stream) return K_RES_IO_ERROR;
    off_t at = ftello(Stream);
    if (at < 0) return K_RES_IO_ERROR;
    *position = at;
    return K_RES_OK;
}

int32_t KResourceFileDirect::read(void* buffer, size_t size) {
    if (!Stream) return K_RES_IO_ERROR;
    // A short read fails, although the stream has still moved past the bytes it did read.
    return std::fread(buffer, 1, size, Stream) == size ? K_RES_OK : K_RES_IO_ERROR;
}
