/*
 * Ties a sound proto to at most one playing instance in the sound system, kept as an index that is
 * -1 while nothing plays. The proto is referenced from construction until destruction, and Stop
 * runs before that release.
 */
#include "engine/sound/OSound.h"

#include "engine/_include/IEngine.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/sound/OSoundProto.h"
#include "engine/sound/OSoundSystem.h"

OSound::OSound(OSoundProto* proto) : Proto(proto), PanInPercent(proto->GetPanInPercent()) { Proto->AddRef(); }

OSound::~OSound() {
    Stop();
    Proto->Release();
}

void OSound::Play() {
    if (Proto->GetInternalSoundProtoIdx() == -1) return;
    ManagerFlag = false;
    O_ASSERT(gEngine);
    ISoundSystem* system = gEngine->GetSoundSystem();
    // Restarting deletes the old instance first; StartInternalSound then writes the new index, or
    // -1 when the proto is missing.
    if (InternalSoundIdx != -1) system->DeleteInternalSound(InternalSoundIdx);
    system->StartInternalSound(InternalSoundIdx, Proto->GetInternalSoundProtoIdx(), VolumeInPercent, PanInPercent);
}

void OSound::Stop() {
    if (InternalSoundIdx != -1) OSoundSystem::G()->DeleteInternalSound(InternalSoundIdx);
}

void OSound::SetVolume(float percent) {
    VolumeInPercent = percent;
    if (InternalSoundIdx != -1) OSoundSystem::G()->SetVolumeInPercent(InternalSoundIdx, percent);
}
