#pragma once

#include <cstdint>

// Frame pacing and frame-time averaging of the OpenGL window's flip.
struct KGLFrameTiming {
    using SleepFunction = void (*)(uint32_t milliseconds);
    // The pacing wait; tests replace it with one that moves a fake clock.
    static SleepFunction sleep;

    int32_t maxFrameRate = 0;    // 0 = no pacing
    int32_t lastFrameTime = -1;  // ms of the clock, -1 = none yet
    float carry = 0;             // ms the previous frames ran over or under
    double frameTimes[8] = {};
    int32_t frameTimeCount = 0;
    double meanFrameTime = 0;

    void reset();
    float getFrameTimeMs() const;
    // Waits until 1000 / maxFrameRate ms have passed since the last frame,
    // carrying the difference into the next frame. Returns the clock after
    // the wait.
    uint32_t pace(uint32_t now);
    // Enters the time since the last frame (clamped to 0..2000 ms) into the
    // average and makes now the last frame time.
    void record(uint32_t now);
    // ms since the last frame, across a wrap of the 32-bit clock.
    int32_t since(uint32_t now) const {
        return static_cast<int32_t>(now - static_cast<uint32_t>(lastFrameTime));
    }
};
