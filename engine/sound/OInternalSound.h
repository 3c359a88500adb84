#pragma once

namespace sndkit {
class ISound;
}
class OInternalSoundProto;

// One playing sound of a loaded file. It plays from its construction until
// its deletion, which stops it.
class OInternalSound {
public:
    // Starts the proto's sound with the instance volume and the pan.
    OInternalSound(OInternalSoundProto* proto, float volumePercent, float panPercent);
    ~OInternalSound();
    OInternalSound(const OInternalSound&) = delete;
    OInternalSound& operator=(const OInternalSound&) = delete;

    // Instance volume x file volume x master volume, 0..1, to the kit.
    void ApplyVolume();
    void SetVolumeInPercent(float percent);
    void SetPanInPercent(float percent);
    void Pause();
    void Continue();
    bool IsFinished() const;

private:
    OInternalSoundProto* Proto;  // not referenced: the system outlives no proto in use
    sndkit::ISound* SoundInstance = nullptr;
    float VolumeInPercent = 100.0f;
};
