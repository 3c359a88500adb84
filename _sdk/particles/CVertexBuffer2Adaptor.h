#pragma once

#include "_sdk/particles/KitGraphics.h"

namespace ParticleKit::KitGraphics {

// The kit's fillable buffer over a device's plain vertex buffer, which it owns.
// An update that reaches past the buffer's bytes answers 1 and copies nothing.
class CVertexBuffer2Adaptor : public IVertexBuffer2 {
public:
    CVertexBuffer2Adaptor(IVertexBuffer* buffer, int64_t byteSize) : Buffer(buffer), ByteSize(byteSize) {}
    ~CVertexBuffer2Adaptor() override;
    CVertexBuffer2Adaptor(const CVertexBuffer2Adaptor&) = delete;
    CVertexBuffer2Adaptor& operator=(const CVertexBuffer2Adaptor&) = delete;

    int32_t OnDeviceLost() override { return 0; }
    int32_t OnDeviceReset() override { return 0; }
    int32_t Update(const void* source, int32_t byteOffset, int32_t byteCount, int32_t flags) override;

    IVertexBuffer* GetBuffer() const { return Buffer; }

private:
    IVertexBuffer* Buffer;
    int64_t ByteSize;
};

}  // namespace ParticleKit::KitGraphics
