#pragma once

#include "tests/support/RecordingGraphic.h"

namespace testsupport {

// While it lives, the video player's frame pictures are recording pictures
// of the OpenGL kind and its sleeps return at once.
class VideoFrameRecorder {
public:
    VideoFrameRecorder();
    ~VideoFrameRecorder();
    VideoFrameRecorder(const VideoFrameRecorder&) = delete;
    VideoFrameRecorder& operator=(const VideoFrameRecorder&) = delete;

    // The picture made last (owned by its player); null before the first
    // and after Forget.
    static RecordingGraphic* Latest();
    static void Forget();
};

}  // namespace testsupport
