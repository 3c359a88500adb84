#pragma once

#include <cstdint>
#include <memory>

#include "engine/_include/IImage.h"
#include "engine/core/OVector2.h"

class OSprite;
class OSpriteAnimation;
class OSpriteAnimationProto;
class OSpriteEx;
class OSpriteExProto;
class OSpriteProto;
class OText;
class OTextProto;
class OVideo;
class OVideoProto;
class OXmlDataElement;

// One visual item of a widget taken from a layout file (a sprite, sprite-ex,
// animation, video or text) with the drawing parameters the widget gives it. The
// parts of buttons, sliders and pictures are all of this kind; each names
// itself in its fatal messages.
class OWidgetPart {
public:
    // The prototypes one part was made from; exactly one is set. They must
    // outlive the part's item.
    struct sProtos {
        std::unique_ptr<OSpriteProto> SpriteProto;
        std::unique_ptr<OSpriteExProto> SpriteExProto;
        std::unique_ptr<OSpriteAnimationProto> SpriteAnimationProto;
        std::unique_ptr<OVideoProto> VideoProto;
        std::unique_ptr<OTextProto> TextProto;

        sProtos();
        ~sProtos();
    };

    explicit OWidgetPart(const char* recordName);
    virtual ~OWidgetPart();
    OWidgetPart(const OWidgetPart&) = delete;
    OWidgetPart& operator=(const OWidgetPart&) = delete;

    // Builds the prototype of the element's kind into `protos` and the item
    // from it. False, with nothing built, for an element no part is made of.
    // modifiedImageFile replaces the image of a sprite or sprite-ex.
    bool Create(const OXmlDataElement& element, sProtos& protos, const char* modifiedImageFile = nullptr);
    // Draws the item at `position`; a sprite whose transformations place it
    // keeps its own place.
    void Blit(const OVector2& position, float alpha);
    void Tick(uint64_t tick, int32_t ticksPerSecond);
    // An animation restarts from its first frame and plays; a video plays
    // from its beginning.
    void ResetAnimation();
    void SetText(const char* text);
    // Deletes the item.
    void Release();

    bool HasItem() const { return Sprite || SpriteEx || SpriteAnimation || Video || Text; }
    // The sprite or sprite-ex.
    OSprite* GetSprite() const;

    // The element names of the kinds.
    static constexpr const char* kSprite = "sprite";
    static constexpr const char* kSpriteEx = "sprite_ex";
    static constexpr const char* kAnimation = "animation";
    static constexpr const char* kVideo = "video";
    static constexpr const char* kText = "text";

    OSprite* Sprite = nullptr;
    OSpriteEx* SpriteEx = nullptr;
    OSpriteAnimation* SpriteAnimation = nullptr;
    OVideo* Video = nullptr;
    OText* Text = nullptr;
    IImage::sBlitExParameters BlitExParameters;

private:
    void AssertItem() const;
    void ApplyAlpha(float alpha);

    const char* RecordName;
};
