#include "_sdk/d3d/Device9.h"

namespace d3d {

namespace {

// Direct3D 9 moved addressing and filtering from the stages to the samplers.
DWORD StageStateOfSampler(DWORD type) {
    switch (type) {
        case SAMP_ADDRESSU: return TSS_ADDRESSU;
        case SAMP_ADDRESSV: return TSS_ADDRESSV;
        case SAMP_MAGFILTER: return TSS_MAGFILTER;
        case SAMP_MINFILTER: return TSS_MINFILTER;
        case SAMP_MIPFILTER: return TSS_MIPFILTER;
        default: return 0;
    }
}

}  // namespace

HRESULT Device9::SetSamplerState(DWORD sampler, DWORD type, DWORD value) {
    const DWORD stageState = StageStateOfSampler(type);
    return stageState != 0 ? Core->setStageState(sampler, stageState, value) : ERR_INVALIDCALL;
}

}  // namespace d3d
