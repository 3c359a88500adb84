#pragma once

#include <cstdint>

#include "engine/_include/IImage.h"
#include "engine/core/OIdx.h"
#include "engine/core/OVector2.h"

class KVideo;
class OInternalVideoProto;

// One playing instance of a loaded video file. Instances of one file share
// its decoder: pausing, rewinding or seeking one moves them all. An instance
// holds a reference on its file while it lives, so the file cannot be freed
// under it by another owner letting go.
class OInternalVideo {
public:
    // The frame wait sleeps through this; tests count the sleeps instead.
    using SleepFunction = void (*)(uint32_t milliseconds);
    static void SetSleepFunction(SleepFunction function);  // null: real sleep

    // Starts the shared decoder.
    OInternalVideo(OInternalVideoProto* proto, OIdx protoIdx);
    ~OInternalVideo();
    OInternalVideo(const OInternalVideo&) = delete;
    OInternalVideo& operator=(const OInternalVideo&) = delete;

    void SetPauseIndividually(bool paused);
    void SetPauseAll(bool paused);
    // A looping file starts over once it has finished.
    void Update();
    bool IsFinished() const;
    void Blit(const OVector2& position);
    // Opacity, angle, flips and centre offset; no scaling.
    void BlitEx(const OVector2& position, const IImage::sBlitExParameters& parameters);
    void SetBlend(int32_t source, int32_t destination);
    void SetLifeTime(float seconds);
    float GetLifeTime() const;

    OInternalVideoProto* GetProto() const { return Proto; }
    OIdx GetProtoIdx() const { return ProtoIdx; }

private:
    struct sDraw {
        float opacity = 1.0f;
        float angle = 0.0f;
        bool flipX = false;
        bool flipY = false;
        OVector2 centre;
    };

    bool WaitForFrame();
    void Draw(const OVector2& position, const sDraw& draw);

    OInternalVideoProto* Proto;
    OIdx ProtoIdx;
    KVideo* VideoInstance = nullptr;
    bool PausedIndividually = false;
    bool PausedAll = false;
};
