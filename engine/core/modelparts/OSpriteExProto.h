#pragma once

#include <cstdint>
#include <string>

#include "engine/core/modelparts/OSpriteProto.h"

class OSpriteEx;

// A "sprite_ex": a sprite with an indicator (the region fills by a
// percentage), a blend type, a fixed opacity and a transformation started
// with every instance.
class OSpriteExProto : public OSpriteProto {
public:
    static constexpr int32_t INDICATOR_NOTHING = 0;
    static constexpr int32_t INDICATOR_HORIZONTAL = 1;
    static constexpr int32_t INDICATOR_VERTICAL = 2;
    static constexpr int32_t INDICATOR_ROTATIONAL = 3;

    static constexpr int32_t BLEND_NORMAL = 0;
    static constexpr int32_t BLEND_ADDITIVE = 1;
    static constexpr int32_t BLEND_MULTIPLY = 2;
    static constexpr int32_t BLEND_OVERLAY = 3;

    OSpriteExProto() { AssertString = "sprite_ex"; }

    void Create(const OXmlDataElement& xmlDataElement, const char* imageFile) override;
    // An empty or missing word is 0 without a message; an unknown one warns.
    int32_t LoadIndicatorStyle(const OXmlDataElement& xmlDataElement) const;
    int32_t LoadBlendType(const OXmlDataElement& xmlDataElement) const;
    OSpriteEx* CreateSpriteEx();

    int32_t IndicatorStyle = INDICATOR_NOTHING;
    float IndicatorDegreeAt0Percent = 0.0f;
    float IndicatorDegreeAt100Percent = 0.0f;
    int32_t BlendType = BLEND_NORMAL;
    float BlendOpacity = 1.0f;  // 0..1
    std::string TransformationID;
};
