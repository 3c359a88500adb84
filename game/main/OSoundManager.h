#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "engine/core/ORect.h"
#include "engine/core/OVector2.h"
#include "engine/core/Singleton.h"
#include "engine/core/resourcemanager/ISoundGroupHook.h"

class OSound;
class OSoundProto;
class OSoundTrack;
class OXmlData;
class OXmlDataElement;

// The game's front to the sound system: every sound and sound track by id
// from "sounds.xml" and "sounds_ce.xml", loaded and unloaded group by group;
// music, ambient sounds and effects with their cross-fades, the volume and
// pan of an effect from its place on the logical screen, the tracks, and the
// profile's master volumes. Unknown ids do nothing and say nothing.
class OSoundManager final : public ISoundGroupHook {
    O_SINGLETON(OSoundManager);

public:
    // One loaded sound; owns its prototype and its sound.
    struct sSoundData {
        // Stops and deletes the sound, then its prototype.
        void Delete();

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
    using TrackTable = std::map<std::string, std::unique_ptr<OSoundTrack>>;

    static constexpr float kTickIntervalMs = 33.333332f;
    static constexpr const char* kSoundsFile = "sounds.xml";
    static constexpr const char* kSoundsCeFile = "sounds_ce.xml";
    static constexpr const char* kSoundsRoot = "sounds";
    static constexpr float MAX_PAN = 30.0f;

    // A fade-out's step at a volume: fast from 100 to 50, slower to 10,
    // slowest below 10.
    static float FadeOutStep(float step, float volume);

    // Loads both documents; no group is loaded yet.
    void Create();
    // Once a frame, after the engine's frame: at most one tick per interval.
    void Update();
    void Tick();

    // The named group of "sounds.xml", then of "sounds_ce.xml".
    void LoadGroup(const char* groupName) override;
    void UnloadGroup(const char* groupName) override;
    // A group missing from the document is no error. A track id already
    // loaded keeps its track, and the sounds that track holds are not
    // loaded again: a group loaded twice leaves a playing track playing.
    void LoadGroupInternal(OXmlData* document, const char* groupName);
    // Tracks stay loaded until the manager goes.
    void UnloadGroupInternal(OXmlData* document, const char* groupName);

    // Cross-fade: StopMusic (old, true), then PlayMusic (new, true).
    void PlayMusic(const char* id, bool fade);
    void StopMusic(const char* id, bool fade);
    // Music that is fading out still plays.
    bool IsMusicPlaying(const char* id);
    OSound* GetMusic(const char* id);

    void PlayAmbient(const char* id, bool fade);
    void StopAmbient(const char* id, bool fade);
    // A sound that is fading out still plays.
    bool IsAmbientPlaying(const char* id);

    // Full volume, with the pan last set. keepIfPlaying leaves an effect
    // alone that plays and is not fading out.
    void PlaySfx(const char* id, bool keepIfPlaying);
    // Volume and pan from the place on the logical screen.
    void PlaySfxAtPosition(const char* id, const OVector2& screenPos, bool keepIfPlaying);
    void StopSfx(const char* id, bool fade);
    // An effect fading out no longer counts as playing.
    bool IsSfxPlaying(const char* id);

    void PlayTrack(const char* id, bool fade);
    void StopTrack(const char* id, bool fade);
    bool IsTrackPlaying(const char* id);

    // Takes the sound loaded under the id (effects, then ambient sounds, then
    // music) out of the manager; false when none is loaded.
    bool TakeSound(const std::string& id, sSoundData& taken);

    // The active profile's volumes to the sound system's master volumes.
    void ApplyVoiceVolume();
    void ApplyMusicVolume();
    void ApplySfxVolume();

    // Volume and pan of a sound heard from a place on (or off) the screen,
    // applied at once to a playing instance.
    void ModifySoundParameters(const OVector2& screenPos, OSound* sound);
    float CalculateVolume(float distanceFromScreenEdge) const;
    // Positive left of the screen's centre.
    float CalculatePan(const OVector2& screenPos) const;

    uint64_t LastTickTime = 0;  // 0: never ticked
    ORect ScreenRect{0.0f, 0.0f, 1366.0f, 854.0f};
    OVector2 ScreenCentre{683.0f, 427.0f};
    float MaxAudibleDistanceFromScreenEdge = 683.0f;
    SoundTable MusicTable;
    SoundTable EffectTable;
    SoundTable AmbientTable;
    TrackTable Tracks;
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

    struct sChannel {
        SoundTable* Table;
        sSoundFade* Fade;
    };
    // Takes the sound out of the first channel in `order` that holds the id,
    // and out of that channel's fade.
    static bool RemoveFromChannels(const std::string& id, std::initializer_list<sChannel> order,
                                   sSoundData& removed);
    // The table a "type" code belongs to.
    SoundTable& TableOf(int32_t type);
    void LoadSound(const OXmlDataElement& element);
    void LoadTrack(const OXmlDataElement& element);
    bool IsSoundOfTrack(const std::string& id) const;
    OSoundTrack* FindTrack(const char* id);
    // The effect to restart, out of its fade; null when unknown or kept.
    OSound* EffectToPlay(const char* id, bool keepIfPlaying);
    void UnloadSound(const char* id);
    // Whether the sound has an instance that has not finished.
    static bool IsSoundPlaying(OSound* sound);
    static void StopChannel(OSound* sound, sSoundFade& fade, bool withFade);
    static void PlayChannel(OSound* sound, sSoundFade& fade, bool withFade);
};
