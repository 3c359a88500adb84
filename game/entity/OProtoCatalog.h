#pragma once

#include <cstdint>

#include "engine/core/Singleton.h"
#include "engine/core/resourcemanager/IProtoResourceHook.h"

// Stand-in for the prototype catalogue until entity prototypes are built: a
// catalogue without prototypes, so it is loaded as soon as it is created. It
// answers the resource manager's prototype entries while it lives.
class OProtoCatalog final : public IProtoResourceHook {
    O_SINGLETON(OProtoCatalog);

public:
    void Create() {}
    int32_t GetProtosNum() const { return 0; }
    // Loads the next prototype; there is none.
    void LoadOneProto() {}
    bool ProtosLoaded() const { return true; }

    // No prototype has resources to load yet.
    void LoadResource(const char* protoName) override {}
    void ReleaseResource(const char* protoName) override {}

private:
    OProtoCatalog() { IProtoResourceHook::Register(this); }
    ~OProtoCatalog() { IProtoResourceHook::Register(nullptr); }
};
