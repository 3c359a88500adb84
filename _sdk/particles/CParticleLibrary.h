#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "_sdk/particles/ParticleKit.h"

namespace ParticleKit {

// The kit's library: the attached device, the one particle vertex buffer and
// the staging array every emitter fills before handing quads to the device.
class CParticleLibrary : public IParticleLibrary {
public:
    static constexpr int32_t kVertexCount = 2048;
    static constexpr int32_t kVertexSize = 28;
    static constexpr int32_t kQuadsPerDraw = kVertexCount / 4;
    // Effect files are small XML texts; anything larger is not one.
    static constexpr int32_t kMaxFileBytes = 1 << 20;

    CParticleLibrary() = default;
    ~CParticleLibrary() override;

    void AttachDevice(KitGraphics::IDevice* device) override;
    IParticleFile* LoadFile(IParticleFileIO* io) override;
    void ReleaseDeviceObjects() override;

    KitGraphics::IDevice* GetDevice() const { return Device; }
    // Null while no buffer is held.
    KitGraphics::IVertexBuffer2* GetVertexBuffer() const { return Buffer.get(); }
    uint8_t* GetStaging() { return Staging.data(); }

private:
    KitGraphics::IDevice* Device = nullptr;
    std::unique_ptr<KitGraphics::IVertexBuffer2> Buffer;
    std::vector<uint8_t> Staging;
};

}  // namespace ParticleKit
