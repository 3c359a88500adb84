#pragma once

#include <cstdint>
#include <string>

#include "engine/core/OIdx.h"
#include "game/entity/EntityClass.h"

class IModelProto;
class OEntity;
class OXmlData;
class OXmlDataElement;

// The shared, read-only description of one kind of entity, read from one
// prototype file. Its model prototype is loaded only while something
// references the prototype's resources: the first reference loads it and
// looks up the elements the entity code addresses by role, the last release
// gives it back.
class OEntityProto {
public:
    explicit OEntityProto(std::string name) : Name(std::move(name)) {}
    OEntityProto(const OEntityProto&) = delete;
    OEntityProto& operator=(const OEntityProto&) = delete;

    // The virtual operations keep this order: the classes rely on it.
    // Gives up one reference; any other reference left is fatal.
    virtual ~OEntityProto();
    virtual OEntity* CreateEntity() = 0;
    // Reads the prototype file's keys.
    virtual void Create(OXmlData* data) = 0;
    // One more reference; the first loads the model prototype.
    virtual void AddRefResourcesLoaded() = 0;
    // One reference less; the last gives the model prototype back. The
    // element indices keep their values until the next first reference.
    virtual void Release();

    // Whether the images of this prototype's models load: no texture group,
    // or the group in play.
    bool IsTextureGroupInPlay() const;

    int32_t ResourcesLoadedRefCount = 0;
    std::string Model;  // loaded as "models/<Model>.model"
    int32_t Class = ENTITY_CLASS_ENTITY_PROTO;
    std::string Name;
    int32_t TextureGroup = -1;  // negative: none
    OIdx ModelProtoIdx;         // the loaded model prototype

protected:
    // Counts the reference. At the first it loads the model prototype and
    // answers true, with the prototype, or null after a warning when the
    // model cannot be loaded: every look-up then gives -1.
    bool AddRefModel(IModelProto*& modelProto);
    static OIdx ElementIdx(IModelProto* modelProto, const char* elementID);

    // "model", reported when missing.
    void ReadModel(const OXmlDataElement& general);
    // "model_collection_id" and "layer", reported when missing; out of range
    // is fatal.
    static void ReadPlacement(const OXmlDataElement& general, int32_t& ModelCollectionID, int32_t& Layer);
    // The element with its warnings off, for optional keys.
    static OXmlDataElement Quiet(const OXmlDataElement& element);
};
