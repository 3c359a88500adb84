#include "platform/video/KVideo.h"

#include <ogg/ogg.h>
#include <theora/theora.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <strings.h>

#include "platform/KDuvo.h"
#include "platform/KGraphic.h"
#include "platform/KSysLock.h"
#include "platform/KSysThread.h"
#include "platform/os/Clock.h"
#include "platform/resource/KMiscTools.h"
#include "platform/resource/KPlatformLog.h"
#include "platform/video/KOggPageReader.h"

KList<KVideo> KVideo::list;

namespace {

// A moment for the decoder thread to get going after an open.
constexpr uint32_t kAfterOpenSleepMs = 10;
// Each update leaves the processor to the decoder for this long.
constexpr uint32_t kUpdateSleepMs = 1;
// How long an idle decoder waits before looking again (it is also woken).
constexpr auto kDecoderIdleWait = std::chrono::milliseconds(1);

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
struct KVideo::sCodec {
    KOggPageReader reader;
    ogg_page page;
    ogg_packet packet;
    theora_comment comment;
    theora_info info;
    theora_state state;
    ogg_stream_state stream;
    bool headersReady = false;  // info and comment
    bool decoderReady = false;
    bool streamReady = false;
};

KVideo::KVideo() : Codec(std::make_unique<sCodec>()) { list.append(this); }

KVideo::~KVideo() {
    close();
    list.remove(this);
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
    std::snprintf(FileName, sizeof FileName, "%s", path);
    if (!Codec->reader.open(path, preload)) {
        close();
        return false;
    }

    VideoStarved = true;
    EndOfStream = false;
    SeekPosition = -1;
    Finished = false;
    FrameWidth = FrameHeight = 0;
    Length = -1.0;
    if (!readStreamHeaders()) {
        close();
        return false;
    }

    DecodedQueue.clear();
    FreeQueue.clear();
    for (int i = 0; i < kFrameSlots; ++i) {
        FreeQueue.push_back(i);
        FrameTime[i] = 0.0;
    }
    SeekMap.clear();
    MaxFrameTime = 0.0;

    if (!TheoraHeaders) {
        theora_info_clear(&Codec->info);
        theora_comment_clear(&Codec->comment);
        Codec->headersReady = false;
        platformLog("KVideo: %s: no video stream found, WARNING", FileName);
        Sleep(kAfterOpenSleepMs);
        return true;
    }

    theora_decode_init(&Codec->state, &Codec->info);
    Codec->decoderReady = true;
    checkStreamInfo();
    if (seekable) scanSeekMap();
    if (!startDecoder()) {
        close();
        return false;
    }
    Sleep(kAfterOpenSleepMs);
    return true;
}

// The stream headers: every logical stream begins with a page of its own;
// the first Theora stream is kept and the others (Vorbis included) skipped.
// Then the remaining two Theora headers. True also when there is no Theora
// stream (TheoraHeaders 0); false on damage.
bool KVideo::readStreamHeaders() {
    sCodec& codec = *Codec;
    theora_info_init(&codec.info);
    theora_comment_init(&codec.comment);
    codec.headersReady = true;
    TheoraHeaders = 0;

    bool streamsFound = false;
    while (!streamsFound && codec.reader.readBlock() > 0) {
        int result;
        while ((result = codec.reader.pageOut(&codec.page)) != 0) {
            if (result < 0) continue;
            if (!ogg_page_bos(&codec.page)) {
                if (TheoraHeaders) {
                    ogg_stream_pagein(&codec.stream, &codec.page);
                    VideoStarved = false;
                }
                streamsFound = true;
                break;
            }
            ogg_stream_state test;
            ogg_stream_init(&test, ogg_page_serialno(&codec.page));
            ogg_stream_pagein(&test, &codec.page);
            if (!TheoraHeaders && ogg_stream_packetout(&test, &codec.packet) > 0 &&
                theora_decode_header(&codec.info, &codec.comment, &codec.packet) >= 0) {
                codec.stream = test;  // takes over the buffers
                codec.streamReady = true;
                TheoraHeaders = 1;
            } else {
                ogg_stream_clear(&test);
            }
        }
    }

    while (TheoraHeaders == 1 || TheoraHeaders == 2) {
        int result = ogg_stream_packetout(&codec.stream, &codec.packet);
        if (result < 0 || (result > 0 && theora_decode_header(&codec.info, &codec.comment, &codec.packet) < 0)) {
            platformLog("KVideo: %s: error parsing Theora stream headers; corrupt stream?", FileName);
            return false;
        }
        if (result > 0) {
            ++TheoraHeaders;
            continue;
        }
        int paged = codec.reader.pageOut(&codec.page);
        if (paged > 0) {
            ogg_stream_pagein(&codec.stream, &codec.page);
        } else if (paged == 0 && codec.reader.readBlock() == 0) {
            platformLog("KVideo: %s: end of file while searching for codec headers, ERROR", FileName);
            return false;
        }
    }
    return true;
}

// Warns of what the stream asks for and we do not do; sets the frame size
// and the decoder's strongest post-processing.
void KVideo::checkStreamInfo() {
    const theora_info& info = Codec->info;
    if (info.pixelformat != OC_PF_420 && info.pixelformat != OC_PF_422 && info.pixelformat != OC_PF_444) {
        platformLog("KVideo: %s: chroma sampling unknown, WARNING", FileName);
    }
    if (info.width != info.frame_width || info.height != info.frame_height) {
        platformLog("KVideo: %s: frame content is %dx%d with offset (%d,%d).", FileName,
                    static_cast<int>(info.frame_width), static_cast<int>(info.frame_height),
                    static_cast<int>(info.offset_x), static_cast<int>(info.offset_y));
    }
    if (info.colorspace != OC_CS_UNSPECIFIED && info.colorspace != OC_CS_ITU_REC_470M &&
        info.colorspace != OC_CS_ITU_REC_470BG) {
        platformLog("KVideo: %s: encoder specified unknown colorspace (%d), WARNING", FileName,
                    static_cast<int>(info.colorspace));
    }
    theora_control(&Codec->state, TH_DECCTL_GET_PPLEVEL_MAX, &PostProcessLevelMax, sizeof PostProcessLevelMax);
    PostProcessLevel = PostProcessLevelMax;
    theora_control(&Codec->state, TH_DECCTL_SET_PPLEVEL, &PostProcessLevel, sizeof PostProcessLevel);
    PostProcessChange = 0;
    FrameWidth = static_cast<int>(info.frame_width);
    FrameHeight = static_cast<int>(info.frame_height);
}

// Where each time can be read from: the start of the block in which a page
// of the video stream carrying that time became complete. Playing then
// starts over from the first byte, exactly as after a rewind.
void KVideo::scanSeekMap() {
    sCodec& codec = *Codec;
    codec.reader.moveTo(0);
    codec.reader.resetSync();
    int32_t position = 0;
    while (codec.reader.readBlock() > 0) {
        int result;
        while ((result = codec.reader.pageOut(&codec.page)) != 0) {
            if (result < 0 || ogg_page_serialno(&codec.page) != codec.stream.serialno) continue;
            ogg_int64_t granule = ogg_page_granulepos(&codec.page);
            if (granule < 0) continue;
            double time = theora_granule_time(&codec.state, granule);
            SeekMap.emplace(time, position);
            Length = std::max(Length, time);
        }
        position += KOggPageReader::kBlockSize;
    }
    restartFromBeginning();
}

// The frame slots, the picture and the decoder thread; false when one of
// them cannot be had.
bool KVideo::startDecoder() {
    IsOpen = true;
    size_t pixels = static_cast<size_t>((FrameWidth + 1) & ~1) * static_cast<size_t>(FrameHeight);
    for (auto& slot : FramePixels) slot = std::make_unique<uint32_t[]>(pixels > 0 ? pixels : 1);
    // Without a picture there is nothing to play into.
    FramePicture.reset(KDuvo::createKGraphic());
    if (!FramePicture) return false;
    FramePicture->setLinearFiltering(true);

    SeekOffset = 0.0;
    StartMs = LastMs = -1;
    PauseMs = -1;
    PlayTime = getPlayTimeSeconds();
    StopRequest = false;

    Lock = std::make_unique<KSysLock>();
    Generation = 0;
    DecoderGeneration = 0;
    DecoderSlot = -1;
    Thread = std::make_unique<KSysThread>(decoderMain, this, 0);
    return Thread->start(true);
}

void KVideo::close() {
    if (IsOpen) {
        if (Thread) {
            StopRequest = true;
            Signal.notify_all();
            Thread->wait();
            Thread.reset();
            StopRequest = false;
        }
        Lock.reset();
        freeFrames();
        FramePicture.reset();
    }
    // Also after a failed open, which may have come half-way.
    clearCodec();
    SeekMap.clear();
    VideoStarved = true;
    EndOfStream = false;
    SeekPosition = -1;
    FrameReady = false;
    IsOpen = false;
}

void KVideo::clearCodec() {
    sCodec& codec = *Codec;
    if (codec.streamReady) ogg_stream_clear(&codec.stream);
    if (codec.decoderReady) theora_clear(&codec.state);
    if (codec.headersReady) {
        theora_info_clear(&codec.info);
        theora_comment_clear(&codec.comment);
    }
    codec.reader.close();
    codec.streamReady = codec.decoderReady = codec.headersReady = false;
}

void KVideo::freeFrames() {
    for (auto& slot : FramePixels) slot.reset();
}

void KVideo::update() {
    if (!IsOpen || PauseMs != -1) return;
    std::unique_lock guard(*Lock);
    PlayTime = getPlayTimeSeconds();
    if (!DecodedQueue.empty() && PlayTime >= FrameTime[DecodedQueue.front()]) {
        int slot = DecodedQueue.front();
        DecodedQueue.pop_front();
        guard.unlock();
        // The slot is in neither queue now, so the decoder leaves it alone.
        FramePicture->makePictureFromArray(FramePixels[slot].get(), FrameWidth, FrameHeight, true, false, false,
                                           nullptr);
        FrameReady = true;
        guard.lock();
        FreeQueue.push_back(slot);
    }
    if (DecodedQueue.empty() && EndOfStream) Finished = true;
    guard.unlock();
    Signal.notify_all();
    if (!Finished) Sleep(kUpdateSleepMs);
}

double KVideo::getClockSeconds() {
    uint32_t now = KMiscTools::getMilliseconds();
    if (StartMs == -1) StartMs = static_cast<int32_t>(now);
    if (PauseMs != -1) {
        now = static_cast<uint32_t>(PauseMs);
    } else {
        double longest = MaxFrameTime.load();
        // Not read for longer than the video so far: skip whole lengths.
        // Below one millisecond there is no length to skip by.
        int32_t period = static_cast<int32_t>(longest * 1000.0);
        if (LastMs != -1 && period >= 1) {
            uint32_t elapsed = now - static_cast<uint32_t>(LastMs);
            if (static_cast<double>(elapsed) > longest * 1000.0) {
                uint32_t start = static_cast<uint32_t>(StartMs) + elapsed - elapsed % static_cast<uint32_t>(period);
                if (static_cast<int32_t>(now - start) < 0) start = now;
                StartMs = static_cast<int32_t>(start);
            }
        }
        LastMs = static_cast<int32_t>(now);
    }
    return static_cast<double>(now - static_cast<uint32_t>(StartMs)) * 0.001;
}

double KVideo::getPlayTimeSeconds() { return getClockSeconds() + SeekOffset; }

void KVideo::pause() {
    if (PauseMs != -1) return;
    getClockSeconds();
    PauseMs = static_cast<int32_t>(KMiscTools::getMilliseconds());
}

void KVideo::resume() {
    if (PauseMs == -1 || StartMs == -1) return;
    uint32_t now = KMiscTools::getMilliseconds();
    LastMs = static_cast<int32_t>(now);
    StartMs = static_cast<int32_t>(static_cast<uint32_t>(StartMs) + (now - static_cast<uint32_t>(PauseMs)));
    PauseMs = -1;
}

void KVideo::rewind() {
    // No lock before the first open (or after a close): no decoder either.
    std::unique_lock<KSysLock> guard;
    if (Lock) guard = std::unique_lock(*Lock);
    StartMs = LastMs = -1;
    if (PauseMs != -1) {
        getClockSeconds();
        PauseMs = static_cast<int32_t>(KMiscTools::getMilliseconds());
    }
    EndOfStream = false;
    SeekPosition = -1;
    Finished = false;
    SeekOffset = 0.0;
    // The decoder judges lateness by this; left at the old play time it would
    // drop the beginning as late until the next update.
    PlayTime = 0.0;
    if (IsOpen) {
        // The decoder resets the Ogg state itself (its next turn), so no
        // reset can happen in the middle of its paging.
        ++Generation;
        DecodedQueue.clear();
        FreeQueue.clear();
        for (int i = 0; i < kFrameSlots; ++i) {
            if (i == DecoderSlot) continue;  // returned by the decoder
            FreeQueue.push_back(i);
            FrameTime[i] = 0.0;
        }
    }
    if (guard.owns_lock()) {
        guard.unlock();
        Signal.notify_all();
    }
}

void KVideo::seekToTime(double seconds) {
    auto entry = SeekMap.lower_bound(seconds);
    if (entry == SeekMap.end()) return;
    SeekOffset = entry->first;
    SeekPosition = entry->second;
    Signal.notify_all();
}

bool KVideo::waitForDecoderIdle(uint32_t timeoutMs) {
    if (!IsOpen) return true;
    std::unique_lock guard(*Lock);
    return Signal.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] { return decoderIdle(); });
}

// Under the lock.
bool KVideo::decoderIdle() const {
    return DecoderSlot == -1 && DecoderGeneration == Generation.load() && (EndOfStream || FreeQueue.empty());
}

// ---- decoder thread -------------------------------------------------------

void KVideo::decoderMain(void* user, int32_t) { static_cast<KVideo*>(user)->decoderLoop(); }

void KVideo::decoderLoop() {
    while (!StopRequest) {
        uint32_t current;
        bool rewound;
        int slot = -1;
        {
            std::lock_guard guard(*Lock);
            current = Generation.load();
            rewound = current != DecoderGeneration;
            if (!rewound && TheoraHeaders && !EndOfStream && !FreeQueue.empty()) {
                slot = FreeQueue.front();
                FreeQueue.pop_front();
                DecoderSlot = slot;
            }
        }

        if (rewound) {
            restartFromBeginning();
            {
                std::lock_guard guard(*Lock);
                DecoderGeneration = current;
            }
            Signal.notify_all();
            continue;
        }
        if (slot >= 0) {
            decodeStep(slot, current);
            continue;
        }
        std::unique_lock guard(*Lock);
        Signal.wait_for(guard, kDecoderIdleWait);
    }
}

// Back to the first byte with a decoder that expects the first frame.
void KVideo::restartFromBeginning() {
    sCodec& codec = *Codec;
    codec.reader.moveTo(0);
    codec.reader.resetSync();
    ogg_stream_reset(&codec.stream);
    VideoStarved = true;
    // The next frame is the first one; its granule position counts from 1 in
    // streams of version 3.2.1 and later.
    const theora_info& info = codec.info;
    bool countsFromOne = info.version_major > 3 || (info.version_major == 3 && (info.version_minor > 2 ||
                                                   (info.version_minor == 2 && info.version_subminor >= 1)));
    ogg_int64_t first = static_cast<ogg_int64_t>(countsFromOne ? 1 : 0) << theora_granule_shift(&codec.info);
    theora_control(&codec.state, TH_DECCTL_SET_GRANPOS, &first, sizeof first);
}

void KVideo::decodeStep(int slot, uint32_t stepGeneration) {
    sCodec& codec = *Codec;
    bool used = false;
    while (!StopRequest && Generation.load() == stepGeneration) {
        int result = ogg_stream_packetout(&codec.stream, &codec.packet);
        if (result > 0) {
            ogg_packet& packet = codec.packet;
            // Headers come round again after a rewind; their granule position
            // (0) must not reach the decoder.
            if (IsHeaderPacket(packet)) continue;
            if (PostProcessChange != 0) {
                PostProcessLevel += PostProcessChange;
                theora_control(&codec.state, TH_DECCTL_SET_PPLEVEL, &PostProcessLevel, sizeof PostProcessLevel);
                PostProcessChange = 0;
            }
            if (packet.granulepos >= 0) {
                theora_control(&codec.state, TH_DECCTL_SET_GRANPOS, &packet.granulepos, sizeof packet.granulepos);
            }
            if (theora_decode_packetin(&codec.state, &packet) < 0) continue;
            double time = theora_granule_time(&codec.state, codec.state.granulepos);
            if (time > MaxFrameTime.load()) MaxFrameTime = time;
            if (time < PlayTime.load()) {
                // Late: skipped before conversion, and the decoder works less.
                PostProcessChange = PostProcessLevel > 0 ? -1 : 0;
                continue;
            }
            convertFrame(slot);
            FrameTime[slot] = time - static_cast<double>(codec.info.fps_denominator) / codec.info.fps_numerator;
            used = true;
            break;
        }
        if (result < 0) continue;  // a gap in the data; the packets after it follow

        VideoStarved = true;
        int32_t target = SeekPosition.exchange(-1);
        // Pages still waiting in the Ogg buffer (the header search may have
        // read past them) come before new data.
        if (target == -1 && pageIntoStream()) continue;
        int32_t bytes = target != -1 ? readAfterSeek(target) : codec.reader.readBlock();
        if (bytes > 0) {
            pageIntoStream();
            continue;
        }
        std::lock_guard guard(*Lock);
        if (VideoStarved && Generation.load() == stepGeneration) EndOfStream = true;
        break;
    }

    {
        std::lock_guard guard(*Lock);
        DecoderSlot = -1;
        // A frame decoded before a rewind belongs to the old run.
        if (used && Generation.load() == stepGeneration) DecodedQueue.push_back(slot);
        else FreeQueue.push_back(slot);
    }
    Signal.notify_all();
}

// Moves every complete page into the stream; true when there was one.
bool KVideo::pageIntoStream() {
    bool paged = false;
    int result;
    while ((result = Codec->reader.pageOut(&Codec->page)) != 0) {
        if (result < 0) continue;
        ogg_stream_pagein(&Codec->stream, &Codec->page);
        VideoStarved = false;
        paged = true;
    }
    return paged;
}

// Continues at a scanned position. The first complete page found there ends
// at the time the position was scanned for, so it is passed over; its
// granule position tells the decoder which frame comes next.
int32_t KVideo::readAfterSeek(int32_t position) {
    sCodec& codec = *Codec;
    codec.reader.resetSync();
    ogg_stream_reset(&codec.stream);
    codec.reader.moveTo(position);
    for (;;) {
        int32_t bytes = codec.reader.readBlock();
        if (bytes == 0) return 0;
        int result;
        while ((result = codec.reader.pageOut(&codec.page)) != 0) {
            if (result < 0) continue;
            ogg_int64_t granule = ogg_page_granulepos(&codec.page);
            if (ogg_page_serialno(&codec.page) == codec.stream.serialno && granule >= 0) {
                ogg_int64_t next = granule + 1;
                theora_control(&codec.state, TH_DECCTL_SET_GRANPOS, &next, sizeof next);
            }
            return bytes;
        }
    }
}

// Y'CbCr to 32-bit pixels, cut out of the encoded frame. Each pixel takes its
// chroma sample by the stream's own subsampling.
void KVideo::convertFrame(int slot) {
    yuv_buffer yuv;
    if (theora_decode_YUVout(&Codec->state, &yuv) != 0) return;
    const theora_info& info = Codec->info;
    int xShift = info.pixelformat == OC_PF_444 ? 0 : 1;
    int yShift = info.pixelformat == OC_PF_420 || (info.pixelformat != OC_PF_422 && info.pixelformat != OC_PF_444)
                     ? 1
                     : 0;
    int offsetX = static_cast<int>(info.offset_x);
    int offsetY = static_cast<int>(info.offset_y);
    uint32_t* out = FramePixels[slot].get();
    for (int y = 0; y < FrameHeight; ++y) {
        int lumaRow = std::min(offsetY + y, yuv.y_height - 1);
        int chromaRow = std::min((offsetY + y) >> yShift, yuv.uv_height - 1);
        const unsigned char* luma = yuv.y + static_cast<ptrdiff_t>(lumaRow) * yuv.y_stride;
        const unsigned char* cb = yuv.u + static_cast<ptrdiff_t>(chromaRow) * yuv.uv_stride;
        const unsigned char* cr = yuv.v + static_cast<ptrdiff_t>(chromaRow) * yuv.uv_stride;
        for (int x = 0; x < FrameWidth; ++x) {
            int lumaColumn = std::min(offsetX + x, yuv.y_width - 1);
            int chromaColumn = std::min((offsetX + x) >> xShift, yuv.uv_width - 1);
            out[x] = convertPixel(luma[lumaColumn], cb[chromaColumn], cr[chromaColumn]);
        }
        out += FrameWidth;
    }
}
