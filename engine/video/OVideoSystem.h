#pragma once

#include "engine/_include/IVideoSystem.h"
#include "engine/core/Singleton.h"

// The video system. No file loads and no video starts yet: loads and starts
// give -1, and every query answers as for an index that names nothing.
class OVideoSystem final : public IVideoSystem {
    O_SINGLETON(OVideoSystem);

public:
    OVideoSystem() = default;
    ~OVideoSystem() = default;
    OVideoSystem(const OVideoSystem&) = delete;
    OVideoSystem& operator=(const OVideoSystem&) = delete;

    void DeleteAllInternalVideos() override {}
    OIdx& LoadInternalVideoProto(OIdx& idx, const char* file,
                                 const OInternalVideoProto::sVideoParameters& parameters, bool reuse) override;
    void ReleaseInternalVideoProto(OIdx& idx) override { idx = -1; }
    OIdx& StartInternalVideo(OIdx& idx, OIdx protoIdx) override;
    void DeleteInternalVideo(OIdx& idx) override { idx = -1; }
    void PauseInternalVideo(OIdx idx) override {}
    void ContinueInternalVideo(OIdx idx) override {}
    void SetBlend(OIdx idx, int32_t source, int32_t destination) override {}
    void Update(OIdx idx) override {}
    void Blit(OIdx idx, const OVector2& position) override {}
    void BlitEx(OIdx idx, const OVector2& position, const IImage::sBlitExParameters& parameters) override {}
    void SetPosition(OIdx idx, float x, float y) override {}
    bool IsInternalVideoFinished(OIdx idx) override { return true; }
    float GetLengthInSec(OIdx protoIdx) override { return kNoProtoAnswer; }
    float GetHeight(OIdx protoIdx) override { return kNoProtoAnswer; }
    float GetWidth(OIdx protoIdx) override { return kNoProtoAnswer; }
    void PauseAllInternalVideos() override {}
    void ContinueAllInternalVideos() override {}
    bool IsCreated() override { return Created; }
    void SetInternalVideoLifeTime(OIdx idx, float seconds) override {}
    float GetInternalVideoLifeTime(OIdx idx) override { return 0.0f; }

    // Set by the engine right after New.
    bool Created = false;

private:
    // What the size and length queries answer for a file that is not loaded.
    static constexpr float kNoProtoAnswer = -1.0f;
};
