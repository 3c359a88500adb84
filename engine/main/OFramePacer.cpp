#include "engine/main/OFramePacer.h"

#include "platform/os/Clock.h"
#include "platform/resource/KMiscTools.h"

OFramePacer::SleepFunction OFramePacer::sleep = os::SleepMilliseconds;

void OFramePacer::WaitForFrame(bool verticalSync) {
    if (verticalSync) {
        // The flip paces the frames; a later loss of sync starts afresh.
        Scheduled = false;
        return;
    }
    uint32_t now = KMiscTools::getMilliseconds();
    if (Scheduled) {
        // Differences in 32 bits: the program clock wraps.
        for (int32_t wait = static_cast<int32_t>(NextFrameMs - now); wait > 0;
             wait = static_cast<int32_t>(NextFrameMs - now)) {
            sleep(static_cast<uint32_t>(wait));
            now = KMiscTools::getMilliseconds();
        }
    }
    if (!Scheduled || now != NextFrameMs) {
        NextFrameMs = now;
        NextFrameRest = 0;
    }
    Scheduled = true;
    // One frame of 1000/60 ms: whole milliseconds, the rest in 1/60 ms.
    NextFrameMs += 1000 / FRAMES_PER_SECOND;
    NextFrameRest += 1000 % FRAMES_PER_SECOND;
    if (NextFrameRest >= FRAMES_PER_SECOND) {
        NextFrameRest -= FRAMES_PER_SECOND;
        ++NextFrameMs;
    }
}
