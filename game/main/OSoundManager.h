#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Singleton.h"
#include "engine/core/resourcemanager/ISoundGroupHook.h"

class OSound;
class OSoundProto;
class OXmlData;
class OXmlDataElement;

// The game's front to the sound system: every sound by id from "sounds.xml"
// and "sounds_ce.xml", loaded and unloaded group by group, the ambient
// channel with its cross-fade, and the profile's master volumes. Music,
// effects, positional volume and pan and sound tracks are not built yet:
// their sounds load into their tables but nothing plays them, and "track"
// children are passed over.
class OSoundManager final : public ISoundGroupHook {
    O_SINGLETON(OSoundManager);

public:
    // One loaded sound; owns its prototype and its sound.
    struct sSoundData {
        OSoundProto* SoundProto = nullptr;
        OSound* Sound = nullptr;
    };
    // One channel's cross-fade: the sound going down and the one coming up
    // run at the same time.
    struct sSoundFade {
        explicit sSoundFade(float seconds) : FadeInSec(seconds) {}

        // One step of both; a full fade-in takes FadeInSec at 30 ticks a second.
        void Tick();
        // Drops the sound from either slot.
        void Forget(OSound* sound);

        OSound* FadeOutSound = nullptr;
        float FadeOutVolume = 0.0f;
        OSound* FadeInSound = nullptr;
        float FadeInVolume = 0.0f;
        float FadeInSec;  // > 0
    };
    using SoundTable = std::map<std::string, sSoundData>;

    static constexpr float kTickIntervalMs = 33.333332f;
    static constexpr const char* kSoundsFile = "sounds.xml";
    static constexpr const char* kSoundsCeFile = "sounds_ce.xml";
    static constexpr const char* kSoundsRoot = "sounds";

    // Loads both documents; no group is loaded yet.
    void Create();
    // Once a frame, after the engine's frame: at most one tick per interval.
    void Update();
    void Tick();

    // The named group of "sounds.xml", then of "sounds_ce.xml".
    void LoadGroup(const char* groupName) override;
    void UnloadGroup(const char* groupName) override;
    // A group missing from the document is no error.
    void LoadGroupInternal(OXmlData* document, const char* groupName);
    void UnloadGroupInternal(OXmlData* document, const char* groupName);

    void PlayAmbient(const char* id, bool fade);
    void StopAmbient(const char* id, bool fade);
    // A sound that is fading out still plays.
    bool IsAmbientPlaying(const char* id);

    // The active profile's volumes to the sound system's master volumes.
    void ApplyVoiceVolume();
    void ApplyMusicVolume();
    void ApplySfxVolume();

    uint64_t LastTickTime = 0;  // 0: never ticked
    SoundTable MusicTable;
    SoundTable EffectTable;
    SoundTable AmbientTable;
    OXmlData* SoundsXmlData = nullptr;
    OXmlData* SoundsCeXmlData = nullptr;
    sSoundFade MusicFade{6.0f};
    sSoundFade AmbientFade{3.0f};
    sSoundFade EffectFade{1.5f};

private:
    OSoundManager();
    // Deletes every sound (the sound system must not outlive one) and gives
    // both documents back.
    ~OSoundManager();

    // The table a "type" code belongs to.
    SoundTable& TableOf(int32_t type);
    void LoadSound(const OXmlDataElement& element);
    void UnloadSound(const char* id);
    // Whether the sound has an instance that has not finished.
    static bool IsSoundPlaying(OSound* sound);
    static void StopChannel(OSound* sound, sSoundFade& fade, bool withFade);
    static void PlayChannel(OSound* sound, sSoundFade& fade, bool withFade);
};
