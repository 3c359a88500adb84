/*
 * Entity helpers that drive the parts of an entity's model. SetVisibleFading switches visibility
 * with or without a fade and keeps the fade-out timer in a field owned by the caller.
 * EndFinishedFadeOut, called from the owner's tick, ends a finished fade-out by hiding the entity.
 * The script-facing handlers find a part by name in the model prototype through FindModelPart.
 * They then change its transformations, animations, effects or videos, and warn with the ScriptID
 * when a name or mode is unknown. Every handler returns early when there is no model.
 */
#include "engine/_include/IEngine.h"
#include "engine/_include/IModel.h"
#include "engine/_include/IModelProto.h"
#include "engine/core/OTickTimer.h"
#include "engine/main/Logger/ILogger.h"
#include "game/entity/OEntity.h"
#include "game/entity/OEntityProto.h"

namespace {
// The part index that the model calls in this file use to reach the whole model.
constexpr int32_t kWholeModel = -2;
// A fade runs 30 ticks; a fading hide becomes a ghost after 60.
constexpr float kFadeSpeed = 1.0f / 30.0f;
constexpr int32_t kFadeOutTicks = 60;
constexpr const char* kLightningLooks[] = {"common_lightning_none", "common_lightning_v01", "common_lightning_v02",
                                           "common_lightning_v03"};

// Builds a part effect from its three settings. For example, Effect(KIND_FADE_IN, 0, 1/30) starts
// at blend 0 and, at 1/30 per tick, reaches 1 in 30 ticks.
sPartEffect Effect(int32_t kind, float blend, float speed) {
    sPartEffect effect;
    effect.Kind = kind;
    effect.Blend = blend;
    effect.Speed = speed;
    return effect;
}
}  // namespace

void OEntity::SetVisibleFading(bool visible, bool fade, bool updateHidden, OIdx& fadeOutTimer,
                               const std::vector<OIdx>& lookElements) {
    Visible = visible;
    // Any running fade-out is dropped first. A new call then supersedes it, so the old timer can
    // no longer end in a ghost later.
    if (fadeOutTimer.IsValid()) GetTickTimer()->DeleteTimer(fadeOutTimer);
    const sPartEffect plain = Effect(sPartEffect::KIND_NONE, 1.0f, sPartEffect::DEFAULT_SPEED);
    sPartEffect effect = plain;
    bool active = visible;
    if (!fade) {
        // Without a fade, Hidden follows visibility only when updateHidden asks for it, and the
        // effect stays plain.
        if (updateHidden) Hidden = !visible;
    } else if (visible) {
        if (updateHidden) Hidden = false;
        effect = Effect(sPartEffect::KIND_FADE_IN, 0.0f, kFadeSpeed);
    } else {
        // The ghost comes when the timer ends (EndFinishedFadeOut); until
        // then the model stays active to show the fade.
        effect = Effect(sPartEffect::KIND_FADE_OUT, 1.0f, kFadeSpeed);
        O_ASSERT(fadeOutTimer.IsNotValid());
        // The timer runs 60 ticks, twice the 30-tick fade, so the fade has finished before
        // EndFinishedFadeOut hides the model.
        fadeOutTimer = GetTickTimer()->AddTimer(0, kFadeOutTicks);
        active = true;
    }
    // Visible, Hidden and the timer are updated even without a model, so an entity with no model
    // still ends hidden through its timer.
    if (!Model) return;
    Model->SetActive(kWholeModel, active);
    Model->SetEffect(kWholeModel, effect);
    // The parts in lookElements are switched off and reset to plain after the whole-model call, so
    // they stay off whatever the visibility. Callers pass parts that must only show at special
    // moments, such as a found picture or drag looks.
    for (OIdx idx : lookElements) {
        Model->SetActive(idx, false);
        Model->SetEffect(idx, plain);
    }
    // Applies the new active flags and effects now rather than at the model's next tick.
    Model->TickTransformations(GetTickCount());
}

bool OEntity::EndFinishedFadeOut(OIdx& fadeOutTimer) {
    // Returns false while no timer runs or the timer has not finished yet, so the owner can call
    // this every tick.
    if (fadeOutTimer.IsNotValid() || !GetTickTimer()->IsTimerFinished(fadeOutTimer)) return false;
    GetTickTimer()->DeleteTimer(fadeOutTimer);
    // Calls the virtual SetVisible, so a subclass also switches its own look parts off.
    SetVisible(false, false, true);
    return true;
}

// Resolves a part name against the prototype's model prototype, not the live model. An unknown
// name gives an invalid index, which the callers turn into a warning.
OIdx OEntity::FindModelPart(const std::string& partID) {
    O_ASSERT(GetProto()->ModelProtoIdx.IsValid());
    IModelProto* modelProto = gEngine->GetModelProto(GetProto()->ModelProtoIdx);
    O_ASSERT(modelProto);
    return modelProto ? modelProto->GetElementIdx(partID.c_str()) : OIdx();
}

void OEntity::HandleModelPartTransformation(const std::string& partID, const std::string& mode,
                                           const std::string& transformationID) {
    if (!Model) return;
    const OIdx idx = FindModelPart(partID);
    if (idx.IsNotValid()) {
        O_WARNING("Not valid modelPartID: %s (ScriptID: %s)", partID.c_str(), ScriptID.c_str());
    } else if (mode == "set") {
        // In "set" mode an empty transformationID still goes through IdOrNone. The "add" and
        // "remove" modes below ignore an empty ID.
        Model->SetTransformation(idx, IdOrNone(transformationID), GetTickCount());
    } else if (mode == "add" || mode == "remove") {
        // There is no transformation "none" to add or take away.
        if (transformationID.empty()) return;
        if (mode == "add")
            Model->AddTransformation(idx, transformationID.c_str(), GetTickCount());
        else
            Model->RemoveTransformation(idx, transformationID.c_str());
    } else {
        O_WARNING("Not valid modeID: %s (ScriptID: %s)", mode.c_str(), ScriptID.c_str());
    }
}

// The shared lookup for the three animation calls. It resolves the part and runs the action on it,
// or warns with the ScriptID.
void OEntity::ForAnimationPart(const std::string& animationID, const std::function<void(OIdx)>& action) {
    if (!Model) return;
    const OIdx idx = FindModelPart(animationID);
    if (idx.IsValid())
        action(idx);
    else
        O_WARNING("Not valid animationID: %s (ScriptID: %s)", animationID.c_str(), ScriptID.c_str());
}

void OEntity::PlayModelPartAnimation(const std::string& animationID, float startFrame) {
    ForAnimationPart(animationID, [&](OIdx idx) { Model->PlayAnimation(idx, startFrame); });
}

void OEntity::PauseModelPartAnimation(const std::string& animationID) {
    ForAnimationPart(animationID, [&](OIdx idx) { Model->PauseAnimation(idx); });
}

void OEntity::SetModelPartPlaybackSpeedMultiplier(const std::string& animationID, float multiplier) {
    ForAnimationPart(animationID, [&](OIdx idx) { Model->SetPlaybackSpeedMultiplier(idx, multiplier); });
}

// quietUnknownEffect silences only the warning for an unknown part. An unknown mode is always
// reported, under a label that depends on the flag.
void OEntity::HandleModelPartEffect(const std::string& effectID, const std::string& mode, bool quietUnknownEffect) {
    if (!Model) return;
    const OIdx idx = FindModelPart(effectID);
    if (idx.IsNotValid()) {
        if (!quietUnknownEffect) O_WARNING("Not valid effectID: %s (ScriptID: %s)", effectID.c_str(), ScriptID.c_str());
    } else if (mode == "play") {
        Model->PlayEffect(idx);
    } else if (mode == "stop") {
        Model->StopEffect(idx);
    } else if (mode == "restart") {
        Model->RestartEffect(idx);
    } else if (quietUnknownEffect) {
        O_WARNING("Not valid effectModeID: %s (ScriptID: %s)", mode.c_str(), ScriptID.c_str());
    } else {
        O_WARNING("Not valid modeID: %s (ScriptID: %s)", mode.c_str(), ScriptID.c_str());
    }
}

void OEntity::HandleModelPartVideo(const std::string& videoID, const std::string& mode) {
    if (!Model) return;
    const OIdx idx = FindModelPart(videoID);
    if (idx.IsNotValid()) {
        O_WARNING("Not valid videoID: %s (ScriptID: %s)", videoID.c_str(), ScriptID.c_str());
    } else if (mode == "play") {
        Model->PlayVideo(idx);
    } else if (mode == "stop") {
        Model->StopVideo(idx);
    } else if (mode == "pause") {
        Model->PauseVideo(idx);
    } else if (mode == "continue") {
        Model->ContinueVideo(idx);
    } else {
        O_WARNING("Not valid videoModeID: %s (ScriptID: %s)", mode.c_str(), ScriptID.c_str());
    }
}

void OEntity::SetLightningOnPart(OIdx lightningIdx, const std::string& transformationID) {
    if (!Model || lightningIdx.IsNotValid()) return;
    // Every known lightning look is removed before the new one is added, so at most one of them
    // stays on. transformationID is added even when it is not one of the four.
    for (const char* look : kLightningLooks) Model->RemoveTransformation(lightningIdx, look);
    Model->AddTransformation(lightningIdx, transformationID.c_str(), GetTickCount());
}
