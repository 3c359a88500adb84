#pragma once

#include <cstdint>
#include <vector>

#include "engine/_include/IImage.h"
#include "engine/core/OVector2.h"
#include "engine/core/modelparts/sPartEffect.h"

class OGameSaver;
class OSprite;
class OSpriteAnimationProto;

// One playing instance of an animation: a sprite per frame proto and a
// fractional position along the play order that each tick advances by
// frames per second over ticks per second.
class OSpriteAnimation {
public:
    explicit OSpriteAnimation(OSpriteAnimationProto* proto);
    ~OSpriteAnimation();
    OSpriteAnimation(const OSpriteAnimation&) = delete;
    OSpriteAnimation& operator=(const OSpriteAnimation&) = delete;

    void Tick(uint64_t tickCount, uint32_t ticksPerSecond);
    void Render(const OVector2& position);

    void PlayAnimation(float startPosition);
    void PauseAnimation() { Playing = false; }
    bool IsAnimationFinished() const { return Finished; }
    void SetPlaybackSpeedMultiplier(float multiplier);
    // restart: at the end of the order a looping animation plays on from 0;
    // manual steps pass false and wrap without starting it.
    void StepAnimation(float step, bool restart);
    // Places the animation `position` frames along its play order, stopped.
    void ResetAnimation(float position);
    float GetAnimationActualFrame();
    void SetIndicatorPercent(float percent);

    void SetPos(float x, float y);
    void SetPivot(float x, float y);
    void SetEffect(const sPartEffect& effect);
    void SetTransformation(const char* transformationID);
    void AddTransformation(const char* transformationID);
    void RemoveTransformation(const char* transformationID);
    void SetBlitExParameters(const IImage::sBlitExParameters& parameters);
    void ClearBlitExParameters();
    void TickTransformations(uint64_t tickCount);

    OVector2 GetBlitPos() const;
    OVector2 GetOffsetPos() const;
    // One frame, or one grid cell.
    float GetWidth() const;
    float GetHeight() const;
    // Swaps every frame between its real and the dummy image.
    void SetImageLoaded(bool loaded);

    void SaveGamePlay(OGameSaver& saver) const;
    // Throws when the save holds another number of frames.
    void LoadGamePlay(OGameSaver& saver);

    OSpriteAnimationProto* GetProto() const { return Proto; }
    const std::vector<OSprite*>& GetSprites() const { return Sprites; }

    float Speed = 0.0f;
    float ActualFrame = 0.0f;
    int32_t MaxFrameIdx = 0;
    bool Finished = false;
    bool Playing = false;
    bool ForwardPhase = true;

private:
    // Where an autoplay starts: 0, or a random whole position of the order.
    float AutoPlayStart();
    void AdvanceWholeFrames(double frames);
    // Whole steps from here to the one that turns or ends the play order.
    double FramesToNextEvent() const;
    // Whole steps of a looping animation from its start back to its start.
    double FramesPerCycle() const;
    // Moves along the current direction without reaching a turn or an end.
    void MoveWithinPhase(double frames);
    // After Set/AddTransformation: transformations of a grid act on one cell.
    void SetGridTransformationRects();

    OSpriteAnimationProto* Proto;
    std::vector<OSprite*> Sprites;  // owned
};
