#pragma once

#include <string>

#include "engine/core/OIdx.h"
#include "engine/core/ORefObject.h"
#include "engine/core/OVector2.h"

class OEffect;
class OXmlDataElement;

// A particle effect as an "effect" element describes it: the effect file
// loaded in the effect system (shared by every proto naming it) and how its
// effects start.
class OEffectProto : public virtual ORefObject {
public:
    struct sEffectProtoProperties {
        std::string FileName;  // the effect name, without folder or extension
        bool AutoPlay = false;
        bool Loop = false;
        OVector2 Offset;
        OVector2 Blit;  // the initial position of every effect
        float FastForwardInSec = 0.0f;
    };

    OEffectProto() = default;
    // Releases the loaded file.
    ~OEffectProto() override;

    void Create(const OXmlDataElement& element);
    // A new effect of this proto; it holds a reference to it.
    OEffect* CreateEffect();

    OIdx InternalEffectProtoIdx = -1;
    sEffectProtoProperties EffectProtoProperties;
};
