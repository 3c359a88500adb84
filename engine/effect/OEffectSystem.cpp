/*
 * Owns two collections of pointers, both indexed by OIdx: effect files (protos), which are
 * reference-counted, and the running effects made from them. Loading a file can reuse one already
 * loaded under the same name. Starting an effect takes a proto index, makes a new emitter and may
 * fast-forward it. Every call on one effect goes through FindEffect, which warns and gives null
 * for a bad index, so such calls do nothing on a missing effect. Teardown deletes effects, then
 * protos, then the library's device objects, the library and the device.
 */
#include "engine/effect/OEffectSystem.h"

#include <strings.h>

#include "_sdk/particles/ParticleKit.h"
#include "_sdk/particles/common/CGraphics_Duvo.h"
#include "engine/effect/OInternalEffect.h"
#include "engine/effect/OInternalEffectProto.h"
#include "engine/main/Logger/ILogger.h"

namespace {
// GetInternalEffectLifeTime's answer for a negative index.
constexpr float kLifeTimeOfNoIndex = 1.0f;

// Only whole steps run. Example: 0.5 s × 19 = 9.5 becomes 9 steps of 1/19 s, about 0.47 s. Zero or
// negative seconds run no step.
void FastForward(OInternalEffect& effect, float seconds) {
    const auto steps = static_cast<int32_t>(seconds * OEffectSystem::kFastForwardStepsPerSec);
    for (int32_t i = 0; i < steps; ++i) effect.Tick(1.0f / OEffectSystem::kFastForwardStepsPerSec);
}
}  // namespace

OEffectSystem::~OEffectSystem() {
    // Any effects left after the assertion are deleted anyway by the next call.
    O_ASSERT(InternalEffectCollection.GetOccupied() == 0);
    DeleteAllInternalEffects();
    for (int32_t i = 0; i < InternalEffectProtoCollection.GetSize(); ++i) {
        if (InternalEffectProtoCollection.IsValid(i)) delete InternalEffectProtoCollection[i];
    }
    InternalEffectProtoCollection.Clear();
    // Destroying the library does not release its device objects.
    if (Library) {
        Library->ReleaseDeviceObjects();
        ParticleKit::DestroyParticleLibrary(Library);
    }
    Library = nullptr;
    delete Device;
    Device = nullptr;
}

// The two warnings tell an invalid index apart from a valid index whose slot is empty.
OInternalEffect* OEffectSystem::FindEffect(OIdx idx) {
    if (idx.IsNotValid()) {
        O_WARNING("Not valid effectIdx");
        return nullptr;
    }
    if (!InternalEffectCollection.IsValid(idx)) {
        O_WARNING("EffectIdx: '%d' is valid, but it is missing from InternalEffectCollection.",
                  static_cast<int>(idx));
        return nullptr;
    }
    return InternalEffectCollection[idx];
}

OInternalEffectProto* OEffectSystem::FindProto(OIdx idx) {
    if (idx.IsNotValid()) {
        O_WARNING("Not valid protoIdx");
        return nullptr;
    }
    if (!InternalEffectProtoCollection.IsValid(idx)) {
        O_WARNING("ProtoIdx: '%d' is valid, but it is missing from InternalEffectProtoCollection.",
                  static_cast<int>(idx));
        return nullptr;
    }
    return InternalEffectProtoCollection[idx];
}

void OEffectSystem::DeleteAllInternalEffects() {
    for (int32_t i = 0; i < InternalEffectCollection.GetSize(); ++i) {
        if (InternalEffectCollection.IsValid(i)) delete InternalEffectCollection[i];
    }
    InternalEffectCollection.Clear();
}

// Returns the first loaded file whose name matches without regard to case, adding one reference to
// it. Example: "Fire" reuses "fire". Returns -1 when nothing matches.
OIdx OEffectSystem::ReuseProto(const char* name) {
    for (int32_t i = 0; i < InternalEffectProtoCollection.GetSize(); ++i) {
        if (!InternalEffectProtoCollection.IsValid(i)) continue;
        OInternalEffectProto* proto = InternalEffectProtoCollection[i];
        if (strcasecmp(proto->GetName().c_str(), name) != 0) continue;
        proto->AddRef();
        return i;
    }
    return -1;
}

// `idx` is both set and returned. A reuse hit skips the log line and the load.
OIdx& OEffectSystem::LoadInternalEffectProto(OIdx& idx, const char* name, bool reuse) {
    if (reuse) {
        idx = ReuseProto(name);
        if (idx.IsValid()) return idx;
    }
    O_LOG(3, "Loading InternalEffectProto: %s", name);
    auto* proto = new OInternalEffectProto;
    // On failure the new proto is deleted and nothing is added to the collection.
    if (!proto->Load(name, Library)) {
        delete proto;
        idx = -1;
        return idx;
    }
    // This reference belongs to the caller, as the AddRef in ReuseProto does for a reused file;
    // ReleaseInternalEffectProto gives it back.
    proto->AddRef();
    idx = InternalEffectProtoCollection.Add(proto);
    return idx;
}

// -1 returns without a warning, while other bad indexes warn in FindProto. `idx` ends as -1 in
// every case, so a second release does nothing.
void OEffectSystem::ReleaseInternalEffectProto(OIdx& idx) {
    if (idx == -1) return;
    // The file is deleted, and its slot freed, only when the last reference goes.
    if (OInternalEffectProto* proto = FindProto(idx); proto && proto->Release() == 0) {
        delete proto;
        InternalEffectProtoCollection[idx] = nullptr;
        InternalEffectProtoCollection.Remove(idx);
    }
    idx = -1;
}

// `idx` is set to -1 first, so it stays invalid when the proto is missing.
OIdx& OEffectSystem::StartInternalEffect(OIdx& idx, OIdx protoIdx, OVector2 position, float fastForwardSec) {
    idx = -1;
    OInternalEffectProto* proto = FindProto(protoIdx);
    if (!proto) return idx;
    idx = InternalEffectCollection.Add(new OInternalEffect(proto, proto->CreateInstance(), position));
    FastForward(*InternalEffectCollection[idx], fastForwardSec);
    return idx;
}

// Keeps the effect's slot and its emitter rather than making new ones.
void OEffectSystem::ReplayInternalEffect(OIdx idx, OVector2 position, float fastForwardSec) {
    OInternalEffect* effect = FindEffect(idx);
    if (!effect) return;
    effect->Replay(position);
    FastForward(*effect, fastForwardSec);
}

void OEffectSystem::DeleteInternalEffect(OIdx& idx) {
    if (idx == -1) return;
    if (OInternalEffect* effect = FindEffect(idx)) {
        delete effect;
        InternalEffectCollection[idx] = nullptr;
        InternalEffectCollection.Remove(idx);
    }
    idx = -1;
}

void OEffectSystem::StopInternalEffect(OIdx idx) {
    if (OInternalEffect* effect = FindEffect(idx)) effect->Stop();
}

void OEffectSystem::RestartInternalEffect(OIdx idx) {
    if (OInternalEffect* effect = FindEffect(idx)) effect->Restart();
}

void OEffectSystem::Tick(OIdx idx, float seconds) {
    if (OInternalEffect* effect = FindEffect(idx)) effect->Tick(seconds);
}

void OEffectSystem::Render(OIdx idx, const OVector2& offset) {
    if (OInternalEffect* effect = FindEffect(idx)) effect->Render(offset);
}

void OEffectSystem::SetPosition(OIdx idx, float x, float y) {
    if (OInternalEffect* effect = FindEffect(idx)) effect->Position = OVector2(x, y);
}

void OEffectSystem::SetBlitExParameters(OIdx idx, const IImage::sBlitExParameters& parameters) {
    if (OInternalEffect* effect = FindEffect(idx)) effect->SetBlitExParameters(parameters);
}

// A missing effect counts as finished, so a wait on a deleted index does not go on forever.
bool OEffectSystem::IsInternalEffectFinished(OIdx idx) {
    OInternalEffect* effect = FindEffect(idx);
    return effect ? effect->IsFinished() : true;
}

// The lifetime only ever grows. Example: at 2.0, a value of 1.5 is ignored and 3.0 is taken.
void OEffectSystem::SetInternalEffectLifeTime(OIdx idx, float seconds) {
    OInternalEffect* effect = FindEffect(idx);
    if (effect && seconds >= effect->LifeTime) effect->LifeTime = seconds;
}

// An invalid index gives kLifeTimeOfNoIndex (1.0) after one warning. A valid index with an empty
// slot gives 0.0 after FindEffect's warning.
float OEffectSystem::GetInternalEffectLifeTime(OIdx idx) {
    if (idx.IsNotValid()) {
        O_WARNING("Not valid effectIdx");
        return kLifeTimeOfNoIndex;
    }
    OInternalEffect* effect = FindEffect(idx);
    return effect ? effect->LifeTime : 0.0f;
}
