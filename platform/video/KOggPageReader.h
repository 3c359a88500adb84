#pragma once

#include <ogg/ogg.h>

#include <cstdint>
#include <memory>

#include "platform/resource/KResource.h"

// The byte side of the video player: reads an Ogg file block by block into
// the library's sync buffer, from memory when preloaded or else streamed,
// and hands out the complete pages. Positions are byte offsets in the file.
class KOggPageReader {
public:
    static constexpr int32_t kBlockSize = 4096;

    KOggPageReader() = default;
    ~KOggPageReader() { close(); }
    KOggPageReader(const KOggPageReader&) = delete;
    KOggPageReader& operator=(const KOggPageReader&) = delete;

    // Files of 2 GB or more are refused; so is a preload that cannot be
    // allocated or read.
    bool open(const char* path, bool preload);
    void close();

    // Up to one block into the sync buffer; 0 at the end of the data.
    int32_t readBlock();
    // Where the next block is read from; a position that cannot be reached
    // reads as the end of the data.
    void moveTo(int32_t position);
    // Forgets the bytes in the sync buffer.
    void resetSync() { ogg_sync_reset(&Sync); }
    // ogg_sync_pageout: 1 with a page, 0 when more data is needed, -1 after
    // skipping bytes that were no page.
    int pageOut(ogg_page* page) { return ogg_sync_pageout(&Sync, page); }

private:
    KResource File;
    bool SyncReady = false;
    ogg_sync_state Sync{};
    std::unique_ptr<uint8_t[]> Preloaded;
    int32_t PreloadedSize = 0;
    int32_t PreloadedPos = 0;
    int64_t FileSize = 0;  // streamed files: reads stop exactly at the end
    int64_t FilePos = 0;
};
