/*
 * Keeps three id-keyed sound tables (music, ambient, effects) and the tracks, filled group by
 * group from two XML documents, and owns every loaded prototype and sound. Each table has its own
 * sSoundFade, and Tick advances all three fades and every track. Update must be called once a
 * frame, and it ticks at most once per interval. Play and stop calls only move sounds between the
 * fade slots, and Tick then changes their volumes. Every path that removes or deletes a sound
 * first drops it from its fade, so no slot keeps a pointer to a freed sound.
 */
#include "game/main/OSoundManager.h"

#include <algorithm>
#include <cmath>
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
#include "game/main/OSoundTrack.h"
#include "platform/resource/KMiscTools.h"

namespace {

const char kSoundElement[] = "sound";
const char kTrackElement[] = "track";

// Null before the engine exists or after it is gone; every caller then skips the sound-system
// call.
ISoundSystem* SoundSystem() { return gEngine ? gEngine->GetSoundSystem() : nullptr; }

OSound* Find(OSoundManager::SoundTable& table, const char* id) {
    auto it = table.find(id);
    return it == table.end() ? nullptr : it->second.Sound;
}

float Distance(const OVector2& a, const OVector2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

void OSoundManager::sSoundData::Delete() {
    // The sound holds a reference on its prototype: it goes first.
    delete Sound;
    delete SoundProto;
    Sound = nullptr;
    SoundProto = nullptr;
}

float OSoundManager::FadeOutStep(float step, float volume) {
    if (volume < 10.0f) return step / 5.0f;
    if (volume > 50.0f) return step * 5.0f;
    return step;
}

void OSoundManager::sSoundFade::Tick() {
    O_ASSERT(FadeInSec > 0);
    // At 30 ticks a second, 100 / (step * 30) equals FadeInSec, so a fade-in from 0 reaches 100 in
    // exactly FadeInSec seconds.
    const float step = 3.3333333f / FadeInSec;
    if (FadeOutSound) {
        float v = FadeOutVolume;
        if (v > 0.0f) {
            v = std::max(0.0f, v - FadeOutStep(step, v));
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
        // Reaching 100 frees the slot, and the sound goes on playing at full volume.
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

// The profile must exist here, because each Apply call reads its options whenever the sound system
// is present.
OSoundManager::OSoundManager() {
    ApplyMusicVolume();
    ApplySfxVolume();
    ApplyVoiceVolume();
    ISoundGroupHook::Register(this);
}

OSoundManager::~OSoundManager() {
    ISoundGroupHook::Register(nullptr);
    Tracks.clear();
    for (SoundTable* table : {&MusicTable, &EffectTable, &AmbientTable}) {
        for (auto& entry : *table) entry.second.Delete();
        table->clear();
    }
    // The fades are rebuilt with their own durations, so no slot still points at a sound that was
    // just deleted.
    MusicFade = sSoundFade(MusicFade.FadeInSec);
    AmbientFade = sSoundFade(AmbientFade.FadeInSec);
    EffectFade = sSoundFade(EffectFade.FadeInSec);
    // The documents are given back only while the cache still exists.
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
    for (auto& entry : Tracks) entry.second->Tick();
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
    // A group missing from the document gives an empty element whose first child is empty, so the
    // loop runs zero times.
    const OXmlDataElement group = FindGroup(document, groupName);
    for (OXmlDataElement child = group.GetFirstChildElement(); child.GetElement();
         child = child.GetNextSiblingElement()) {
        const char* name = child.GetElementName();
        if (std::strcmp(name, kSoundElement) == 0) {
            LoadSound(child);
        } else if (std::strcmp(name, kTrackElement) == 0) {
            LoadTrack(child);
        } else {
            // Any child other than sound or track is fatal.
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
            // The id is read quietly. An id that is not loaded finds nothing in any table, and
            // nothing is removed.
            UnloadSound(quiet.GetString("id", ""));
        } else if (std::strcmp(name, kTrackElement) != 0) {
            // Tracks stay loaded until the manager goes.
            O_PANIC("Invalid xmlDataElement: %s", name);
        }
    }
}

// Both ambient codes share one table and so share AmbientFade. Any unlisted code lands among the
// effects.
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
    // Its track plays it already; a second source of the file would be
    // refused.
    if (IsSoundOfTrack(id)) return;
    sSoundData data;
    data.SoundProto = new OSoundProto;
    data.SoundProto->Create(element);
    data.Sound = data.SoundProto->CreateSound();
    // The table is chosen by the type the prototype parsed from the element, not by the group it
    // came from.
    SoundTable& table = TableOf(data.SoundProto->GetSoundParameters().Type);
    // The first sound loaded under an id stays.
    if (!table.emplace(id, data).second) data.Delete();
}

void OSoundManager::LoadTrack(const OXmlDataElement& element) {
    OXmlDataElement quiet = element;
    quiet.SetReportErrors(false);
    const std::string id = quiet.GetString("id", "");
    // A track already loaded under this id is kept, and the element is not parsed again.
    if (Tracks.count(id)) return;
    auto track = std::make_unique<OSoundTrack>();
    track->Create(element, this);
    Tracks.emplace(id, std::move(track));
}

bool OSoundManager::IsSoundOfTrack(const std::string& id) const {
    for (const auto& entry : Tracks)
        if (entry.second->HoldsSound(id)) return true;
    return false;
}

OSoundTrack* OSoundManager::FindTrack(const char* id) {
    auto it = Tracks.find(id);
    return it == Tracks.end() ? nullptr : it->second.get();
}

bool OSoundManager::RemoveFromChannels(const std::string& id, std::initializer_list<sChannel> order,
                                      sSoundData& removed) {
    for (const sChannel& channel : order) {
        auto it = channel.Table->find(id);
        if (it == channel.Table->end()) continue;
        // Forget comes before the erase, so a fade can never tick a sound that the caller is about
        // to delete.
        channel.Fade->Forget(it->second.Sound);
        // Ownership of both pointers passes to the caller through `removed`. The table no longer
        // deletes them.
        removed = it->second;
        channel.Table->erase(it);
        return true;
    }
    return false;
}

bool OSoundManager::TakeSound(const std::string& id, sSoundData& taken) {
    // From now on only the track fades it.
    return RemoveFromChannels(
        id, {{&EffectTable, &EffectFade}, {&AmbientTable, &AmbientFade}, {&MusicTable, &MusicFade}}, taken);
}

void OSoundManager::UnloadSound(const char* id) {
    sSoundData removed;
    if (RemoveFromChannels(
            id, {{&MusicTable, &MusicFade}, {&EffectTable, &EffectFade}, {&AmbientTable, &AmbientFade}}, removed))
        removed.Delete();
}

bool OSoundManager::IsSoundPlaying(OSound* sound) {
    // An index of -1 means the sound has no instance in the sound system.
    if (!sound || sound->InternalSoundIdx == -1) return false;
    ISoundSystem* system = SoundSystem();
    return system && !system->IsInternalSoundFinished(sound->InternalSoundIdx);
}

void OSoundManager::PlayChannel(OSound* sound, sSoundFade& fade, bool withFade) {
    // Forget stops a fade-out still running on this sound from stopping it again once its volume
    // reaches 0.
    fade.Forget(sound);
    if (withFade) {
        // The sound that was coming up is left at full volume.
        if (fade.FadeInSound) fade.FadeInSound->SetVolume(100.0f);
        // The volume is set before Play, so the new instance starts silent and Tick raises it from
        // 0.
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
    // The fade-out starts from the volume the sound has now. Example: music fading in at 40 fades
    // out from 40, not from 100.
    if (fade.FadeInSound == sound) {
        volume = fade.FadeInVolume;
        fade.FadeInSound = nullptr;
    } else if (fade.FadeOutSound == sound) {
        volume = fade.FadeOutVolume;
        fade.FadeOutSound = nullptr;
        fade.FadeOutVolume = 0.0f;
    }
    if (withFade) {
        // There is only one fade-out slot, so a sound already fading out there is cut off at once.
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

void OSoundManager::PlayMusic(const char* id, bool fade) {
    if (OSound* sound = Find(MusicTable, id)) PlayChannel(sound, MusicFade, fade);
}

void OSoundManager::StopMusic(const char* id, bool fade) {
    if (OSound* sound = Find(MusicTable, id)) StopChannel(sound, MusicFade, fade);
}

bool OSoundManager::IsMusicPlaying(const char* id) { return IsSoundPlaying(Find(MusicTable, id)); }

OSound* OSoundManager::GetMusic(const char* id) { return Find(MusicTable, id); }

OSound* OSoundManager::EffectToPlay(const char* id, bool keepIfPlaying) {
    OSound* sound = Find(EffectTable, id);
    // With keepIfPlaying, an effect that is fading out counts as not playing and is restarted.
    if (!sound || (keepIfPlaying && IsSfxPlaying(id))) return nullptr;
    // Taking the effect out of its fade keeps a running fade-out from stopping the restarted
    // effect.
    EffectFade.Forget(sound);
    return sound;
}

void OSoundManager::PlaySfx(const char* id, bool keepIfPlaying) {
    if (OSound* sound = EffectToPlay(id, keepIfPlaying)) {
        sound->VolumeInPercent = 100.0f;
        sound->Play();
    }
}

void OSoundManager::PlaySfxAtPosition(const char* id, const OVector2& screenPos, bool keepIfPlaying) {
    if (OSound* sound = EffectToPlay(id, keepIfPlaying)) {
        // Volume and pan are set before Play, so the new instance starts with them.
        ModifySoundParameters(screenPos, sound);
        sound->Play();
    }
}

void OSoundManager::StopSfx(const char* id, bool fade) {
    if (OSound* sound = Find(EffectTable, id)) StopChannel(sound, EffectFade, fade);
}

bool OSoundManager::IsSfxPlaying(const char* id) {
    OSound* sound = Find(EffectTable, id);
    // This excludes only the fade-out slot. An effect that is fading in counts as playing.
    return IsSoundPlaying(sound) && EffectFade.FadeOutSound != sound;
}

void OSoundManager::PlayTrack(const char* id, bool fade) {
    if (OSoundTrack* track = FindTrack(id)) track->Play(fade);
}

void OSoundManager::StopTrack(const char* id, bool fade) {
    if (OSoundTrack* track = FindTrack(id)) track->Stop(fade);
}

bool OSoundManager::IsTrackPlaying(const char* id) {
    OSoundTrack* track = FindTrack(id);
    return track && track->IsPlaying();
}

void OSoundManager::ModifySoundParameters(const OVector2& p, OSound* sound) {
    O_ASSERT(sound);
    if (!sound) return;
    const OVector2& tl = ScreenRect.TopLeft;
    const OVector2& br = ScreenRect.BottomRight;
    const float m = MaxAudibleDistanceFromScreenEdge;
    float volume = 0.0f;
    float pan = 0.0f;
    // Vertical audibility is checked once and reused for the on-screen and the side cases.
    const bool audibleY = p.y >= tl.y - m && p.y <= br.y + m;
    if (p.x < tl.x - m || p.x > br.x + m) {
        // Beyond hearing: silent and centred.
    } else if (p.x < tl.x || p.x > br.x) {
        pan = CalculatePan(p);
        const bool left = p.x < tl.x;
        const float edgeX = left ? tl.x : br.x;
        if (audibleY) {
            // Beside the screen and vertically within its span, the distance is horizontal. Above
            // or below it, the distance runs to the nearer corner. Example: (-100, -100) is 141.4
            // from (0, 0), so with m 683 the volume is about 79.3.
            float d = left ? tl.x - p.x : p.x - br.x;
            if (p.y < tl.y)
                d = Distance(p, {edgeX, tl.y});
            else if (p.y > br.y)
                d = Distance(p, {edgeX, br.y});
            volume = CalculateVolume(d);
        }
    } else {
        pan = CalculatePan(p);
        // Within the screen's columns the pan still applies, and only the vertical distance to the
        // edge sets the volume.
        if (!audibleY)
            volume = 0.0f;
        else if (p.y < tl.y)
            volume = CalculateVolume(tl.y - p.y);
        else if (p.y > br.y)
            volume = CalculateVolume(p.y - br.y);
        else
            volume = 100.0f;
    }
    sound->SetVolume(volume);
    sound->PanInPercent = pan;
    // The new pan goes at once to a live instance. The volume was already sent through SetVolume.
    if (sound->InternalSoundIdx != -1)
        if (ISoundSystem* system = SoundSystem()) system->SetPanInPercent(sound->InternalSoundIdx, pan);
}

float OSoundManager::CalculateVolume(float distanceFromScreenEdge) const {
    O_ASSERT(distanceFromScreenEdge >= 0);
    const float m = MaxAudibleDistanceFromScreenEdge;
    // Linear from 100 at the edge to 0 at m. Example: with m 683, a distance of 341.5 gives 50.
    // Beyond m the clamp gives 0.
    return std::clamp((m - distanceFromScreenEdge) * 100.0f / m, 0.0f, 100.0f);
}

float OSoundManager::CalculatePan(const OVector2& screenPos) const {
    const float leftmost = ScreenRect.TopLeft.x - MaxAudibleDistanceFromScreenEdge;
    const float rightmost = ScreenRect.BottomRight.x + MaxAudibleDistanceFromScreenEdge;
    O_ASSERT(screenPos.x >= leftmost && screenPos.x <= rightmost);
    const float c = ScreenCentre.x;
    float pan = 0.0f;
    if (screenPos.x < c) {
        // Example with the defaults: leftmost -683 and centre 683. Then x = 0 gives (0 - 683) * 30
        // / -1366 = 15, and x = -683 gives the full 30.
        pan = (screenPos.x - c) * MAX_PAN / (leftmost - c);
        O_ASSERT(pan >= 0.0f && pan <= MAX_PAN);
    } else {
        // Mirror of the left case: with rightmost 2049, x = 1366 gives 683 * -30 / 1366 = -15.
        pan = (screenPos.x - c) * -MAX_PAN / (rightmost - c);
        O_ASSERT(pan >= -MAX_PAN && pan <= 0.0f);
    }
    return pan;
}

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
