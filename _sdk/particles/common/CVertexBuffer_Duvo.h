#pragma once

#include <cstdint>
#include <memory>

#include "_sdk/particles/KitGraphics.h"

class KBatch;

namespace ParticleKit {

// Vertices in plain memory and the batch their quads are drawn through.
class CVertexBuffer_Duvo : public KitGraphics::IVertexBuffer {
public:
    // Fatal "DuvoBatch" when the renderer gives no batch.
    CVertexBuffer_Duvo(int32_t vertexCount, int32_t vertexSize, int32_t flags);
    ~CVertexBuffer_Duvo() override;
    CVertexBuffer_Duvo(const CVertexBuffer_Duvo&) = delete;
    CVertexBuffer_Duvo& operator=(const CVertexBuffer_Duvo&) = delete;

    int32_t OnDeviceLost() override { return 0; }
    int32_t OnDeviceReset() override { return 0; }
    // The data is plain memory: nothing to lock.
    int32_t Lock() override { return 0; }
    int32_t Unlock() override { return 0; }
    void* GetData() override { return Data.get(); }

    int32_t GetVertexSize() const { return VertexSize; }
    int32_t GetVertexCount() const { return VertexCount; }
    KBatch* GetBatch() const { return DuvoBatch; }

private:
    std::unique_ptr<uint8_t[]> Data;
    int32_t VertexSize;
    int32_t VertexCount;
    KBatch* DuvoBatch;
};

}  // namespace ParticleKit
