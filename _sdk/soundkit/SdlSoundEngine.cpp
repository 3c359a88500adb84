/*
 * Runs the one SDL2_mixer engine. `open` starts SDL audio, opens the mixer device and finds that
 * device's SDL id by comparing the open devices before and after, so `AudioLock` can lock what the
 * mixer thread mixes under. `play2D` makes an `SdlSound`, puts it on a free or newly grown channel
 * under that lock and records it in `Owners`. The mixer's done report (`ChannelDone`, which
 * reaches the engine through the static `Current`) clears the owner and marks the sound finished.
 * `collectFinished` lets ended streams give back their channels and deletes sounds that are both
 * dropped and finished.
 */
#include "_sdk/soundkit/SdlSoundEngine.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "_sdk/soundkit/PcmConverter.h"
#include "_sdk/soundkit/SdlSound.h"
#include "_sdk/soundkit/SdlSoundSource.h"
#include "platform/resource/KPlatformLog.h"

namespace sndkit {
namespace {

constexpr int kChunkFrames = 1024;
// Channel count when the table first grows from empty; after that each growth doubles it (see
// `takeChannel`).
constexpr int kFirstGrowth = 16;
// The chunk a streamed sound loops while its effect writes the samples.
constexpr int kSilentFrames = 4096;
// SDL numbers open devices from 1 in a small table.
constexpr SDL_AudioDeviceID kLastDeviceId = 64;

// SDL reports `SDL_AUDIO_STOPPED` for ids not in use, so every playing or paused id counts as
// open. `open` scans before and after opening the mixer to learn which id the mixer got.
std::vector<SDL_AudioDeviceID> OpenDevices() {
    std::vector<SDL_AudioDeviceID> ids;
    for (SDL_AudioDeviceID id = 1; id <= kLastDeviceId; ++id) {
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) ids.push_back(id);
    }
    return ids;
}

}  // namespace

// The silent chunk plays `Silence` in place: `allocated` 0 means the mixer does not free `abuf`,
// so `Silence` must live as long as the engine.
SdlSoundEngine::SdlSoundEngine() : Silence(static_cast<size_t>(kSilentFrames * kDeviceFrameBytes), 0) {
    SilentChunk.allocated = 0;
    SilentChunk.abuf = Silence.data();
    SilentChunk.alen = static_cast<Uint32>(Silence.size());
    SilentChunk.volume = MIX_MAX_VOLUME;
}

SdlSoundEngine* SdlSoundEngine::open(const char* deviceName) {
    // Only one engine may be open, because `ChannelDone` finds the engine through the static
    // `Current`.
    if (Current) {
        platformLog("Sound: an engine is open already");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        platformLog("Sound: cannot start audio: %s", SDL_GetError());
        return nullptr;
    }
    // Taken before the mixer opens, so an id that appears afterwards is the mixer's.
    std::vector<SDL_AudioDeviceID> before = OpenDevices();
    if (Mix_OpenAudioDevice(kDeviceRate, kDeviceFormat, kDeviceChannels, kChunkFrames, deviceName, 0) != 0) {
        platformLog("Sound: cannot open the audio device: %s", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_AudioDeviceID device = 0;
    for (SDL_AudioDeviceID id : OpenDevices()) {
        // If several ids appeared, the last new one in the scan wins.
        if (std::find(before.begin(), before.end(), id) == before.end()) device = id;
    }
    // Without the id, `AudioLock` could not lock the mixer thread, so no engine is made.
    if (device == 0) {
        platformLog("Sound: cannot find the mixer's audio device");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The mixer takes a pause stamp of 0 for "not paused": make sure the
    // clock has left 0 before anything can be paused.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    auto* engine = new SdlSoundEngine();
    engine->Device = device;
    // `Mix_AllocateChannels(-1)` only reports the current count; the owner table starts with one
    // null slot per existing channel.
    engine->Owners.assign(static_cast<size_t>(Mix_AllocateChannels(-1)), nullptr);
    Current = engine;
    // The callback is set only once `Current` points at the engine, so the first done report finds
    // it.
    Mix_ChannelFinished(ChannelDone);
    return engine;
}

SdlSoundEngine::~SdlSoundEngine() = default;

void SdlSoundEngine::drop() {
    // Halting with the done callback still set clears every owner. The device closes before
    // `Sounds` and `Sources` are freed, since playing chunks and effects point into them.
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Sounds.clear();
    Sources.clear();
    Current = nullptr;
    delete this;
}

ISoundSource* SdlSoundEngine::addSoundSourceFromFile(const char* path, int streamMode, bool preload) {
    // A path already loaded gives null, not the existing source; names compare exactly as given.
    for (const auto& source : Sources) {
        if (std::string(source->getName()) == path) return nullptr;
    }
    std::unique_ptr<SdlSoundSource> source = SdlSoundSource::load(path, streamMode);
    if (!source) return nullptr;
    Sources.push_back(std::move(source));
    return Sources.back().get();
}

ISound* SdlSoundEngine::play2D(ISoundSource* source, bool looped, bool startPaused, bool track,
                               bool enableSoundEffects) {
    // Frees finished, dropped sounds first, so `Sounds` does not grow with every untracked play.
    collectFinished();
    auto* ours = static_cast<SdlSoundSource*>(source);
    auto sound = std::make_unique<SdlSound>(*this, *ours, looped);
    // A streamed sound opens its own reader before it takes a channel, so a failure here leaves no
    // channel in use.
    if (ours->isStreamed() && !sound->prepareStream()) return nullptr;
    if (!startOnChannel(*sound, *ours, looped, startPaused)) return nullptr;
    // An untracked sound is dropped from the start. The caller gets null, and a later
    // `collectFinished` deletes the sound once its channel reports done.
    if (!track) sound->setDropped();
    Sounds.push_back(std::move(sound));
    return track ? Sounds.back().get() : nullptr;
}

bool SdlSoundEngine::startOnChannel(SdlSound& sound, SdlSoundSource& source, bool looped, bool startPaused) {
    // Play and pause under one lock: the mixer never sees the sound unpaused.
    AudioLock lock(*this);
    int channel = takeChannel();
    Mix_Volume(channel, static_cast<int>(std::lround(source.getDefaultVolume() * MIX_MAX_VOLUME)));
    bool streamed = source.isStreamed();
    // -1 loops forever: a streamed sound loops the silent chunk while its effect writes the real
    // samples, and only ends by giving its channel back.
    int loops = streamed || looped ? -1 : 0;
    if (Mix_PlayChannel(channel, streamed ? &SilentChunk : source.chunk(), loops) < 0) {
        platformLog("Sound: cannot play '%s': %s", source.getName(), Mix_GetError());
        return false;
    }
    // Registered inside the same lock as the play, so the mixer never mixes this channel without
    // the effect.
    if (streamed) Mix_RegisterEffect(channel, SdlSound::StreamEffect, nullptr, &sound);
    if (startPaused) Mix_Pause(channel);
    // Owner and channel are recorded last, still under the lock, so a done report for this channel
    // always finds this sound.
    Owners[static_cast<size_t>(channel)] = &sound;
    sound.attach(channel);
    return true;
}

// A channel is free only when no sound owns it and the mixer is not playing it. Example: 16 busy
// channels grow to 32 and channel 16 is returned; from 0 channels the table grows to 16 and
// channel 0 is returned.
int SdlSoundEngine::takeChannel() {
    for (size_t i = 0; i < Owners.size(); ++i) {
        if (!Owners[i] && !Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
    }
    int first = static_cast<int>(Owners.size());
    int count = std::max(kFirstGrowth, first * 2);
    Mix_AllocateChannels(count);
    Owners.resize(static_cast<size_t>(count), nullptr);
    return first;
}

const SdlSound* SdlSoundEngine::channelOwner(int channel) const {
    if (channel < 0 || channel >= static_cast<int>(Owners.size())) return nullptr;
    return Owners[static_cast<size_t>(channel)];
}

// SDL_mixer's callback passes only the channel number, hence the static `Current`. Clearing the
// owner frees the channel for `takeChannel` and keeps the finished sound's setters away from the
// channel's next sound.
void SdlSoundEngine::ChannelDone(int channel) {
    SdlSoundEngine* engine = Current;
    if (!engine || channel < 0 || channel >= static_cast<int>(engine->Owners.size())) return;
    SdlSound*& owner = engine->Owners[static_cast<size_t>(channel)];
    if (owner) owner->markFinished();
    owner = nullptr;
}

// The sound is deleted now only if it has already finished; otherwise it waits in `Sounds` for a
// collection after its done report.
void SdlSoundEngine::dropSound(SdlSound* sound) {
    sound->setDropped();
    collectFinished();
}

// Step one runs under the lock: each sound whose stream has ended gives back its channel. Step two
// runs outside it and erases sounds both dropped and finished. A tracked sound the caller has not
// dropped stays, finished or not.
void SdlSoundEngine::collectFinished() {
    {
        AudioLock lock(*this);
        for (const auto& sound : Sounds) sound->releaseEndedStream();
    }
    std::erase_if(Sounds, [](const std::unique_ptr<SdlSound>& s) { return s->isDropped() && s->hasFinished(); });
}

void SdlSoundEngine::removeSoundSource(ISoundSource* source) {
    {
        AudioLock lock(*this);
        // Each sound still on a channel of this source is stopped before the source is erased, so
        // the mixer stops reading its chunk.
        for (SdlSound* owner : Owners) {
            if (owner && owner->source() == source) owner->stop();
        }
    }
    collectFinished();
    // An unknown source pointer erases nothing.
    std::erase_if(Sources, [&](const std::unique_ptr<SdlSoundSource>& s) { return s.get() == source; });
}

void SdlSoundEngine::setAllSoundsPaused(bool paused) {
    collectFinished();
    AudioLock lock(*this);
    if (paused) {
        // Acts on every channel; resuming all also starts sounds that were started paused.
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

}  // namespace sndkit
