/*
 * Loads one sound file as a kit source and hands out paused kit instances of it. Load must run
 * once before CreateInstance or GetLengthInSec. It records the engine, which the destructor uses
 * to remove the source again. GetSoundVolumeInPercent combines the file's own volume with the
 * master volume of its kind, reading the sound system singleton on each call, so a master change
 * applies without reloading.
 */
#include "engine/sound/OInternalSoundProto.h"

#include "_sdk/soundkit/ISoundEngine.h"
#include "engine/core/OFileSystem.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/sound/OSoundSystem.h"

OInternalSoundProto::~OInternalSoundProto() {
    // Both checks are needed: a proto whose Load never ran has neither, and one whose Load failed
    // has an engine but no source.
    if (EngineKit && SoundSourceKit) EngineKit->removeSoundSource(SoundSourceKit);
}

bool OInternalSoundProto::Load(const sSoundParameters& parameters, const char* file,
                               sndkit::ISoundEngine* engineKit) {
    FileName = file;
    EngineKit = engineKit;
    SoundParameters = parameters;
    O_ASSERT(!SoundSourceKit);
    O_ASSERT(EngineKit);
    // Sounds are loose files below the home folder, never inside archives.
    const char* path = OFileSystem::MakeHomePath(file, true);
    SoundSourceKit = EngineKit->addSoundSourceFromFile(
        path, SoundParameters.Stream ? sndkit::kStreamed : sndkit::kNotStreamed, false);
    if (!SoundSourceKit) {
        O_WARNING("Error during sound file loading, maybe '%s' already loaded?", file);
        return false;
    }
    SoundSourceKit->setForcedStreamingThreshold(0);
    // A first play readies the kit's decoder before the sound is wanted.
    if (sndkit::ISound* warmUp = EngineKit->play2D(SoundSourceKit, false, true, true, false)) {
        warmUp->stop();
        warmUp->drop();
    }
    SoundSourceKit->setDefaultVolume(SoundParameters.VolumeInPercent * 0.01f);
    return true;
}

float OInternalSoundProto::GetSoundVolumeInPercent() const {
    O_ASSERT(OSoundSystem::IsInstance());
    OSoundSystem* system = OSoundSystem::G();
    float master;
    switch (SoundParameters.Type) {
        case kSfxVoiceOver: master = system->GetVoiceOverVolumeInPercent(); break;
        case kMusic:
        case kAmbientMusic: master = system->GetMusicVolumeInPercent(); break;
        case kSfx:
        case kSfxStream:
        case kAmbient: master = system->GetSoundVolumeInPercent(); break;
        default:
            O_WARNING("Invalid SoundParameters.Type");
            return 100.0f;
    }
    // File volume 80 under master 50 gives 0.8 * 50 * 0.01 * 100 = 40 percent; an unknown type
    // instead returns 100 whatever the file volume.
    return SoundParameters.VolumeInPercent * 0.01f * master * 0.01f * 100.0f;
}

sndkit::ISound* OInternalSoundProto::CreateInstance() const {
    O_ASSERT(EngineKit);
    O_ASSERT(SoundSourceKit);
    return EngineKit->play2D(SoundSourceKit, SoundParameters.Loop, true, true, false);
}

float OInternalSoundProto::GetLengthInSec() const {
    O_ASSERT(EngineKit);
    O_ASSERT(SoundSourceKit);
    // The kit length is scaled by 0.001, so 2500 becomes 2.5 seconds.
    return static_cast<float>(static_cast<uint32_t>(SoundSourceKit->getPlayLength())) * 0.001f;
}
