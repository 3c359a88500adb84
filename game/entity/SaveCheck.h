#pragma once

#include <cstdint>

#include "engine/main/Logger/ILogger.h"

// A save file is the player's to edit: a value outside what the code can use
// ends the load of the save with a fixed text (the corrupt-save notice)
// after a warning that names the field and the value.
inline void CheckSaved(bool valid, const char* field, int64_t value, const char* errorText) {
    if (valid) return;
    O_WARNING("Saved %s out of range: %lld", field, static_cast<long long>(value));
    throw errorText;
}
