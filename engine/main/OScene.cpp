/*
 * Implements the scene's ten model collections, each paired with an ordered list, and the debug
 * line groups drawn over the models. Render sorts a list only when OnModelRenderParametersChanged
 * has flagged its collection. CreateModel reserves the collection slot before the prototype builds
 * the model, and DeleteModel removes the model from both the ordered list and the collection.
 * Operations on an existing line group go through FindLineGroup, and the shape helpers reduce to
 * AppendLine calls.
 */
#include "engine/main/OScene.h"

#include <algorithm>
#include <cmath>

#include "engine/_include/IEngine.h"
#include "engine/_include/IImage.h"
#include "engine/_include/IModel.h"
#include "engine/_include/IModelProto.h"
#include "engine/main/OModel.h"
#include "engine/main/OModelProto.h"
#include "engine/main/Logger/ILogger.h"

namespace {
// CompareModels counts coordinate differences below this as equal, then falls through to x and
// then to the slot.
constexpr float kSamePosition = 0.000001f;

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
constexpr int32_t kCircleSides = 8;
constexpr float kCircleSideShare = 0.125f;    // each octagon side is an eighth of the circumference
constexpr float kCircleFirstTurn = 0.3926991f;  // 22.5 degrees
constexpr float kCircleTurn = 0.7853982f;       // 45 degrees
constexpr float kPointHalfSize = 5.0f;
constexpr float kDirLength = 10.0f;
constexpr float kDirHeadLength = 5.0f;
constexpr float kDirHeadTurn = 2.6179938f;  // 150 degrees to either side
constexpr float kLineAlphaFactor = 1.0f;

// Runs shorter than this are insertion-sorted before they are merged.
constexpr size_t kSortRun = 16;

const char* const kOccupiedChecks[OScene::kModelCollectionCount] = {
    "ModelCollection01.GetOccupied() == 0", "ModelCollection02.GetOccupied() == 0",
    "ModelCollection03.GetOccupied() == 0", "ModelCollection04.GetOccupied() == 0",
    "ModelCollection05.GetOccupied() == 0", "ModelCollection06.GetOccupied() == 0",
    "ModelCollection07.GetOccupied() == 0", "ModelCollection08.GetOccupied() == 0",
    "ModelCollection09.GetOccupied() == 0", "ModelCollection10.GetOccupied() == 0"};
const char* const kOrderedChecks[OScene::kModelCollectionCount] = {
    "OrderedModels01.size() == 0", "OrderedModels02.size() == 0", "OrderedModels03.size() == 0",
    "OrderedModels04.size() == 0", "OrderedModels05.size() == 0", "OrderedModels06.size() == 0",
    "OrderedModels07.size() == 0", "OrderedModels08.size() == 0", "OrderedModels09.size() == 0",
    "OrderedModels10.size() == 0"};

// Valid ids lie strictly between the two sentinels. Callers subtract 1 to index the per-collection
// arrays, except ModelCollectionRenderEnabled, which takes the id itself.
bool IsModelCollectionID(int32_t id) {
    return id > IScene::MODEL_COLLECTION_INVALID && id < IScene::MODEL_COLLECTION_INVALID_MAX;
}

// Stable insertion sort of [begin, end); it compares only inside the range,
// whatever the comparator answers.
void InsertionSort(IModel** begin, IModel** end) {
    for (IModel** i = begin + 1; i < end; ++i) {
        IModel* moving = *i;
        IModel** j = i;
        // The shift stops at the first element that moving does not strictly precede, so equal
        // elements keep their order, and j never passes begin.
        for (; j > begin && OScene::CompareModels(moving, *(j - 1)); --j) *j = *(j - 1);
        *j = moving;
    }
}

// Stable merge of the sorted runs [begin, middle) and [middle, end) through
// `out`; each side is read only up to its own end.
void Merge(IModel** begin, IModel** middle, IModel** end, IModel** out) {
    // On a tie the left element goes first, which keeps the merge stable.
    IModel** left = begin;
    IModel** right = middle;
    while (left < middle && right < end) *out++ = OScene::CompareModels(*right, *left) ? *right++ : *left++;
    while (left < middle) *out++ = *left++;
    while (right < end) *out++ = *right++;
}
}  // namespace

OScene::OScene() {
    // Entry 0 is switched off only so the whole array is initialized; Render starts at id 1.
    ModelCollectionRenderEnabled[MODEL_COLLECTION_INVALID] = false;
    for (int32_t id = 1; id < MODEL_COLLECTION_INVALID_MAX; ++id) ModelCollectionRenderEnabled[id] = true;
}

OScene::~OScene() {
    // Each line group is freed slot by slot before the collection is cleared. The drawing image
    // came from the engine and is handed back to it.
    for (int32_t i = 0; i < LineGroupCollection.GetSize(); ++i) {
        if (!LineGroupCollection.IsValid(i)) continue;
        LineGroupCollection[i].reset();
        LineGroupCollection.Remove(i);
    }
    LineGroupCollection.Clear();
    if (DrawingImage) gEngine->DeleteImage(DrawingImage);
    for (int32_t i = 0; i < kModelCollectionCount; ++i)
        O_ASSERT_NAMED(ModelCollections[i].GetOccupied() == 0, kOccupiedChecks[i], __FILE__, __LINE__,
                       "OScene::~OScene");
    for (int32_t i = 0; i < kModelCollectionCount; ++i)
        O_ASSERT_NAMED(OrderedModels[i].size() == 0, kOrderedChecks[i], __FILE__, __LINE__, "OScene::~OScene");
}

OCollection<IModel*>& OScene::GetModelCollection(int32_t modelCollectionID) {
    if (IsModelCollectionID(modelCollectionID)) return ModelCollections[modelCollectionID - 1];
    O_WARNING("Invalid modelCollectionID");
    return ModelCollections[0];
}

std::vector<IModel*>& OScene::GetOrderedModels(int32_t modelCollectionID) {
    if (IsModelCollectionID(modelCollectionID)) return OrderedModels[modelCollectionID - 1];
    O_WARNING("Invalid modelCollectionID");
    return OrderedModels[0];
}

IModel* OScene::CreateModel(OIdx modelProtoIdx, int32_t modelCollectionID) {
    // Every prototype the engine holds is a model prototype.
    auto* proto = static_cast<OModelProto*>(gEngine->GetModelProto(modelProtoIdx));
    if (!proto) return nullptr;
    // The slot is reserved first so the prototype can build the model with its index, which
    // DeleteModel later reads back through GetIndex.
    const int32_t idx = GetModelCollection(modelCollectionID).Add();
    IModel* model = proto->CreateModel(this, modelCollectionID, idx);
    GetModelCollection(modelCollectionID)[idx] = model;
    // Drawn after the others until a model of the collection moves: creating
    // never re-sorts.
    GetOrderedModels(modelCollectionID).push_back(model);
    return model;
}

void OScene::DeleteModel(IModel*& model) {
    if (!model) return;
    IModel* pointer = model;
    const int32_t id = pointer->GetModelCollectionID();
    std::vector<IModel*>& ordered = GetOrderedModels(id);
    auto found = std::find(ordered.begin(), ordered.end(), pointer);
    if (found != ordered.end()) ordered.erase(found);
    const int32_t modelIdx = pointer->GetIndex();
    O_ASSERT(pointer == GetModelCollection(id)[modelIdx]);
    // The id and the slot were read above because the model cannot be asked for them after this
    // delete.
    delete pointer;
    OCollection<IModel*>& collection = GetModelCollection(id);
    collection[modelIdx] = nullptr;
    collection.Remove(modelIdx);
    model = nullptr;
}

void OScene::OnModelRenderParametersChanged(int32_t modelCollectionID) {
    if (!IsModelCollectionID(modelCollectionID)) {
        O_WARNING("Invalid modelCollectionID");
        return;
    }
    // This only flags the collection. The sort runs at its next Render, so many changes in one
    // frame cost one sort.
    NeedsSort[modelCollectionID - 1] = true;
}

void OScene::EnableModelCollectionRender(int32_t modelCollectionID, bool enable) {
    O_ASSERT(modelCollectionID > IScene::MODEL_COLLECTION_INVALID &&
             modelCollectionID < IScene::MODEL_COLLECTION_INVALID_MAX);
    if (!IsModelCollectionID(modelCollectionID)) return;
    ModelCollectionRenderEnabled[modelCollectionID] = enable;
}

bool OScene::CompareModels(const IModel* a, const IModel* b) {
    if (a->GetLayer() != b->GetLayer()) return a->GetLayer() < b->GetLayer();
    const OVector2& pa = a->GetPosition();
    const OVector2& pb = b->GetPosition();
    // The tolerance breaks transitivity: with y of 0, 0.0000006 and 0.0000012, the first two tie
    // on y and the last two tie, yet the first precedes the third.
    if (std::fabs(pa.y - pb.y) >= kSamePosition) return pa.y < pb.y;
    if (std::fabs(pa.x - pb.x) >= kSamePosition) return pa.x < pb.x;
    return a->GetIndex() < b->GetIndex();
}

// The tolerance makes the order intransitive for chains of nearly equal
// positions, and std::sort may then read outside the list. This stable merge
// sort stays inside it for any answer, skips merges of runs already in order
// (the list is nearly sorted between frames) and reuses its merge space.
void OScene::SortModels(std::vector<IModel*>& models) {
    const size_t count = models.size();
    IModel** data = models.data();
    // Each run of 16 is sorted on its own. With 40 models the runs are [0,16), [16,32) and
    // [32,40).
    for (size_t run = 0; run < count; run += kSortRun) InsertionSort(data + run, data + std::min(run + kSortRun, count));
    if (SortScratch.size() < count) SortScratch.resize(count);
    for (size_t width = kSortRun; width < count; width *= 2) {
        // Continuing the example, width 16 merges [0,16) with [16,32) and leaves [32,40) alone,
        // since 32 + 16 is not below 40. Width 32 then merges [0,32) with [32,40), and width 64
        // ends the loop.
        for (size_t begin = 0; begin + width < count; begin += 2 * width) {
            IModel** middle = data + begin + width;
            IModel** end = data + std::min(begin + 2 * width, count);
            // When the first element of the right run does not precede the last of the left, the
            // runs are already in order and the merge is skipped.
            if (!CompareModels(*middle, *(middle - 1))) continue;
            Merge(data + begin, middle, end, SortScratch.data());
            std::copy(SortScratch.data(), SortScratch.data() + (end - (data + begin)), data + begin);
        }
    }
}

void OScene::Render(const OVector2& drawPos) {
    for (int32_t id = 1; id < MODEL_COLLECTION_INVALID_MAX; ++id) {
        if (!ModelCollectionRenderEnabled[id]) continue;
        std::vector<IModel*>& models = OrderedModels[id - 1];
        // The flag stays set for a disabled collection or a list of fewer than two, so the sort
        // still happens once the collection is shown and holds two models.
        if (NeedsSort[id - 1] && models.size() >= 2) {
            NeedsSort[id - 1] = false;
            SortModels(models);
        }
        for (IModel* model : models) model->Render(drawPos);
    }
    RenderLineGroups(drawPos);
}

void OScene::RenderLineGroups(const OVector2& drawPos) {
    // EnableLineGroupsRender creates DrawingImage in the same call that first sets this flag, so
    // the image exists whenever lines are drawn.
    if (!LineGroupsRenderEnabled) return;
    for (int32_t i = 0; i < LineGroupCollection.GetSize(); ++i) {
        if (!LineGroupCollection.IsValid(i)) continue;
        O_ASSERT(LineGroupCollection[i]);
        const sLineGroupData* group = LineGroupCollection[i].get();
        if (!group || !group->Visible) continue;
        for (const sLine& line : group->Lines)
            DrawingImage->DrawLine(line.X1 + drawPos.x, line.Y1 + drawPos.y, line.X2 + drawPos.x,
                                   line.Y2 + drawPos.y, line.Color, kLineAlphaFactor);
    }
}

void OScene::EnableLineGroupsRender(bool enable) {
    LineGroupsRenderEnabled = enable;
    // The image is made on the first call only and is kept until the destructor deletes it.
    if (DrawingImage) return;
    DrawingImage = gEngine->CreateImage();
    DrawingImage->CreateImageForDrawing();
}

// A new group is empty and visible. Its slot index is the handle that every other line-group call
// takes.
OIdx OScene::CreateLineGroup() { return LineGroupCollection.Add(std::make_unique<sLineGroupData>()); }

OScene::sLineGroupData* OScene::FindLineGroup(OIdx idx, const char* operation) {
    if (!LineGroupCollection.IsValid(idx)) {
        // Without a logger, the null return alone reports the invalid index.
        if (gLogger) {
            gLogger->SetContext(__FILE__, __LINE__, operation);
            gLogger->Warning("Invalid LineGroup idx: %d", static_cast<int32_t>(idx));
        }
        return nullptr;
    }
    O_ASSERT_NAMED(LineGroupCollection[idx] != nullptr, "LineGroupCollection[idx]", __FILE__, __LINE__, operation);
    return LineGroupCollection[idx].get();
}

void OScene::DeleteLineGroup(OIdx idx) {
    if (!FindLineGroup(idx, "OScene::DeleteLineGroup")) return;
    LineGroupCollection[idx].reset();
    LineGroupCollection.Remove(idx);
}

void OScene::ClearLineGroup(OIdx idx) {
    if (sLineGroupData* group = FindLineGroup(idx, "OScene::ClearLineGroup")) group->Lines.clear();
}

void OScene::SetLineGroupVisible(OIdx idx, bool visible) {
    if (sLineGroupData* group = FindLineGroup(idx, "OScene::SetLineGroupVisible")) group->Visible = visible;
}

bool OScene::IsLineGroupVisible(OIdx idx) {
    const sLineGroupData* group = FindLineGroup(idx, "OScene::IsLineGroupVisible");
    return group && group->Visible;
}

void OScene::AppendLine(sLineGroupData& group, float x1, float y1, float x2, float y2, float r, float g, float b,
                        float a) {
    sLine line{x1, y1, x2, y2, sColor(r, g, b, a)};
    line.Color.Clamp();
    group.Lines.push_back(line);
}

void OScene::AddLine(OIdx idx, float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    if (sLineGroupData* group = FindLineGroup(idx, "OScene::AddLine")) AppendLine(*group, x1, y1, x2, y2, r, g, b, a);
}

void OScene::AddPoint(OIdx idx, float x, float y, float r, float g, float b, float a) {
    sLineGroupData* group = FindLineGroup(idx, "OScene::AddPoint");
    if (!group) return;
    AppendLine(*group, x - kPointHalfSize, y, x + kPointHalfSize, y, r, g, b, a);
    AppendLine(*group, x, y - kPointHalfSize, x, y + kPointHalfSize, r, g, b, a);
}

void OScene::AddRect(OIdx idx, float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    // Checking once here means an invalid index warns once, naming AddRect, instead of four times
    // naming AddLine. The sides then run (x1,y1), (x2,y1), (x2,y2), (x1,y2) and back.
    if (!FindLineGroup(idx, "OScene::AddRect")) return;
    AddLine(idx, x1, y1, x2, y1, r, g, b, a);
    AddLine(idx, x2, y1, x2, y2, r, g, b, a);
    AddLine(idx, x2, y2, x1, y2, r, g, b, a);
    AddLine(idx, x1, y2, x1, y1, r, g, b, a);
}

void OScene::AddCircle(OIdx idx, float x, float y, float radius, float r, float g, float b, float a) {
    sLineGroupData* group = FindLineGroup(idx, "OScene::AddCircle");
    if (!group) return;
    // With radius 10, each side is 10 × 6.2831855 × 0.125 ≈ 7.85.
    const float side = radius * kTwoPi * kCircleSideShare;
    OVector2 p(x - radius, y);
    float theta = 0.0f;
    for (int32_t i = 0; i < kCircleSides; ++i) {
        // Headings use sin for x and cos for y, so 0 points along +y. The first side turns 22.5°
        // and each later one turns 45° more, giving 22.5°, 67.5°, 112.5° and so on.
        theta += i == 0 ? kCircleFirstTurn : kCircleTurn;
        // The fifth heading, 202.5°, becomes -157.5°. Its sin and cos are unchanged; only the
        // angle stays within [-π, π].
        if (theta > kPi) theta -= kTwoPi;
        if (theta < -kPi) theta += kTwoPi;
        const OVector2 q(p.x + std::sin(theta) * side, p.y + std::cos(theta) * side);
        AppendLine(*group, p.x, p.y, q.x, q.y, r, g, b, a);
        p = q;
    }
}

void OScene::AddDir(OIdx idx, float x, float y, float angle, float r, float g, float b, float a) {
    sLineGroupData* group = FindLineGroup(idx, "OScene::AddDir");
    if (!group) return;
    // This uses the same convention as AddCircle, so angle 0 puts the tip 10 along +y.
    const OVector2 tip(x + std::sin(angle) * kDirLength, y + std::cos(angle) * kDirLength);
    AppendLine(*group, x, y, tip.x, tip.y, r, g, b, a);
    // The head lines point back from the tip at 150° to each side. For angle 0 they end at the tip
    // plus (±2.5, -4.33).
    for (float beta : {angle + kDirHeadTurn, angle - kDirHeadTurn})
        AppendLine(*group, tip.x, tip.y, tip.x + kDirHeadLength * std::sin(beta), tip.y + kDirHeadLength * std::cos(beta),
                   r, g, b, a);
}
