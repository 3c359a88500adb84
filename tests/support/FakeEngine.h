#pragma once

#include <cstdint>
#include <map>

#include "engine/_include/IEngine.h"

namespace testsupport {

// An engine that does the least for every operation, installed as gEngine
// while it lives. Images are real OImages of a 1366 x 854 screen over the
// recording FakeGraphic (unless told to keep the renderer's own pictures);
// pixel data and scenes are real OImagePixelData and OScenes; model
// prototypes come from `modelProtos`, which the test fills and owns.
class FakeEngine final : public IEngine {
public:
    static constexpr int32_t kWidth = 1366, kHeight = 854;

    explicit FakeEngine(bool fakeGraphics = true);
    ~FakeEngine();
    FakeEngine(const FakeEngine&) = delete;
    FakeEngine& operator=(const FakeEngine&) = delete;

    std::map<int32_t, IModelProto*> modelProtos;  // GetModelProto's answers
    int imagesAlive = 0;                          // made by CreateImage and not yet deleted
    bool quitRequested = false;

    void RenderFrame() override {}
    void Quit() override { quitRequested = true; }
    bool IsQuitRequested() override { return quitRequested; }
    IImage* CreateImage() override;
    void DeleteImage(IImage*& image) override;
    IImagePixelData* CreateImagePixelData() override;
    void DeleteImagePixelData(IImagePixelData*& pixelData) override;
    // The engine's own fonts, over whatever pictures the test installed.
    IVectorFont* CreateVectorFont(int32_t sizeInPixels) override;
    void DeleteVectorFont(IVectorFont*& font) override;
    IImageFont* CreateImageFont() override;
    void DeleteImageFont(IImageFont*& font) override;
    // The effect system the test made, if any.
    IEffectSystem* GetEffectSystem() override;
    // The sound system the test made, if any.
    ISoundSystem* GetSoundSystem() override;
    // The video system the test made, if any.
    IVideoSystem* GetVideoSystem() override;
    sEngineParams GetEngineParams() override;
    OMessageWindow* GetMainMessageWindow() override { return nullptr; }
    OMessageWindow* GetSecondMessageWindow() override { return nullptr; }
    IRenderTarget* GetMainRenderTarget() override { return nullptr; }
    IRenderTarget* GetSecondRenderTarget() override { return nullptr; }
    IScene* CreateScene() override;
    void DeleteScene(IScene*& scene) override;
    void LoadModelProto(OIdx& idx, const char*, bool) override { idx = -1; }
    void CreateModelProto(OIdx& idx, const OXmlDataElement&, const char*, bool) override { idx = -1; }
    void ReleaseModelProto(OIdx& idx) override { idx = -1; }
    IModelProto* GetModelProto(OIdx idx) override;
    OVector2 GetMousePos() override { return OVector2(); }
    bool IsWindowedModePossible() override { return true; }
    int32_t Reserved27() override { return 0; }
    int32_t Reserved28() override { return 0; }
    int32_t Reserved29() override { return 0; }
    void SetFullscreen(bool) override {}
    void SetAspectCorrection(bool) override {}
    void SetCursorVisible(bool) override {}
    void SetWindowTitle(const char*) override {}
    void Reserved34(int32_t) override {}
    float GetScreenAspectRatio() override { return static_cast<float>(kWidth) / static_cast<float>(kHeight); }
    bool IsAlternateLayout() override { return false; }

private:
    IEngine* Previous;
    bool FakeGraphics;
};

}  // namespace testsupport
