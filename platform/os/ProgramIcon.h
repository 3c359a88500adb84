#pragma once

#include <cstdint>

namespace os {

// The program's icon for its windows: 32 x 32 pixels, bytes red, green,
// blue, alpha, rows top to bottom. Windows took it from the executable's
// icon resource; here it is drawn once in code.
constexpr int32_t kProgramIconSize = 32;
const uint32_t* GetProgramIcon();

}  // namespace os
