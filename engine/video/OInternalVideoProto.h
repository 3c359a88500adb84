#pragma once

// One loaded video file of the video system, shared by its playing instances.
class OInternalVideoProto {
public:
    struct sVideoParameters {
        bool Localized = false;
        bool Loop = false;
        bool Preload = false;   // read the whole file into memory first
        bool Seekable = false;  // build the time-to-frame table
        // Drawn size: right - left and bottom - top when the width is above 0.
        float StretchRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    };
};
