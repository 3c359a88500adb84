#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/_include/IModelProto.h"
#include "engine/core/OCollection.h"
#include "engine/core/OFamilyMember.h"
#include "engine/core/ORefObject.h"

class IScene;
class OEffectProto;
class OMapProto;
class OModel;
class ONodeProto;
class OPixelMapProto;
class OSpriteAnimationProto;
class OSpriteExProto;
class OSpriteProto;
class OTextProto;
class OVideoProto;
class OXmlDataElement;

// The kinds of model elements; 3 and 4 are not used.
enum MODEL_PROTO_ELEMENT_TYPE : int32_t {
    MODEL_PROTO_ELEMENT_ROOT = 1,
    MODEL_PROTO_ELEMENT_DUMMY = 2,
    MODEL_PROTO_ELEMENT_SPRITE = 5,
    MODEL_PROTO_ELEMENT_SPRITE_EX = 6,
    MODEL_PROTO_ELEMENT_ANIMATION = 7,
    MODEL_PROTO_ELEMENT_NODE = 8,
    MODEL_PROTO_ELEMENT_MAP = 9,
    MODEL_PROTO_ELEMENT_PIXEL_MAP = 10,
    MODEL_PROTO_ELEMENT_TEXT = 11,
    MODEL_PROTO_ELEMENT_EFFECT = 12,
    MODEL_PROTO_ELEMENT_VIDEO = 13,
};

// The shared description of a composed model, read from "models/<name>.model"
// or built from an XML element: a tree of named elements stored in document
// order, the root at index 0. The engine owns prototypes and shares them by
// reference count.
class OModelProto : public IModelProto, public ORefObject {
public:
    // One element of the tree. Records of part kinds own their part prototype.
    struct sModelProtoElement : OFamilyMember<sModelProtoElement> {
        sModelProtoElement(std::string elementId, int32_t elementType) : id(std::move(elementId)), type(elementType) {}
        virtual ~sModelProtoElement() = default;
        sModelProtoElement(const sModelProtoElement&) = delete;
        sModelProtoElement& operator=(const sModelProtoElement&) = delete;

        std::string id;
        int32_t type;
        int32_t index = -1;  // the slot in ElementCollection once stored
    };
    struct sRootData : sModelProtoElement {
        sRootData() : sModelProtoElement("root", MODEL_PROTO_ELEMENT_ROOT) {}
    };
    struct sDummyData : sModelProtoElement {
        explicit sDummyData(std::string elementId) : sModelProtoElement(std::move(elementId), MODEL_PROTO_ELEMENT_DUMMY) {}
    };
    struct sSpriteProtoData : sModelProtoElement {
        explicit sSpriteProtoData(std::string elementId);
        ~sSpriteProtoData() override;
        std::unique_ptr<OSpriteProto> spriteProto;
    };
    struct sSpriteExProtoData : sModelProtoElement {
        explicit sSpriteExProtoData(std::string elementId);
        ~sSpriteExProtoData() override;
        std::unique_ptr<OSpriteExProto> spriteExProto;
    };
    // Its frames are the children of its element, not model elements.
    struct sAnimationProtoData : sModelProtoElement {
        explicit sAnimationProtoData(std::string elementId);
        ~sAnimationProtoData() override;
        std::unique_ptr<OSpriteAnimationProto> animationProto;
    };
    struct sNodeProtoData : sModelProtoElement {
        explicit sNodeProtoData(std::string elementId);
        ~sNodeProtoData() override;
        std::unique_ptr<ONodeProto> nodeProto;
    };
    struct sMapProtoData : sModelProtoElement {
        explicit sMapProtoData(std::string elementId);
        ~sMapProtoData() override;
        std::unique_ptr<OMapProto> mapProto;
    };
    struct sPixelMapProtoData : sModelProtoElement {
        explicit sPixelMapProtoData(std::string elementId);
        ~sPixelMapProtoData() override;
        std::unique_ptr<OPixelMapProto> pixelMapProto;
    };
    struct sEffectProtoData : sModelProtoElement {
        explicit sEffectProtoData(std::string elementId);
        ~sEffectProtoData() override;
        std::unique_ptr<OEffectProto> effectProto;
    };
    struct sTextProtoData : sModelProtoElement {
        explicit sTextProtoData(std::string elementId);
        ~sTextProtoData() override;
        std::unique_ptr<OTextProto> textProto;
    };
    struct sVideoProtoData : sModelProtoElement {
        explicit sVideoProtoData(std::string elementId);
        ~sVideoProtoData() override;
        std::unique_ptr<OVideoProto> videoProto;
    };

    OModelProto() = default;
    ~OModelProto() override;

    // False when the model file cannot be read or holds no element.
    bool Load(const char* name);
    // The element becomes the single top-level element; its following
    // siblings are not read.
    void Create(const char* uniqueName, const OXmlDataElement& element);

    // The first element in index order whose id is exactly this one.
    OIdx GetElementIdx(const char* elementId) override;
    // A new model of this prototype in a scene's collection slot; the scene
    // deletes it.
    OModel* CreateModel(IScene* scene, int32_t modelCollectionID, int32_t index);
    const OCollection<sModelProtoElement*>& GetElementCollection() const { return ElementCollection; }
    const std::string& GetName() const { return Name; }

private:
    void AddRoot();
    // Loads the element, its descendants and its following siblings below
    // `parent`, in document order.
    void LoadElementTree(const OXmlDataElement& first, sModelProtoElement* parent);
    // Stores a record for the element; true when its children are model
    // elements to load below it.
    bool LoadXmlDataElement(sModelProtoElement* parent, const OXmlDataElement& element);
    void AddElement(sModelProtoElement* parent, std::unique_ptr<sModelProtoElement> record);

    OCollection<sModelProtoElement*> ElementCollection;
    // The model name or unique name, compared ignoring case for reuse.
    std::string Name;
};
