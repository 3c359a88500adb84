#pragma once

#include "engine/main/Logger/ILogger.h"

// A fatal assertion of game play that names its condition as written in
// the message, not as the code spells it.
#define O_PLAY_ASSERT(expr, text) O_ASSERT_NAMED((expr), (text), __FILE__, __LINE__, __func__)
