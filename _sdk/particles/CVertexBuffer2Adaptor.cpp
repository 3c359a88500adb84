/*
 * Adapts a device's lockable plain vertex buffer to the kit's copy-in Update, and deletes that
 * buffer with itself.
 */
#include "_sdk/particles/CVertexBuffer2Adaptor.h"

#include <cstring>

namespace ParticleKit::KitGraphics {

CVertexBuffer2Adaptor::~CVertexBuffer2Adaptor() { delete Buffer; }

int32_t CVertexBuffer2Adaptor::Update(const void* source, int32_t byteOffset, int32_t byteCount, int32_t flags) {
    // The sum is taken in 64 bits, so a large offset plus count cannot wrap past the check.
    if (byteOffset < 0 || byteCount < 0 || int64_t(byteOffset) + byteCount > ByteSize) return 1;
    if (const int32_t locked = Buffer->Lock(); locked != 0) return locked;
    std::memcpy(static_cast<uint8_t*>(Buffer->GetData()) + byteOffset, source, static_cast<size_t>(byteCount));
    return Buffer->Unlock();
}

}  // namespace ParticleKit::KitGraphics
