#include "platform/video/KOggPageReader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

bool KOggPageReader::open(const char* path, bool preload) {
    close();
    if (File.open(path) != K_RES_OK) return false;
    // Streamed reads stop at the exact end, so the last partial block is
    // delivered too; the size is needed either way.
    int64_t size = 0;
    if (File.getSize(&size) != K_RES_OK || size > INT32_MAX) {
        File.close();
        return false;
    }
    FileSize = size;
    FilePos = 0;
    if (preload) {
        // The size comes from the file; a failed allocation fails the open.
        Preloaded.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size > 0 ? size : 1)]);
        PreloadedSize = Preloaded ? static_cast<int32_t>(size) : 0;
        PreloadedPos = 0;
        bool read = Preloaded && (size == 0 || File.read(Preloaded.get(), static_cast<size_t>(size)) == K_RES_OK);
        File.close();
        if (!read) {
            close();
            return false;
        }
    }
    ogg_sync_init(&Sync);
    SyncReady = true;
    return true;
}

void KOggPageReader::close() {
    if (SyncReady) ogg_sync_clear(&Sync);
    SyncReady = false;
    File.close();
    Preloaded.reset();
    PreloadedSize = 0;
    PreloadedPos = 0;
}

void KOggPageReader::moveTo(int32_t position) {
    if (Preloaded) {
        PreloadedPos = std::clamp(position, 0, PreloadedSize);
    } else if (File.seek(KResource::kSeekStart, position) == K_RES_OK) {
        FilePos = position;
    } else {
        FilePos = FileSize;  // unreadable: behaves as the end of the data
    }
}

int32_t KOggPageReader::readBlock() {
    char* buffer = ogg_sync_buffer(&Sync, kBlockSize);
    int32_t bytes;
    if (Preloaded) {
        bytes = std::min(kBlockSize, PreloadedSize - PreloadedPos);
        std::memcpy(buffer, Preloaded.get() + PreloadedPos, static_cast<size_t>(bytes));
        PreloadedPos += bytes;
    } else {
        bytes = static_cast<int32_t>(std::min<int64_t>(kBlockSize, FileSize - FilePos));
        if (bytes < 0 || (bytes > 0 && File.read(buffer, static_cast<size_t>(bytes)) != K_RES_OK)) bytes = 0;
        FilePos += bytes;
    }
    ogg_sync_wrote(&Sync, bytes);
    return bytes;
}
