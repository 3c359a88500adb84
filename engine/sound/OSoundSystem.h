#pragma once

#include "engine/_include/ISoundSystem.h"
#include "engine/core/OCollection.h"
#include "engine/core/Singleton.h"

class OInternalSound;
namespace sndkit {
class ISoundEngine;
}

// The sound system over the sound kit. Without a kit engine (it could not
// start) the game runs on without sound: nothing loads, nothing plays.
class OSoundSystem : public ISoundSystem {
    O_SINGLETON(OSoundSystem);

public:
    // The kit's engine factory; tests put a recording kit here.
    using KitFactory = sndkit::ISoundEngine* (*)(int driver, int options, const char* deviceName,
                                                 const char* sdkVersion);
    // Null restores the real kit.
    static void SetKitFactory(KitFactory factory);
    // Looks up a message text by id (the message resources' texts).
    using MessageText = const char* (*)(const char* id);

    static bool IsInstance() { return Exists(); }

    // Starts the kit; on failure logs, shows the no-sound box with the texts
    // from `messageText` (the ids themselves when null) and stays uncreated.
    void Create(MessageText messageText);

    void DeleteAllInternalSounds() override;
    OIdx& LoadInternalSoundProto(OIdx& out, const char* file, const OInternalSoundProto::sSoundParameters& parameters,
                                 bool reuse) override;
    void ReleaseInternalSoundProto(OIdx& idx) override;
    OIdx& StartInternalSound(OIdx& out, OIdx proto, float volumePercent, float panPercent) override;
    void DeleteInternalSound(OIdx& idx) override;
    void PauseInternalSound(OIdx idx) override;
    void ContinueInternalSound(OIdx idx) override;
    void Tick(OIdx idx, float time) override;
    void Render(OIdx idx, const OVector2& position) override;
    void SetPosition(OIdx idx, float x, float y) override;
    bool IsInternalSoundFinished(OIdx idx) override;
    void SetVolumeInPercent(OIdx idx, float percent) override;
    void SetPanInPercent(OIdx idx, float percent) override;
    void SetVoiceOverVolumeInPercent(float percent) override;
    void SetMusicVolumeInPercent(float percent) override;
    void SetSoundVolumeInPercent(float percent) override;
    float GetLengthInSec(OIdx proto) override;
    void PauseAllSounds() override;
    void ContinueAllSounds() override;
    bool IsCreated() override { return Created; }

    float GetVoiceOverVolumeInPercent() const { return VoiceOverVolumeInPercent; }
    float GetMusicVolumeInPercent() const { return MusicVolumeInPercent; }
    float GetSoundVolumeInPercent() const { return SoundVolumeInPercent; }

private:
    OSoundSystem() = default;
    ~OSoundSystem() override;

    // The live entry of an index, or null after the index warning.
    OInternalSound* FindSound(OIdx idx);
    OInternalSoundProto* FindProto(OIdx idx);
    void ApplyAllVolumes();

    sndkit::ISoundEngine* EngineKit = nullptr;
    bool Created = false;
    float VoiceOverVolumeInPercent = 100.0f;
    float MusicVolumeInPercent = 100.0f;
    float SoundVolumeInPercent = 100.0f;
    OCollection<OInternalSoundProto*> InternalSoundProtoCollection;
    OCollection<OInternalSound*> InternalSoundCollection;
};
