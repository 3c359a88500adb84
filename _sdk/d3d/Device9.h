/*
 * Maps Direct3D 9's call forms onto the shared core. Each call refuses the extras the core does
 * not model before forwarding: other swap chains, render-target indices, streams, shared handles
 * and multisampling. SetSamplerState turns sampler states into the stage states the core stores,
 * and the other calls forward the core's results unchanged.
 */
#pragma once

#include <memory>

#include "_sdk/d3d/DeviceFacade.h"

namespace d3d {

// The device in Direct3D 9's call forms: SetFVF, stream offsets, sampler
// states, one target per call, GetRenderTargetData, shader objects.
class Device9 : public DeviceFacade {
public:
    using DeviceFacade::DeviceFacade;

    // An unknown sampler state gives ERR_INVALIDCALL; a known one is stored as the matching stage
    // state of that stage.
    HRESULT SetSamplerState(DWORD sampler, DWORD type, DWORD value);
    HRESULT SetFVF(DWORD fvf) { return Core->setFvf(fvf); }
    // Only stream 0 exists. The core keeps the offset and adds it to each draw's first byte.
    HRESULT SetStreamSource(uint32_t stream, VertexBuffer* b, uint32_t offset, uint32_t stride) {
        return stream == 0 ? Core->setStreamSource(b, offset, stride) : ERR_INVALIDCALL;
    }

    HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, DWORD usage, DWORD format, DWORD pool,
                          Texture** texture, void* shared) {
        // Any shared handle is refused; textures cannot be shared.
        return shared ? ERR_INVALIDCALL : Core->createTexture(width, height, levels, usage, format, pool, texture);
    }
    HRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, DWORD format, DWORD multiSample,
                                      DWORD quality, bool discard, Surface** surface, void* shared) {
        (void)discard;
        // Shared, multisampled or quality-levelled depth surfaces are refused; discard has no
        // effect.
        if (shared != nullptr || multiSample != 0 || quality != 0) return ERR_INVALIDCALL;
        return Core->createDepthStencilSurface(width, height, format, surface);
    }
    HRESULT CreateVertexBuffer(uint32_t length, DWORD usage, DWORD fvf, DWORD pool, VertexBuffer** b, void* shared) {
        return shared ? ERR_INVALIDCALL : Core->createVertexBuffer(length, usage, fvf, pool, b);
    }
    HRESULT CreatePixelShader(const DWORD* tokens, PixelShader** shader) {
        return Core->createPixelShader(tokens, shader);
    }
    HRESULT SetPixelShader(PixelShader* shader) { return Core->setPixelShader(shader); }
    HRESULT SetPixelShaderConstantF(uint32_t start, const float* values, uint32_t count) {
        return Core->setPixelShaderConstant(start, values, count);
    }
    // A null query pointer only asks the core whether the type exists.
    HRESULT CreateQuery(DWORD type, Query** query) { return Core->createQuery(type, query); }

    HRESULT GetBackBuffer(uint32_t swapChain, uint32_t index, DWORD type, Surface** s) {
        return swapChain == 0 && index == 0 && type == BACKBUFFER_TYPE_MONO ? Core->getBackBuffer(s) : ERR_INVALIDCALL;
    }
    // Only index 0 exists. The core also resets the viewport to the whole new target.
    HRESULT SetRenderTarget(DWORD index, Surface* s) { return index == 0 ? Core->setRenderTarget(s) : ERR_INVALIDCALL; }
    HRESULT GetRenderTarget(DWORD index, Surface** s) { return index == 0 ? Core->getRenderTarget(s) : ERR_INVALIDCALL; }
    HRESULT SetDepthStencilSurface(Surface* s) { return Core->setDepthStencilSurface(s); }
    HRESULT GetRenderTargetData(Surface* target, Surface* destination) {
        return Core->getRenderTargetData(target, destination);
    }

private:
    // Being private, the destructor keeps the object from being deleted directly or built on the
    // stack.
    ~Device9() override = default;
};

}  // namespace d3d
