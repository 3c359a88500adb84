#pragma once

#include <cstdint>

#include "engine/_include/IEngine.h"
#include "engine/core/OCollection.h"
#include "engine/core/Singleton.h"
#include "engine/graphics/EngineEvent.h"
#include "engine/main/OFramePacer.h"

class OModelProto;
class ORenderTarget;
class OScene;

// The root of the scene and media layer: opens the game window through the
// graphics engine, keeps one root message window and one render target per
// window record, owns the shared model prototypes and the scenes, creates the
// media systems and renders one frame per call of RenderFrame.
class OEngine final : public IEngine {
    O_SINGLETON(OEngine);

public:
    OEngine() = default;
    // Deletes the media systems and the graphics engine (closing the window
    // and every archive), then the message windows, render targets and
    // scenes; every model prototype must have been released. Clears gEngine.
    ~OEngine();
    OEngine(const OEngine&) = delete;
    OEngine& operator=(const OEngine&) = delete;

    void Init(sEngineParams params);
    // Every engine event of the window; an activation first checks whether
    // the window still has to be in full screen.
    bool OnWindowEvent(const sEngineEvent& event);
    // Forces full screen (after one warning) while a window of the
    // configured size does not fit the desktop, and undoes it once it fits.
    void CheckWindowedMode();

    // Called by the main loop before each frame: when the window's flip does
    // not wait for the vertical blank, waits until the frame's time.
    void WaitForNextFrame();
    // Has the window draw once with each state the game draws with: a
    // software renderer then builds its programs behind a loading screen,
    // not in the first frame of play that uses one.
    void WarmUpDrawing();
    void RenderFrame() override;
    void Quit() override;
    bool IsQuitRequested() override;
    IImage* CreateImage() override;
    void DeleteImage(IImage*& image) override;
    IImagePixelData* CreateImagePixelData() override;
    void DeleteImagePixelData(IImagePixelData*& pixelData) override;
    IVectorFont* CreateVectorFont(int32_t sizeInPixels) override;
    void DeleteVectorFont(IVectorFont*& font) override;
    IImageFont* CreateImageFont() override;
    void DeleteImageFont(IImageFont*& font) override;
    IEffectSystem* GetEffectSystem() override;
    ISoundSystem* GetSoundSystem() override;
    IVideoSystem* GetVideoSystem() override;
    sEngineParams GetEngineParams() override { return EngineParams; }
    OMessageWindow* GetMainMessageWindow() override;
    OMessageWindow* GetSecondMessageWindow() override;
    IRenderTarget* GetMainRenderTarget() override;
    IRenderTarget* GetSecondRenderTarget() override;
    IScene* CreateScene() override;
    void DeleteScene(IScene*& scene) override;
    void LoadModelProto(OIdx& idx, const char* name, bool reuse) override;
    void CreateModelProto(OIdx& idx, const OXmlDataElement& element, const char* uniqueName,
                          bool reuse) override;
    void ReleaseModelProto(OIdx& idx) override;
    IModelProto* GetModelProto(OIdx idx) override;
    OVector2 GetMousePos() override;
    bool IsWindowedModePossible() override;
    int32_t Reserved27() override { return 0; }
    int32_t Reserved28() override { return 0; }
    int32_t Reserved29() override { return 0; }
    void SetFullscreen(bool fullscreen) override;
    void SetAspectCorrection(bool correct) override;
    void SetCursorVisible(bool visible) override;
    void SetWindowTitle(const char* title) override;
    void Reserved34(int32_t value) override {}
    float GetScreenAspectRatio() override;
    bool IsAlternateLayout() override { return false; }

    sEngineParams EngineParams;
    OCollection<OMessageWindow*> MessageWindowCollection;
    OCollection<ORenderTarget*> RenderTargetCollection;
    OCollection<OModelProto*> ModelProtoCollection;
    OCollection<OScene*> SceneCollection;

private:
    // The occupied prototype slot whose name equals `name` ignoring case, with
    // one more reference; -1 when none.
    OIdx ReuseModelProto(const char* name);
    OIdx AddModelProto(OModelProto* proto);

    OFramePacer FramePacer;
};
