#pragma once

#include <cstdint>

namespace os {

// Video memory of the current OpenGL context's device in bytes, as far as
// the driver tells it (capped at INT32_MAX); 0 when unknown or when no
// context is current.
int32_t QueryAvailableVram();

}  // namespace os
