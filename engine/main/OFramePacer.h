#pragma once

#include <cstdint>

// Spaces the frames of a window whose flip does not wait for the display's
// vertical blank (the swap interval could not be set): without a wait the
// main loop would draw as fast as it can and keep the processor busy. Frames
// start at most every 1/60 s of the program clock, the rate of the game's
// logical clock; a frame that starts late moves the schedule on instead of
// hurrying the frames after it.
class OFramePacer {
public:
    using SleepFunction = void (*)(uint32_t milliseconds);
    // The wait; tests replace it with one that moves a fake clock.
    static SleepFunction sleep;

    static constexpr uint32_t FRAMES_PER_SECOND = 60;

    // Called before each frame is drawn: without vertical sync, waits until
    // the frame's time; with it, returns at once.
    void WaitForFrame(bool verticalSync);

private:
    bool Scheduled = false;
    uint32_t NextFrameMs = 0;  // program clock at which the next frame may start
    uint32_t NextFrameRest = 0;  // and this many 1/60 ms beyond it
};
