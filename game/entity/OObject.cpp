#include "game/entity/OObject.h"

#include "engine/_include/IModel.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/OTickTimer.h"
#include "engine/main/Logger/ILogger.h"
#include "game/world/IWorld.h"

namespace {
// Model operations on -2 reach every part.
constexpr int32_t kWholeModel = -2;
}  // namespace

OObject::~OObject() {
    if (FadeOutTimer.IsValid() && World) GetTickTimer()->DeleteTimer(FadeOutTimer);
}

void OObject::Init(const sDesc& desc, IWorld* world) {
    InitWithModel(desc, world, static_cast<OObjectProto*>(desc.Proto)->ModelCollectionID,
                  static_cast<OObjectProto*>(desc.Proto)->Layer);
    Tick(GetTickCount(), GAME_TICK_FPS);
}

void OObject::Tick(uint64_t tick, int32_t tickFps) {
    O_ASSERT(GAME_TICK_FPS == tickFps);
    if (!BeginTick(tick)) return;
    EndFinishedFadeOut(FadeOutTimer);
    if (Hidden) return;
    Model->Tick(tick, tickFps);
}

std::vector<OIdx> OObject::DistinctRelocateElements() const {
    const OObjectProto::sMapIndices& m = GetProto()->MapIndices;
    const std::pair<OIdx, OIdx> pairs[] = {{m.RelocateBaseMapIdx, m.BaseMapIdx},
                                           {m.RelocateLightMapIdx, m.LightMapIdx},
                                           {m.RelocateLight2MapIdx, m.Light2MapIdx},
                                           {m.RelocateLightningMapIdx, m.LightningMapIdx}};
    std::vector<OIdx> elements;
    for (const auto& [look, plain] : pairs)
        if (look.IsValid() && look != plain) elements.push_back(look);
    return elements;
}

void OObject::SetVisible(bool visible, bool fade, bool updateHidden) {
    SetVisibleFading(visible, fade, updateHidden, FadeOutTimer, DistinctRelocateElements());
}

bool OObject::IsMouseOver(OVector2 worldPos) {
    if (State == ENTITY_STATE_NOT_CLICKABLE) return false;
    O_ASSERT(Model);
    O_ASSERT(GetProto()->MapIndices.SelectionMapIdx.IsValid());
    return Model->IsPosInside(GetProto()->MapIndices.SelectionMapIdx, worldPos);
}

void OObject::MarkSelectionMap() { MarkSelectionCells(SelectionMarked, GetProto()->MapIndices.SelectionMapIdx); }

void OObject::UnMarkSelectionMap() { UnMarkSelectionCells(SelectionMarked, GetProto()->MapIndices.SelectionMapIdx); }

OVector2 OObject::GetPos() {
    const OObjectProto::sMapIndices& m = GetProto()->MapIndices;
    return AnchorPos(m.HintNodeIdx, m.BaseMapIdx, m.SelectionMapIdx);
}

void OObject::SetTransformation(const std::string& transformationID) {
    OEntity::SetTransformation(transformationID);
    if (!Model) return;
    for (OIdx idx : DistinctRelocateElements()) Model->SetTransformation(idx, nullptr, GetTickCount());
}

void OObject::AddTransformation(const std::string& transformationID) {
    OEntity::AddTransformation(transformationID);
    if (!Model) return;
    for (OIdx idx : DistinctRelocateElements()) Model->RemoveTransformation(idx, transformationID.c_str());
}

void OObject::HandleTransformationOneModelPart(const std::string& partID, const std::string& mode,
                                               const std::string& transformationID) {
    HandleModelPartTransformation(partID, mode, transformationID);
}

void OObject::SetLightning(const std::string& transformationID) {
    SetLightningOnPart(GetProto()->MapIndices.LightningMapIdx, transformationID);
}

void OObject::PlayAnimation(const std::string& animationID, float startFrame) {
    PlayModelPartAnimation(animationID, startFrame);
}

void OObject::PauseAnimation(const std::string& animationID) { PauseModelPartAnimation(animationID); }

void OObject::SetPlaybackSpeedMultiplier(const std::string& animationID, float multiplier) {
    SetModelPartPlaybackSpeedMultiplier(animationID, multiplier);
}

void OObject::HandleEffect(const std::string& effectID, const std::string& mode) {
    HandleModelPartEffect(effectID, mode, false);
}

void OObject::HandleVideo(const std::string& videoID, const std::string& mode) { HandleModelPartVideo(videoID, mode); }

void OObject::SaveGamePlay(OGameSaver& saver) {
    saver.Write(SelectionMarked);
    saver.Write(FadeOutTimer);
    saver.Write(RelocateOriginalPos);
    saver.Write(EffectTimeTicks);
    saver.Write(AlreadyClicked);
    OEntity::SaveGamePlay(saver);
}

void OObject::LoadGamePlay(OGameSaver& saver) {
    saver.Read(SelectionMarked);
    saver.Read(FadeOutTimer);
    saver.Read(RelocateOriginalPos);
    saver.Read(EffectTimeTicks);
    saver.Read(AlreadyClicked);
    OEntity::LoadGamePlay(saver);
    if (RelocateOriginalPos != OVector2()) CancelRelocate();
}
