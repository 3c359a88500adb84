#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>

#include "platform/resource/KList.h"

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

    bool hasVideoStream() const { return IsOpen; }
    int getFrameWidth() const { return FrameWidth; }
    int getFrameHeight() const { return FrameHeight; }
    bool isFinished() const { return Finished; }
    bool isFrameReady() const { return FrameReady; }
    // Paused players show no new frame however long one waits.
    bool isPaused() const { return PauseMs != -1; }
    KGraphic* getFrameGraphic() const { return FramePicture.get(); }
    double getLengthSeconds() const { return Length; }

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
    // Names are cut to this in the logs.
    static constexpr int kFileNameSize = 260;

    struct sCodec;

    // The steps of open.
    bool readStreamHeaders();
    void checkStreamInfo();
    void scanSeekMap();
    bool startDecoder();

    static void decoderMain(void* user, int32_t argument);
    void decoderLoop();
    void decodeStep(int slot, uint32_t stepGeneration);
    bool decoderIdle() const;
    void restartFromBeginning();
    int32_t readAfterSeek(int32_t position);
    bool pageIntoStream();
    void convertFrame(int slot);
    void clearCodec();
    void freeFrames();

    std::unique_ptr<KSysThread> Thread;
    std::unique_ptr<KSysLock> Lock;
    std::atomic<bool> StopRequest{false};
    std::atomic<double> PlayTime{0.0};
    bool IsOpen = false;
    bool VideoStarved = true;
    std::atomic<bool> EndOfStream{false};
    std::atomic<int32_t> SeekPosition{-1};
    bool Finished = false;
    bool FrameReady = false;
    std::unique_ptr<KGraphic> FramePicture;
    int32_t StartMs = -1;
    int32_t LastMs = -1;
    int32_t PauseMs = -1;
    std::unique_ptr<sCodec> Codec;
    int32_t TheoraHeaders = 0;  // Theora header packets read; 0: no Theora stream
    int32_t PostProcessLevel = 0;
    int32_t PostProcessLevelMax = 0;
    int32_t PostProcessChange = 0;
    std::atomic<double> MaxFrameTime{0.0};
    double Length = -1.0;
    std::deque<int> DecodedQueue;
    std::deque<int> FreeQueue;
    std::map<double, int32_t> SeekMap;
    double FrameTime[kFrameSlots] = {};
    std::unique_ptr<uint32_t[]> FramePixels[kFrameSlots];
    double SeekOffset = 0.0;
    char FileName[kFileNameSize] = {};

    int FrameWidth = 0;
    int FrameHeight = 0;
    // Rewinds are counted; the decoder carries each one out on its own
    // thread, and a frame decoded across a rewind is thrown away.
    std::atomic<uint32_t> Generation{0};
    uint32_t DecoderGeneration = 0;
    int DecoderSlot = -1;  // the slot the decoder is filling, in neither queue
    std::condition_variable_any Signal;
};
