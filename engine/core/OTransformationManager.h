#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/_include/IImage.h"
#include "engine/core/OTransformation.h"
#include "engine/core/OVector2.h"

class OGameSaver;

// The running transformations of one drawn part, by id. Positions chain
// through the moving ones in id order; draw parameters merge with the part's
// own. The part deletes its manager once the last transformation is gone:
// ticking, merging or reading an empty manager is fatal.
class OTransformationManager {
public:
    // A drawn part's transformations, null while none runs. Replace makes a
    // manager for one id (null clears it), Extend adds to it (making it when
    // there is none), Shrink removes an id and drops the emptied manager.
    // Replace and Extend answer whether the part now has a manager, whose
    // draw rectangle the part then sets.
    static bool Replace(std::unique_ptr<OTransformationManager>& manager, const char* transformationID);
    static bool Extend(std::unique_ptr<OTransformationManager>& manager, const char* transformationID);
    static void Shrink(std::unique_ptr<OTransformationManager>& manager, const char* transformationID);

    OTransformationManager() = default;
    explicit OTransformationManager(const char* id);
    ~OTransformationManager();
    OTransformationManager(const OTransformationManager&) = delete;
    OTransformationManager& operator=(const OTransformationManager&) = delete;

    void Clear();
    // An id already running starts again from its next tick.
    void Add(const char* id);
    void Remove(const char* id);
    size_t GetNumTransformations() const { return Transformations.size(); }

    void SetBlitRect(float width, float height, const OVector2& offset);
    void Tick(OVector2& position, uint64_t tickCount);

    // The part's own parameters before drawing: only its fade alpha, or its
    // whole record.
    void MergeBlend(float alpha);
    void MergeBlitExParameters(const IImage::sBlitExParameters& parameters);
    const IImage::sBlitExParameters& GetBlitExParameters();
    // Where to draw: positions placed by direct values are model positions,
    // so the model's pivot shift is taken back out.
    OVector2 GetModifiedDeltaPos(const OVector2& drawPosition, const OVector2& pivot) const;
    // False while a transformation places the part by direct values.
    bool CanSetPos() const;

    void SaveGamePlay(OGameSaver& saver) const;
    // Runs on a freshly made, empty manager; the transformation data must be
    // loaded by then. Opacity is not saved: 1 until the next tick.
    void LoadGamePlay(OGameSaver& saver);

    const OTransformation* GetTransformation(const char* id) const;

private:
    std::map<std::string, std::unique_ptr<OTransformation>> Transformations;
    IImage::sBlitExParameters MergedParameters;
    IImage::sBlitExParameters ResultParameters;
};
