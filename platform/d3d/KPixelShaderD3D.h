#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/KPixelShader.h"
#include "platform/d3d/KD3DTraits.h"
#include "platform/resource/KList.h"

// A pixel shader of a Direct3D window: its token stream, kept for its whole
// life, and the device object made from it, released before every reset and
// made again after it.
template <typename Traits>
class KPixelShaderD3DT : public KPixelShader {
public:
    // A shader of the first `count` tokens, which must hold the end token;
    // null when they are no pixel shader. The new shader joins the class
    // list and gets its device object when a window has a device.
    static KPixelShaderD3DT* create(const uint32_t* tokens, size_t count);
    // The tokens of a fragment program's text.
    static std::vector<uint32_t> pack(const char* program);

    ~KPixelShaderD3DT() override;
    // Sets a constant of the device, as the window's setPixelShaderConstant.
    void setConstant(int index, const float value[4]) override;

    static bool recreate(KPixelShaderD3DT* shader);
    static void releaseAll();
    static void recreateAll();
    static KList<KPixelShaderD3DT>& list();

    typename Traits::DeviceShader deviceShader{};
    std::vector<uint32_t> bytecode;
};

using KPixelShaderD3D9 = KPixelShaderD3DT<KD3D9Traits>;
using KPixelShaderD3D = KPixelShaderD3DT<KD3D8Traits>;
