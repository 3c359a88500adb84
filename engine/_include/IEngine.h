#pragma once

#include <cstdint>

#include "engine/_include/CreateEngine.h"
#include "engine/core/OIdx.h"
#include "engine/core/OVector2.h"

class IEffectSystem;
class IImage;
class IImageFont;
class IImagePixelData;
class IModelProto;
class IRenderTarget;
class IScene;
class ISoundSystem;
class IVectorFont;
class IVideoSystem;
class OMessageWindow;
class OXmlDataElement;

// The engine as every layer above it sees it: the window's frame and quit
// state, the factories of images, fonts and scenes, the shared model
// prototypes, the media systems and the window modes. Operations that delete
// take the caller's pointer by reference and null it.
class IEngine {
public:
    virtual void RenderFrame() = 0;
    virtual void Quit() = 0;
    virtual bool IsQuitRequested() = 0;
    virtual IImage* CreateImage() = 0;
    virtual void DeleteImage(IImage*& image) = 0;
    virtual IImagePixelData* CreateImagePixelData() = 0;
    virtual void DeleteImagePixelData(IImagePixelData*& pixelData) = 0;
    virtual IVectorFont* CreateVectorFont(int32_t sizeInPixels) = 0;
    virtual void DeleteVectorFont(IVectorFont*& font) = 0;
    virtual IImageFont* CreateImageFont() = 0;
    virtual void DeleteImageFont(IImageFont*& font) = 0;
    virtual IEffectSystem* GetEffectSystem() = 0;
    virtual ISoundSystem* GetSoundSystem() = 0;
    virtual IVideoSystem* GetVideoSystem() = 0;
    virtual sEngineParams GetEngineParams() = 0;
    virtual OMessageWindow* GetMainMessageWindow() = 0;
    virtual OMessageWindow* GetSecondMessageWindow() = 0;
    virtual IRenderTarget* GetMainRenderTarget() = 0;
    virtual IRenderTarget* GetSecondRenderTarget() = 0;
    virtual IScene* CreateScene() = 0;
    virtual void DeleteScene(IScene*& scene) = 0;
    // With reuse, a loaded prototype of the same name (any letter case) is
    // shared; -1 when the model file cannot be loaded.
    virtual void LoadModelProto(OIdx& idx, const char* name, bool reuse) = 0;
    virtual void CreateModelProto(OIdx& idx, const OXmlDataElement& element, const char* uniqueName,
                                  bool reuse) = 0;
    // Gives one reference back; idx becomes -1 (an index below 0 stays).
    virtual void ReleaseModelProto(OIdx& idx) = 0;
    virtual IModelProto* GetModelProto(OIdx idx) = 0;
    virtual OVector2 GetMousePos() = 0;
    virtual bool IsWindowedModePossible() = 0;
    virtual int32_t Reserved27() = 0;
    virtual int32_t Reserved28() = 0;
    virtual int32_t Reserved29() = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual void SetAspectCorrection(bool correct) = 0;
    virtual void SetCursorVisible(bool visible) = 0;
    virtual void SetWindowTitle(const char* title) = 0;
    virtual void Reserved34(int32_t value) = 0;
    virtual float GetScreenAspectRatio() = 0;
    virtual bool IsAlternateLayout() = 0;

protected:
    // Deleted only as the engine itself (OEngine::Delete).
    ~IEngine() = default;
};

// The engine while it exists; null before CreateEngine and after
// OEngine::Delete.
extern IEngine* gEngine;
