/*
 * Forwards each device call to the DeviceCore the facade owns. It checks only what the core's
 * signatures cannot express: a null Reset argument and a clear with rectangles. The facade starts
 * with one reference, and Release deletes it through the protected virtual destructor, so a
 * derived version facade is destroyed whole along with its core.
 */
#pragma once

#include <memory>

#include "_sdk/d3d/DeviceCore.h"

namespace d3d {

// The calls both versions make in the same form; each version's facade adds
// its own.
class DeviceFacade {
public:
    // Takes sole ownership of the core; copying is deleted so that one reference count and one
    // core stay tied to one object.
    explicit DeviceFacade(std::unique_ptr<DeviceCore> core) : Core(std::move(core)) {}
    DeviceFacade(const DeviceFacade&) = delete;
    DeviceFacade& operator=(const DeviceFacade&) = delete;

    uint32_t AddRef() { return ++Refs; }
    uint32_t Release();

    HRESULT TestCooperativeLevel() { return Core->testCooperativeLevel(); }
    // A null argument is refused here because the core's reset takes a reference.
    HRESULT Reset(PresentParameters* p) { return p ? Core->reset(*p) : ERR_INVALIDCALL; }
    // The rectangles, window and region arguments are ignored; the core's present takes none.
    HRESULT Present(const Rect*, const Rect*, void*, const void*) { return Core->present(); }
    HRESULT BeginScene() { return Core->beginScene(); }
    HRESULT EndScene() { return Core->endScene(); }
    // Only whole-viewport clears: nothing clears rectangles.
    HRESULT Clear(DWORD count, const Rect* rects, DWORD flags, DWORD color, float z, DWORD) {
        // A count of zero with a non-null rectangle list is refused as well, and the last argument
        // is ignored.
        return count != 0 || rects != nullptr ? ERR_INVALIDCALL : Core->clear(flags, color, z);
    }
    HRESULT GetDeviceCaps(Caps* caps) { return Core->getDeviceCaps(caps); }
    HRESULT GetCreationParameters(CreationParameters* p);
    uint32_t GetAvailableTextureMem() { return Core->availableTextureMem(); }
    // Our device's own question: whether each Present waits for the display.
    bool VerticalSync() const { return Core->verticalSync(); }
    // Ours too: draws each state combination the game uses once (see
    // DeviceCore::warmUp).
    HRESULT WarmUp() { return Core->warmUp(); }

    HRESULT SetRenderState(DWORD state, DWORD value) { return Core->setRenderState(state, value); }
    HRESULT GetRenderState(DWORD state, DWORD* value) { return Core->getRenderState(state, value); }
    HRESULT SetTextureStageState(DWORD stage, DWORD type, DWORD value) {
        return Core->setStageState(stage, type, value);
    }
    HRESULT SetTransform(DWORD type, const Matrix* m) { return Core->setTransform(type, m); }
    HRESULT GetTransform(DWORD type, Matrix* m) { return Core->getTransform(type, m); }
    HRESULT SetViewport(const Viewport* v) { return Core->setViewport(v); }
    HRESULT GetViewport(Viewport* v) { return Core->getViewport(v); }
    HRESULT SetTexture(DWORD stage, Texture* t) { return Core->setTexture(stage, t); }
    HRESULT DrawPrimitive(DWORD type, uint32_t start, uint32_t count) { return Core->drawPrimitive(type, start, count); }
    HRESULT DrawPrimitiveUP(DWORD type, uint32_t count, const void* data, uint32_t stride) {
        return Core->drawPrimitiveUP(type, count, data, stride);
    }
    HRESULT SetLight(DWORD index, const Light* light) { return Core->setLight(index, light); }
    HRESULT LightEnable(DWORD index, bool enable) { return Core->lightEnable(index, enable); }
    HRESULT SetMaterial(const Material* m) { return Core->setMaterial(m); }
    HRESULT GetRenderTarget(Surface** s) { return Core->getRenderTarget(s); }
    HRESULT GetDepthStencilSurface(Surface** s) { return Core->getDepthStencilSurface(s); }

protected:
    // Protected: outside code cannot delete a facade directly and must go through Release, while
    // the virtual destructor still runs the derived facade's destructor.
    virtual ~DeviceFacade() = default;

    // Destroyed with the facade, so the core lives exactly as long as the last reference.
    std::unique_ptr<DeviceCore> Core;

private:
    // One for the creator's reference: without an AddRef, the first Release deletes the facade.
    uint32_t Refs = 1;
};

}  // namespace d3d
