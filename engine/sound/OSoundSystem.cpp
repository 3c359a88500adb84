/*
 * Owns the kit engine, the loaded sound files and the playing sounds, each kept in a collection
 * and addressed by index. Create must succeed before anything loads; otherwise loading returns -1,
 * and later calls find nothing and warn. Loaded files are reference-counted through
 * LoadInternalSoundProto and ReleaseInternalSoundProto. Playing sounds are made and deleted by
 * StartInternalSound and DeleteInternalSound, which clear the caller's index. Master volumes live
 * here and reach playing sounds when each one's volume is re-applied.
 */
#include "engine/sound/OSoundSystem.h"

#include <strings.h>

#include <string>

#include "_sdk/soundkit/SoundKit.h"
#include "engine/core/OCore.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/sound/OInternalSound.h"

namespace {

// Replaceable through SetKitFactory; Create calls whichever factory is set at that moment.
OSoundSystem::KitFactory gKitFactory = sndkit::createSoundEngine;

constexpr int kKitDriver = sndkit::kDriverAutoDetect;
constexpr int kKitOptions = sndkit::kDefaultOptions;
// The kit interface this program is built for.
constexpr const char* kKitVersion = "1.3.0";

}  // namespace

// A null factory restores the kit's own creator, so gKitFactory is never null.
void OSoundSystem::SetKitFactory(KitFactory factory) { gKitFactory = factory ? factory : sndkit::createSoundEngine; }

void OSoundSystem::Create(MessageText messageText) {
    EngineKit = gKitFactory(kKitDriver, kKitOptions, nullptr, kKitVersion);
    if (EngineKit) {
        Created = true;
        return;
    }
    O_LOG(0, "Couldn't start sound engine");
    auto text = [&](const char* id) { return std::string(messageText ? messageText(id) : id); };
    // Copied one by one: a lookup may reuse one buffer for its answers.
    std::string caption = text("messagebox_title_warning");
    std::string body = text("messagebox_no_sound");
    OCore::ShowMessageBox(caption.c_str(), body.c_str());
}

OSoundSystem::~OSoundSystem() {
    // Sounds go before files, and files before the engine is dropped, because a proto's destructor
    // removes its source through the engine.
    O_ASSERT(InternalSoundCollection.GetOccupied() == 0);
    DeleteAllInternalSounds();
    for (int32_t i = 0; i < InternalSoundProtoCollection.GetSize(); ++i) {
        if (InternalSoundProtoCollection.IsValid(i)) delete InternalSoundProtoCollection[i];
    }
    if (EngineKit) EngineKit->drop();
    EngineKit = nullptr;
    InternalSoundProtoCollection.Clear();
    InternalSoundCollection.Clear();
}

OInternalSound* OSoundSystem::FindSound(OIdx idx) {
    // A -1 index and a stale index warn differently; both give null, which callers turn into a
    // no-op or a default result.
    if (idx.IsNotValid()) {
        O_WARNING("Not valid soundIdx");
        return nullptr;
    }
    if (!InternalSoundCollection.IsValid(idx)) {
        O_WARNING("SoundIdx: '%d' is valid, but it is missing from InternalSoundCollection.", static_cast<int>(idx));
        return nullptr;
    }
    return InternalSoundCollection[idx];
}

OInternalSoundProto* OSoundSystem::FindProto(OIdx idx) {
    if (idx.IsNotValid()) {
        O_WARNING("Not valid protoIdx");
        return nullptr;
    }
    if (!InternalSoundProtoCollection.IsValid(idx)) {
        O_WARNING("ProtoIdx: '%d' is valid, but it is missing from InternalSoundProtoCollection.",
                  static_cast<int>(idx));
        return nullptr;
    }
    return InternalSoundProtoCollection[idx];
}

void OSoundSystem::DeleteAllInternalSounds() {
    for (int32_t i = 0; i < InternalSoundCollection.GetSize(); ++i) {
        if (InternalSoundCollection.IsValid(i)) delete InternalSoundCollection[i];
    }
    InternalSoundCollection.Clear();
}

OIdx& OSoundSystem::LoadInternalSoundProto(OIdx& out, const char* file,
                                           const OInternalSoundProto::sSoundParameters& parameters, bool reuse) {
    // Set first, so every early return, including a silent system or a failed load, hands back -1.
    out = -1;
    if (!Created) return out;
    if (reuse) {
        for (int32_t i = 0; i < InternalSoundProtoCollection.GetSize(); ++i) {
            if (!InternalSoundProtoCollection.IsValid(i)) continue;
            OInternalSoundProto* proto = InternalSoundProtoCollection[i];
            // File names compare case-insensitively, so "A.wav" and "a.wav" share one proto, whose
            // count goes up by one.
            if (strcasecmp(proto->GetFileName().c_str(), file) == 0) {
                proto->AddRef();
                out = i;
                return out;
            }
        }
    }
    O_LOG(3, "Loading InternalSoundProto: %s", file);
    OResourceManager::CountLoad(file);
    auto* proto = new OInternalSoundProto();
    if (!proto->Load(parameters, file, EngineKit)) {
        delete proto;
        return out;
    }
    // A fresh load starts at one reference, matching the single release its caller will make.
    proto->AddRef();
    out = InternalSoundProtoCollection.Add(proto);
    return out;
}

void OSoundSystem::ReleaseInternalSoundProto(OIdx& idx) {
    if (idx == -1) return;
    // Only the last release frees the proto and its slot; earlier ones only lower the count. The
    // caller's index is cleared either way.
    if (OInternalSoundProto* proto = FindProto(idx); proto && proto->Release() == 0) {
        delete proto;
        InternalSoundProtoCollection.Remove(idx);
    }
    idx = -1;
}

OIdx& OSoundSystem::StartInternalSound(OIdx& out, OIdx proto, float volumePercent, float panPercent) {
    out = -1;
    if (OInternalSoundProto* found = FindProto(proto)) {
        // The new sound starts playing in its constructor; an unknown proto leaves out at -1.
        out = InternalSoundCollection.Add(new OInternalSound(found, volumePercent, panPercent));
    }
    return out;
}

void OSoundSystem::DeleteInternalSound(OIdx& idx) {
    if (idx == -1) return;
    if (OInternalSound* sound = FindSound(idx)) {
        // The sound's destructor stops it in the kit before its slot is freed; the caller's index
        // becomes -1 even when it was stale.
        delete sound;
        InternalSoundCollection.Remove(idx);
    }
    idx = -1;
}

void OSoundSystem::PauseInternalSound(OIdx idx) {
    if (OInternalSound* sound = FindSound(idx)) sound->Pause();
}

void OSoundSystem::ContinueInternalSound(OIdx idx) {
    if (OInternalSound* sound = FindSound(idx)) sound->Continue();
}

void OSoundSystem::Tick(OIdx idx, float time) { O_PANIC("Not used!"); }

void OSoundSystem::Render(OIdx idx, const OVector2& position) { FindSound(idx); }

void OSoundSystem::SetPosition(OIdx idx, float x, float y) { FindSound(idx); }

bool OSoundSystem::IsInternalSoundFinished(OIdx idx) {
    OInternalSound* sound = FindSound(idx);
    // A missing sound counts as finished, so a caller polling it does not wait forever.
    return sound ? sound->IsFinished() : true;
}

void OSoundSystem::SetVolumeInPercent(OIdx idx, float percent) {
    if (OInternalSound* sound = FindSound(idx)) sound->SetVolumeInPercent(percent);
}

void OSoundSystem::SetPanInPercent(OIdx idx, float percent) {
    if (OInternalSound* sound = FindSound(idx)) sound->SetPanInPercent(percent);
}

void OSoundSystem::ApplyAllVolumes() {
    for (int32_t i = 0; i < InternalSoundCollection.GetSize(); ++i) {
        // Each sound re-reads its proto's percent, and that percent reads the masters stored here,
        // so each setter stores its value before calling this.
        if (InternalSoundCollection.IsValid(i)) InternalSoundCollection[i]->ApplyVolume();
    }
}

void OSoundSystem::SetVoiceOverVolumeInPercent(float percent) {
    VoiceOverVolumeInPercent = percent;
    ApplyAllVolumes();
}

void OSoundSystem::SetMusicVolumeInPercent(float percent) {
    MusicVolumeInPercent = percent;
    ApplyAllVolumes();
}

void OSoundSystem::SetSoundVolumeInPercent(float percent) {
    SoundVolumeInPercent = percent;
    ApplyAllVolumes();
}

float OSoundSystem::GetLengthInSec(OIdx proto) {
    OInternalSoundProto* found = FindProto(proto);
    return found ? found->GetLengthInSec() : -1.0f;
}

void OSoundSystem::PauseAllSounds() {
    if (EngineKit) EngineKit->setAllSoundsPaused(true);
}

void OSoundSystem::ContinueAllSounds() {
    if (EngineKit) EngineKit->setAllSoundsPaused(false);
}
