/*
 * Makes the player's sleep a no-op and the video system's sleep one that counts calls and waits
 * for each listed decoder to go idle.
 */
#include "tests/support/VideoSleeps.h"

#include <cstdint>

#include "engine/video/OInternalVideo.h"
#include "platform/video/KVideo.h"

namespace testsupport {

namespace {

// Only a hung decoder takes this long.
constexpr uint32_t kDecoderWaitMs = 20000;

// Shared by every instance; the constructor and Reset zero it.
int gCount = 0;

void NoSleep(uint32_t) {}

void CountedSleep(uint32_t) {
    ++gCount;
    // The 20-second bound only ends a wait on a decoder that never goes idle.
    for (KVideo* video : KVideo::list) video->waitForDecoderIdle(kDecoderWaitMs);
}

}  // namespace

VideoSleeps::VideoSleeps() {
    gCount = 0;
    KVideo::setSleepFunction(NoSleep);
    OInternalVideo::SetSleepFunction(CountedSleep);
}

VideoSleeps::~VideoSleeps() {
    KVideo::setSleepFunction(nullptr);
    OInternalVideo::SetSleepFunction(nullptr);
}

int VideoSleeps::Count() { return gCount; }

void VideoSleeps::Reset() { gCount = 0; }

}  // namespace testsupport
