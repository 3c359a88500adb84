#pragma once

#include <SDL_audio.h>
#include <SDL_mixer.h>

#include <memory>
#include <vector>

#include "_sdk/soundkit/ISoundEngine.h"

namespace sndkit {

class SdlSound;
class SdlSoundSource;

// The engine over SDL2_mixer: the device runs 44.1 kHz 16-bit stereo,
// channels grow on demand, and a table of channel owners (written under the
// audio lock, by the mixer's done report too) keeps a finished sound away
// from its channel's next sound. One engine at a time: the mixer is global.
class SdlSoundEngine : public ISoundEngine {
public:
    // Null with a "Sound: " line when the device does not open.
    static SdlSoundEngine* open(const char* deviceName);
    static bool isOpen() { return Current != nullptr; }

    ISoundSource* addSoundSourceFromFile(const char* path, int streamMode, bool preload) override;
    ISound* play2D(ISoundSource* source, bool looped, bool startPaused, bool track, bool enableSoundEffects) override;
    void removeSoundSource(ISoundSource* source) override;
    void setAllSoundsPaused(bool paused) override;
    void drop() override;

    // The device's own lock, the one the mixer thread holds while it mixes.
    class AudioLock {
    public:
        explicit AudioLock(SdlSoundEngine& engine) : Device(engine.Device) { SDL_LockAudioDevice(Device); }
        ~AudioLock() { SDL_UnlockAudioDevice(Device); }
        AudioLock(const AudioLock&) = delete;
        AudioLock& operator=(const AudioLock&) = delete;

    private:
        SDL_AudioDeviceID Device;
    };

    // Under the audio lock.
    const SdlSound* channelOwner(int channel) const;
    void dropSound(SdlSound* sound);

private:
    SdlSoundEngine();
    ~SdlSoundEngine() override;

    int takeChannel();
    bool startOnChannel(SdlSound& sound, SdlSoundSource& source, bool looped, bool startPaused);
    void collectFinished();
    static void ChannelDone(int channel);

    static inline SdlSoundEngine* Current = nullptr;

    SDL_AudioDeviceID Device = 0;
    std::vector<SdlSound*> Owners;  // by channel
    std::vector<std::unique_ptr<SdlSoundSource>> Sources;
    std::vector<std::unique_ptr<SdlSound>> Sounds;
    std::vector<uint8_t> Silence;
    Mix_Chunk SilentChunk{};
};

}  // namespace sndkit
