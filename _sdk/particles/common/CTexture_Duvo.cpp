#include "_sdk/particles/common/CTexture_Duvo.h"

#include "platform/KDuvo.h"
#include "platform/KGraphic.h"

namespace ParticleKit {

CTexture_Duvo::CTexture_Duvo(CGraphics_Duvo* device, const KitGraphics::CBitmap& bitmap)
    : Picture(KDuvo::createKGraphic()) {
    if (!Picture) return;
    Picture->setLinearFiltering(true);
    // A failed upload leaves an empty picture that draws nothing.
    Picture->makePictureFromArray(static_cast<const uint32_t*>(bitmap.Data), bitmap.Width, bitmap.Height, true, true,
                                  false, nullptr);
}

CTexture_Duvo::~CTexture_Duvo() { delete Picture; }

}  // namespace ParticleKit
