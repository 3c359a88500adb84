#pragma once

namespace testsupport {

// Replaces the video player's and the video system's sleeps while it lives.
// The player's never wait; each sleep of the frame wait is counted and lets
// every decoder finish what it can do (a condition, not a time), so a frame
// that can come has come when the sleep returns.
class VideoSleeps {
public:
    VideoSleeps();
    ~VideoSleeps();
    VideoSleeps(const VideoSleeps&) = delete;
    VideoSleeps& operator=(const VideoSleeps&) = delete;

    // Frame-wait sleeps since construction (or the last Reset).
    static int Count();
    static void Reset();
};

}  // namespace testsupport
