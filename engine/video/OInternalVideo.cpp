#include "engine/video/OInternalVideo.h"

#include "engine/main/Logger/ILogger.h"
#include "engine/video/OInternalVideoProto.h"
#include "platform/KGraphic.h"
#include "platform/os/Clock.h"
#include "platform/video/KVideo.h"

namespace {

// The frame wait looks again after this long ...
constexpr uint32_t kFrameWaitSleepMs = 5;
// ... and gives up after a second: a damaged stream or a stuck decoder must
// not freeze the game.
constexpr int kFrameWaitMaxSleeps = 1000 / kFrameWaitSleepMs;
// The highest blend factor code the pictures know.
constexpr int32_t kLastBlendFactor = K_BLEND_ONE_MINUS_SRC_COLOR;

OInternalVideo::SleepFunction gSleep = nullptr;

void Sleep(uint32_t milliseconds) {
    if (gSleep) gSleep(milliseconds);
    else os::SleepMilliseconds(milliseconds);
}

bool IsBlendFactor(int32_t code) { return code >= K_BLEND_ZERO && code <= kLastBlendFactor; }

}  // namespace

void OInternalVideo::SetSleepFunction(SleepFunction function) { gSleep = function; }

OInternalVideo::OInternalVideo(OInternalVideoProto* proto, OIdx protoIdx) : Proto(proto), ProtoIdx(protoIdx) {
    KVideo* VideoSourceVantik = Proto->GetDecoder();
    O_ASSERT(VideoSourceVantik);
    VideoInstance = VideoSourceVantik;
    O_ASSERT(VideoInstance);
    Proto->AddRef();
    VideoInstance->resume();
}

OInternalVideo::~OInternalVideo() { Proto->Release(); }

void OInternalVideo::SetPauseIndividually(bool paused) {
    PausedIndividually = paused;
    if (PausedAll) return;
    if (paused) VideoInstance->pause();
    else VideoInstance->resume();
}

void OInternalVideo::SetPauseAll(bool paused) {
    PausedAll = paused;
    if (PausedIndividually) return;
    if (paused) VideoInstance->pause();
    else VideoInstance->resume();
}

void OInternalVideo::Update() {
    VideoInstance->update();
    if (Proto->GetVideoParameters().Loop && VideoInstance->isFinished()) {
        VideoInstance->rewind();
        VideoInstance->update();
    }
}

bool OInternalVideo::IsFinished() const { return VideoInstance->isFinished(); }

// True once the shared picture holds a frame. The wait ends without one when
// the file has no video stream, the decoder is paused (no frame can come),
// the decoder has finished or a second has passed; a file that timed out is
// not waited for again until it shows a frame.
bool OInternalVideo::WaitForFrame() {
    if (!VideoInstance->hasVideoStream()) return false;
    if (VideoInstance->isFrameReady()) {
        Proto->GivesNoFrame = false;
        return true;
    }
    if (Proto->GivesNoFrame || VideoInstance->isPaused()) return false;
    for (int sleeps = 0;; ++sleeps) {
        if (VideoInstance->isFinished() || sleeps == kFrameWaitMaxSleeps) break;
        Update();
        if (VideoInstance->isFrameReady()) return true;
        Sleep(kFrameWaitSleepMs);
    }
    Proto->GivesNoFrame = true;
    if (!Proto->NoFrameReported) {
        Proto->NoFrameReported = true;
        O_WARNING("Video '%s' gives no frame", Proto->GetFileName().c_str());
    }
    return false;
}

void OInternalVideo::Draw(const OVector2& position, const sDraw& draw) {
    const float frameWidth = static_cast<float>(VideoInstance->getFrameWidth());
    const float frameHeight = static_cast<float>(VideoInstance->getFrameHeight());
    const float* stretch = Proto->GetVideoParameters().StretchRect;
    float width = frameWidth, height = frameHeight;
    if (stretch[2] - stretch[0] > 0.0f) {
        width = stretch[2] - stretch[0];
        height = stretch[3] - stretch[1];
    }
    VideoInstance->getFrameGraphic()->blitRegionStretched(0.0f, 0.0f, frameWidth, frameHeight, position.x,
                                                          position.y, position.x + width, position.y + height,
                                                          draw.opacity, draw.angle, draw.flipX, draw.flipY,
                                                          draw.centre.x, draw.centre.y);
}

void OInternalVideo::Blit(const OVector2& position) {
    if (WaitForFrame()) Draw(position, sDraw());
}

void OInternalVideo::BlitEx(const OVector2& position, const IImage::sBlitExParameters& parameters) {
    if (!WaitForFrame()) return;
    sDraw draw;
    draw.opacity = parameters.Alpha;
    // The picture turns the other way round; 0 - a keeps a zero angle +0.
    draw.angle = 0.0f - parameters.Angle;
    draw.flipX = parameters.FlipX;
    draw.flipY = parameters.FlipY;
    draw.centre = parameters.CenterPosDelta;
    Draw(position, draw);
}

void OInternalVideo::SetBlend(int32_t source, int32_t destination) {
    if (!IsBlendFactor(source)) source = K_BLEND_SRC_ALPHA;
    if (!IsBlendFactor(destination)) destination = K_BLEND_ONE;
    if (WaitForFrame()) VideoInstance->getFrameGraphic()->setBlendFactors(source, destination);
}

void OInternalVideo::SetLifeTime(float seconds) {
    if (Proto->GetVideoParameters().Seekable) VideoInstance->seekToTime(seconds);
}

float OInternalVideo::GetLifeTime() const {
    if (!Proto->GetVideoParameters().Seekable || !VideoInstance->isFrameReady()) return 0.0f;
    return static_cast<float>(VideoInstance->getPlayTimeSeconds());
}
