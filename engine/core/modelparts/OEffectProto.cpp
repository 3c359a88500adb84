/*
 * Reads an effect element into the proto's properties and asks the engine's effect system to load
 * the named effect file, which stores its index in InternalEffectProtoIdx. The destructor hands
 * that index back to the same system, and skips the release when the index is not valid. Both
 * Create and a destructor with a valid index need gEngine to be set.
 */
#include "engine/core/modelparts/OEffectProto.h"

#include "engine/_include/IEffectSystem.h"
#include "engine/_include/IEngine.h"
#include "engine/core/modelparts/OEffect.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"

OEffectProto::~OEffectProto() {
    if (InternalEffectProtoIdx.IsNotValid()) return;
    O_ASSERT(gEngine);
    gEngine->GetEffectSystem()->ReleaseInternalEffectProto(InternalEffectProtoIdx);
}

void OEffectProto::Create(const OXmlDataElement& element) {
    // Two copies of the element: a missing required attribute is reported, while a missing
    // optional one falls back to its default without a report.
    OXmlDataElement required = element;
    required.SetReportErrors(true);
    OXmlDataElement optional = element;
    optional.SetReportErrors(false);
    O_LOG(3, "Loading Effect, ID: %s, File: %s", optional.GetString("id", ""), element.GetFileName().c_str());
    sEffectProtoProperties& properties = EffectProtoProperties;
    properties.FileName = required.GetString("filename", "");
    properties.AutoPlay = required.GetBool("autoplay", false);
    properties.Loop = required.GetBool("loop", false);
    properties.Offset = required.GetVector2("offset", 0.0f, 0.0f);
    properties.Blit = optional.GetVector2("blit", 0.0f, 0.0f);
    properties.FastForwardInSec = optional.GetFloat("fastforward_in_sec", 0.0f);
    O_ASSERT(gEngine);
    gEngine->GetEffectSystem()->LoadInternalEffectProto(InternalEffectProtoIdx, properties.FileName.c_str(), true);
}

OEffect* OEffectProto::CreateEffect() { return new OEffect(this); }
