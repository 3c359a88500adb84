/*
 * Opens one video file as a decoder owned by the proto and reports its drawn size and length.
 * After opening, the decoder is left paused; when opening fails, it is null again.
 */
#include "engine/video/OInternalVideoProto.h"

#include "engine/core/OFileSystem.h"
#include "engine/main/Logger/ILogger.h"
#include "platform/video/KVideo.h"

OInternalVideoProto::OInternalVideoProto() = default;

// Defined here, where KVideo is a complete type, because the unique_ptr's delete needs the full
// type.
OInternalVideoProto::~OInternalVideoProto() = default;

bool OInternalVideoProto::Load(const char* file, const sVideoParameters& parameters) {
    FileName = file;
    VideoParameters = parameters;
    O_ASSERT(!VideoSourceVantik);
    VideoSourceVantik = std::make_unique<KVideo>();
    // Videos are loose files below the home folder, never inside archives.
    const char* path = OFileSystem::MakeHomePath(file, true);
    if (!VideoSourceVantik->open(path, VideoParameters.Preload, VideoParameters.Seekable)) {
        O_WARNING("Error during video file loading: '%s'", file);
        VideoSourceVantik.reset();
        return false;
    }
    VideoSourceVantik->pause();
    return true;
}

float OInternalVideoProto::GetWidth() const {
    // A stretch rect of {10, 20, 330, 260} gives 320 here and 240 in GetHeight whatever the frame
    // size; without a stretch, a file with no video stream gives 0.
    if (StretchWidth() > 0.0f) return StretchWidth();
    O_ASSERT(VideoSourceVantik);
    if (!VideoSourceVantik->hasVideoStream()) return 0.0f;
    return static_cast<float>(VideoSourceVantik->getFrameWidth());
}

float OInternalVideoProto::GetHeight() const {
    if (StretchHeight() > 0.0f) return StretchHeight();
    O_ASSERT(VideoSourceVantik);
    if (!VideoSourceVantik->hasVideoStream()) return 0.0f;
    return static_cast<float>(VideoSourceVantik->getFrameHeight());
}

float OInternalVideoProto::GetLengthInSec() const {
    O_ASSERT(VideoSourceVantik);
    if (!VideoParameters.Seekable) O_WARNING("Video file must be opened with seekable parameter to use this feature!");
    const double length = VideoSourceVantik->getLengthSeconds();
    // A negative length from the decoder becomes 0.
    return length >= 0.0 ? static_cast<float>(length) : 0.0f;
}
