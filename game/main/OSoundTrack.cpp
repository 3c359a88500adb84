/*
 * Plays a group of sounds as one track, driven by a tick that runs 30 times a second. Create reads
 * the loop flag and delay bounds and takes each named sound out of the manager, so SoundDatas,
 * SoundIds and SoundDatasAlreadyPlayed grow together. Play and Stop set the Playing and fade flags
 * and start the first sound. Tick counts a looping track's delay down to its next random sound and
 * moves Volume towards 100 or 0, stopping the sounds when a fade-out reaches silence.
 */
#include "game/main/OSoundTrack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Random.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/sound/OSound.h"

namespace {

constexpr float kTicksPerSecond = 30.0f;

// The whole part of seconds x 30, held within int32 (NaN gives 0), so an
// absurd delay in the data cannot make an undefined conversion.
int32_t SecondsToTicks(float seconds) {
    const float ticks = seconds * kTicksPerSecond;
    if (std::isnan(ticks)) return 0;
    // The bound is 2^31 as a float because INT32_MAX cannot be held exactly and would round up to
    // it; for example 1.5 seconds gives 45 ticks.
    if (ticks >= 2147483648.0f) return INT32_MAX;
    if (ticks <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(ticks);
}

}  // namespace

OSoundTrack::~OSoundTrack() {
    for (OSoundManager::sSoundData& data : SoundDatas) data.Delete();
}

void OSoundTrack::Create(const OXmlDataElement& element, OSoundManager* soundManager) {
    OXmlDataElement quiet = element;
    quiet.SetReportErrors(false);
    const std::string trackId = quiet.GetString("id", "");

    OXmlDataElement parameters = element.GetFirstChildElement("parameters");
    parameters.SetReportErrors(false);
    // Without a parameters element the track keeps its default of not looping, and both delay
    // bounds stay 0.
    if (parameters.GetElement()) Loop = parameters.GetBool("loop", false);
    if (Loop) {
        LoopDelayRangeMinInTick = SecondsToTicks(parameters.GetFloat("loop_delay_range_min_in_sec", 0.0f));
        LoopDelayRangeMaxInTick = SecondsToTicks(parameters.GetFloat("loop_delay_range_max_in_sec", 0.0f));
        O_ASSERT(LoopDelayRangeMaxInTick >= LoopDelayRangeMinInTick);
    }

    OXmlDataElement sounds = element.GetFirstChildElement("sounds");
    sounds.SetReportErrors(false);
    if (sounds.GetElement()) {
        OXmlDataElement soundElement = sounds.GetFirstChildElement();
        O_ASSERT(soundElement.GetElement() != nullptr);
        for (; soundElement.GetElement(); soundElement = soundElement.GetNextSiblingElement()) {
            O_ASSERT(soundElement.GetElementName() == std::string("sound"));
            soundElement.SetReportErrors(false);
            const std::string id = soundElement.GetString("id", "");
            OSoundManager::sSoundData data;
            // A sound the manager cannot hand over is skipped with a warning, so the three
            // parallel vectors only ever grow together.
            if (!soundManager->TakeSound(id, data)) {
                O_WARNING("Sound id='%s' is not loaded earlier. [ Track id='%s' ]", id.c_str(), trackId.c_str());
                continue;
            }
            SoundDatas.push_back(data);
            SoundIds.push_back(id);
            SoundDatasAlreadyPlayed.push_back(false);
        }
    }
    // Such a track would only ever play silence.
    if (SoundDatas.empty()) O_WARNING("Track id='%s' has no sounds", trackId.c_str());
}

bool OSoundTrack::HoldsSound(const std::string& id) const {
    return std::find(SoundIds.begin(), SoundIds.end(), id) != SoundIds.end();
}

void OSoundTrack::SetVolume(float percent) {
    Volume = percent;
    for (OSoundManager::sSoundData& data : SoundDatas) data.Sound->SetVolume(percent);
}

void OSoundTrack::PlaySound() {
    O_ASSERT(SoundDatas.size() == SoundDatasAlreadyPlayed.size());
    if (SoundDatas.empty()) return;
    std::vector<size_t> unplayed;
    for (size_t i = 0; i < SoundDatasAlreadyPlayed.size(); ++i)
        if (!SoundDatasAlreadyPlayed[i]) unplayed.push_back(i);
    // One random draw serves either case. With three sounds and 0 and 2 already played, unplayed
    // is [1] and index is 1 whatever r is; once all three have played, the flags are cleared and r
    // % 3 chooses among all of them.
    const auto r = static_cast<size_t>(Random::Next());
    size_t index = 0;
    if (unplayed.empty()) {
        // A new cycle: any sound, the one played last included.
        std::fill(SoundDatasAlreadyPlayed.begin(), SoundDatasAlreadyPlayed.end(), false);
        index = r % SoundDatas.size();
    } else {
        index = unplayed[r % unplayed.size()];
    }
    SoundDatasAlreadyPlayed[index] = true;
    SoundDatas[index].Sound->Play();
}

int32_t OSoundTrack::NextDelay() const {
    // Equal bounds give the one delay rather than a division by zero.
    const int64_t range = int64_t{LoopDelayRangeMaxInTick} - LoopDelayRangeMinInTick;
    if (range <= 0) return LoopDelayRangeMinInTick;
    // For example, bounds of 30 and 90 ticks give a range of 60, and the remainder of the draw by
    // 60 is added to 30.
    return static_cast<int32_t>(LoopDelayRangeMinInTick + Random::Next() % range);
}

void OSoundTrack::Play(bool fade) {
    // A track already playing with no fade under way is left alone; a track that is fading in or
    // out is turned round instead.
    if (Playing && !FadeStart && !FadeStop) return;
    if (fade) {
        // The sounds start silent too, not at the volume they last had.
        if (!FadeStart && !FadeStop) SetVolume(0.0f);
        FadeStart = true;
    } else {
        SetVolume(100.0f);
        FadeStart = false;
    }
    FadeStop = false;
    // Only a silent track starts a sound and, when looping, a fresh delay; a track caught mid-fade
    // keeps its sound and its countdown.
    if (!Playing) {
        PlaySound();
        if (Loop) DelayCounter = NextDelay();
        Playing = true;
    }
}

void OSoundTrack::StopSounds() {
    for (OSoundManager::sSoundData& data : SoundDatas) data.Sound->Stop();
}

void OSoundTrack::Stop(bool fade) {
    if (!Playing) return;
    if (fade) {
        FadeStart = false;
        FadeStop = true;
    } else {
        Playing = false;
        StopSounds();
        FadeStart = false;
        FadeStop = false;
    }
}

void OSoundTrack::Tick() {
    if (!Playing) return;
    // Held above the smallest int: a delay read as hugely negative counts
    // as run out, without an overflow.
    if (Loop && (DelayCounter == INT32_MIN || --DelayCounter <= 0)) {
        PlaySound();
        DelayCounter = NextDelay();
    }
    O_ASSERT(FadeInSec > 0);
    // For example, FadeInSec 3 gives about 1.11 percent a tick, so a fade-in from 0 reaches 100 in
    // 90 ticks, which is 3 seconds at 30 ticks a second.
    const float step = 3.3333333f / FadeInSec;
    if (FadeStop) {
        O_ASSERT(!FadeStart);
        SetVolume(std::max(0.0f, Volume - OSoundManager::FadeOutStep(step, Volume)));
        if (Volume <= 0.0f) {
            StopSounds();
            FadeStop = false;
            Playing = false;
        }
    }
    if (FadeStart) {
        O_ASSERT(!FadeStop);
        SetVolume(std::min(100.0f, Volume + step));
        if (Volume >= 100.0f) FadeStart = false;
    }
}
