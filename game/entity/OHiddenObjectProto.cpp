/*
 * Prototype of the hidden-object items. Create reads the model name and placement from the
 * "general" element. The first resource reference then resolves the model's parts by name for the
 * items to use.
 */
#include "game/entity/OHiddenObjectProto.h"

#include "engine/core/xmldata/OXmlData.h"
#include "game/entity/OHiddenObject.h"

OHiddenObjectProto::OHiddenObjectProto(std::string name) : OEntityProto(std::move(name)) {
    Class = ENTITY_CLASS_HIDDEN_OBJECT_PROTO;
}

OEntity* OHiddenObjectProto::CreateEntity() { return new OHiddenObject; }

void OHiddenObjectProto::Create(OXmlData* data) {
    const OXmlDataElement general = data->CaptureFirstElementByName("general");
    ReadModel(general);
    ReadPlacement(general, ModelCollectionID, Layer);
    // The data is released once its keys have been read, so nothing may use it after Create.
    data->Release();
}

void OHiddenObjectProto::AddRefResourcesLoaded() {
    IModelProto* modelProto = nullptr;
    if (!AddRefModel(modelProto)) return;
    // These run only on the first reference. With no model prototype, every index comes back
    // invalid.
    MapIndices.BaseMapIdx = ElementIdx(modelProto, "base");
    MapIndices.LightMapIdx = ElementIdx(modelProto, "light");
    MapIndices.FoundMapIdx = ElementIdx(modelProto, "found");
    MapIndices.HintNodeIdx = ElementIdx(modelProto, "hint");
    MapIndices.SelectionMapIdx = ElementIdx(modelProto, "selection");
}
