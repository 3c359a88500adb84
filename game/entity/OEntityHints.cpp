/*
 * Shared entity helpers for hints and script events. GetAnchorPos picks the point a hint centres
 * on, and HintProtoForSelection picks a ring prototype by the pixel area of the selection part.
 * CreateHintEntity spawns that prototype at the point and puts it in the hint-effect state, and
 * PlayHintSound plays the hint sound there. RaiseScriptEvent fills the script system's shared
 * event data before it calls the handler, so the handler reads the values of the latest call.
 */
#include <memory>

#include "engine/_include/IModel.h"
#include "engine/core/StringTools.h"
#include "engine/main/Logger/ILogger.h"
#include "game/entity/OEntity.h"
#include "game/entity/OProtoCatalog.h"
#include "game/main/OSoundManager.h"
#include "game/script/OScriptSystem.h"
#include "game/world/IWorld.h"

namespace {
// Selection areas, in pixels, up to which each hint ring fits.
constexpr int32_t kSmallRingArea = 7700;
constexpr int32_t kMiddleRingArea = 17600;
constexpr int32_t kLargeRingArea = 33800;
}  // namespace

void OEntity::RaiseScriptEvent(const char* format, const std::string& eventString, const std::string& eventScriptID,
                               float floatValue) {
    O_ASSERT(!ScriptID.empty());
    if (!OScriptSystem::Exists()) return;
    OScriptSystem* scripts = OScriptSystem::G();
    scripts->EventData.String = eventString;
    scripts->EventData.ScriptID = eventScriptID;
    scripts->EventData.FloatValue = floatValue;
    // The entity's ScriptID fills the format, so one event pattern gives a handler name per
    // entity. The event data is written first because the handler reads it during this call.
    scripts->CallEventFunction(String_Format(format, ScriptID.c_str()).c_str());
}

OVector2 OEntity::GetAnchorPos(OIdx hintNodeIdx, OIdx baseIdx, OIdx selectionIdx) {
    // A model with a non-zero pivot already has Pos at its anchor, so no offset is added. Without
    // a model, Pos is the only point available.
    if (!Model || Model->GetPivot() != OVector2()) return Pos;
    if (hintNodeIdx.IsValid()) return Pos + Model->GetNodePosRelative(hintNodeIdx);
    // The base part is tried before the selection part, and the first valid one gives the centre
    // of its box. For example, a 100x60 base gives Pos + (50, 30).
    for (OIdx idx : {baseIdx, selectionIdx})
        if (idx.IsValid()) return Pos + OVector2(Model->GetWidth(idx) / 2.0f, Model->GetHeight(idx) / 2.0f);
    return Pos;
}

const char* OEntity::HintProtoForSelection(OIdx selectionIdx) {
    O_ASSERT(Model);
    if (selectionIdx.IsNotValid()) return "hint_small";
    // Example: a 100x100 selection has an area of 10000 px. That is not under 7700 but is under
    // 17600, so it gets "hint_hog_02".
    const auto area = static_cast<int32_t>(Model->GetHeight(selectionIdx) * Model->GetWidth(selectionIdx));
    if (area < kSmallRingArea) return "hint_hog_01";
    if (area < kMiddleRingArea) return "hint_hog_02";
    if (area < kLargeRingArea) return "hint_hog_03";
    return "hint_hog_04";
}

void OEntity::CreateHintEntity(const char* protoName, OVector2 pos) {
    const std::unique_ptr<sDesc> desc(OProtoCatalog::G()->CreateDesc(protoName));
    if (!desc) return;
    desc->Pos = pos;
    const sEntityID id = CreateWithImages(*desc, World);
    // CreateWithImages returns only an ID, so the new entity is looked up again. An invalid index
    // means creation failed, and then no state is set.
    if (OEntity* hint = id.Index.IsValid() ? World->GetEntityByID(id.Class, id.Index) : nullptr)
        hint->SetState(ENTITY_STATE_HINT_EFFECT);
}

void OEntity::PlayHintSound(OVector2 pos) {
    if (OSoundManager::Exists()) OSoundManager::G()->PlaySfxAtPosition("hint_effect", pos, true);
}
