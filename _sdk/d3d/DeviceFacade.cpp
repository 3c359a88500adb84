/*
 * Counts references and deletes the facade when the count reaches zero; the creation parameters
 * report only the core's behaviour flags.
 */
#include "_sdk/d3d/DeviceFacade.h"

namespace d3d {

uint32_t DeviceFacade::Release() {
    const uint32_t left = --Refs;
    if (left == 0) delete this;
    return left;
}

HRESULT DeviceFacade::GetCreationParameters(CreationParameters* p) {
    if (p == nullptr) return ERR_INVALIDCALL;
    p->behaviorFlags = Core->behaviorFlags();
    return OK;
}

}  // namespace d3d
