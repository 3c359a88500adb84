#pragma once

#include <cstdint>
#include <memory>

#include "engine/_include/IImage.h"
#include "engine/core/OIdx.h"
#include "engine/core/OTransformationManager.h"
#include "engine/core/OVector2.h"
#include "engine/core/modelparts/sPartEffect.h"

class IVideoSystem;
class OGameSaver;
class OVideoProto;

// One video part inside a model or a widget: plays an instance of its
// prototype's file, fades, blends, takes extended draw parameters and
// transformations, lets its file go while its world is inactive and goes
// into save games.
class OVideo {
public:
    explicit OVideo(OVideoProto* proto);
    virtual ~OVideo();
    OVideo(const OVideo&) = delete;
    OVideo& operator=(const OVideo&) = delete;

    // Advances the fade and the transformations of a playing video.
    void Tick(uint64_t tickCount);
    void Render(const OVector2& offset);
    // Ignored while a transformation places the video by direct values.
    void SetPos(float x, float y);

    // From the start, with a new instance.
    void Play();
    void Stop();
    void Pause();
    void Continue();
    bool IsFinished() const;
    float GetWidth() const;
    float GetHeight() const;

    // A null id leaves the video without transformations.
    void SetTransformation(const char* transformationID);
    void AddTransformation(const char* transformationID);
    void RemoveTransformation(const char* transformationID);
    void SetBlitExParameters(const IImage::sBlitExParameters& parameters);
    void ClearBlitExParameters() { BlitExParameters.reset(); }
    void SetPivot(const OVector2& pivot) { Pivot = pivot; }
    void SetEffect(const sPartEffect& effect) { Effect = effect; }

    // An inactive world keeps no decoder: the play position is kept and the
    // video goes on from there when the world comes back.
    void OnWorldActivated(bool activated);

    // Ends with a section marker.
    void SaveGamePlay(OGameSaver& saver) const;
    void LoadGamePlay(OGameSaver& saver);

    OVideoProto* GetProto() const { return Proto; }
    OIdx GetInternalVideoIdx() const { return InternalVideoIdx; }
    bool IsPlaying() const { return Playing; }
    bool IsPaused() const { return Paused; }
    float GetSavedLifeTime() const { return SavedLifeTime; }
    OTransformationManager* GetTransformations() const { return TransformationManager.get(); }
    const IImage::sBlitExParameters* GetBlitExParameters() const { return BlitExParameters.get(); }

    OVector2 Pos;    // relative to the model; transformations move it
    OVector2 Pivot;  // the model's pivot
    sPartEffect Effect;

private:
    static IVideoSystem* System();

    void ApplyBlendType();
    void RestoreBlendType();
    void DrawBlit(const OVector2& position);
    void DrawBlitEx(const OVector2& position, const IImage::sBlitExParameters& parameters);
    void DrawTransformed(const OVector2& offset);
    void DrawOwn(const OVector2& offset);
    void DrawPlainly(const OVector2& offset);
    void DrawFading(const OVector2& offset);
    void UpdateTransformationRect();

    OVideoProto* Proto;
    OIdx InternalVideoIdx = -1;
    bool Paused = false;
    bool Playing = false;
    float SavedLifeTime = 0.0f;
    std::unique_ptr<IImage::sBlitExParameters> BlitExParameters;
    std::unique_ptr<OTransformationManager> TransformationManager;
};
