/*
 * Builds a model prototype, a tree of element records, from XML. Load reads "models/<name>.model"
 * through the XML data cache, and Create takes an element that is already parsed. Both first add a
 * root record, then walk the XML elements. Each element name is looked up in kElementKinds, whose
 * maker builds the record and lets its part prototype read the element. AddElement then stores the
 * record in ElementCollection, records its slot as index and hangs it under a parent. The
 * collection owns every record until the destructor deletes them, and GetElementIdx and
 * CreateModel work on it afterwards.
 */
#include "engine/main/OModelProto.h"

#include <cstring>
#include <string>
#include <type_traits>

#include "engine/core/StringTools.h"
#include "engine/core/modelparts/OEffectProto.h"
#include "engine/core/modelparts/OMapProto.h"
#include "engine/core/modelparts/ONodeProto.h"
#include "engine/core/modelparts/OPixelMapProto.h"
#include "engine/core/modelparts/OSpriteAnimationProto.h"
#include "engine/core/modelparts/OSpriteExProto.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/core/modelparts/OTextProto.h"
#include "engine/core/modelparts/OVideoProto.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/main/OModel.h"

using sModelProtoElement = OModelProto::sModelProtoElement;

// Each record makes an empty part prototype here and tags itself with its kind, which
// OModel::CreateElement matches to choose the live record; the part is filled later through
// CreatePart.
OModelProto::sSpriteProtoData::sSpriteProtoData(std::string elementId)
    : sModelProtoElement(std::move(elementId), MODEL_PROTO_ELEMENT_SPRITE),
      spriteProto(std::make_unique<OSpriteProto>()) {}
OModelProto::sSpriteProtoData::~sSpriteProtoData() = default;

OModelProto::sSpriteExProtoData::sSpriteExProtoData(std::string elementId)
    : sModelProtoElement(std::move(elementId), MODEL_PROTO_ELEMENT_SPRITE_EX),
      spriteExProto(std::make_unique<OSpriteExProto>()) {}
OModelProto::sSpriteExProtoData::~sSpriteExProtoData() = default;

OModelProto::sAnimationProtoData::sAnimationProtoData(std::string elementId)
    : sModelProtoElement(std::move(elementId), MODEL_PROTO_ELEMENT_ANIMATION),
      animationProto(std::make_unique<OSpriteAnimationProto>()) {}
OModelProto::sAnimationProtoData::~sAnimationProtoData() = default;

OModelProto::sNodeProtoData::sNodeProtoData(std::string elementId)
    : sModelProtoElement(std::move(elementId), MODEL_PROTO_ELEMENT_NODE), nodeProto(std::make_unique<ONodeProto>()) {}
OModelProto::sNodeProtoData::~sNodeProtoData() = default;

OModelProto::sMapProtoData::sMapProtoData(std::string elementId)
    : sModelProtoElement(std::move(elementId), MODEL_PROTO_ELEMENT_MAP), mapProto(std::make_unique<OMapProto>()) {}
OModelProto::sMapProtoData::~sMapProtoData() = default;

OModelProto::sPixelMapProtoData::sPixelMapProtoData(std::string elementId)
    : sModelProtoElement(std::move(elementId), MODEL_PROTO_ELEMENT_PIXEL_MAP),
      pixelMapProto(std::make_unique<OPixelMapProto>()) {}
OModelProto::sPixelMapProtoData::~sPixelMapProtoData() = default;

OModelProto::sEffectProtoData::sEffectProtoData(std::string elementId)
    : sModelProtoElement(std::move(elementId), MODEL_PROTO_ELEMENT_EFFECT),
      effectProto(std::make_unique<OEffectProto>()) {}
OModelProto::sEffectProtoData::~sEffectProtoData() = default;
// Text and video records are built like the rest, though OModel::CreateElement has no entry for
// their kinds.
OModelProto::sTextProtoData::sTextProtoData(std::string elementId)
    : sModelProtoElement(std::move(elementId), MODEL_PROTO_ELEMENT_TEXT), textProto(std::make_unique<OTextProto>()) {}
OModelProto::sTextProtoData::~sTextProtoData() = default;

OModelProto::sVideoProtoData::sVideoProtoData(std::string elementId)
    : sModelProtoElement(std::move(elementId), MODEL_PROTO_ELEMENT_VIDEO),
      videoProto(std::make_unique<OVideoProto>()) {}
OModelProto::sVideoProtoData::~sVideoProtoData() = default;

namespace {

using ElementRecord = std::unique_ptr<sModelProtoElement>;

// Sprites and videos may take their file from elsewhere than the element; a
// model file always names it in the element.
template <typename Part>
void CreatePart(Part& part, const OXmlDataElement& element) {
    // The branch is chosen at compile time, so each Part needs only the Create overload its branch
    // calls; OSpriteProto and every class derived from it take the two-argument form.
    if constexpr (std::is_base_of_v<OSpriteProto, Part> || std::is_same_v<OVideoProto, Part>)
        part.Create(element, nullptr);
    else
        part.Create(element);
}

// A record of the kind whose part prototype reads the element.
template <typename Record, auto Part>
ElementRecord MakeWithPart(std::string id, const OXmlDataElement& element) {
    // Part is a pointer to the record's prototype member, for example &sMapProtoData::mapProto for
    // "map"; it is dereferenced right away, which relies on the constructor having made the
    // prototype.
    auto record = std::make_unique<Record>(std::move(id));
    CreatePart(*((*record).*Part), element);
    return record;
}

ElementRecord MakeDummy(std::string id, const OXmlDataElement&) {
    return std::make_unique<OModelProto::sDummyData>(std::move(id));
}

// The element names of model files and what each becomes. The children of
// an "animation" are its frames, not model elements.
struct sElementKind {
    // Matched with strcmp, so names are case sensitive and must match exactly.
    const char* name;
    ElementRecord (*make)(std::string id, const OXmlDataElement& element);
    bool childrenAreElements;
};

const sElementKind kElementKinds[] = {
    {"animation", MakeWithPart<OModelProto::sAnimationProtoData, &OModelProto::sAnimationProtoData::animationProto>,
     false},
    {"sprite", MakeWithPart<OModelProto::sSpriteProtoData, &OModelProto::sSpriteProtoData::spriteProto>, true},
    {"map", MakeWithPart<OModelProto::sMapProtoData, &OModelProto::sMapProtoData::mapProto>, true},
    {"pixel_map", MakeWithPart<OModelProto::sPixelMapProtoData, &OModelProto::sPixelMapProtoData::pixelMapProto>,
     true},
    {"node", MakeWithPart<OModelProto::sNodeProtoData, &OModelProto::sNodeProtoData::nodeProto>, true},
    {"sprite_ex", MakeWithPart<OModelProto::sSpriteExProtoData, &OModelProto::sSpriteExProtoData::spriteExProto>,
     true},
    {"effect", MakeWithPart<OModelProto::sEffectProtoData, &OModelProto::sEffectProtoData::effectProto>, true},
    {"text", MakeWithPart<OModelProto::sTextProtoData, &OModelProto::sTextProtoData::textProto>, true},
    {"video", MakeWithPart<OModelProto::sVideoProtoData, &OModelProto::sVideoProtoData::videoProto>, true},
    {"dummy", MakeDummy, true},
};

// Linear search; the first entry with the name wins, and null means the name is unknown.
const sElementKind* FindKind(const char* name) {
    for (const sElementKind& kind : kElementKinds)
        if (std::strcmp(kind.name, name) == 0) return &kind;
    return nullptr;
}

// Gives back the hold of the captured element and the hold of the load.
void ReleaseModelFile(OXmlData*& data) {
    // Load calls this on both its empty-file and its success paths, so each cache load it makes is
    // given back.
    data->Release();
    OXmlDataCache::G()->Release(data);
}

}  // namespace

// AddElement handed the records to the collection as raw pointers, so each valid slot is deleted
// here before the slots are cleared.
OModelProto::~OModelProto() {
    for (int32_t i = 0; i < ElementCollection.GetSize(); ++i)
        if (ElementCollection.IsValid(i)) delete ElementCollection[i];
    ElementCollection.Clear();
}

// Name is set first and stays set even when loading fails. For the name "door" the file read is
// "models/door.model".
bool OModelProto::Load(const char* name) {
    Name = name;
    const std::string file = String_Format("models/%s.model", name);
    OXmlData* data = OXmlDataCache::G()->Load(file.c_str(), true, "model", true);
    // A missing file, or one without a first element, returns false with no root added; the second
    // case gives its holds back first.
    if (!data) return false;
    const OXmlDataElement first = data->CaptureFirstElement();
    if (!first.GetElement()) {
        ReleaseModelFile(data);
        return false;
    }
    // The root goes in before the tree, so ElementCollection[0] on the next line is that root.
    AddRoot();
    LoadElementTree(first, ElementCollection[0]);
    ReleaseModelFile(data);
    return true;
}

// Unlike Load, the given element itself becomes a model element below the root; if its name is
// unknown or its children are not elements, loading stops after it.
void OModelProto::Create(const char* uniqueName, const OXmlDataElement& element) {
    Name = uniqueName;
    AddRoot();
    sModelProtoElement* root = ElementCollection[0];
    if (!LoadXmlDataElement(root, element)) return;
    const OXmlDataElement child = element.GetFirstChildElement();
    if (child.GetElement()) LoadElementTree(child, root->GetFirstChild());
}

// The assert fails on a second Load or Create into the same prototype. The root has no parent, and
// the code that follows reads it from slot 0.
void OModelProto::AddRoot() {
    O_ASSERT_NAMED(ElementCollection.GetOccupied() == 0, "ElementCollection.GetOccupied() == 0", __FILE__, __LINE__,
                   "OModelProto::Load");
    AddElement(nullptr, std::make_unique<sRootData>());
}

void OModelProto::LoadElementTree(const OXmlDataElement& first, sModelProtoElement* parent) {
    // Siblings in a loop: only nesting deepens the recursion, so a model
    // with thousands of elements side by side loads on any stack.
    for (OXmlDataElement element = first; element.GetElement(); element = element.GetNextSiblingElement()) {
        // Unknown elements and animations stop here without their children being loaded as
        // elements, but the loop still moves on to the next sibling.
        if (!LoadXmlDataElement(parent, element)) continue;
        const OXmlDataElement child = element.GetFirstChildElement();
        if (child.GetElement()) LoadElementTree(child, parent->GetFirstChild());
    }
}

bool OModelProto::LoadXmlDataElement(sModelProtoElement* parent, const OXmlDataElement& element) {
    const sElementKind* kind = FindKind(element.GetElementName());
    if (!kind) {
        // Its children are skipped with it: they would have no element of
        // their own kind to hang below.
        O_WARNING("Unknown element: %s", element.GetElementName());
        return false;
    }
    // Reading the id through a copy with reporting off lets an element without "id" yield an empty
    // id silently, while the maker still gets the original element with its reporting unchanged.
    OXmlDataElement quiet = element;
    quiet.SetReportErrors(false);
    AddElement(parent, kind->make(quiet.GetString("id", ""), element));
    return kind->childrenAreElements;
}

void OModelProto::AddElement(sModelProtoElement* parent, std::unique_ptr<sModelProtoElement> record) {
    // Ownership passes from the unique_ptr to the collection here; the slot that Add gives back is
    // stored as the record's index.
    sModelProtoElement* stored = record.release();
    stored->index = ElementCollection.Add(stored);
    if (parent) parent->AddChild(stored);
}

// Linear scan comparing ids exactly; the first valid slot that matches wins, and a null id or no
// match returns -1.
OIdx OModelProto::GetElementIdx(const char* elementId) {
    for (int32_t i = 0; i < ElementCollection.GetSize(); ++i)
        if (elementId && ElementCollection.IsValid(i) && ElementCollection[i]->id == elementId) return i;
    return -1;
}

// The caller owns the new model; this prototype is passed to it along with the scene and ids.
OModel* OModelProto::CreateModel(IScene* scene, int32_t modelCollectionID, int32_t index) {
    return new OModel(this, scene, modelCollectionID, index);
}
