/*
 * Builds and owns the prototypes of every entity class, keyed by name. Create opens the catalogue
 * file. LoadOneProto is then called repeatedly until it returns false, each call loading the
 * prototype file of one catalogue entry and making the prototype that the file's general class
 * names. CreateDesc, LoadResource and ReleaseResource find prototypes by name and manage the
 * references on their resources. The destructor releases the game resource block, drops leftover
 * references and deletes every prototype.
 */
#include "game/entity/OProtoCatalog.h"

#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/Logger/ILogger.h"
#include "game/entity/ODumbProto.h"
#include "game/entity/OHiddenObjectProto.h"
#include "game/entity/OObjectProto.h"
#include "game/entity/OSwarmProto.h"

namespace {
// Create loads protos/protos_ce.xml from these two names.
constexpr const char* kCatalogueName = "protos_ce";
constexpr const char* kProtosFolder = "protos";

template <typename Proto>
std::unique_ptr<OEntityProto> Make(const std::string& name) {
    return std::make_unique<Proto>(name);
}

// The prototype classes a prototype file may name, with the class number
// each must report.
const struct {
    const char* ClassName;
    int32_t Class;
    std::unique_ptr<OEntityProto> (*Make)(const std::string& name);
} kProtoClasses[] = {
    {"ODumbProto", ENTITY_CLASS_DUMB_PROTO, &Make<ODumbProto>},
    {"OObjectProto", ENTITY_CLASS_OBJECT_PROTO, &Make<OObjectProto>},
    {"OHiddenObjectProto", ENTITY_CLASS_HIDDEN_OBJECT_PROTO, &Make<OHiddenObjectProto>},
    {"OSwarmProto", ENTITY_CLASS_SWARM_PROTO, &Make<OSwarmProto>},
};

// The new prototype of that class name with its expected class number, or
// null for a name that is none of the four.
std::unique_ptr<OEntityProto> MakeProto(const std::string& className, const std::string& name, int32_t& expected) {
    // Class names are compared exactly, and the first matching row wins.
    for (const auto& protoClass : kProtoClasses)
        if (className == protoClass.ClassName) {
            // LoadProto checks this number against the Class that the new prototype's constructor
            // sets.
            expected = protoClass.Class;
            return protoClass.Make(name);
        }
    return nullptr;
}
}  // namespace

OProtoCatalog::~OProtoCatalog() {
    // Releases the catalogue if loading stopped before its last entry.
    CloseFile();
    if (OResourceManager::Exists()) {
        OResourceManager* resources = OResourceManager::G();
        if (!resources->GameResourceFile.empty()) {
            resources->UnloadResourceBlock("game", resources->GameResourceFile.c_str());
            resources->GameResourceFile.clear();
        }
    }
    for (auto& [name, id] : ProtoCollection) {
        // Another block still loaded (one a small loading screen took before
        // the window closed) holds references beside the first description's:
        // the prototype's destructor allows only that one.
        OEntityProto* proto = id.Proto;
        if (proto->ResourcesLoadedRefCount > 1) {
            O_WARNING("Prototype %s still referenced %d times at shut-down", name.c_str(),
                      proto->ResourcesLoadedRefCount);
            while (proto->ResourcesLoadedRefCount > 1) proto->Release();
        }
        // The collection holds the prototypes as raw pointers handed over by AddProto, so they are
        // deleted here.
        delete proto;
    }
    ProtoCollection.clear();
    IProtoResourceHook::Register(nullptr);
}

void OProtoCatalog::Create() {
    const std::string file = String_Format("%s/%s.xml", kProtosFolder, kCatalogueName);
    ProtoLoadXmlData = OXmlDataCache::G()->Load(file.c_str(), true, "protos", true);
    O_ASSERT(ProtoLoadXmlData);
    ProtosLoaded = false;
}

int32_t OProtoCatalog::GetProtosNum() {
    O_ASSERT(ProtoLoadXmlData);
    if (!ProtoLoadXmlData) return 0;
    OXmlDataElement root = ProtoLoadXmlData->CaptureRootElement();
    int32_t count = 0;
    // Counts every child of the root whatever its name, which are the same elements that
    // LoadOneProto walks.
    for (OXmlDataElement entry = root.GetFirstChildElement(); entry.GetElement(); entry = entry.GetNextSiblingElement())
        ++count;
    ProtoLoadXmlData->Release();
    return count;
}

bool OProtoCatalog::LoadOneProto() {
    O_ASSERT(ProtoLoadXmlData);
    if (!ProtoLoadXmlData) return false;
    // An empty element means the walk has not started.
    if (!ProtoLoadElement.GetElement()) {
        // The root's first child, without the XML layer's only-a-root warning:
        // an empty catalogue is reported below in its own words.
        // The element lives in the document, which the file's own reference
        // keeps until CloseFile.
        ProtoLoadElement = ProtoLoadXmlData->CaptureRootElement().GetFirstChildElement();
        ProtoLoadXmlData->Release();
        if (!ProtoLoadElement.GetElement()) {
            O_WARNING("Prototype catalogue %s has no entries", ProtoLoadXmlData->GetFileName().c_str());
            CloseFile();
            ProtosLoaded = true;
            return false;
        }
    }
    LoadEntry(ProtoLoadElement);
    ProtoLoadElement = ProtoLoadElement.GetNextSiblingElement();
    // Returns true while entries remain: with three entries the calls return true, true, false,
    // and the last call has loaded the third entry.
    if (ProtoLoadElement.GetElement()) return true;
    CloseFile();
    ProtosLoaded = true;
    return false;
}

void OProtoCatalog::LoadEntry(const OXmlDataElement& entry) {
    // A missing attribute gives an empty path, which the split rejects with the warning below.
    const std::string path = entry.GetString("f", "");
    std::string file;
    std::string name;
    if (!SplitEntryPath(path, file, name)) {
        O_WARNING("Catalogue entry without a protos folder: %s", path.c_str());
        return;
    }
    LoadProto(file, name);
}

void OProtoCatalog::CloseFile() {
    if (!ProtoLoadXmlData) return;
    ProtoLoadElement = OXmlDataElement();
    OXmlDataCache::G()->Release(ProtoLoadXmlData);
}

// For example, data/protos/items/key.xml gives the file protos/items/key.xml, cut at the last
// occurrence of protos, and the name key, which is the last path segment before its last dot;
// either kind of slash counts.
bool OProtoCatalog::SplitEntryPath(const std::string& path, std::string& file, std::string& name) {
    const size_t folder = path.rfind(kProtosFolder);
    if (folder == std::string::npos) return false;
    file = path.substr(folder);
    const size_t slash = path.find_last_of("/\\");
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = last.rfind('.');
    name = dot == std::string::npos ? last : last.substr(0, dot);
    return true;
}

void OProtoCatalog::LoadProto(const std::string& file, const std::string& name) {
    OXmlData* data = OXmlDataCache::G()->Load(file.c_str(), true, "proto", true);
    // A file that the cache cannot load is skipped without a warning.
    if (!data) return;
    const std::string className = data->CaptureFirstElementByName("general").GetString("class", "");
    // Only the captured element is released here; the cache reference on data lasts until one of
    // the Release calls below.
    data->Release();
    int32_t expected = ENTITY_CLASS_NONE;
    std::unique_ptr<OEntityProto> proto = MakeProto(className, name, expected);
    if (!proto) {
        O_WARNING("Unknown Class Type: '%s' in Proto File: '%s'", className.c_str(), file.c_str());
        OXmlDataCache::G()->Release(data);
        return;
    }
    O_ASSERT_NAMED(expected == proto->Class, "protoID.Class == protoID.Proto->Class", __FILE__, __LINE__,
                   "OProtoCatalog::LoadProto");
    // On a duplicate name the first prototype stays, and the new one is destroyed on return
    // without its Create running.
    if (!ProtoCollection.contains(name)) {
        // The pointer is taken before the move empties proto, and Create runs once the prototype
        // is already in the collection.
        OEntityProto* kept = proto.get();
        AddProto(std::move(proto));
        kept->Create(data);
    }
    OXmlDataCache::G()->Release(data);
}

bool OProtoCatalog::AddProto(std::unique_ptr<OEntityProto> proto) {
    const std::string name = proto->Name;
    if (ProtoCollection.contains(name)) return false;
    ProtoCollection[name] = sProtoID{proto->Class, proto.release()};
    return true;
}

OEntityProto* OProtoCatalog::Find(const char* name) {
    auto found = ProtoCollection.find(name);
    return found == ProtoCollection.end() ? nullptr : found->second.Proto;
}

OEntity::sDesc* OProtoCatalog::CreateDesc(const char* name) {
    // Models made from here on take the placeholder image: the world loads
    // the real ones when it becomes active.
    OResourceManager* resources = OResourceManager::G();
    resources->UseDummyImages = true;
    OEntityProto* proto = Find(name);
    if (!proto) {
        O_PANIC("No prototype found for '%s'", name);
        // The placeholder flag is cleared on this path too.
        resources->UseDummyImages = false;
        return nullptr;
    }
    // Resources are referenced only by the first description, so later descriptions share that one
    // reference; LoadResource, by contrast, adds one on each call.
    if (proto->ResourcesLoadedRefCount == 0) proto->AddRefResourcesLoaded();
    resources->UseDummyImages = false;
    auto* desc = new OEntity::sDesc;
    desc->Proto = proto;
    return desc;
}

void OProtoCatalog::LoadResource(const char* protoName) {
    OEntityProto* proto = Find(protoName);
    if (!proto) {
        O_PANIC("No prototype found for '%s'", protoName);
        return;
    }
    proto->AddRefResourcesLoaded();
}

void OProtoCatalog::ReleaseResource(const char* protoName) {
    // An unknown name is ignored here, while LoadResource and CreateDesc panic on one.
    if (OEntityProto* proto = Find(protoName)) proto->Release();
}
