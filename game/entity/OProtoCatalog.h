#pragma once

#include <cstdint>

#include "engine/core/Singleton.h"

// Stand-in for the prototype catalogue until entity prototypes are built: a
// catalogue without prototypes, so it is loaded as soon as it is created.
class OProtoCatalog {
    O_SINGLETON(OProtoCatalog);

public:
    void Create() {}
    int32_t GetProtosNum() const { return 0; }
    // Loads the next prototype; there is none.
    void LoadOneProto() {}
    bool ProtosLoaded() const { return true; }

private:
    OProtoCatalog() = default;
    ~OProtoCatalog() = default;
};
