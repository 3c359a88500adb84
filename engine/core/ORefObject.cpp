/*
 * Counts references down on release and warns through the global logger, when it exists, about an
 * object destroyed while still referenced.
 */
#include "engine/core/ORefObject.h"

#include "engine/main/Logger/ILogger.h"

ORefObject::~ORefObject() {
    if (RefCount != 0 && gLogger) {
        gLogger->SetContext(__FILE__, __LINE__, "ORefObject::~ORefObject");
        gLogger->Warning("RefCount = %u", static_cast<unsigned>(RefCount));
    }
}

int32_t ORefObject::Release() {
    --RefCount;
    O_ASSERT_NAMED(RefCount >= 0, "RefCount>=0", __FILE__, __LINE__, "ORefObject::Release");
    return RefCount;
}
