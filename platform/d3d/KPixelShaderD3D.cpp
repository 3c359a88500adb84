/*
 * Keeps every pixel shader of one Direct3D version in a static list, with its token stream, so
 * that its device object can be released and made again around device resets. create copies the
 * tokens and makes the device object at once if a window already holds a device. releaseAll and
 * recreateAll walk the list for the window's reset sequence, and the destructor frees the object
 * and leaves the list. Every device access goes through the window in KWindowD3DT::deviceWindow,
 * so no object is made while no window holds a device.
 */
#include "platform/d3d/KPixelShaderD3D.h"

#include "_sdk/d3d/ShaderTokens.h"
#include "platform/d3d/KWindowD3D.h"
#include "platform/resource/KPlatformLog.h"

namespace {

template <typename Traits>
typename Traits::Device* DeviceOfShaders() {
    // With no device window the device is null: create and recreate then make no object, and
    // setConstant does nothing.
    KWindowD3DT<Traits>* window = KWindowD3DT<Traits>::deviceWindow;
    return window != nullptr ? window->device() : nullptr;
}

}  // namespace

template <typename Traits>
KList<KPixelShaderD3DT<Traits>>& KPixelShaderD3DT<Traits>::list() {
    // A function-local static, built on first use, with one list for each Traits instantiation.
    static KList<KPixelShaderD3DT> shaders;
    return shaders;
}

template <typename Traits>
KPixelShaderD3DT<Traits>* KPixelShaderD3DT<Traits>::create(const uint32_t* tokens, size_t count) {
    if (tokens == nullptr || count == 0 || d3d::PixelShaderTokenCount(tokens, count) == 0) return nullptr;
    auto* shader = new KPixelShaderD3DT;
    // Only the length PixelShaderTokenCount finds is copied, so any entries past it in the
    // caller's array are dropped.
    shader->bytecode.assign(tokens, tokens + d3d::PixelShaderTokenCount(tokens, count));
    list().append(shader);
    if (DeviceOfShaders<Traits>() != nullptr) recreate(shader);
    return shader;
}

template <typename Traits>
std::vector<uint32_t> KPixelShaderD3DT<Traits>::pack(const char* program) {
    return d3d::PackPixelShader(program != nullptr ? program : "");
}

template <typename Traits>
KPixelShaderD3DT<Traits>::~KPixelShaderD3DT() {
    Traits::releaseShader(DeviceOfShaders<Traits>(), deviceShader);
    list().remove(this);
}

template <typename Traits>
void KPixelShaderD3DT<Traits>::setConstant(int index, const float value[4]) {
    if (typename Traits::Device* device = DeviceOfShaders<Traits>()) Traits::setShaderConstant(device, index, value);
}

template <typename Traits>
bool KPixelShaderD3DT<Traits>::recreate(KPixelShaderD3DT* shader) {
    if (shader == nullptr || shader->bytecode.empty()) return false;
    typename Traits::Device* device = DeviceOfShaders<Traits>();
    // The old object is released before the device check, so with no device the shader is left
    // holding no object.
    Traits::releaseShader(device, shader->deviceShader);
    if (device == nullptr) return false;
    const d3d::HRESULT result = Traits::createShader(device, shader->bytecode.data(), &shader->deviceShader);
    if (result == d3d::OK) return true;
    platformLog("%s: CreatePixelShader returned 0x%X, ERROR", Traits::kPrefix, static_cast<unsigned>(result));
    // After a failed create the handle is emptied, so later releases find nothing to free.
    shader->deviceShader = {};
    return false;
}

template <typename Traits>
void KPixelShaderD3DT<Traits>::releaseAll() {
    for (KPixelShaderD3DT* shader : list()) Traits::releaseShader(DeviceOfShaders<Traits>(), shader->deviceShader);
}

template <typename Traits>
void KPixelShaderD3DT<Traits>::recreateAll() {
    for (KPixelShaderD3DT* shader : list()) recreate(shader);
}

template class KPixelShaderD3DT<KD3D9Traits>;
template class KPixelShaderD3DT<KD3D8Traits>;
