/*
 * Builds a display-only widget around one picture part read from a layout description. Create
 * disables the widget, then CreateModelPart checks the element's name and builds the sPicturePart
 * from it. The widget's rectangle is then set to the part's visible area. Each getter asks the
 * part in a fixed order: sprite, then animation, then video. Each getter first panics through
 * AssertItem when the part holds no item. Render and Tick pass through to the part, while
 * SetIndicatorPercent and PlayVideo act only on the kinds that support them.
 */
#include "engine/widget/OPicture.h"

#include <cstring>

#include "engine/core/modelparts/OSprite.h"
#include "engine/core/modelparts/OSpriteAnimation.h"
#include "engine/core/modelparts/OSpriteEx.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/core/modelparts/OVideo.h"
#include "engine/core/modelparts/OVideoProto.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/OGuiDescription.h"

OPicture::~OPicture() {
    // The item before its prototypes.
    PicturePart.reset();
}

void OPicture::Create(OWidget* parent, OXmlData* guiData, const char* xmlFileName, const char* id,
                      const char* modifiedImageFile) {
    OWidget::Create(parent);
    GuiData = guiData;
    OWidget::SetEnabled(false);
    CreateModelPart(xmlFileName, id, modifiedImageFile);
    // Top-left alignment makes the anchor given to SetPosSize below the widget's corner itself, so
    // Pos ends up at the part's visible top-left.
    OWidget::SetAlign(ALIGN_LEFT | ALIGN_TOP);
    O_ASSERT(PicturePart);
    // A description that was not found or had a rejected name leaves no part, and the widget keeps
    // the size it got when attached.
    if (!PicturePart) return;
    const OVector2 size = GetPartSize();
    OWidget::SetPosSize(GetPartTopLeft(), static_cast<int32_t>(size.x), static_cast<int32_t>(size.y));
}

void OPicture::CreateModelPart(const char* xmlFileName, const char* id, const char* modifiedImageFile) {
    OGuiDescription description(GuiData, xmlFileName, id);
    // Returning here leaves PicturePart null, which Create then asserts on.
    if (!description.IsFound()) return;
    const OXmlDataElement& element = description.GetElement();
    const char* name = element.GetElementName();
    // Sprite and sprite-ex descriptions can take a replacement image; an animation or video
    // cannot.
    const bool sprite = std::strcmp(name, OWidgetPart::kSprite) == 0 || std::strcmp(name, OWidgetPart::kSpriteEx) == 0;
    const bool other = std::strcmp(name, OWidgetPart::kAnimation) == 0 || std::strcmp(name, OWidgetPart::kVideo) == 0;
    if (!sprite && !other) {
        O_DATA_FAULT(element.GetFileName().c_str(), element.GetId());
        O_PANIC("Invalid xmlDataElement: %s", name);
        return;
    }
    // Only sprites take another image.
    if (other) O_ASSERT(!modifiedImageFile);
    auto part = std::make_unique<sPicturePart>();
    // For an animation or video the replacement image is dropped, even when one was passed and the
    // assert above is compiled out.
    part->Create(element, PictureProtos, sprite ? modifiedImageFile : nullptr);
    // The part is fully built before it replaces PicturePart, so any previous part stays until
    // this assignment.
    PicturePart = std::move(part);
}

void OPicture::AssertItem() const {
    if (!PicturePart || !PicturePart->HasItem()) O_PANIC("No active item in this sPicturePart");
}

OVector2 OPicture::GetOffsetPos() {
    AssertItem();
    // The checks run in the same order as in GetPartTopLeft and GetPartSize, so all three describe
    // the same item.
    if (OSprite* sprite = PicturePart->GetSprite()) return sprite->GetProto()->Properties.Offset;
    if (PicturePart->SpriteAnimation) return PicturePart->SpriteAnimation->GetOffsetPos();
    // Reached when the part has neither a sprite nor an animation; the item that AssertItem found
    // is taken to be the video.
    return PicturePart->Video->GetProto()->VideoProtoProperties.Offset;
}

OVector2 OPicture::GetPartTopLeft() {
    AssertItem();
    // Position plus offset gives the visible corner. For example, a sprite at (100, 50) with
    // offset (4, 2) puts the widget's corner at (104, 52). Render subtracts the offset again.
    if (OSprite* sprite = PicturePart->GetSprite()) return sprite->Pos + GetOffsetPos();
    if (PicturePart->SpriteAnimation) return PicturePart->SpriteAnimation->GetBlitPos() + GetOffsetPos();
    return PicturePart->Video->Pos + GetOffsetPos();
}

OVector2 OPicture::GetPartSize() {
    AssertItem();
    if (OSprite* sprite = PicturePart->GetSprite())
        return OVector2(sprite->GetProto()->GetWidth(), sprite->GetProto()->GetHeight());
    if (PicturePart->SpriteAnimation)
        return OVector2(PicturePart->SpriteAnimation->GetWidth(), PicturePart->SpriteAnimation->GetHeight());
    return OVector2(PicturePart->Video->GetWidth(), PicturePart->Video->GetHeight());
}

void OPicture::Render() {
    float x = 0.0f;
    float y = 0.0f;
    GetAbsolutePos(x, y);
    // The visible area, not the image's origin, sits at the top-left.
    PicturePart->Blit(OVector2(x, y) - GetOffsetPos(), FadeData.Alpha);
}

void OPicture::Tick(uint64_t tick, int32_t ticksPerSecond) {
    AssertItem();
    // Unlike Render, Tick checks for an item first, through AssertItem.
    PicturePart->Tick(tick, ticksPerSecond);
}

void OPicture::SetIndicatorPercent(float percent) {
    // A sprite-ex wins when the part has both a sprite-ex and an animation.
    OSpriteEx* SpriteEx = PicturePart ? PicturePart->SpriteEx : nullptr;
    OSpriteAnimation* SpriteAnimation = PicturePart ? PicturePart->SpriteAnimation : nullptr;
    O_ASSERT_SOFT(SpriteEx || SpriteAnimation);
    if (SpriteEx)
        SpriteEx->SetIndicatorPercent(percent);
    else if (SpriteAnimation)
        SpriteAnimation->SetIndicatorPercent(percent);
}

void OPicture::PlayVideo() {
    OVideo* Video = PicturePart ? PicturePart->Video : nullptr;
    O_ASSERT_SOFT(Video);
    if (!Video) return;
    // Stop clears the playing state and lets the instance go; the file is
    // loaded anew before the video starts again.
    Video->Stop();
    // The deactivate-then-activate pair runs between Stop and Play, so Play acts on the instance
    // it produced.
    Video->OnWorldActivated(false);
    Video->OnWorldActivated(true);
    Video->Play();
}
