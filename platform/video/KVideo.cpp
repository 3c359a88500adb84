#include "platform/video/KVideo.h"

#include <ogg/ogg.h>
#include <theora/theora.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>

#include "platform/KDuvo.h"
#include "platform/KGraphic.h"
#include "platform/KSysLock.h"
#include "platform/KSysThread.h"
#include "platform/os/Clock.h"
#include "platform/resource/KMiscTools.h"
#include "platform/resource/KPlatformLog.h"

KList<KVideo> KVideo::list;

namespace {

constexpr int32_t kBlockSize = 4096;

KVideo::SleepFunction gSleep = nullptr;

void Sleep(uint32_t milliseconds) {
    if (gSleep) gSleep(milliseconds);
    else os::SleepMilliseconds(milliseconds);
}

// Theora data packets have the top bit of their first byte clear; the three
// header packets have it set.
bool IsHeaderPacket(const ogg_packet& packet) { return packet.bytes > 0 && (packet.packet[0] & 0x80) != 0; }

uint8_t ClampByte(float value) {
    int v = static_cast<int>(value);  // truncates toward zero
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

}  // namespace

// The Ogg and Theora state of one player. Outside open and close only the
// decoder thread touches it.
struct KVideo::Codec {
    ogg_sync_state sync;
    ogg_page page;
    ogg_packet packet;
    theora_comment comment;
    theora_info info;
    theora_state state;
    ogg_stream_state stream;
    bool syncReady = false;
    bool headersReady = false;  // info and comment
    bool decoderReady = false;
    bool streamReady = false;
};

KVideo::KVideo() : codec(new Codec) { list.append(this); }

KVideo::~KVideo() {
    close();
    list.remove(this);
    delete codec;
}

void KVideo::setSleepFunction(SleepFunction function) { gSleep = function; }

uint32_t KVideo::convertPixel(int y, int cb, int cr) {
    float luma = (static_cast<float>(y) - 16.0f) / 219.0f;
    float pb = (static_cast<float>(cb) - 128.0f) / 224.0f;
    float pr = (static_cast<float>(cr) - 128.0f) / 224.0f;
    uint32_t red = ClampByte(255.0f * (luma + 1.402f * pr));
    uint32_t green = ClampByte(255.0f * (luma - 0.344136f * pb - 0.714136f * pr));
    uint32_t blue = ClampByte(255.0f * (luma + 1.772f * pb));
    return red | (green << 8) | (blue << 16) | 0xFF000000u;
}

bool KVideo::open(const char* path, bool preload, bool seekable) {
    close();
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    if (!dot || (strcasecmp(dot, ".ogv") != 0 && strcasecmp(dot, ".ogg") != 0)) return false;
    std::snprintf(fileName, sizeof fileName, "%s", path);
    if (file.open(path) != K_RES_OK) return false;

    // Streamed reads stop at the exact end, so the last partial block is
    // delivered too; the size is needed either way.
    int64_t size = 0;
    if (file.seek(2, 0) != K_RES_OK || file.tell(&size) != K_RES_OK || file.seek(0, 0) != K_RES_OK ||
        size > INT32_MAX) {
        file.close();
        return false;
    }
    fileSize = size;
    filePos = 0;
    if (preload) {
        // The size comes from the file; a failed allocation fails the open.
        preloaded = new (std::nothrow) uint8_t[static_cast<size_t>(size > 0 ? size : 1)];
        preloadedSize = preloaded ? static_cast<int32_t>(size) : 0;
        preloadedPos = 0;
        bool read = preloaded && (size == 0 || file.read(preloaded, static_cast<size_t>(size)) == K_RES_OK);
        file.close();
        if (!read) {
            close();
            return false;
        }
    }

    videoStarved = true;
    endOfStream = false;
    seekPosition = -1;
    finished = false;
    clearCodec();
    ogg_sync_init(&codec->sync);
    codec->syncReady = true;
    theora_info_init(&codec->info);
    theora_comment_init(&codec->comment);
    codec->headersReady = true;
    theoraFound = 0;
    frameWidth = frameHeight = 0;
    length = -1.0;

    // The streams: every logical stream begins with a page of its own; the
    // first Theora stream is kept and the others (Vorbis included) skipped.
    bool streamsFound = false;
    while (!streamsFound && readBlock() > 0) {
        int result;
        while ((result = ogg_sync_pageout(&codec->sync, &codec->page)) != 0) {
            if (result < 0) continue;
            if (!ogg_page_bos(&codec->page)) {
                if (theoraFound) {
                    ogg_stream_pagein(&codec->stream, &codec->page);
                    videoStarved = false;
                }
                streamsFound = true;
                break;
            }
            ogg_stream_state test;
            ogg_stream_init(&test, ogg_page_serialno(&codec->page));
            ogg_stream_pagein(&test, &codec->page);
            if (!theoraFound && ogg_stream_packetout(&test, &codec->packet) > 0 &&
                theora_decode_header(&codec->info, &codec->comment, &codec->packet) >= 0) {
                codec->stream = test;  // takes over the buffers
                codec->streamReady = true;
                theoraFound = 1;
            } else {
                ogg_stream_clear(&test);
            }
        }
    }

    // The remaining two headers.
    while (theoraFound == 1 || theoraFound == 2) {
        int result = ogg_stream_packetout(&codec->stream, &codec->packet);
        if (result < 0 || (result > 0 && theora_decode_header(&codec->info, &codec->comment, &codec->packet) < 0)) {
            platformLog("KVideo: %s: error parsing Theora stream headers; corrupt stream?", fileName);
            close();
            return false;
        }
        if (result > 0) {
            ++theoraFound;
            continue;
        }
        int paged = ogg_sync_pageout(&codec->sync, &codec->page);
        if (paged > 0) {
            ogg_stream_pagein(&codec->stream, &codec->page);
        } else if (paged == 0 && readBlock() == 0) {
            platformLog("KVideo: %s: end of file while searching for codec headers, ERROR", fileName);
            close();
            return false;
        }
    }

    decodedQueue.clear();
    freeQueue.clear();
    for (int i = 0; i < kFrameSlots; ++i) {
        freeQueue.push_back(i);
        frameTime[i] = 0.0;
    }
    seekMap.clear();
    maxFrameTime = 0.0;

    if (!theoraFound) {
        theora_info_clear(&codec->info);
        theora_comment_clear(&codec->comment);
        codec->headersReady = false;
        platformLog("KVideo: %s: no video stream found, WARNING", fileName);
        Sleep(10);
        return true;
    }

    const theora_info& info = codec->info;
    theora_decode_init(&codec->state, &codec->info);
    codec->decoderReady = true;
    if (info.pixelformat != OC_PF_420 && info.pixelformat != OC_PF_422 && info.pixelformat != OC_PF_444) {
        platformLog("KVideo: %s: chroma sampling unknown, WARNING", fileName);
    }
    if (info.width != info.frame_width || info.height != info.frame_height) {
        platformLog("KVideo: %s: frame content is %dx%d with offset (%d,%d).", fileName,
                    static_cast<int>(info.frame_width), static_cast<int>(info.frame_height),
                    static_cast<int>(info.offset_x), static_cast<int>(info.offset_y));
    }
    if (info.colorspace != OC_CS_UNSPECIFIED && info.colorspace != OC_CS_ITU_REC_470M &&
        info.colorspace != OC_CS_ITU_REC_470BG) {
        platformLog("KVideo: %s: encoder specified unknown colorspace (%d), WARNING", fileName,
                    static_cast<int>(info.colorspace));
    }
    theora_control(&codec->state, TH_DECCTL_GET_PPLEVEL_MAX, &ppLevelMax, sizeof ppLevelMax);
    ppLevel = ppLevelMax;
    theora_control(&codec->state, TH_DECCTL_SET_PPLEVEL, &ppLevel, sizeof ppLevel);
    ppChange = 0;
    frameWidth = static_cast<int>(info.frame_width);
    frameHeight = static_cast<int>(info.frame_height);

    if (seekable) {
        // Where each time can be read from: the start of the block in which
        // a page of the video stream carrying that time became complete.
        moveReadPosition(0);
        ogg_sync_reset(&codec->sync);
        int32_t position = 0;
        while (readBlock() > 0) {
            int result;
            while ((result = ogg_sync_pageout(&codec->sync, &codec->page)) != 0) {
                if (result < 0 || ogg_page_serialno(&codec->page) != codec->stream.serialno) continue;
                ogg_int64_t granule = ogg_page_granulepos(&codec->page);
                if (granule < 0) continue;
                double time = theora_granule_time(&codec->state, granule);
                seekMap.emplace(time, position);
                length = std::max(length, time);
            }
            position += kBlockSize;
        }
        // Playing starts over from the first byte, exactly as after a rewind.
        restartFromBeginning();
    }

    isOpen = true;
    size_t pixels = static_cast<size_t>((frameWidth + 1) & ~1) * static_cast<size_t>(frameHeight);
    for (auto& slot : framePixels) slot = new uint32_t[pixels > 0 ? pixels : 1]();
    framePicture = KDuvo::createKGraphic();
    if (!framePicture) {
        // Without a picture there is nothing to play into.
        close();
        return false;
    }
    framePicture->setLinearFiltering(true);

    seekOffset = 0.0;
    startMs = lastMs = -1;
    pauseMs = -1;
    playTime = getPlayTimeSeconds();
    stopRequest = false;

    lock = new KSysLock;
    generation = 0;
    decoderGeneration = 0;
    decoderSlot = -1;
    thread = new KSysThread(decoderMain, this, 0);
    if (!thread->start(true)) {
        close();
        return false;
    }
    Sleep(10);
    return true;
}

void KVideo::close() {
    if (isOpen) {
        if (thread) {
            stopRequest = true;
            signal.notify_all();
            thread->wait();
            delete thread;
            thread = nullptr;
            stopRequest = false;
        }
        delete lock;
        lock = nullptr;
        freeFrames();
        delete framePicture;
        framePicture = nullptr;
    }
    // Also after a failed open, which may have come half-way.
    clearCodec();
    file.close();
    seekMap.clear();
    videoStarved = true;
    endOfStream = false;
    seekPosition = -1;
    frameReady = false;
    isOpen = false;
    delete[] preloaded;
    preloaded = nullptr;
    preloadedSize = 0;
    preloadedPos = 0;
}

void KVideo::clearCodec() {
    if (codec->streamReady) ogg_stream_clear(&codec->stream);
    if (codec->decoderReady) theora_clear(&codec->state);
    if (codec->headersReady) {
        theora_info_clear(&codec->info);
        theora_comment_clear(&codec->comment);
    }
    if (codec->syncReady) ogg_sync_clear(&codec->sync);
    codec->streamReady = codec->decoderReady = codec->headersReady = codec->syncReady = false;
}

void KVideo::freeFrames() {
    for (auto& slot : framePixels) {
        delete[] slot;
        slot = nullptr;
    }
}

void KVideo::update() {
    if (!isOpen || pauseMs != -1) return;
    lock->enter();
    playTime = getPlayTimeSeconds();
    if (!decodedQueue.empty() && playTime >= frameTime[decodedQueue.front()]) {
        int slot = decodedQueue.front();
        decodedQueue.pop_front();
        lock->leave();
        // The slot is in neither queue now, so the decoder leaves it alone.
        framePicture->makePictureFromArray(framePixels[slot], frameWidth, frameHeight, true, false, false, nullptr);
        frameReady = true;
        lock->enter();
        freeQueue.push_back(slot);
    }
    if (decodedQueue.empty() && endOfStream) finished = true;
    lock->leave();
    signal.notify_all();
    if (!finished) Sleep(1);
}

double KVideo::getClockSeconds() {
    uint32_t now = KMiscTools::getMilliseconds();
    if (startMs == -1) startMs = static_cast<int32_t>(now);
    if (pauseMs != -1) {
        now = static_cast<uint32_t>(pauseMs);
    } else {
        double longest = maxFrameTime.load();
        // Not read for longer than the video so far: skip whole lengths.
        // Below one millisecond there is no length to skip by.
        int32_t period = static_cast<int32_t>(longest * 1000.0);
        if (lastMs != -1 && period >= 1) {
            uint32_t elapsed = now - static_cast<uint32_t>(lastMs);
            if (static_cast<double>(elapsed) > longest * 1000.0) {
                uint32_t start = static_cast<uint32_t>(startMs) + elapsed - elapsed % static_cast<uint32_t>(period);
                if (static_cast<int32_t>(now - start) < 0) start = now;
                startMs = static_cast<int32_t>(start);
            }
        }
        lastMs = static_cast<int32_t>(now);
    }
    return static_cast<double>(now - static_cast<uint32_t>(startMs)) * 0.001;
}

double KVideo::getPlayTimeSeconds() { return getClockSeconds() + seekOffset; }

void KVideo::pause() {
    if (pauseMs != -1) return;
    getClockSeconds();
    pauseMs = static_cast<int32_t>(KMiscTools::getMilliseconds());
}

void KVideo::resume() {
    if (pauseMs == -1 || startMs == -1) return;
    uint32_t now = KMiscTools::getMilliseconds();
    lastMs = static_cast<int32_t>(now);
    startMs = static_cast<int32_t>(static_cast<uint32_t>(startMs) + (now - static_cast<uint32_t>(pauseMs)));
    pauseMs = -1;
}

void KVideo::rewind() {
    if (lock) lock->enter();
    startMs = lastMs = -1;
    if (pauseMs != -1) {
        getClockSeconds();
        pauseMs = static_cast<int32_t>(KMiscTools::getMilliseconds());
    }
    endOfStream = false;
    seekPosition = -1;
    finished = false;
    seekOffset = 0.0;
    // The decoder judges lateness by this; left at the old play time it would
    // drop the beginning as late until the next update.
    playTime = 0.0;
    if (isOpen) {
        // The decoder resets the Ogg state itself (its next turn), so no
        // reset can happen in the middle of its paging.
        ++generation;
        decodedQueue.clear();
        freeQueue.clear();
        for (int i = 0; i < kFrameSlots; ++i) {
            if (i == decoderSlot) continue;  // returned by the decoder
            freeQueue.push_back(i);
            frameTime[i] = 0.0;
        }
    }
    if (lock) {
        lock->leave();
        signal.notify_all();
    }
}

void KVideo::seekToTime(double seconds) {
    auto entry = seekMap.lower_bound(seconds);
    if (entry == seekMap.end()) return;
    seekOffset = entry->first;
    seekPosition = entry->second;
    signal.notify_all();
}

bool KVideo::waitForDecoderIdle(uint32_t timeoutMs) {
    if (!isOpen) return true;
    lock->enter();
    bool idle = signal.wait_for(*lock, std::chrono::milliseconds(timeoutMs), [this] { return decoderIdle(); });
    lock->leave();
    return idle;
}

// Under the lock.
bool KVideo::decoderIdle() const {
    return decoderSlot == -1 && decoderGeneration == generation.load() && (endOfStream || freeQueue.empty());
}

// ---- decoder thread -------------------------------------------------------

void KVideo::decoderMain(void* user, int32_t) { static_cast<KVideo*>(user)->decoderLoop(); }

void KVideo::decoderLoop() {
    while (!stopRequest) {
        lock->enter();
        uint32_t current = generation.load();
        bool rewound = current != decoderGeneration;
        int slot = -1;
        if (!rewound && theoraFound && !endOfStream && !freeQueue.empty()) {
            slot = freeQueue.front();
            freeQueue.pop_front();
            decoderSlot = slot;
        }
        lock->leave();

        if (rewound) {
            restartFromBeginning();
            lock->enter();
            decoderGeneration = current;
            lock->leave();
            signal.notify_all();
            continue;
        }
        if (slot >= 0) {
            decodeStep(slot, current);
            continue;
        }
        lock->enter();
        signal.wait_for(*lock, std::chrono::milliseconds(1));
        lock->leave();
    }
}

// Back to the first byte with a decoder that expects the first frame.
void KVideo::restartFromBeginning() {
    moveReadPosition(0);
    ogg_sync_reset(&codec->sync);
    ogg_stream_reset(&codec->stream);
    videoStarved = true;
    // The next frame is the first one; its granule position counts from 1 in
    // streams of version 3.2.1 and later.
    const theora_info& info = codec->info;
    bool countsFromOne = info.version_major > 3 || (info.version_major == 3 && (info.version_minor > 2 ||
                                                   (info.version_minor == 2 && info.version_subminor >= 1)));
    ogg_int64_t first = static_cast<ogg_int64_t>(countsFromOne ? 1 : 0) << theora_granule_shift(&codec->info);
    theora_control(&codec->state, TH_DECCTL_SET_GRANPOS, &first, sizeof first);
}

void KVideo::decodeStep(int slot, uint32_t stepGeneration) {
    bool used = false;
    while (!stopRequest && generation.load() == stepGeneration) {
        int result = ogg_stream_packetout(&codec->stream, &codec->packet);
        if (result > 0) {
            ogg_packet& packet = codec->packet;
            // Headers come round again after a rewind; their granule position
            // (0) must not reach the decoder.
            if (IsHeaderPacket(packet)) continue;
            if (ppChange != 0) {
                ppLevel += ppChange;
                theora_control(&codec->state, TH_DECCTL_SET_PPLEVEL, &ppLevel, sizeof ppLevel);
                ppChange = 0;
            }
            if (packet.granulepos >= 0) {
                theora_control(&codec->state, TH_DECCTL_SET_GRANPOS, &packet.granulepos, sizeof packet.granulepos);
            }
            if (theora_decode_packetin(&codec->state, &packet) < 0) continue;
            double time = theora_granule_time(&codec->state, codec->state.granulepos);
            if (time > maxFrameTime.load()) maxFrameTime = time;
            if (time < playTime.load()) {
                // Late: skipped before conversion, and the decoder works less.
                ppChange = ppLevel > 0 ? -1 : 0;
                continue;
            }
            convertFrame(slot);
            frameTime[slot] = time - static_cast<double>(codec->info.fps_denominator) / codec->info.fps_numerator;
            used = true;
            break;
        }
        if (result < 0) continue;  // a gap in the data; the packets after it follow

        videoStarved = true;
        int32_t target = seekPosition.exchange(-1);
        // Pages still waiting in the Ogg buffer (the header search may have
        // read past them) come before new data.
        if (target == -1 && pageIntoStream()) continue;
        int32_t bytes = target != -1 ? readAfterSeek(target) : readBlock();
        if (bytes > 0) {
            pageIntoStream();
            continue;
        }
        lock->enter();
        if (videoStarved && generation.load() == stepGeneration) endOfStream = true;
        lock->leave();
        break;
    }

    lock->enter();
    decoderSlot = -1;
    // A frame decoded before a rewind belongs to the old run.
    if (used && generation.load() == stepGeneration) decodedQueue.push_back(slot);
    else freeQueue.push_back(slot);
    lock->leave();
    signal.notify_all();
}

// Moves every complete page into the stream; true when there was one.
bool KVideo::pageIntoStream() {
    bool paged = false;
    int result;
    while ((result = ogg_sync_pageout(&codec->sync, &codec->page)) != 0) {
        if (result < 0) continue;
        ogg_stream_pagein(&codec->stream, &codec->page);
        videoStarved = false;
        paged = true;
    }
    return paged;
}

// Continues at a scanned position. The first complete page found there ends
// at the time the position was scanned for, so it is passed over; its
// granule position tells the decoder which frame comes next.
int32_t KVideo::readAfterSeek(int32_t position) {
    ogg_sync_reset(&codec->sync);
    ogg_stream_reset(&codec->stream);
    moveReadPosition(position);
    for (;;) {
        int32_t bytes = readBlock();
        if (bytes == 0) return 0;
        int result;
        while ((result = ogg_sync_pageout(&codec->sync, &codec->page)) != 0) {
            if (result < 0) continue;
            ogg_int64_t granule = ogg_page_granulepos(&codec->page);
            if (ogg_page_serialno(&codec->page) == codec->stream.serialno && granule >= 0) {
                ogg_int64_t next = granule + 1;
                theora_control(&codec->state, TH_DECCTL_SET_GRANPOS, &next, sizeof next);
            }
            return bytes;
        }
    }
}

void KVideo::moveReadPosition(int32_t position) {
    if (preloaded) {
        preloadedPos = std::clamp(position, 0, preloadedSize);
    } else if (file.seek(0, position) == K_RES_OK) {
        filePos = position;
    } else {
        filePos = fileSize;  // unreadable: behaves as the end of the data
    }
}

// Up to one block into the Ogg buffer; 0 at the end of the data.
int32_t KVideo::readBlock() {
    char* buffer = ogg_sync_buffer(&codec->sync, kBlockSize);
    int32_t bytes;
    if (preloaded) {
        bytes = std::min(kBlockSize, preloadedSize - preloadedPos);
        std::memcpy(buffer, preloaded + preloadedPos, static_cast<size_t>(bytes));
        preloadedPos += bytes;
    } else {
        bytes = static_cast<int32_t>(std::min<int64_t>(kBlockSize, fileSize - filePos));
        if (bytes < 0 || (bytes > 0 && file.read(buffer, static_cast<size_t>(bytes)) != K_RES_OK)) bytes = 0;
        filePos += bytes;
    }
    ogg_sync_wrote(&codec->sync, bytes);
    return bytes;
}

// Y'CbCr to 32-bit pixels, cut out of the encoded frame. Each pixel takes its
// chroma sample by the stream's own subsampling.
void KVideo::convertFrame(int slot) {
    yuv_buffer yuv;
    if (theora_decode_YUVout(&codec->state, &yuv) != 0) return;
    const theora_info& info = codec->info;
    int xShift = info.pixelformat == OC_PF_444 ? 0 : 1;
    int yShift = info.pixelformat == OC_PF_420 || (info.pixelformat != OC_PF_422 && info.pixelformat != OC_PF_444)
                     ? 1
                     : 0;
    int offsetX = static_cast<int>(info.offset_x);
    int offsetY = static_cast<int>(info.offset_y);
    uint32_t* out = framePixels[slot];
    for (int y = 0; y < frameHeight; ++y) {
        int lumaRow = std::min(offsetY + y, yuv.y_height - 1);
        int chromaRow = std::min((offsetY + y) >> yShift, yuv.uv_height - 1);
        const unsigned char* luma = yuv.y + static_cast<ptrdiff_t>(lumaRow) * yuv.y_stride;
        const unsigned char* cb = yuv.u + static_cast<ptrdiff_t>(chromaRow) * yuv.uv_stride;
        const unsigned char* cr = yuv.v + static_cast<ptrdiff_t>(chromaRow) * yuv.uv_stride;
        for (int x = 0; x < frameWidth; ++x) {
            int lumaColumn = std::min(offsetX + x, yuv.y_width - 1);
            int chromaColumn = std::min((offsetX + x) >> xShift, yuv.uv_width - 1);
            out[x] = convertPixel(luma[lumaColumn], cb[chromaColumn], cr[chromaColumn]);
        }
        out += frameWidth;
    }
}
