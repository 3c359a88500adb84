#pragma once

#include <memory>
#include <string>

#include "engine/core/ORefObject.h"

class KVideo;

// One loaded video file of the video system: its decoder, shared by every
// playing instance of the file. The decoder waits paused until an instance
// starts.
class OInternalVideoProto : public virtual ORefObject {
public:
    struct sVideoParameters {
        bool Localized = false;
        bool Loop = false;
        bool Preload = false;   // read the whole file into memory first
        bool Seekable = false;  // build the time-to-frame table
        // Drawn size: right - left and bottom - top when the width is above 0.
        float StretchRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    };

    OInternalVideoProto();
    ~OInternalVideoProto() override;
    OInternalVideoProto(const OInternalVideoProto&) = delete;
    OInternalVideoProto& operator=(const OInternalVideoProto&) = delete;

    // Opens the file below the home folder (loose files only); false, with a
    // warning, when it does not open.
    bool Load(const char* file, const sVideoParameters& parameters);

    float GetWidth() const;
    float GetHeight() const;
    float GetLengthInSec() const;

    KVideo* GetDecoder() const { return VideoSourceVantik.get(); }
    const std::string& GetFileName() const { return FileName; }
    const sVideoParameters& GetVideoParameters() const { return VideoParameters; }

    // A file whose decoder stopped giving frames is drawn without waiting
    // until it shows one again; it is reported once.
    bool GivesNoFrame = false;
    bool NoFrameReported = false;

private:
    float StretchWidth() const { return VideoParameters.StretchRect[2] - VideoParameters.StretchRect[0]; }
    float StretchHeight() const { return VideoParameters.StretchRect[3] - VideoParameters.StretchRect[1]; }

    std::unique_ptr<KVideo> VideoSourceVantik;
    std::string FileName;
    sVideoParameters VideoParameters;
};
