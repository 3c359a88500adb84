/*
 * Allocates a zero-filled block of vertexCount × vertexSize bytes and one platform batch for its
 * quads; the destructor frees the batch.
 */
#include "_sdk/particles/common/CVertexBuffer_Duvo.h"

#include "engine/main/Logger/ILogger.h"
#include "platform/KBatch.h"
#include "platform/KDuvo.h"

namespace ParticleKit {

namespace {
constexpr int32_t kVerticesPerQuad = 4;
}

CVertexBuffer_Duvo::CVertexBuffer_Duvo(int32_t vertexCount, int32_t vertexSize, int32_t flags)
    : Data(new uint8_t[size_t(vertexCount) * size_t(vertexSize)]()),
      VertexSize(vertexSize),
      VertexCount(vertexCount),
      DuvoBatch(KDuvo::createKBatch()) {
    O_ASSERT(DuvoBatch);
    // Four vertices make a quad, so 10 vertices give 2 quads and the last 2 get none.
    DuvoBatch->allocateQuads(vertexCount / kVerticesPerQuad);
}

CVertexBuffer_Duvo::~CVertexBuffer_Duvo() { delete DuvoBatch; }

}  // namespace ParticleKit
