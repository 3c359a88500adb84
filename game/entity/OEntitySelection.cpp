#include <memory>

#include "engine/_include/IModel.h"
#include "engine/main/Logger/ILogger.h"
#include "game/entity/OEntity.h"
#include "game/entity/OProtoCatalog.h"
#include "game/world/IWorld.h"

namespace {
// The world's grid cell, in pixels.
constexpr int32_t kGridCellWidth = 32;
constexpr int32_t kGridCellHeight = 24;

// Hint rings by the selection area they fit, in square pixels: the first
// whose limit the area stays below.
struct sHintSize {
    int32_t AreaBelow;
    const char* Proto;
};
constexpr sHintSize kHintSizes[] = {{7700, "hint_hog_01"}, {17600, "hint_hog_02"}, {33800, "hint_hog_03"}};
constexpr const char* kLargestHint = "hint_hog_04";
constexpr const char* kSmallHint = "hint_small";
}  // namespace

OVector2 OEntity::AnchorPos(OIdx hintNode, OIdx base, OIdx selection) {
    if (!Model || Model->GetPivot() != OVector2()) return Pos;
    if (hintNode.IsValid()) return Pos + Model->GetNodePosRelative(hintNode);
    for (OIdx idx : {base, selection})
        if (idx.IsValid()) return Pos + OVector2(Model->GetWidth(idx) / 2.0f, Model->GetHeight(idx) / 2.0f);
    return Pos;
}

void OEntity::MarkSelectionCells(bool& marked, OIdx selection) {
    if (marked) return;
    O_ASSERT(selection.IsValid());
    marked = true;
    Model->CalculateGridIndices(selection, Pos, false, World->GetGridColumns(), World->GetGridRows(), kGridCellWidth,
                                kGridCellHeight);
    for (int32_t cell : Model->GetGridIndices(selection)) World->MarkSelectionMap(cell, EntityID);
}

void OEntity::UnMarkSelectionCells(bool& marked, OIdx selection) {
    if (!marked) return;
    marked = false;
    for (int32_t cell : Model->GetGridIndices(selection)) World->UnMarkSelectionMap(cell, EntityID);
}

const char* OEntity::HintProtoBySelectionArea(OIdx selection) {
    O_ASSERT(Model);
    if (selection.IsNotValid()) return kSmallHint;
    const auto area = static_cast<int32_t>(Model->GetHeight(selection) * Model->GetWidth(selection));
    for (const sHintSize& size : kHintSizes)
        if (area < size.AreaBelow) return size.Proto;
    return kLargestHint;
}

void OEntity::CreateHintEntity(const char* protoName, OVector2 pos) {
    std::unique_ptr<sDesc> desc(OProtoCatalog::G()->CreateDesc(protoName));
    desc->Pos = pos;
    const sEntityID id = CreateWithImages(*desc, World);
    if (OEntity* hint = World->GetEntityByID(id.Class, id.Index)) hint->SetState(ENTITY_STATE_HINT_EFFECT);
}
