#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Singleton.h"
#include "engine/core/resourcemanager/IProtoResourceHook.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "game/entity/OEntity.h"
#include "game/entity/OEntityProto.h"

class OXmlData;

// The process-wide catalogue of entity prototypes by name. The big loading
// screen opens the catalogue file and loads it one prototype per call; from
// then on it hands out entity descriptions and answers the resource blocks'
// "proto" entries. It owns its prototypes.
class OProtoCatalog final : public IProtoResourceHook {
    O_SINGLETON(OProtoCatalog);

public:
    struct sProtoID {
        int32_t Class = ENTITY_CLASS_NONE;
        OEntityProto* Proto = nullptr;
    };

    // Opens "protos/protos_ce.xml"; a missing or foreign file is fatal.
    void Create();
    // The number of entries of the open catalogue file.
    int32_t GetProtosNum();
    // Loads the next entry's prototype; false once the last one is done (the
    // file is then given back and ProtosLoaded set).
    bool LoadOneProto();
    // A new description of the named prototype, owned by the caller; the
    // prototype's resources are loaded on its first description. An unknown
    // name is fatal.
    OEntity::sDesc* CreateDesc(const char* name);

    // One more resource reference; an unknown name is fatal.
    void LoadResource(const char* protoName) override;
    // One reference less; an unknown name does nothing.
    void ReleaseResource(const char* protoName) override;

    // Takes the prototype under its name, unless the name is taken: then the
    // first one stays and this one is deleted (false).
    bool AddProto(std::unique_ptr<OEntityProto> proto);
    // From a catalogue entry's "f": the file from the last "protos" on and the
    // base name of its last part; false when the path has no "protos".
    static bool SplitEntryPath(const std::string& path, std::string& file, std::string& name);

    std::map<std::string, sProtoID> ProtoCollection;
    bool ProtosLoaded = false;
    OXmlData* ProtoLoadXmlData = nullptr;
    OXmlDataElement ProtoLoadElement;

private:
    OProtoCatalog() { IProtoResourceHook::Register(this); }
    ~OProtoCatalog();

    // Reads one prototype file; a missing file or an unknown class skips it.
    void LoadProto(const std::string& file, const std::string& name);
    void LoadEntry(const OXmlDataElement& entry);
    // Gives the catalogue file and its element back.
    void CloseFile();
    OEntityProto* Find(const char* name);
};
