/*
 * Paces the flip to a maximum frame rate and keeps a running mean of the last eight frame times.
 * pace sleeps in 1 ms steps until the frame period has passed, and record enters the interval into
 * the average. Both measure from lastFrameTime, which only record and reset change.
 */
#include "platform/gl/KGLFrameTiming.h"

#include <algorithm>
#include <iterator>

#include "platform/os/Clock.h"
#include "platform/resource/KMiscTools.h"

KGLFrameTiming::SleepFunction KGLFrameTiming::sleep = os::SleepMilliseconds;

void KGLFrameTiming::reset() {
    lastFrameTime = -1;
    meanFrameTime = 0;
    frameTimeCount = 0;
    // The mean divides the sum of all slots by the count, so slots from
    // before the reset would inflate it until they were pushed out.
    std::fill(std::begin(frameTimes), std::end(frameTimes), 0.0);
}

float KGLFrameTiming::getFrameTimeMs() const {
    // While the mean is 0, as before any interval is recorded, a 60 Hz frame of about 16.67 ms is
    // reported instead.
    return meanFrameTime > 0 ? static_cast<float>(meanFrameTime) : 1000.0f / 60.0f;
}

uint32_t KGLFrameTiming::pace(uint32_t now) {
    if (maxFrameRate <= 0 || lastFrameTime == -1) return now;
    const float period = 1000.0f / static_cast<float>(maxFrameRate);
    // At 60 fps the period is 16.67; with carry 0 the target is 16, and an elapsed 16 leaves carry
    // 0.67, so the next target is 17 and the truncated fractions are not lost.
    const int32_t target = static_cast<int32_t>(carry + period);
    int32_t elapsed;
    for (;;) {
        // At least 1, so a clock that has not moved still counts as time passing and carry cannot
        // grow without bound.
        elapsed = std::max(since(now), 1);
        if (elapsed >= target) break;
        sleep(1);
        now = KMiscTools::getMilliseconds();
    }
    carry = carry + period - static_cast<float>(elapsed);
    return now;
}

void KGLFrameTiming::record(uint32_t now) {
    // The first frame after reset has no predecessor and enters 0; a stall longer than 2000 ms
    // counts as 2000.
    const int32_t dt = lastFrameTime == -1 ? 0 : std::clamp(since(now), 0, 2000);
    lastFrameTime = static_cast<int32_t>(now);
    std::copy(std::begin(frameTimes) + 1, std::end(frameTimes), std::begin(frameTimes));
    frameTimes[7] = dt;
    frameTimeCount = std::min(frameTimeCount + 1, 8);
    double sum = 0;
    for (double t : frameTimes) sum += t;
    // Divides by the number of frames recorded, up to 8, so the mean is right before the window
    // fills; reset zeroes the slots so the unfilled ones add nothing.
    meanFrameTime = sum / frameTimeCount;
}
