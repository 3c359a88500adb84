#include "game/entity/OProtoCatalog.h"

#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/main/Logger/ILogger.h"

void OProtoCatalog::AddProto(std::unique_ptr<OEntityProto> proto) {
    const std::string name = proto->Name;
    Protos.emplace(name, std::move(proto));
}

OEntity::sDesc* OProtoCatalog::CreateDesc(const char* name) {
    // Models made from here on take the placeholder image: the world loads
    // the real ones when it becomes active.
    OResourceManager* resources = OResourceManager::G();
    resources->UseDummyImages = true;
    auto found = Protos.find(name);
    if (found == Protos.end()) {
        O_PANIC("No prototype found for '%s'", name);
        resources->UseDummyImages = false;
        return nullptr;
    }
    OEntityProto* proto = found->second.get();
    if (proto->ResourcesLoadedRefCount == 0) proto->AddRefResourcesLoaded();
    resources->UseDummyImages = false;
    auto* desc = new OEntity::sDesc;
    desc->Proto = proto;
    return desc;
}
