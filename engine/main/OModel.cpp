/*
 * Implements a model instance. The constructor takes a reference on the prototype, builds one
 * element record per prototype element and, when the prototype has a "pivot" element, reads the
 * pivot from it. Each public operation reaches a single element through Element, walks a prototype
 * subtree through ForSubtree (where -2 means the root), or visits every record through
 * ForEachElement. Position and layer changes notify the scene. SaveGamePlay and LoadGamePlay write
 * and read the same sequence, and the element counts are checked before any element is read.
 */
#include "engine/main/OModel.h"

#include "engine/_include/IScene.h"
#include "engine/core/OGameSaver.h"
#include "engine/main/Logger/ILogger.h"

namespace {
// Thrown when a save was written for another element set, which happens
// when a model file changed between saving and loading.
constexpr const char* kElementSetMismatch =
    "OModel::LoadGamePlay - Error loading a model file. Probably the model's .proto file changed.";
}  // namespace

// proto and scene must be non-null; the reference taken here is dropped in the destructor.
OModel::OModel(OModelProto* proto, IScene* scene, int32_t modelCollectionID, int32_t index)
    : IModel(modelCollectionID, index), Scene(scene), Proto(proto) {
    Proto->AddRef();
    RootIdx = Proto->GetElementIdx("root");
    const OCollection<OModelProto::sModelProtoElement*>& protoElements = Proto->GetElementCollection();
    for (int32_t i = 0; i < protoElements.GetSize(); ++i) {
        if (!protoElements.IsValid(i)) continue;
        // CreateElement returns null for an unknown kind. That record is then missing and the size
        // assertion below fails.
        sModelElement* element = CreateElement(*protoElements[i]);
        // Both collections fill from empty in the same order, so the slot
        // matches the prototype element's index.
        if (element) ModelElementCollection.Add(element);
    }
    O_ASSERT_NAMED(ModelElementCollection.GetSize() == Proto->GetElementCollection().GetSize(),
                   "ModelElementCollection.GetSize() == Proto->GetElementCollection().GetSize()", __FILE__, __LINE__,
                   "OModel::OModel");

    // pivotIdx indexes the model's own collection directly, relying on the matching slots.
    const OIdx pivotIdx = Proto->GetElementIdx("pivot");
    if (pivotIdx != -1) {
        Pivot = ModelElementCollection[pivotIdx]->GetNodePos();
        // Every record gets the pivot, not only the records under the root.
        ForEachElement([this](sModelElement& element) { element.SetPivot(Pivot.x, Pivot.y); });
    }
}

// Deleting a record also deletes the part it owns through its unique_ptr.
OModel::~OModel() {
    Proto->Release();
    for (int32_t i = 0; i < ModelElementCollection.GetSize(); ++i)
        if (ModelElementCollection.IsValid(i)) delete ModelElementCollection[i];
    ModelElementCollection.Clear();
}

OModel::sModelElement& OModel::Element(int32_t idx) {
    // idx must be at least 0 and below the occupied count.
    O_ASSERT_NAMED(idx >= 0 && idx < ModelElementCollection.GetOccupied(),
                   "idx >= 0 && idx < (int32)ModelElementCollection.GetOccupied()", __FILE__, __LINE__,
                   "OModel::Element");
    return *ModelElementCollection[idx];
}

template <typename Action>
void OModel::ForSubtree(int32_t idx, const Action& action) {
    action(Element(idx));
    // The model's records mirror the prototype's tree, which knows the
    // children; oldest first keeps document order.
    const OModelProto::sModelProtoElement* protoElement = Proto->GetElementCollection()[idx];
    for (const OModelProto::sModelProtoElement* child = protoElement->GetLastChild(); child;
         child = child->GetNewerSibling())
        ForSubtree(child->index, action);
}

template <typename Action>
void OModel::ForEachElement(const Action& action) {
    for (int32_t i = 0; i < ModelElementCollection.GetSize(); ++i)
        if (ModelElementCollection.IsValid(i)) action(*ModelElementCollection[i]);
}

// The model's absolute position goes to every part, and the scene is told using the model's
// collection id.
void OModel::SetPos(float x, float y) {
    Position = OVector2(x, y);
    ForEachElement([x, y](sModelElement& element) { element.SetPos(x, y); });
    Scene->OnModelRenderParametersChanged(ModelCollectionID);
}

void OModel::SetLayer(int32_t layer) {
    Layer = layer;
    Scene->OnModelRenderParametersChanged(ModelCollectionID);
}

// Every record ticks, whether active or not.
void OModel::Tick(uint64_t tickCount, int32_t ticksPerSecond) {
    ForEachElement([=](sModelElement& element) { element.Tick(tickCount, ticksPerSecond); });
}

// Sets Active for the whole subtree; SetActive(-2, false) hides everything under the root.
void OModel::SetActive(int32_t idx, bool active) {
    ForSubtree(SubtreeIdx(idx), [active](sModelElement& element) { element.Active = active; });
}

bool OModel::IsActive(int32_t idx) { return Element(idx).Active; }

// Searches from the lowest slot up; returns -1 when no record is active.
OIdx OModel::GetFirstActiveIdx() {
    for (int32_t i = 0; i < ModelElementCollection.GetSize(); ++i)
        if (ModelElementCollection.IsValid(i) && ModelElementCollection[i]->Active) return i;
    return -1;
}

void OModel::PlayAnimation(int32_t idx, float startFrame) { Element(idx).PlayAnimation(startFrame); }
void OModel::PauseAnimation(int32_t idx) { Element(idx).PauseAnimation(); }
float OModel::GetAnimationActualFrame(int32_t idx) { return Element(idx).GetAnimationActualFrame(); }
bool OModel::IsAnimationFinished(int32_t idx) { return Element(idx).IsAnimationFinished(); }

void OModel::SetPlaybackSpeedMultiplier(int32_t idx, float multiplier) {
    ForSubtree(SubtreeIdx(idx), [multiplier](sModelElement& element) { element.SetPlaybackSpeedMultiplier(multiplier); });
}

void OModel::StepAnimation(int32_t idx, float frames) { Element(idx).StepAnimation(frames); }
void OModel::ResetAnimation(int32_t idx, float frame) { Element(idx).ResetAnimation(frame); }
// Node position relative to the pivot; for example, node (30, 40) with pivot (10, 10) gives (20,
// 30).
OVector2 OModel::GetNodePosRelative(int32_t idx) { return Element(idx).GetNodePos() - Pivot; }

void OModel::CalculateGridIndices(int32_t idx, OVector2 position, bool useCorners, int32_t columns, int32_t rows,
                                  int32_t cellWidth, int32_t cellHeight) {
    Element(idx).CalculateGridIndices(position, useCorners, columns, rows, cellWidth, cellHeight);
}

const std::vector<int32_t>& OModel::GetGridIndices(int32_t idx) { return Element(idx).GetGridIndices(); }

void OModel::SetIndicatorPercent(int32_t idx, float percent) {
    ForSubtree(SubtreeIdx(idx), [percent](sModelElement& element) { element.SetIndicatorPercent(percent); });
}

void OModel::SetEffect(int32_t idx, const sPartEffect& effect) {
    ForSubtree(SubtreeIdx(idx), [&effect](sModelElement& element) { element.SetEffect(effect); });
}

void OModel::TickTransformations(uint64_t tickCount) {
    ForEachElement([tickCount](sModelElement& element) { element.TickTransformations(tickCount); });
}

void OModel::SetTransformation(int32_t idx, const char* transformationID, uint64_t tickCount) {
    ForSubtree(SubtreeIdx(idx),
               [=](sModelElement& element) { element.SetTransformation(transformationID, tickCount); });
}

void OModel::AddTransformation(int32_t idx, const char* transformationID, uint64_t tickCount) {
    ForSubtree(SubtreeIdx(idx),
               [=](sModelElement& element) { element.AddTransformation(transformationID, tickCount); });
}

void OModel::RemoveTransformation(int32_t idx, const char* transformationID) {
    ForSubtree(SubtreeIdx(idx), [=](sModelElement& element) { element.RemoveTransformation(transformationID); });
}

void OModel::SetBlitExParameters(int32_t idx, const IImage::sBlitExParameters& parameters) {
    ForSubtree(SubtreeIdx(idx), [&parameters](sModelElement& element) { element.SetBlitExParameters(parameters); });
}

void OModel::ClearBlitExParameters(int32_t idx) {
    ForSubtree(SubtreeIdx(idx), [](sModelElement& element) { element.ClearBlitExParameters(); });
}

void OModel::PlayEffect(int32_t idx) { Element(idx).PlayEffect(); }
void OModel::StopEffect(int32_t idx) { Element(idx).StopEffect(); }
void OModel::RestartEffect(int32_t idx) { Element(idx).RestartEffect(); }
bool OModel::IsEffectFinished(int32_t idx) { return Element(idx).IsEffectFinished(); }
void OModel::PlayVideo(int32_t idx) { Element(idx).PlayVideo(); }
void OModel::StopVideo(int32_t idx) { Element(idx).StopVideo(); }
void OModel::PauseVideo(int32_t idx) { Element(idx).PauseVideo(); }
void OModel::ContinueVideo(int32_t idx) { Element(idx).ContinueVideo(); }
bool OModel::IsVideoFinished(int32_t idx) { return Element(idx).IsVideoFinished(); }

// The query point is relative to the pivot, so the pivot is added back before the part is asked;
// GetRandomPosInside does the reverse.
bool OModel::IsPosInside(int32_t idx, const OVector2& position) { return Element(idx).IsPosInside(position + Pivot); }
OVector2 OModel::GetRandomPosInside(int32_t idx) { return Element(idx).GetRandomPosInside() - Pivot; }
float OModel::GetWidth(int32_t idx) { return Element(idx).GetWidth(); }
float OModel::GetHeight(int32_t idx) { return Element(idx).GetHeight(); }

// Only elements reachable from the root change.
void OModel::SetImagesLoaded(bool loaded) {
    ForSubtree(RootIdx, [loaded](sModelElement& element) { element.SetImageLoaded(loaded); });
}

// Layout: position, layer, occupied count, slot count, then each record in slot order.
// LoadGamePlay must read in exactly this order.
void OModel::SaveGamePlay(OGameSaver& saver) {
    saver.Write(Position);
    saver.Write(Layer);
    saver.Write(static_cast<uint32_t>(ModelElementCollection.GetOccupied()));
    saver.Write(static_cast<uint32_t>(ModelElementCollection.GetSize()));
    ForEachElement([&saver](sModelElement& element) { element.SaveGamePlay(saver); });
}

void OModel::LoadGamePlay(OGameSaver& saver) {
    saver.Read(Position);
    saver.Read(Layer);
    // The scene is notified before the count check, so a save with the wrong counts still leaves
    // its position and layer in place.
    Scene->OnModelRenderParametersChanged(ModelCollectionID);
    uint32_t occupied = 0;
    uint32_t size = 0;
    saver.Read(occupied);
    saver.Read(size);
    // Different counts mean a different element set. The string is thrown before any element is
    // read, so the elements keep their current state.
    if (occupied != static_cast<uint32_t>(ModelElementCollection.GetOccupied()) ||
        size != static_cast<uint32_t>(ModelElementCollection.GetSize()))
        throw kElementSetMismatch;
    ForEachElement([&saver](sModelElement& element) { element.LoadGamePlay(saver); });
}

void OModel::Render(OVector2 offset) {
    // Parts already hold the model position, so drawing at the offset minus the pivot puts the
    // pivot on the model position; for example, offset (100, 50) with pivot (10, 20) draws at (90,
    // 30).
    const OVector2 drawOffset = offset - Pivot;
    ForEachElement([&drawOffset](sModelElement& element) {
        if (element.Active) element.Render(drawOffset);
    });
}
