#include "game/main/OSoundManager.h"

#include <algorithm>
#include <cstring>

#include "engine/_include/IEngine.h"
#include "engine/_include/ISoundSystem.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/sound/OInternalSoundProto.h"
#include "engine/sound/OSound.h"
#include "engine/sound/OSoundProto.h"
#include "game/main/OProfile.h"
#include "platform/resource/KMiscTools.h"

namespace {

const char kSoundElement[] = "sound";
const char kTrackElement[] = "track";

ISoundSystem* SoundSystem() { return gEngine ? gEngine->GetSoundSystem() : nullptr; }

void DeleteSoundData(OSoundManager::sSoundData& data) {
    // The sound holds a reference on its prototype: it goes first.
    delete data.Sound;
    delete data.SoundProto;
    data = {};
}

OSound* Find(OSoundManager::SoundTable& table, const char* id) {
    auto it = table.find(id);
    return it == table.end() ? nullptr : it->second.Sound;
}

}  // namespace

void OSoundManager::sSoundFade::Tick() {
    O_ASSERT(FadeInSec > 0);
    const float step = 3.3333333f / FadeInSec;
    if (FadeOutSound) {
        float v = FadeOutVolume;
        if (v > 0.0f) {
            // Fast from 100 to 50, slower to 10, slowest below 10.
            float down = step;
            if (v < 10.0f)
                down /= 5.0f;
            else if (v > 50.0f)
                down *= 5.0f;
            v = std::max(0.0f, v - down);
            FadeOutVolume = v;
            FadeOutSound->SetVolume(v);
        }
        // A sound stopped with fading while still silent ends here too,
        // instead of playing on unheard for ever.
        if (v <= 0.0f) {
            FadeOutSound->Stop();
            FadeOutSound = nullptr;
            FadeOutVolume = 0.0f;
        }
    }
    if (FadeInSound) {
        FadeInVolume = std::min(100.0f, FadeInVolume + step);
        FadeInSound->SetVolume(FadeInVolume);
        if (FadeInVolume >= 100.0f) FadeInSound = nullptr;
    }
}

void OSoundManager::sSoundFade::Forget(OSound* sound) {
    if (FadeOutSound == sound) {
        FadeOutSound = nullptr;
        FadeOutVolume = 0.0f;
    }
    if (FadeInSound == sound) FadeInSound = nullptr;
}

OSoundManager::OSoundManager() {
    ApplyMusicVolume();
    ApplySfxVolume();
    ApplyVoiceVolume();
    ISoundGroupHook::Register(this);
}

OSoundManager::~OSoundManager() {
    ISoundGroupHook::Register(nullptr);
    for (SoundTable* table : {&MusicTable, &EffectTable, &AmbientTable}) {
        for (auto& entry : *table) DeleteSoundData(entry.second);
        table->clear();
    }
    MusicFade = sSoundFade(MusicFade.FadeInSec);
    AmbientFade = sSoundFade(AmbientFade.FadeInSec);
    EffectFade = sSoundFade(EffectFade.FadeInSec);
    if (OXmlDataCache::Exists()) {
        if (SoundsXmlData) OXmlDataCache::G()->Release(SoundsXmlData);
        if (SoundsCeXmlData) OXmlDataCache::G()->Release(SoundsCeXmlData);
    }
}

void OSoundManager::Create() {
    SoundsXmlData = OXmlDataCache::G()->Load(kSoundsFile, true, kSoundsRoot, true);
    SoundsCeXmlData = OXmlDataCache::G()->Load(kSoundsCeFile, true, kSoundsRoot, true);
}

void OSoundManager::Update() {
    const uint64_t now = KMiscTools::getMilliseconds();
    if (LastTickTime == 0 || static_cast<float>(now - LastTickTime) > kTickIntervalMs) Tick();
}

void OSoundManager::Tick() {
    LastTickTime = KMiscTools::getMilliseconds();
    MusicFade.Tick();
    AmbientFade.Tick();
    EffectFade.Tick();
}

void OSoundManager::LoadGroup(const char* groupName) {
    LoadGroupInternal(SoundsXmlData, groupName);
    LoadGroupInternal(SoundsCeXmlData, groupName);
}

void OSoundManager::UnloadGroup(const char* groupName) {
    UnloadGroupInternal(SoundsXmlData, groupName);
    UnloadGroupInternal(SoundsCeXmlData, groupName);
}

namespace {

// The document's group element, looked up without warnings: most groups live
// in only one of the two documents.
OXmlDataElement FindGroup(OXmlData* document, const char* groupName) {
    const bool report = document->GetReportErrors();
    document->SetReportErrors(false);
    OXmlDataElement group = document->CaptureFirstElementByName(groupName);
    document->Release();
    document->SetReportErrors(report);
    return group;
}

}  // namespace

void OSoundManager::LoadGroupInternal(OXmlData* document, const char* groupName) {
    if (!document) return;
    const OXmlDataElement group = FindGroup(document, groupName);
    for (OXmlDataElement child = group.GetFirstChildElement(); child.GetElement();
         child = child.GetNextSiblingElement()) {
        const char* name = child.GetElementName();
        if (std::strcmp(name, kSoundElement) == 0) {
            LoadSound(child);
        } else if (std::strcmp(name, kTrackElement) != 0) {
            O_PANIC("Invalid xmlDataElement: %s", name);
        }
    }
}

void OSoundManager::UnloadGroupInternal(OXmlData* document, const char* groupName) {
    if (!document) return;
    const OXmlDataElement group = FindGroup(document, groupName);
    for (OXmlDataElement child = group.GetFirstChildElement(); child.GetElement();
         child = child.GetNextSiblingElement()) {
        const char* name = child.GetElementName();
        if (std::strcmp(name, kSoundElement) == 0) {
            OXmlDataElement quiet = child;
            quiet.SetReportErrors(false);
            UnloadSound(quiet.GetString("id", ""));
        } else if (std::strcmp(name, kTrackElement) != 0) {
            // Tracks stay loaded until the manager goes.
            O_PANIC("Invalid xmlDataElement: %s", name);
        }
    }
}

OSoundManager::SoundTable& OSoundManager::TableOf(int32_t type) {
    switch (type) {
        case OInternalSoundProto::kMusic: return MusicTable;
        case OInternalSoundProto::kAmbient:
        case OInternalSoundProto::kAmbientMusic: return AmbientTable;
        default: return EffectTable;
    }
}

void OSoundManager::LoadSound(const OXmlDataElement& element) {
    OXmlDataElement quiet = element;
    quiet.SetReportErrors(false);
    const std::string id = quiet.GetString("id", "");
    sSoundData data;
    data.SoundProto = new OSoundProto;
    data.SoundProto->Create(element);
    data.Sound = data.SoundProto->CreateSound();
    SoundTable& table = TableOf(data.SoundProto->GetSoundParameters().Type);
    // The first sound loaded under an id stays.
    if (!table.emplace(id, data).second) DeleteSoundData(data);
}

void OSoundManager::UnloadSound(const char* id) {
    struct Channel {
        SoundTable* table;
        sSoundFade* fade;
    };
    for (Channel channel : {Channel{&MusicTable, &MusicFade}, Channel{&EffectTable, &EffectFade},
                            Channel{&AmbientTable, &AmbientFade}}) {
        auto it = channel.table->find(id);
        if (it == channel.table->end()) continue;
        channel.fade->Forget(it->second.Sound);
        DeleteSoundData(it->second);
        channel.table->erase(it);
        return;
    }
}

bool OSoundManager::IsSoundPlaying(OSound* sound) {
    if (!sound || sound->InternalSoundIdx == -1) return false;
    ISoundSystem* system = SoundSystem();
    return system && !system->IsInternalSoundFinished(sound->InternalSoundIdx);
}

void OSoundManager::PlayChannel(OSound* sound, sSoundFade& fade, bool withFade) {
    fade.Forget(sound);
    if (withFade) {
        // The sound that was coming up is left at full volume.
        if (fade.FadeInSound) fade.FadeInSound->SetVolume(100.0f);
        sound->VolumeInPercent = 0.0f;
        sound->Play();
        fade.FadeInSound = sound;
        fade.FadeInVolume = 0.0f;
    } else {
        sound->VolumeInPercent = 100.0f;
        sound->Play();
    }
}

void OSoundManager::StopChannel(OSound* sound, sSoundFade& fade, bool withFade) {
    if (!IsSoundPlaying(sound)) return;
    float volume = 100.0f;
    if (fade.FadeInSound == sound) {
        volume = fade.FadeInVolume;
        fade.FadeInSound = nullptr;
    } else if (fade.FadeOutSound == sound) {
        volume = fade.FadeOutVolume;
        fade.FadeOutSound = nullptr;
        fade.FadeOutVolume = 0.0f;
    }
    if (withFade) {
        if (fade.FadeOutSound) fade.FadeOutSound->Stop();
        fade.FadeOutSound = sound;
        fade.FadeOutVolume = volume;
    } else {
        sound->Stop();
    }
}

void OSoundManager::PlayAmbient(const char* id, bool fade) {
    if (OSound* sound = Find(AmbientTable, id)) PlayChannel(sound, AmbientFade, fade);
}

void OSoundManager::StopAmbient(const char* id, bool fade) {
    if (OSound* sound = Find(AmbientTable, id)) StopChannel(sound, AmbientFade, fade);
}

bool OSoundManager::IsAmbientPlaying(const char* id) { return IsSoundPlaying(Find(AmbientTable, id)); }

void OSoundManager::ApplyVoiceVolume() {
    if (ISoundSystem* system = SoundSystem())
        system->SetVoiceOverVolumeInPercent(static_cast<float>(OProfile::G()->Options.VoiceOverVolume));
}

void OSoundManager::ApplyMusicVolume() {
    if (ISoundSystem* system = SoundSystem())
        system->SetMusicVolumeInPercent(static_cast<float>(OProfile::G()->Options.MusicVolume));
}

void OSoundManager::ApplySfxVolume() {
    if (ISoundSystem* system = SoundSystem())
        system->SetSoundVolumeInPercent(static_cast<float>(OProfile::G()->Options.SoundFxVolume));
}
