/*
 * Wraps one kit sound of a loaded file. The constructor takes a paused instance from the proto,
 * sets its volume and pan, and then unpauses it; the destructor stops and drops it. Each
 * ApplyVolume recomputes the kit volume from the instance percent and the proto's current
 * file-and-master percent.
 */
#include "engine/sound/OInternalSound.h"

#include "_sdk/soundkit/ISound.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/sound/OInternalSoundProto.h"

OInternalSound::OInternalSound(OInternalSoundProto* proto, float volumePercent, float panPercent)
    : Proto(proto), SoundInstance(proto->CreateInstance()), VolumeInPercent(volumePercent) {
    O_ASSERT(SoundInstance);
    ApplyVolume();
    SetPanInPercent(panPercent);
    SoundInstance->setPaused(false);
}

OInternalSound::~OInternalSound() {
    if (!SoundInstance) return;
    SoundInstance->stop();
    SoundInstance->drop();
}

void OInternalSound::ApplyVolume() {
    // The two percents multiply into a 0..1 kit volume: instance 50 under proto 40 gives 50 * 40 *
    // 0.01 * 0.01 = 0.2.
    SoundInstance->setVolume(VolumeInPercent * Proto->GetSoundVolumeInPercent() * 0.01f * 0.01f);
}

void OInternalSound::SetVolumeInPercent(float percent) {
    VolumeInPercent = percent;
    ApplyVolume();
}

void OInternalSound::SetPanInPercent(float percent) { SoundInstance->setPan(percent * 0.01f); }

void OInternalSound::Pause() { SoundInstance->setPaused(true); }

void OInternalSound::Continue() { SoundInstance->setPaused(false); }

bool OInternalSound::IsFinished() const { return SoundInstance->isFinished(); }
