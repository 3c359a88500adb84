#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Singleton.h"
#include "engine/core/resourcemanager/IProtoResourceHook.h"
#include "game/entity/OEntity.h"
#include "game/entity/OEntityProto.h"

// Stand-in for the prototype catalogue until the catalogue's own work
// ("World 2") replaces it: no catalogue file, so it is loaded as soon as it
// is created; it hands out descriptions of the prototypes added to it, and
// answers the resource manager's prototype entries while it lives.
class OProtoCatalog final : public IProtoResourceHook {
    O_SINGLETON(OProtoCatalog);

public:
    void Create() {}
    int32_t GetProtosNum() const { return 0; }
    // Loads the next prototype; there is none.
    void LoadOneProto() {}
    bool ProtosLoaded() const { return true; }

    // Takes the prototype under its name; the first of a name stays.
    void AddProto(std::unique_ptr<OEntityProto> proto);
    // A new description of the named prototype, its resources loaded; an
    // unknown name is fatal.
    OEntity::sDesc* CreateDesc(const char* name);

    // No prototype has resources to load yet.
    void LoadResource(const char* protoName) override {}
    void ReleaseResource(const char* protoName) override {}

private:
    OProtoCatalog() { IProtoResourceHook::Register(this); }
    ~OProtoCatalog() { IProtoResourceHook::Register(nullptr); }

    std::map<std::string, std::unique_ptr<OEntityProto>> Protos;
};
