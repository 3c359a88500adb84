#pragma once

#include <map>
#include <memory>

#include "_sdk/d3d/DeviceFacade.h"

namespace d3d {

// The device in Direct3D 8's call forms: SetVertexShader with the vertex
// layout, streams without offsets, addressing and filtering as stage states,
// colour and depth target in one call, CopyRects, shader handles.
class Device8 : public DeviceFacade {
public:
    using DeviceFacade::DeviceFacade;

    // A fixed-function vertex shader is named by its vertex layout.
    HRESULT SetVertexShader(DWORD fvf) { return Core->setFvf(fvf); }
    HRESULT SetStreamSource(uint32_t stream, VertexBuffer* b, uint32_t stride) {
        return stream == 0 ? Core->setStreamSource(b, 0, stride) : ERR_INVALIDCALL;
    }

    HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, DWORD usage, DWORD format, DWORD pool,
                          Texture** texture) {
        return Core->createTexture(width, height, levels, usage, format, pool, texture);
    }
    HRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, DWORD format, DWORD multiSample,
                                      Surface** surface) {
        if (multiSample != 0) return ERR_INVALIDCALL;
        return Core->createDepthStencilSurface(width, height, format, surface);
    }
    HRESULT CreateVertexBuffer(uint32_t length, DWORD usage, DWORD fvf, DWORD pool, VertexBuffer** b) {
        return Core->createVertexBuffer(length, usage, fvf, pool, b);
    }
    HRESULT CreatePixelShader(const DWORD* tokens, DWORD* handle);
    HRESULT DeletePixelShader(DWORD handle);
    // 0 binds none.
    HRESULT SetPixelShader(DWORD handle);
    HRESULT SetPixelShaderConstant(uint32_t reg, const void* values, uint32_t count) {
        return Core->setPixelShaderConstant(reg, static_cast<const float*>(values), count);
    }

    HRESULT GetBackBuffer(uint32_t index, DWORD type, Surface** s) {
        return index == 0 && type == BACKBUFFER_TYPE_MONO ? Core->getBackBuffer(s) : ERR_INVALIDCALL;
    }
    HRESULT SetRenderTarget(Surface* target, Surface* depth);
    // Copies whole surfaces only: a render target or the back buffer into a
    // system-memory surface of the same size and format.
    HRESULT CopyRects(Surface* source, const Rect* rects, uint32_t count, Surface* destination, const Point* points);

private:
    ~Device8() override;

    std::map<DWORD, PixelShader*> Shaders;
    DWORD LastHandle = 0;
};

}  // namespace d3d
