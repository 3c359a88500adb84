/*
 * Gives Direct3D 8's handle-numbered pixel shaders on top of the core's shader objects. Each
 * created shader is kept in a map under a fresh handle, and that map entry holds the reference
 * until the shader is deleted or the device is destroyed. The combined target call and CopyRects
 * are turned into the core's separate target, depth and read-back calls.
 */
#include "_sdk/d3d/Device8.h"

namespace d3d {

Device8::~Device8() {
    // Releases the reference that the core's create handed out for each shader never deleted.
    for (auto& [handle, shader] : Shaders) shader->Release();
}

HRESULT Device8::CreatePixelShader(const DWORD* tokens, DWORD* handle) {
    if (handle == nullptr) return ERR_INVALIDCALL;
    PixelShader* shader = nullptr;
    const HRESULT result = Core->createPixelShader(tokens, &shader);
    if (result != OK) return result;
    *handle = ++LastHandle;
    Shaders[*handle] = shader;
    return OK;
}

HRESULT Device8::DeletePixelShader(DWORD handle) {
    const auto found = Shaders.find(handle);
    if (found == Shaders.end()) return ERR_INVALIDCALL;
    // Release comes before erasing, while the iterator still points at the entry.
    found->second->Release();
    Shaders.erase(found);
    return OK;
}

HRESULT Device8::SetPixelShader(DWORD handle) {
    if (handle == 0) return Core->setPixelShader(nullptr);
    const auto found = Shaders.find(handle);
    return found != Shaders.end() ? Core->setPixelShader(found->second) : ERR_INVALIDCALL;
}

HRESULT Device8::SetRenderTarget(Surface* target, Surface* depth) {
    if (target != nullptr) {
        const HRESULT result = Core->setRenderTarget(target);
        if (result != OK) return result;
    }
    // Depth is set even when target is null, and a null depth unbinds the depth surface.
    return Core->setDepthStencilSurface(depth);
}

HRESULT Device8::CopyRects(Surface* source, const Rect* rects, uint32_t count, Surface* destination,
                           const Point* points) {
    // Any rectangle list, count or point list is refused; only whole-surface copies go through.
    if (rects != nullptr || count != 0 || points != nullptr) return ERR_INVALIDCALL;
    return Core->getRenderTargetData(source, destination);
}

}  // namespace d3d
