/*
 * Describes swarms read from a prototype file: the member model comes from the "general" element,
 * and member counts and flower-visit settings from "attributes". When resources are loaded, it
 * looks up the model's two flight elements for OSwarm to show.
 */
#include "game/entity/OSwarmProto.h"

#include "engine/core/xmldata/OXmlData.h"
#include "game/entity/OSwarm.h"

OSwarmProto::OSwarmProto(std::string name) : OEntityProto(std::move(name)) { Class = ENTITY_CLASS_SWARM_PROTO; }

OEntity* OSwarmProto::CreateEntity() { return new OSwarm; }

void OSwarmProto::Create(OXmlData* data) {
    // Each captured element is released before the next is captured.
    const OXmlDataElement general = data->CaptureFirstElementByName("general");
    ReadModel(general);
    data->Release();

    const OXmlDataElement attributes = data->CaptureFirstElementByName("attributes");
    // The flower settings are read through Quiet(attributes), the member counts from attributes
    // itself. The flower settings fall back to off, 5 seconds and 0 percent.
    const OXmlDataElement optional = Quiet(attributes);
    FlyToRandomFlowerNearby = optional.GetBool("fly_to_random_flower_nearby", false);
    FlyToRandomFlowerNearbyTimer = optional.GetInt32("fly_to_random_flower_nearby_timer", 5);
    FlyToRandomFlowerNearbyTimerRndRadiusInPercent =
        optional.GetInt32("fly_to_random_flower_nearby_timer_rnd_radius_in_percent", 0);
    NumMembers = attributes.GetInt32("num_members", 0);
    NumMembersRndRadiusInPercent = attributes.GetInt32("num_members_rnd_radius_in_percent", 0);
    data->Release();
}

void OSwarmProto::AddRefResourcesLoaded() {
    IModelProto* modelProto = nullptr;
    // Without a model reference the map indices keep their earlier values.
    if (!AddRefModel(modelProto)) return;
    MapIndices.FlyDir135MapIdx = ElementIdx(modelProto, "fly_dir135");
    // OSwarm uses fly_dir045 only when this index is valid.
    MapIndices.FlyDir045MapIdx = ElementIdx(modelProto, "fly_dir045");
}
