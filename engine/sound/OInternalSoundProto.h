#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ORefObject.h"

namespace sndkit {
class ISound;
class ISoundEngine;
class ISoundSource;
}  // namespace sndkit

// One loaded sound file: the kit's source, kept while referenced.
class OInternalSoundProto : public virtual ORefObject {
public:
    // Sound kinds (Type).
    static constexpr int32_t kMusic = 1;
    static constexpr int32_t kSfx = 2;
    static constexpr int32_t kSfxStream = 3;
    static constexpr int32_t kSfxVoiceOver = 4;
    static constexpr int32_t kAmbient = 5;
    static constexpr int32_t kAmbientMusic = 6;

    struct sSoundParameters {
        bool Stream = false;
        bool Loop = false;
        float VolumeInPercent = 100.0f;
        int32_t Type = 0;
    };

    OInternalSoundProto() = default;
    // Removes the kit source.
    ~OInternalSoundProto() override;

    // Adds the file below the home folder as a kit source; false (warned)
    // when the kit refuses it.
    bool Load(const sSoundParameters& parameters, const char* file, sndkit::ISoundEngine* engineKit);
    // The file's volume under its kind's master volume.
    float GetSoundVolumeInPercent() const;
    // A new kit sound, paused; null when the kit gives none.
    sndkit::ISound* CreateInstance() const;
    float GetLengthInSec() const;

    const std::string& GetFileName() const { return FileName; }
    const sSoundParameters& GetSoundParameters() const { return SoundParameters; }

private:
    sndkit::ISoundEngine* EngineKit = nullptr;
    sndkit::ISoundSource* SoundSourceKit = nullptr;
    std::string FileName;
    sSoundParameters SoundParameters;
};
