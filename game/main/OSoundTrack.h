#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/main/OSoundManager.h"

class OXmlDataElement;

// A named set of sounds that plays as one: each start picks one of its
// sounds at random without repeating one until all have played, a looping
// track starts a further sound after a random delay, and the whole track
// fades in and out. It owns its sounds: the sound manager no longer knows
// their ids.
class OSoundTrack {
public:
    OSoundTrack() = default;
    // Stops and deletes every sound of the track.
    ~OSoundTrack();
    OSoundTrack(const OSoundTrack&) = delete;
    OSoundTrack& operator=(const OSoundTrack&) = delete;

    // Reads the element and takes the sounds it names out of the manager.
    void Create(const OXmlDataElement& element, OSoundManager* soundManager);

    // With fade a track fading out turns round from the volume it reached.
    void Play(bool fade);
    void Stop(bool fade);
    // One of the manager's ticks, 30 a second.
    void Tick();
    void SetVolume(float percent);
    // Restarts one sound not yet played in this cycle.
    void PlaySound();

    bool IsPlaying() const { return Playing; }
    // Whether the track holds the sound loaded under the id.
    bool HoldsSound(const std::string& id) const;

    bool Loop = false;
    int32_t LoopDelayRangeMinInTick = 0;
    int32_t LoopDelayRangeMaxInTick = 0;  // the delay stays below it
    int32_t DelayCounter = 0;             // ticks until a looping track's next start
    std::vector<OSoundManager::sSoundData> SoundDatas;
    std::vector<std::string> SoundIds;  // beside SoundDatas
    std::vector<bool> SoundDatasAlreadyPlayed;
    float Volume = 100.0f;
    bool Playing = false;
    bool FadeStart = false;
    bool FadeStop = false;
    float FadeInSec = 3.0f;

private:
    // A random delay between the two bounds.
    int32_t NextDelay() const;
    void StopSounds();
};
