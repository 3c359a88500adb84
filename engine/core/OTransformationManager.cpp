/*
 * Keeps the running transformations of one drawn part in a map keyed by id, so every loop visits
 * them in id order and that order decides both the position chaining and which transformation's
 * parameter wins. Each frame the part calls Tick to move its position, then MergeBlend or
 * MergeBlitExParameters to hand over its own draw values, then GetBlitExParameters to read the
 * combined result. With exactly one transformation every step works on that transformation's own
 * Parameters; with more, MergedParameters holds the part's values and ResultParameters the
 * combination. The static Replace, Extend and Shrink own the manager's lifetime through the part's
 * pointer.
 */
#include "engine/core/OTransformationManager.h"

#include "engine/core/OGameSaver.h"
#include "engine/main/Logger/ILogger.h"

// Goes through Add, so a null id becomes the empty key here too.
OTransformationManager::OTransformationManager(const char* id) { Add(id); }

OTransformationManager::~OTransformationManager() { Clear(); }

// Resets both parameter records and empties the map; after this, Tick, the merges and
// GetBlitExParameters assert until an id is added again.
void OTransformationManager::Clear() {
    MergedParameters = IImage::sBlitExParameters();
    ResultParameters = IImage::sBlitExParameters();
    Transformations.clear();
}

void OTransformationManager::Add(const char* id) {
    // Null maps to the empty key, as in Remove and GetTransformation, so all three agree on it.
    const std::string key = id ? id : "";
    // The running one goes first, so a repeated id starts from the beginning.
    Transformations.erase(key);
    Transformations[key] = std::make_unique<OTransformation>(key.c_str());
}

// Removing an id that is not running does nothing.
void OTransformationManager::Remove(const char* id) { Transformations.erase(id ? id : ""); }

const OTransformation* OTransformationManager::GetTransformation(const char* id) const {
    auto found = Transformations.find(id ? id : "");
    // The pointer is owned by the map and lasts until that id is removed, added again or cleared.
    return found != Transformations.end() ? found->second.get() : nullptr;
}

void OTransformationManager::SetBlitRect(float width, float height, const OVector2& offset) {
    // The argument order changes here: the manager takes width, height, offset, the transformation
    // takes offset first.
    for (auto& [id, transformation] : Transformations) transformation->SetBlitRect(offset, width, height);
}

void OTransformationManager::Tick(OVector2& position, uint64_t tickCount) {
    O_ASSERT(Transformations.size() > 0);
    // A lone transformation ticks straight from its own StartPosition, with no chaining.
    if (Transformations.size() == 1) {
        Transformations.begin()->second->Tick(position, tickCount);
        return;
    }
    // Each mover goes on from where the earlier ones put the part this tick.
    bool moved = false;
    for (auto& [id, transformation] : Transformations) {
        if (transformation->HasPositionCurve()) {
            // The first mover in id order keeps its own StartPosition; transformations without a
            // position curve still tick with the position but never have their start overwritten.
            if (moved) transformation->StartPosition = position;
            moved = true;
        }
        transformation->Tick(position, tickCount);
    }
}

void OTransformationManager::MergeBlend(float alpha) {
    O_ASSERT(Transformations.size() > 0);
    if (Transformations.size() == 1) {
        OTransformation& transformation = *Transformations.begin()->second;
        // For example, alpha 0.5 with an opacity curve at Opacity 0.4 gives 0.2; without a curve
        // the alpha stays 0.5.
        transformation.Parameters.Alpha =
            transformation.HasOpacityCurve() ? alpha * transformation.Opacity : alpha;
        return;
    }
    // Only the alpha survives from the part; GetBlitExParameters multiplies it by each opacity
    // curve.
    MergedParameters = IImage::sBlitExParameters();
    MergedParameters.Alpha = alpha;
}

void OTransformationManager::MergeBlitExParameters(const IImage::sBlitExParameters& parameters) {
    O_ASSERT(Transformations.size() > 0);
    if (Transformations.size() == 1) {
        Transformations.begin()->second->MergeBlitExParameters(parameters);
        return;
    }
    // A whole record replaces anything an earlier MergeBlend set.
    MergedParameters = parameters;
}

const IImage::sBlitExParameters& OTransformationManager::GetBlitExParameters() {
    O_ASSERT(Transformations.size() > 0);
    // The merge already went into this transformation's Parameters, so they are returned as they
    // stand.
    if (Transformations.size() == 1) return Transformations.begin()->second->Parameters;
    // Rebuilt from MergedParameters on every call, so reading twice does not multiply the alpha
    // twice.
    ResultParameters = MergedParameters;
    for (const auto& [id, transformation] : Transformations) {
        const IImage::sBlitExParameters& own = transformation->Parameters;
        // Alpha multiplies across all opacity curves (0.5 merged, curves at 0.8 and 0.5, gives
        // 0.2); every other field comes from the last transformation in id order that animates it.
        if (transformation->HasOpacityCurve()) ResultParameters.Alpha *= own.Alpha;
        if (transformation->HasScaleCurve()) ResultParameters.Zoom = own.Zoom;
        if (transformation->HasScaleXCurve()) ResultParameters.ScaleX = own.ScaleX;
        if (transformation->HasScaleYCurve()) ResultParameters.ScaleY = own.ScaleY;
        if (transformation->HasRotationCurve()) ResultParameters.Angle = own.Angle;
        if (transformation->HasCenterCurve()) ResultParameters.CenterPosDelta = own.CenterPosDelta;
    }
    return ResultParameters;
}

OVector2 OTransformationManager::GetModifiedDeltaPos(const OVector2& drawPosition,
                                                     const OVector2& pivot) const {
    O_ASSERT(Transformations.size() > 0);
    OVector2 out = drawPosition;
    for (const auto& [id, transformation] : Transformations) {
        // Example: draw position (100, 50), pivot (10, -5), one transformation placing X directly
        // gives (110, 50).
        if (transformation->HasDirectPositionX()) out.x += pivot.x;
        if (transformation->HasDirectPositionY()) out.y += pivot.y;
    }
    return out;
}

bool OTransformationManager::CanSetPos() const {
    // A single direct-position transformation is enough to block; an empty manager allows setting.
    for (const auto& [id, transformation] : Transformations)
        if (transformation->HasDirectPositionX() || transformation->HasDirectPositionY()) return false;
    return true;
}

void OTransformationManager::SaveGamePlay(OGameSaver& saver) const {
    // LoadGamePlay reads marker, count, marker and then each entry's fields in exactly this order,
    // so both must change together.
    saver.WriteMarker();
    saver.Write(static_cast<uint32_t>(Transformations.size()));
    saver.WriteMarker();
    for (const auto& [key, transformation] : Transformations) {
        saver.Write(key);
        saver.Write(transformation->Id);
        saver.Write(transformation->StartTick);
        saver.Write(transformation->StartPosition);
        saver.Write(transformation->Offset);
        saver.Write(transformation->Width);
        saver.Write(transformation->Height);
        transformation->Parameters.SaveGamePlay(saver);
    }
}

void OTransformationManager::LoadGamePlay(OGameSaver& saver) {
    saver.ReadMarker();
    uint32_t count = 0;
    saver.Read(count);
    saver.ReadMarker();
    // One entry after the other: a damaged count runs into the end of the
    // file instead of reserving a huge block.
    for (uint32_t i = 0; i < count; ++i) {
        std::string key;
        saver.Read(key);
        // operator[] reuses the slot of a key read twice, so the later entry replaces the earlier
        // one.
        std::unique_ptr<OTransformation>& transformation = Transformations[key];
        transformation = std::make_unique<OTransformation>();
        std::string id;
        saver.Read(id);
        // Init runs first, so the fields read after it are the ones that stand.
        transformation->Init(id.c_str());
        saver.Read(transformation->StartTick);
        saver.Read(transformation->StartPosition);
        saver.Read(transformation->Offset);
        saver.Read(transformation->Width);
        saver.Read(transformation->Height);
        transformation->Parameters.LoadGamePlay(saver);
    }
}

bool OTransformationManager::Replace(std::unique_ptr<OTransformationManager>& manager, const char* transformationID) {
    // The old manager goes even when the id is null, which leaves the part with none and answers
    // false.
    manager.reset();
    if (!transformationID) return false;
    manager = std::make_unique<OTransformationManager>(transformationID);
    return true;
}

bool OTransformationManager::Extend(std::unique_ptr<OTransformationManager>& manager, const char* transformationID) {
    // With no manager yet this is Replace, so a null id leaves it null and answers false.
    if (!manager) return Replace(manager, transformationID);
    manager->Add(transformationID);
    return true;
}

void OTransformationManager::Shrink(std::unique_ptr<OTransformationManager>& manager, const char* transformationID) {
    if (!manager) return;
    manager->Remove(transformationID);
    // Dropping the emptied manager keeps the part from ever ticking or merging an empty one.
    if (manager->GetNumTransformations() == 0) manager.reset();
}
