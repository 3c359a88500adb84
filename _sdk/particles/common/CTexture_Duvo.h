#pragma once

#include "_sdk/particles/KitGraphics.h"

class KGraphic;

namespace ParticleKit {

class CGraphics_Duvo;

// A particle texture: a picture of the current renderer filled from the
// kit's bitmap. The bitmap's pixels are handed over as they are (KImage
// order), since the kit decodes its textures with the platform's codecs.
class CTexture_Duvo : public KitGraphics::ITexture {
public:
    CTexture_Duvo(CGraphics_Duvo* device, const KitGraphics::CBitmap& bitmap);
    ~CTexture_Duvo() override;
    CTexture_Duvo(const CTexture_Duvo&) = delete;
    CTexture_Duvo& operator=(const CTexture_Duvo&) = delete;

    int32_t OnDeviceLost() override { return 0; }
    int32_t OnDeviceReset() override { return 0; }

    KGraphic* GetPicture() const { return Picture; }

private:
    KGraphic* Picture;
};

}  // namespace ParticleKit
