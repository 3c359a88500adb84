#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ORefObject.h"

class OSpriteAnimation;
class OSpriteExProto;
class OSpriteProto;
class OXmlDataElement;

// The shared description of an animation: its frames (independent sprites,
// or the cells of one grid image), their rate and their play order, read from
// an "animation" element.
class OSpriteAnimationProto : public ORefObject {
public:
    static constexpr int32_t FRAME_ORDER_FORWARD = 0;
    static constexpr int32_t FRAME_ORDER_BACKWARD = 1;
    static constexpr int32_t FRAME_ORDER_FORWARD_THEN_BACKWARD = 2;
    // Loads, but every operation that meets it panics.
    static constexpr int32_t FRAME_ORDER_BACKWARD_THEN_FORWARD = 3;

    static constexpr int32_t FRAME_BLEND_NO_BLEND = 0;
    static constexpr int32_t FRAME_BLEND_OUT_THEN_IN = 1;
    static constexpr int32_t FRAME_BLEND_OUT_WHILE_IN = 2;

    static constexpr int32_t FRAMES_DATA_INDEPENDENT_SPRITES = 0;
    static constexpr int32_t FRAMES_DATA_GRID_SPRITE = 1;

    OSpriteAnimationProto() = default;
    ~OSpriteAnimationProto() override;
    OSpriteAnimationProto(const OSpriteAnimationProto&) = delete;
    OSpriteAnimationProto& operator=(const OSpriteAnimationProto&) = delete;

    void Create(const OXmlDataElement& animationElement);
    // Unknown and empty words warn and give 0.
    int32_t LoadFrameOrder(const OXmlDataElement& parameters, const OXmlDataElement& animationElement) const;
    int32_t LoadFrameBlendStyle(const OXmlDataElement& parameters, const OXmlDataElement& animationElement) const;
    int32_t LoadFramesDataStyle(const OXmlDataElement& parameters, const OXmlDataElement& animationElement) const;
    OSpriteAnimation* CreateAnimation();

    int32_t NumFrames = 0;
    float Fps = 0.0f;
    int32_t FrameOrder = FRAME_ORDER_FORWARD;
    bool AutoPlay = false;
    bool AutoPlayRandomStartFrame = false;
    bool Loop = false;
    int32_t FrameBlendStyle = FRAME_BLEND_NO_BLEND;  // stored only
    float FrameBlendSpeed = 0.0f;                    // stored only
    int32_t FramesDataStyle = FRAMES_DATA_INDEPENDENT_SPRITES;
    int32_t GridNumFrames = 0;
    int32_t GridFirstFrameOffset = 0;
    int32_t GridNumColumns = 0;
    int32_t GridGapBetweenColumns = 0;
    int32_t GridGapBetweenRows = 0;
    std::vector<OSpriteProto*> SpriteProtos;      // owned
    std::vector<OSpriteExProto*> SpriteExProtos;  // owned

private:
    void LoadParameters(const OXmlDataElement& parameters, const OXmlDataElement& animationElement);
    void LoadGrid(const OXmlDataElement& parameters, const OXmlDataElement& animationElement);
    void LoadFrames(const OXmlDataElement& animationElement);
};
