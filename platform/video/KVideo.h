#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>

#include "platform/resource/KList.h"
#include "platform/resource/KResource.h"

class KGraphic;
class KSysLock;
class KSysThread;

// Plays an Ogg Theora video into one picture. open reads the stream headers
// and starts a decoder thread, which turns packets into 32-bit frames in a
// ring of eight slots and drops frames that are already late; update, called
// regularly on the main thread, uploads the frame that is due by the
// player's clock. Only the Theora stream is read: videos play without sound.
class KVideo : public KObjectListable {
public:
    static constexpr int kFrameSlots = 8;

    // Every video, in creation order.
    static KList<KVideo> list;

    KVideo();
    ~KVideo() override;
    KVideo(const KVideo&) = delete;
    KVideo& operator=(const KVideo&) = delete;

    // Only ".ogv" and ".ogg" files. A file without a Theora stream opens
    // (true) but stays closed: update then does nothing.
    bool open(const char* path, bool preload, bool seekable);
    void close();
    // Uploads at most one due frame; notices the end of the video.
    void update();
    void rewind();
    void pause();
    void resume();
    // Continues at the first scanned position at or after the time (only
    // after a seekable open).
    void seekToTime(double seconds);

    double getClockSeconds();
    double getPlayTimeSeconds();

    bool hasVideoStream() const { return isOpen; }
    int getFrameWidth() const { return frameWidth; }
    int getFrameHeight() const { return frameHeight; }
    bool isFinished() const { return finished; }
    bool isFrameReady() const { return frameReady; }
    KGraphic* getFrameGraphic() const { return framePicture; }
    double getLengthSeconds() const { return length; }

    // One Y'CbCr sample as 32-bit red, green, blue, alpha bytes (ITU-R BT.601,
    // studio range).
    static uint32_t convertPixel(int y, int cb, int cr);

    // Waits in the main thread's sleeps (open and update); tests replace it.
    using SleepFunction = void (*)(uint32_t milliseconds);
    static void setSleepFunction(SleepFunction function);  // null: real sleep

    // Blocks until the decoder can do no more without the main thread (every
    // slot decoded, or the end of the data reached) or the timeout passes;
    // false on timeout. For tests, which must not guess with sleeps.
    bool waitForDecoderIdle(uint32_t timeoutMs);

private:
    struct Codec;

    static void decoderMain(void* user, int32_t argument);
    void decoderLoop();
    void decodeStep(int slot, uint32_t stepGeneration);
    bool decoderIdle() const;
    void restartFromBeginning();
    int32_t readBlock();
    int32_t readAfterSeek(int32_t position);
    void moveReadPosition(int32_t position);
    bool pageIntoStream();
    void convertFrame(int slot);
    void clearCodec();
    void freeFrames();

    KSysThread* thread = nullptr;
    KSysLock* lock = nullptr;
    std::atomic<bool> stopRequest{false};
    std::atomic<double> playTime{0.0};
    KResource file;
    uint8_t* preloaded = nullptr;
    int32_t preloadedSize = 0;
    int32_t preloadedPos = 0;
    int64_t fileSize = 0;  // streamed files: reads stop exactly at the end
    int64_t filePos = 0;
    bool isOpen = false;
    bool videoStarved = true;
    std::atomic<bool> endOfStream{false};
    std::atomic<int32_t> seekPosition{-1};
    bool finished = false;
    bool frameReady = false;
    KGraphic* framePicture = nullptr;
    int32_t startMs = -1;
    int32_t lastMs = -1;
    int32_t pauseMs = -1;
    Codec* codec;
    int32_t theoraFound = 0;
    int32_t ppLevel = 0;
    int32_t ppLevelMax = 0;
    int32_t ppChange = 0;
    std::atomic<double> maxFrameTime{0.0};
    double length = -1.0;
    std::deque<int> decodedQueue;
    std::deque<int> freeQueue;
    std::map<double, int32_t> seekMap;
    double frameTime[kFrameSlots] = {};
    uint32_t* framePixels[kFrameSlots] = {};
    double seekOffset = 0.0;
    char fileName[260] = {};

    int frameWidth = 0;
    int frameHeight = 0;
    // Rewinds are counted; the decoder carries each one out on its own
    // thread, and a frame decoded across a rewind is thrown away.
    std::atomic<uint32_t> generation{0};
    uint32_t decoderGeneration = 0;
    int decoderSlot = -1;  // the slot the decoder is filling, in neither queue
    std::condition_variable_any signal;
};
