#pragma once

#include "engine/_include/IVideoSystem.h"
#include "engine/core/OCollection.h"
#include "engine/core/Singleton.h"

class OInternalVideo;

// The video system: loaded files (protos, each owning one decoder) and
// playing instances, which share the decoder of their file.
class OVideoSystem final : public IVideoSystem {
    O_SINGLETON(OVideoSystem);

public:
    OVideoSystem() = default;
    ~OVideoSystem();
    OVideoSystem(const OVideoSystem&) = delete;
    OVideoSystem& operator=(const OVideoSystem&) = delete;

    void DeleteAllInternalVideos() override;
    OIdx& LoadInternalVideoProto(OIdx& idx, const char* file,
                                 const OInternalVideoProto::sVideoParameters& parameters, bool reuse) override;
    void ReleaseInternalVideoProto(OIdx& idx) override;
    OIdx& StartInternalVideo(OIdx& idx, OIdx protoIdx) override;
    void DeleteInternalVideo(OIdx& idx) override;
    void PauseInternalVideo(OIdx idx) override;
    void ContinueInternalVideo(OIdx idx) override;
    void SetBlend(OIdx idx, int32_t source, int32_t destination) override;
    void Update(OIdx idx) override;
    void Blit(OIdx idx, const OVector2& position) override;
    void BlitEx(OIdx idx, const OVector2& position, const IImage::sBlitExParameters& parameters) override;
    void SetPosition(OIdx idx, float x, float y) override;
    bool IsInternalVideoFinished(OIdx idx) override;
    float GetLengthInSec(OIdx protoIdx) override;
    float GetHeight(OIdx protoIdx) override;
    float GetWidth(OIdx protoIdx) override;
    void PauseAllInternalVideos() override;
    void ContinueAllInternalVideos() override;
    bool IsCreated() override { return Created; }
    void SetInternalVideoLifeTime(OIdx idx, float seconds) override;
    float GetInternalVideoLifeTime(OIdx idx) override;

    int32_t GetNumInternalVideoProtos() const { return InternalVideoProtoCollection.GetOccupied(); }
    int32_t GetNumInternalVideos() const { return InternalVideoCollection.GetOccupied(); }

    // Set by the engine right after New.
    bool Created = false;

private:
    // The live entry of an index, or null after the index warning.
    OInternalVideo* FindVideo(OIdx idx);
    OInternalVideoProto* FindProto(OIdx idx);
    // Frees the proto once nothing holds it any more.
    void DeleteProtoIfUnused(OIdx idx);

    OCollection<OInternalVideoProto*> InternalVideoProtoCollection;
    OCollection<OInternalVideo*> InternalVideoCollection;
};
