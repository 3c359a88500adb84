#pragma once

#include <cstdint>
#include <vector>

#include "engine/_include/IImage.h"
#include "engine/core/OIdx.h"
#include "engine/core/OVector2.h"
#include "engine/core/modelparts/sPartEffect.h"

class OGameSaver;

// One placed instance of a model prototype inside a scene. The scene reads
// the layer, position, collection id and index on every sort, so they are
// plain fields here rather than virtual calls.
//
// Elements are addressed by the index IModelProto::GetElementIdx gives for
// an id; where an operation works on a subtree, -2 stands for the root. An
// index that is not an element ends the program.
class IModel {
public:
    // Stores the position, hands it to every element and tells the scene to
    // sort the collection again.
    virtual void SetPos(float x, float y) = 0;
    // Stores the layer and tells the scene to sort the collection again.
    virtual void SetLayer(int32_t layer) = 0;
    // Every element, active or not.
    virtual void Tick(uint64_t tickCount, int32_t ticksPerSecond) = 0;
    virtual void SetActive(int32_t idx, bool active) = 0;
    virtual bool IsActive(int32_t idx) = 0;
    // -1 when no element is active.
    virtual OIdx GetFirstActiveIdx() = 0;
    virtual void PlayAnimation(int32_t idx, float startFrame) = 0;
    virtual void PauseAnimation(int32_t idx) = 0;
    virtual float GetAnimationActualFrame(int32_t idx) = 0;
    virtual bool IsAnimationFinished(int32_t idx) = 0;
    virtual void SetPlaybackSpeedMultiplier(int32_t idx, float multiplier) = 0;
    virtual void StepAnimation(int32_t idx, float frames) = 0;
    virtual void ResetAnimation(int32_t idx, float frame) = 0;
    // The node's point relative to the model's pivot.
    virtual OVector2 GetNodePosRelative(int32_t idx) = 0;
    virtual OVector2 GetPivot() = 0;
    virtual void CalculateGridIndices(int32_t idx, OVector2 position, bool useCorners, int32_t columns, int32_t rows,
                                      int32_t cellWidth, int32_t cellHeight) = 0;
    virtual const std::vector<int32_t>& GetGridIndices(int32_t idx) = 0;
    virtual void SetIndicatorPercent(int32_t idx, float percent) = 0;
    virtual void SetEffect(int32_t idx, const sPartEffect& effect) = 0;
    virtual void TickTransformations(uint64_t tickCount) = 0;
    virtual void SetTransformation(int32_t idx, const char* transformationID, uint64_t tickCount) = 0;
    virtual void AddTransformation(int32_t idx, const char* transformationID, uint64_t tickCount) = 0;
    virtual void RemoveTransformation(int32_t idx, const char* transformationID) = 0;
    virtual void SetBlitExParameters(int32_t idx, const IImage::sBlitExParameters& parameters) = 0;
    virtual void ClearBlitExParameters(int32_t idx) = 0;
    virtual void PlayEffect(int32_t idx) = 0;
    virtual void StopEffect(int32_t idx) = 0;
    virtual void RestartEffect(int32_t idx) = 0;
    virtual bool IsEffectFinished(int32_t idx) = 0;
    virtual void PlayVideo(int32_t idx) = 0;
    virtual void StopVideo(int32_t idx) = 0;
    virtual void PauseVideo(int32_t idx) = 0;
    virtual void ContinueVideo(int32_t idx) = 0;
    virtual bool IsVideoFinished(int32_t idx) = 0;
    // The position is in the frame of the model position.
    virtual bool IsPosInside(int32_t idx, const OVector2& position) = 0;
    virtual OVector2 GetRandomPosInside(int32_t idx) = 0;
    virtual float GetWidth(int32_t idx) = 0;
    virtual float GetHeight(int32_t idx) = 0;
    // Swaps every picture between the real one and the dummy, and decodes or
    // frees the masks.
    virtual void SetImagesLoaded(bool loaded) = 0;
    // No section marker of its own.
    virtual void SaveGamePlay(OGameSaver& saver) = 0;
    // Throws when the save was made for another element set.
    virtual void LoadGamePlay(OGameSaver& saver) = 0;
    // Draws the active elements so that the pivot lands on the model
    // position plus the offset.
    virtual void Render(OVector2 offset) = 0;

    // Virtual so that whoever holds an IModel can delete it safely.
    virtual ~IModel() = default;

    int32_t GetLayer() const { return Layer; }
    const OVector2& GetPosition() const { return Position; }
    int32_t GetModelCollectionID() const { return ModelCollectionID; }
    int32_t GetIndex() const { return Index; }

protected:
    IModel(int32_t modelCollectionID, int32_t index) : ModelCollectionID(modelCollectionID), Index(index) {}
    IModel(const IModel&) = delete;
    IModel& operator=(const IModel&) = delete;

    OVector2 Position;
    int32_t Layer = 0;
    int32_t ModelCollectionID;
    int32_t Index;  // the model's slot in its scene collection
};
