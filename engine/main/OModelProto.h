#pragma once

#include <string>

#include "engine/_include/IModelProto.h"
#include "engine/core/ORefObject.h"

class OXmlDataElement;

// The shared description of a composed model, read from "models/<name>.model"
// or built from an XML element. The engine owns prototypes and shares them by
// reference count.
class OModelProto : public IModelProto, public ORefObject {
public:
    OModelProto() = default;
    ~OModelProto() override = default;

    // False when the model file cannot be read.
    bool Load(const char* name);
    void Create(const char* uniqueName, const OXmlDataElement& element);

    OIdx GetElementIdx(const char* elementId) override { return -1; }
    // Prototypes hold no elements yet, so there is nothing to make a model of.
    IModel* CreateModel(IScene* scene, int32_t modelCollectionID, int32_t index) override { return nullptr; }
    const std::string& GetName() const { return Name; }

private:
    // The model name or unique name, compared ignoring case for reuse.
    std::string Name;
};
