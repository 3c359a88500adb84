/*
 * Sets up the prototype of interactive objects. Create reads its model, placement and optional
 * settings from the description's general element. Once the model can be referenced,
 * AddRefResourcesLoaded looks up the model elements that an object switches and hit-tests.
 */
#include "game/entity/OObjectProto.h"

#include "engine/core/xmldata/OXmlData.h"
#include "game/entity/OObject.h"

OObjectProto::OObjectProto(std::string name) : OEntityProto(std::move(name)) { Class = ENTITY_CLASS_OBJECT_PROTO; }

OEntity* OObjectProto::CreateEntity() { return new OObject; }

void OObjectProto::Create(OXmlData* data) {
    const OXmlDataElement general = data->CaptureFirstElementByName("general");
    ReadModel(general);
    ReadPlacement(general, ModelCollectionID, Layer);
    // Each optional setting takes its default when it is absent: texture group -1, no background
    // star and a rotation step of 0.
    const OXmlDataElement optional = Quiet(general);
    TextureGroup = optional.GetInt32("texture_group", -1);
    UseBackgroundEffectStarHog = optional.GetBool("use_background_effect_star_hog", false);
    FixedAngleRotationDegree = optional.GetFloat("fixed_angle_rotation_degree", 0.0f);
    data->Release();
}

void OObjectProto::AddRefResourcesLoaded() {
    IModelProto* modelProto = nullptr;
    // Without a referenced model nothing is looked up, and the indices keep their earlier values.
    if (!AddRefModel(modelProto)) return;
    sMapIndices& maps = MapIndices;
    maps.BaseMapIdx = ElementIdx(modelProto, "base");
    maps.LightMapIdx = ElementIdx(modelProto, "light");
    maps.Light2MapIdx = ElementIdx(modelProto, "light2");
    maps.LightningMapIdx = ElementIdx(modelProto, "lightning");
    maps.RelocateNodeIdx = ElementIdx(modelProto, "relocate");
    // A missing drag-look element falls back to its plain one, so drag code can swap every pair
    // the same way.
    const auto orCounterpart = [](OIdx idx, OIdx counterpart) { return idx.IsValid() ? idx : counterpart; };
    maps.RelocateBaseMapIdx = orCounterpart(ElementIdx(modelProto, "relocate_base"), maps.BaseMapIdx);
    maps.RelocateLightMapIdx = orCounterpart(ElementIdx(modelProto, "relocate_light"), maps.LightMapIdx);
    maps.RelocateLight2MapIdx = orCounterpart(ElementIdx(modelProto, "relocate_light2"), maps.Light2MapIdx);
    maps.RelocateLightningMapIdx = orCounterpart(ElementIdx(modelProto, "relocate_lightning"), maps.LightningMapIdx);
    maps.HintNodeIdx = ElementIdx(modelProto, "hint");
    maps.SelectionMapIdx = ElementIdx(modelProto, "selection");
    // When the selection element is missing as well, the effect mask stays invalid.
    maps.EffectMaskMapIdx = orCounterpart(ElementIdx(modelProto, "effect_mask"), maps.SelectionMapIdx);
}
