/*
 * Builds decoration prototypes: Create reads the model, placement, texture group and optional
 * lifetime from the XML data, and AddRefResourcesLoaded, once the model prototype is available,
 * turns the model's named elements into indices, including the numbered rain-drop maps that ODumb
 * rains into.
 */
#include "game/entity/ODumbProto.h"

#include "engine/_include/IModelProto.h"
#include "engine/core/StringTools.h"
#include "engine/core/xmldata/OXmlData.h"
#include "game/entity/ODumb.h"

ODumbProto::ODumbProto(std::string name) : OEntityProto(std::move(name)) { Class = ENTITY_CLASS_DUMB_PROTO; }

OEntity* ODumbProto::CreateEntity() { return new ODumb; }

void ODumbProto::Create(OXmlData* data) {
    const OXmlDataElement general = data->CaptureFirstElementByName("general");
    ReadModel(general);
    ReadPlacement(general, ModelCollectionID, Layer);
    TextureGroup = Quiet(general).GetInt32("texture_group", -1);
    data->Release();

    // Most decorations have no attributes: their absence is not worth a line.
    const bool reportErrors = data->GetReportErrors();
    // Error reports are off only around this one capture and restored at once, so later reads
    // report as before.
    data->SetReportErrors(false);
    const OXmlDataElement attributes = data->CaptureFirstElementByName("attributes");
    data->SetReportErrors(reportErrors);
    SelfDestructionInSec = Quiet(attributes).GetFloat("self_destruction_in_sec", 0.0f);
    data->Release();
}

void ODumbProto::AddRefResourcesLoaded() {
    IModelProto* modelProto = nullptr;
    if (!AddRefModel(modelProto)) return;
    MapIndices.BaseMapIdx = ElementIdx(modelProto, "base");
    MapIndices.BaseP2MapIdx = ElementIdx(modelProto, "base_p2");
    MapIndices.LightMapIdx = ElementIdx(modelProto, "light");
    MapIndices.Light2MapIdx = ElementIdx(modelProto, "light2");
    MapIndices.LightningMapIdx = ElementIdx(modelProto, "lightning");
    // Cleared so that a repeated call rebuilds the list instead of appending to it.
    MapIndices.RainDropMaps.clear();
    // Numbers are written with two digits from 1; the first missing number ends the list, so
    // elements _01, _02 and _04 give two maps.
    for (uint32_t number = 1;; ++number) {
        const OIdx idx = ElementIdx(modelProto, String_Format("rain_drop_ground_%02u", number).c_str());
        if (idx.IsNotValid()) break;
        MapIndices.RainDropMaps.push_back(idx);
    }
}
