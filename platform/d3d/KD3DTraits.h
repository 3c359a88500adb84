/*
 * Gathers what separates the Direct3D 9 and Direct3D 8 back ends into two traits structs of the
 * same shape, so the window, pictures and batches can be written once as templates over a traits
 * type. Each struct gives constants (version number, log prefix, library name, back buffer usage),
 * the device and shader handle types, and static wrappers around the device calls. Most of these
 * wrappers are defined out of line. KD3DLog formats one line and tags it with the version's
 * prefix.
 */
#pragma once

#include <cstdint>
#include <cstdio>

#include "_sdk/d3d/Device8.h"
#include "_sdk/d3d/Device9.h"
#include "platform/resource/KPlatformLog.h"

template <typename Traits>
class KGraphicD3DT;
template <typename Traits>
class KBatchD3DT;

// The sampler settings of a texture stage; Direct3D 9 keeps them as sampler
// states, Direct3D 8 as texture stage states.
enum class KD3DSampler { MagFilter, MinFilter, MipFilter, AddressU, AddressV };

// What differs between the Direct3D 9 and the Direct3D 8 window: names,
// call forms and presentation rules. The window, its statics and its pixel
// shaders are one template on these.
struct KD3D9Traits {
    static constexpr int kVersion = 9;
    static constexpr const char* kPrefix = "D3D9";
    static constexpr const char* kLibrary = "d3d9.dll";
    static constexpr d3d::DWORD kBackBufferUsage = 0;
    using Device = d3d::Device9;
    using DeviceShader = d3d::PixelShader*;  // null: none
    using Graphic = KGraphicD3DT<KD3D9Traits>;
    using Batch = KBatchD3DT<KD3D9Traits>;

    // Fills only the swap effect, flags, interval and windowed fields; the caller sets the rest of
    // the parameters.
    static void fillPresentation(d3d::PresentParameters& p, bool fullScreen, int maxFrameRate);
    static d3d::HRESULT createShader(Device* device, const uint32_t* tokens, DeviceShader* shader);
    static void releaseShader(Device* device, DeviceShader& shader);
    static void bindShader(Device* device, DeviceShader shader);
    static void setShaderConstant(Device* device, int index, const float value[4]);
    static d3d::HRESULT createTexture(Device* device, uint32_t width, uint32_t height, uint32_t levels,
                                      d3d::DWORD usage, d3d::DWORD format, d3d::DWORD pool, d3d::Texture** texture);
    // Without multisampling.
    static d3d::HRESULT createDepthSurface(Device* device, uint32_t width, uint32_t height, d3d::DWORD format,
                                           d3d::Surface** surface);
    static void setSampler(Device* device, d3d::DWORD stage, KD3DSampler kind, d3d::DWORD value);
    // Direct3D 9 sets a fixed-function vertex format with SetFVF.
    static void setVertexFormat(Device* device, d3d::DWORD fvf) { device->SetFVF(fvf); }
};

struct KD3D8Traits {
    static constexpr int kVersion = 8;
    static constexpr const char* kPrefix = "D3D8";
    static constexpr const char* kLibrary = "d3d8.dll";
    static constexpr d3d::DWORD kBackBufferUsage = d3d::USAGE_RENDERTARGET;
    using Device = d3d::Device8;
    using DeviceShader = d3d::DWORD;  // 0: none
    using Graphic = KGraphicD3DT<KD3D8Traits>;
    using Batch = KBatchD3DT<KD3D8Traits>;

    static void fillPresentation(d3d::PresentParameters& p, bool fullScreen, int maxFrameRate);
    static d3d::HRESULT createShader(Device* device, const uint32_t* tokens, DeviceShader* shader);
    static void releaseShader(Device* device, DeviceShader& shader);
    static void bindShader(Device* device, DeviceShader shader);
    // Direct3D 8's window passes no constants.
    static void setShaderConstant(Device*, int, const float[4]) {}
    static d3d::HRESULT createTexture(Device* device, uint32_t width, uint32_t height, uint32_t levels,
                                      d3d::DWORD usage, d3d::DWORD format, d3d::DWORD pool, d3d::Texture** texture);
    // Without multisampling.
    static d3d::HRESULT createDepthSurface(Device* device, uint32_t width, uint32_t height, d3d::DWORD format,
                                           d3d::Surface** surface);
    static void setSampler(Device* device, d3d::DWORD stage, KD3DSampler kind, d3d::DWORD value);
    // Direct3D 8 has no SetFVF; a flexible vertex format code goes to SetVertexShader in place of
    // a shader handle.
    static void setVertexFormat(Device* device, d3d::DWORD fvf) { device->SetVertexShader(fvf); }
};

// One line to both logs with the version's prefix.
template <typename Traits, typename... Args>
void KD3DLog(const char* format, Args... args) {
    // snprintf cuts longer text at 1023 characters and always ends the buffer with a terminator.
    char line[1024];
    // With no arguments the text goes through %s, so a percent sign in it is not read as a
    // conversion.
    if constexpr (sizeof...(Args) == 0) std::snprintf(line, sizeof line, "%s", format);
    else std::snprintf(line, sizeof line, format, args...);
    // The prefix, D3D8 or D3D9, tells the two versions' lines apart.
    platformLog("%s: %s", Traits::kPrefix, line);
}
