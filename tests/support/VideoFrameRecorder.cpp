/*
 * Swaps the OpenGL graphic maker for one that creates recording graphics and remembers the newest
 * in a file-wide pointer, and makes the video player's sleeps return at once, undoing both on
 * destruction.
 */
#include "tests/support/VideoFrameRecorder.h"

#include <cstdint>

#include "platform/KDuvo.h"
#include "platform/video/KVideo.h"

namespace testsupport {

namespace {

// Not owned: the player deletes the picture, so the pointer may dangle once that player is gone.
RecordingGraphic* gLatest = nullptr;

KGraphic* MakeRecordingGraphic() {
    gLatest = new RecordingGraphic;
    return gLatest;
}

void NoSleep(uint32_t) {}

}  // namespace

VideoFrameRecorder::VideoFrameRecorder() {
    gLatest = nullptr;
    KDuvo::rendererKind = K_RENDERER_OPENGL;
    KDuvo::setMakers(K_RENDERER_OPENGL, MakeRecordingGraphic, nullptr);
    KVideo::setSleepFunction(NoSleep);
}

VideoFrameRecorder::~VideoFrameRecorder() {
    KDuvo::setMakers(K_RENDERER_OPENGL, nullptr, nullptr);
    KVideo::setSleepFunction(nullptr);
    gLatest = nullptr;
}

RecordingGraphic* VideoFrameRecorder::Latest() { return gLatest; }

void VideoFrameRecorder::Forget() { gLatest = nullptr; }

}  // namespace testsupport
