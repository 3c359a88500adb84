/*
 * Supplies each Direct3D version's bodies for the calls where the two device interfaces differ:
 * presentation settings, pixel shader creation, release and binding, texture and depth surface
 * creation, and sampler settings. Each pair does the same job through its own version's call form.
 * The templated window and pictures can therefore call Traits:: members without knowing the
 * version. Shader handles keep each version's "none" value: a null pointer for Direct3D 9 and zero
 * for Direct3D 8. Release puts that value back.
 */
#include "platform/d3d/KD3DTraits.h"

using namespace d3d;

// A negative maxFrameRate presents without waiting for the vertical retrace; any other value
// presents once per retrace.
void KD3D9Traits::fillPresentation(PresentParameters& p, bool fullScreen, int maxFrameRate) {
    p.swapEffect = SWAPEFFECT_DISCARD;
    p.flags = 0;
    p.presentationInterval = maxFrameRate < 0 ? PRESENT_INTERVAL_IMMEDIATE : PRESENT_INTERVAL_ONE;
    p.windowed = !fullScreen;
}

void KD3D8Traits::fillPresentation(PresentParameters& p, bool fullScreen, int maxFrameRate) {
    // Direct3D 8 copies the back buffer only in full screen with a frame rate cap (maxFrameRate 0
    // or more) and discards it otherwise; the back buffer is made lockable here.
    p.swapEffect = fullScreen && maxFrameRate >= 0 ? SWAPEFFECT_COPY : SWAPEFFECT_DISCARD;
    p.flags = PRESENTFLAG_LOCKABLE_BACKBUFFER;
    // A window leaves the interval to the default; only full screen takes the immediate-or-one
    // choice used by Direct3D 9.
    if (!fullScreen) p.presentationInterval = PRESENT_INTERVAL_DEFAULT;
    else p.presentationInterval = maxFrameRate < 0 ? PRESENT_INTERVAL_IMMEDIATE : PRESENT_INTERVAL_ONE;
    p.windowed = !fullScreen;
}

HRESULT KD3D9Traits::createShader(Device* device, const uint32_t* tokens, DeviceShader* shader) {
    return device->CreatePixelShader(tokens, shader);
}

HRESULT KD3D8Traits::createShader(Device* device, const uint32_t* tokens, DeviceShader* shader) {
    return device->CreatePixelShader(tokens, shader);
}

// Clearing the handle after release makes a second call do nothing, in both versions.
void KD3D9Traits::releaseShader(Device*, DeviceShader& shader) {
    if (shader) shader->Release();
    shader = nullptr;
}

// A Direct3D 8 shader is a handle deleted through its device, so without a device the handle is
// only forgotten.
void KD3D8Traits::releaseShader(Device* device, DeviceShader& shader) {
    if (shader != 0 && device != nullptr) device->DeletePixelShader(shader);
    shader = 0;
}

void KD3D9Traits::bindShader(Device* device, DeviceShader shader) { device->SetPixelShader(shader); }

void KD3D8Traits::bindShader(Device* device, DeviceShader shader) { device->SetPixelShader(shader); }

void KD3D9Traits::setShaderConstant(Device* device, int index, const float value[4]) {
    device->SetPixelShaderConstantF(static_cast<uint32_t>(index), value, 1);
}

HRESULT KD3D9Traits::createTexture(Device* device, uint32_t width, uint32_t height, uint32_t levels, DWORD usage,
                                   DWORD format, DWORD pool, Texture** texture) {
    return device->CreateTexture(width, height, levels, usage, format, pool, texture, nullptr);
}

HRESULT KD3D8Traits::createTexture(Device* device, uint32_t width, uint32_t height, uint32_t levels, DWORD usage,
                                   DWORD format, DWORD pool, Texture** texture) {
    return device->CreateTexture(width, height, levels, usage, format, pool, texture);
}

HRESULT KD3D9Traits::createDepthSurface(Device* device, uint32_t width, uint32_t height, DWORD format,
                                        Surface** surface) {
    return device->CreateDepthStencilSurface(width, height, format, 0, 0, true, surface, nullptr);
}

HRESULT KD3D8Traits::createDepthSurface(Device* device, uint32_t width, uint32_t height, DWORD format,
                                        Surface** surface) {
    return device->CreateDepthStencilSurface(width, height, format, 0, surface);
}

void KD3D9Traits::setSampler(Device* device, DWORD stage, KD3DSampler kind, DWORD value) {
    // Indexed by KD3DSampler's value, so this table's order must stay that of the enum:
    // magnification, minification, mip, U, V.
    static const DWORD kStates[] = {SAMP_MAGFILTER, SAMP_MINFILTER, SAMP_MIPFILTER, SAMP_ADDRESSU, SAMP_ADDRESSV};
    device->SetSamplerState(stage, kStates[static_cast<int>(kind)], value);
}

void KD3D8Traits::setSampler(Device* device, DWORD stage, KD3DSampler kind, DWORD value) {
    static const DWORD kStates[] = {TSS_MAGFILTER, TSS_MINFILTER, TSS_MIPFILTER, TSS_ADDRESSU, TSS_ADDRESSV};
    device->SetTextureStageState(stage, kStates[static_cast<int>(kind)], value);
}
