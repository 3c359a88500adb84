/*
 * Builds a widget part's single item from a layout element, through a prototype held in the
 * caller's sProtos, then routes drawing, ticking, alpha and playback to whichever item is set.
 * Each routing step checks the sprite or sprite-ex first, then the animation, the video and the
 * text, so the first set pointer wins. The part owns its item and deletes it in Release and on
 * destruction, while the prototypes stay with the caller.
 */
#include "engine/widget/OWidgetPart.h"

#include <cstring>

#include "engine/core/OTransformationManager.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/modelparts/OSpriteAnimation.h"
#include "engine/core/modelparts/OSpriteAnimationProto.h"
#include "engine/core/modelparts/OSpriteEx.h"
#include "engine/core/modelparts/OSpriteExProto.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/core/modelparts/OText.h"
#include "engine/core/modelparts/OTextProto.h"
#include "engine/core/modelparts/OVideo.h"
#include "engine/core/modelparts/OVideoProto.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"

namespace {

// Transformations that run on a sprite decide its place.
bool TransformationRuns(const OSprite& sprite) {
    const OTransformationManager* transformations = sprite.GetTransformations();
    return transformations && transformations->GetNumTransformations() > 0;
}

}  // namespace

OWidgetPart::sProtos::sProtos() = default;
OWidgetPart::sProtos::~sProtos() = default;

OWidgetPart::OWidgetPart(const char* recordName) : RecordName(recordName) {}

OWidgetPart::~OWidgetPart() { Release(); }

// Compares the element name exactly against the kind names; assigning a new prototype to that
// kind's slot in protos destroys any prototype the slot already held.
bool OWidgetPart::Create(const OXmlDataElement& element, sProtos& protos, const char* modifiedImageFile) {
    const char* name = element.GetElementName();
    if (std::strcmp(name, kSprite) == 0) {
        protos.SpriteProto = std::make_unique<OSpriteProto>();
        protos.SpriteProto->Create(element, modifiedImageFile);
        Sprite = protos.SpriteProto->CreateSprite();
    } else if (std::strcmp(name, kSpriteEx) == 0) {
        protos.SpriteExProto = std::make_unique<OSpriteExProto>();
        protos.SpriteExProto->Create(element, modifiedImageFile);
        SpriteEx = protos.SpriteExProto->CreateSpriteEx();
    } else if (std::strcmp(name, kAnimation) == 0) {
        protos.SpriteAnimationProto = std::make_unique<OSpriteAnimationProto>();
        protos.SpriteAnimationProto->Create(element);
        SpriteAnimation = protos.SpriteAnimationProto->CreateAnimation();
    } else if (std::strcmp(name, kVideo) == 0) {
        protos.VideoProto = std::make_unique<OVideoProto>();
        // Videos are never given modifiedImageFile.
        protos.VideoProto->Create(element, nullptr);
        Video = protos.VideoProto->CreateVideo();
    } else if (std::strcmp(name, kText) == 0) {
        protos.TextProto = std::make_unique<OTextProto>();
        protos.TextProto->Create(element);
        Text = protos.TextProto->CreateText();
    } else {
        // An unknown element name builds nothing and leaves protos untouched.
        return false;
    }
    return true;
}

// Sprite takes precedence over SpriteEx; returning SpriteEx as an OSprite requires OSpriteEx to
// derive from OSprite.
OSprite* OWidgetPart::GetSprite() const { return Sprite ? Sprite : SpriteEx; }

void OWidgetPart::AssertItem() const {
    // The recordName given at construction fills the %s of the fatal message.
    if (!HasItem()) O_PANIC("No active item in this %s", RecordName);
}

void OWidgetPart::ApplyAlpha(float alpha) {
    // Returns early when the alpha is unchanged, so the item is only touched when the alpha
    // changes.
    if (BlitExParameters.Alpha == alpha) return;
    BlitExParameters.Alpha = alpha;
    if (OSprite* sprite = GetSprite())
        sprite->SetBlitExParameters(BlitExParameters);
    else if (SpriteAnimation)
        SpriteAnimation->SetBlitExParameters(BlitExParameters);
    else if (Video)
        Video->SetBlitExParameters(BlitExParameters);
    else if (Text)
        Text->SetAlpha(alpha);
}

void OWidgetPart::Blit(const OVector2& position, float alpha) {
    AssertItem();
    ApplyAlpha(alpha);
    const OVector2 none;
    if (OSprite* sprite = GetSprite()) {
        if (!TransformationRuns(*sprite)) sprite->Pos = position;
        sprite->Render(none);
    } else if (SpriteAnimation) {
        SpriteAnimation->SetPos(position.x, position.y);
        SpriteAnimation->Render(none);
    } else if (Video) {
        Video->SetPos(position.x, position.y);
        Video->Render(none);
    } else if (Text) {
        Text->SetPos(position.x, position.y);
        Text->Render(none);
    }
}

void OWidgetPart::Tick(uint64_t tick, int32_t ticksPerSecond) {
    AssertItem();
    // Sprites and videos receive only the tick; animations and texts also receive the rate, cast
    // to uint32_t.
    if (OSprite* sprite = GetSprite())
        sprite->Tick(tick);
    else if (SpriteAnimation)
        SpriteAnimation->Tick(tick, static_cast<uint32_t>(ticksPerSecond));
    else if (Video)
        Video->Tick(tick);
    else if (Text)
        Text->Tick(tick, static_cast<uint32_t>(ticksPerSecond));
}

void OWidgetPart::ResetAnimation() {
    if (SpriteAnimation) {
        // Rewinds to time zero and sets Playing, so a stopped animation runs again; sprites and
        // texts are left as they are.
        SpriteAnimation->ResetAnimation(0.0f);
        SpriteAnimation->Playing = true;
    } else if (Video) {
        Video->Play();
    }
}

void OWidgetPart::SetText(const char* text) {
    // Only a text item takes text; for every other kind the call does nothing.
    if (Text) Text->SetText(text);
}

void OWidgetPart::Release() {
    // Deleting a null pointer does nothing, so every slot is deleted whatever the kind; nulling
    // the slots makes HasItem false and makes a repeated Release harmless.
    delete Sprite;
    delete SpriteEx;
    delete SpriteAnimation;
    delete Video;
    delete Text;
    Sprite = nullptr;
    SpriteEx = nullptr;
    SpriteAnimation = nullptr;
    Video = nullptr;
    Text = nullptr;
}
