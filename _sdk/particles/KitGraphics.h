#pragma once

#include <cstdint>

// The drawing side of the particle kit: the kit draws only through a device
// that the program hands it, and keeps the textures and vertex buffers it
// asked that device for. Results are 0 for success, anything else failure.
namespace ParticleKit::KitGraphics {

// Base of every object a device makes.
class IDeviceObject {
public:
    virtual ~IDeviceObject() = default;
    // Device-loss hooks; the kit never needs them.
    virtual int32_t OnDeviceLost() = 0;
    virtual int32_t OnDeviceReset() = 0;
};

class ITexture : public IDeviceObject {};

// Vertices in plain memory, handed to DrawQuads.
class IVertexBuffer : public IDeviceObject {
public:
    virtual int32_t Lock() = 0;
    virtual int32_t Unlock() = 0;
    virtual void* GetData() = 0;
};

// The buffer the kit fills: Update copies byteCount bytes from source to the
// buffer's data plus byteOffset.
class IVertexBuffer2 : public IDeviceObject {
public:
    virtual int32_t Update(const void* source, int32_t byteOffset, int32_t byteCount, int32_t flags) = 0;
};

// A picture's pixels as the device reads them; the data stays the caller's.
class CBitmap {
public:
    CBitmap(const void* data, int32_t width, int32_t height, int32_t reserved)
        : Data(data), Width(width), Height(height), Reserved(reserved) {}

    const void* Data;
    int32_t Width;
    int32_t Height;
    int32_t Reserved;
};

// The device the kit draws through. CreateVertexBuffer2 and DrawQuads2 are
// the interface's own code, shared by every device; CreateVertexBuffer and
// DrawQuads refuse (1) unless a device serves them.
class IDevice {
public:
    virtual ~IDevice() = default;

    virtual int32_t SetRenderState(int32_t state, int32_t value) = 0;
    virtual int32_t SetBlendFactors(int32_t source, int32_t destination) = 0;
    virtual int32_t CreateVertexBuffer(IVertexBuffer** out, int32_t vertexCount, int32_t vertexSize, int32_t flags,
                                       int32_t reserved);
    virtual int32_t CreateVertexBuffer2(IVertexBuffer2** out, int32_t vertexCount, int32_t vertexSize, int32_t flags,
                                        int32_t reserved);
    // An index-buffer request the kit never makes; devices may refuse it.
    virtual int32_t CreateIndexBuffer(void** out, int32_t indexCount, int32_t flags, int32_t reserved) = 0;
    virtual int32_t CreateTexture(ITexture** out, CBitmap* bitmap, int32_t flags) = 0;
    virtual int32_t CreateBitmap(CBitmap** out, const void* data, int32_t width, int32_t height,
                                 int32_t reserved) = 0;
    // A 3 x 4 matrix, row by row.
    virtual int32_t SetTransform(const float* matrix) = 0;
    virtual int32_t SetTexture(int32_t stage, ITexture* texture) = 0;
    virtual int32_t DrawQuads(IVertexBuffer* buffer, int32_t firstQuad, int32_t quadCount, int32_t reserved);
    virtual int32_t DrawQuads2(IVertexBuffer2* buffer, int32_t firstQuad, int32_t quadCount, int32_t reserved);
    // 0: colour as a uint32 with alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
    virtual int32_t GetColorOrder() = 0;
};

}  // namespace ParticleKit::KitGraphics
