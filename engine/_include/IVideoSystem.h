#pragma once

#include <cstdint>

#include "engine/_include/IImage.h"
#include "engine/core/OIdx.h"
#include "engine/core/OVector2.h"
#include "engine/video/OInternalVideoProto.h"

// Videos on screen: loaded files (proto indices) and playing instances
// (video indices), which share the decoder of their file.
class IVideoSystem {
public:
    virtual void DeleteAllInternalVideos() = 0;
    // With reuse, a loaded file of the same name (any letter case) is shared;
    // -1 when the file cannot be loaded.
    virtual OIdx& LoadInternalVideoProto(OIdx& idx, const char* file,
                                         const OInternalVideoProto::sVideoParameters& parameters,
                                         bool reuse) = 0;
    virtual void ReleaseInternalVideoProto(OIdx& idx) = 0;
    virtual OIdx& StartInternalVideo(OIdx& idx, OIdx protoIdx) = 0;
    virtual void DeleteInternalVideo(OIdx& idx) = 0;
    virtual void PauseInternalVideo(OIdx idx) = 0;
    virtual void ContinueInternalVideo(OIdx idx) = 0;
    virtual void SetBlend(OIdx idx, int32_t source, int32_t destination) = 0;
    virtual void Update(OIdx idx) = 0;
    virtual void Blit(OIdx idx, const OVector2& position) = 0;
    virtual void BlitEx(OIdx idx, const OVector2& position, const IImage::sBlitExParameters& parameters) = 0;
    virtual void SetPosition(OIdx idx, float x, float y) = 0;
    virtual bool IsInternalVideoFinished(OIdx idx) = 0;
    virtual float GetLengthInSec(OIdx protoIdx) = 0;
    virtual float GetHeight(OIdx protoIdx) = 0;
    virtual float GetWidth(OIdx protoIdx) = 0;
    virtual void PauseAllInternalVideos() = 0;
    virtual void ContinueAllInternalVideos() = 0;
    virtual bool IsCreated() = 0;
    virtual void SetInternalVideoLifeTime(OIdx idx, float seconds) = 0;
    virtual float GetInternalVideoLifeTime(OIdx idx) = 0;

protected:
    // Deleted only as the system itself (OVideoSystem::Delete).
    ~IVideoSystem() = default;
};
