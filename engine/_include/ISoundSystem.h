/*
 * Callers reach the sound backend only through these pure virtual calls. A proto is loaded from a
 * file with its sound parameters and then started into playing sounds. Per-sound calls take a
 * sound index, while the three master volume setters and the pause-all pair act on everything at
 * once.
 */
#pragma once

#include "engine/core/OIdx.h"
#include "engine/core/OVector2.h"
#include "engine/sound/OInternalSoundProto.h"

// All sound output: loaded files (proto indices) and playing sounds (sound
// indices) addressed by index handles; each file's kind picks one of three
// master volumes.
class ISoundSystem {
public:
    virtual void DeleteAllInternalSounds() = 0;
    virtual OIdx& LoadInternalSoundProto(OIdx& out, const char* file,
                                         const OInternalSoundProto::sSoundParameters& parameters, bool reuse) = 0;
    virtual void ReleaseInternalSoundProto(OIdx& idx) = 0;
    virtual OIdx& StartInternalSound(OIdx& out, OIdx proto, float volumePercent, float panPercent) = 0;
    virtual void DeleteInternalSound(OIdx& idx) = 0;
    virtual void PauseInternalSound(OIdx idx) = 0;
    virtual void ContinueInternalSound(OIdx idx) = 0;
    virtual void Tick(OIdx idx, float time) = 0;
    virtual void Render(OIdx idx, const OVector2& position) = 0;
    virtual void SetPosition(OIdx idx, float x, float y) = 0;
    virtual bool IsInternalSoundFinished(OIdx idx) = 0;
    virtual void SetVolumeInPercent(OIdx idx, float percent) = 0;
    virtual void SetPanInPercent(OIdx idx, float percent) = 0;
    virtual void SetVoiceOverVolumeInPercent(float percent) = 0;
    virtual void SetMusicVolumeInPercent(float percent) = 0;
    virtual void SetSoundVolumeInPercent(float percent) = 0;
    // Takes a proto index, not a playing sound's index, so the length is that of the loaded file.
    virtual float GetLengthInSec(OIdx proto) = 0;
    virtual void PauseAllSounds() = 0;
    virtual void ContinueAllSounds() = 0;
    virtual bool IsCreated() = 0;

protected:
    // Because it is protected, the system cannot be deleted through an ISoundSystem pointer.
    virtual ~ISoundSystem() = default;
};
