/*
 * One drawn text of a model, built from an OTextProto whose reference it holds until destruction.
 * The constructor copies the proto's position, text, alignment and colour, or makes the sprite and
 * animation of a localized image, and then measures the text. Tick and Render forward to those
 * image parts before drawing the text in its font. SetPos, SetText and SetAlpha keep the size and
 * the parts in step. SaveGamePlay and LoadGamePlay write and read the same fields in one fixed
 * order, with presence flags and markers between groups.
 */
#include "engine/core/modelparts/OText.h"

#include "engine/_include/IImageFont.h"
#include "engine/_include/IVectorFont.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/modelparts/OSpriteAnimation.h"
#include "engine/core/modelparts/OSpriteAnimationProto.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/core/modelparts/OTextProto.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"

namespace {
// Thrown as a plain string when the save holds an image part that the proto cannot make.
constexpr const char* kSaveMismatch = "OText::LoadGamePlay - the saved text does not match its prototype.";
}  // namespace

OText::OText(OTextProto* proto) : Proto(proto) {
    O_ASSERT(Proto);
    // Paired with the Release in the destructor.
    Proto->AddRef();
    const OTextProto::sTextProtoProperties& properties = Proto->TextProtoProperties;
    // Either part may be missing; an image text keeps the white default colour, since only font
    // texts take the proto's colour.
    if (properties.TextType == OTextProto::TEXTTYPE_LOCALIZED_IMAGE) {
        if (Proto->SpriteProto) Sprite.reset(Proto->SpriteProto->CreateSprite());
        if (Proto->SpriteAnimationProto) SpriteAnimation.reset(Proto->SpriteAnimationProto->CreateAnimation());
    } else {
        Color = Proto->Color;
    }
    Align = properties.Align;
    Pos = properties.Blit;
    Text = properties.Text;
    MessageID = properties.MessageID;
    // Runs last, because the width is measured on the Text just copied.
    UpdateSize();
}

OText::~OText() {
    // The parts go before the proto reference is given back; they were made from protos that the
    // text proto owns and deletes with itself.
    Sprite.reset();
    SpriteAnimation.reset();
    Proto->Release();
}

void OText::UpdateSize() {
    // The proto's measurements are cut to whole pixels.
    Width = static_cast<int32_t>(Proto->GetWidth(Text.c_str()));
    Height = static_cast<int32_t>(Proto->GetHeight());
}

void OText::Tick(uint64_t tickCount, uint32_t ticksPerSecond) {
    if (Sprite) Sprite->Tick(tickCount);
    if (SpriteAnimation) SpriteAnimation->Tick(tickCount, ticksPerSecond);
}

void OText::Render(const OVector2& modelPos) {
    if (Sprite) Sprite->Render(modelPos);
    if (SpriteAnimation) SpriteAnimation->Render(modelPos);
    // The image parts get only the model position; the font text also adds the proto offset and
    // Pos.
    const OVector2 position = modelPos + Proto->TextProtoProperties.Offset + Pos;
    OResourceManager* manager = OResourceManager::G();
    if (Proto->VectorFontIdx.IsValid())
        manager->VectorFontCollection[Proto->VectorFontIdx]->Draw(Text.c_str(), position, Color.r, Color.g, Color.b,
                                                                  Color.a, Alpha);
    if (Proto->ImageFontIdx.IsValid())
        manager->ImageFontCollection[Proto->ImageFontIdx]->Draw(Text.c_str(), position, Color.r, Color.g, Color.b,
                                                                Color.a, Alpha);
}

void OText::SetPos(float x, float y) {
    // Whole pixels are halved as integers, as the layout always was.
    if (Align & OXmlDataElement::ALIGN_HCENTER)
        x -= static_cast<float>(Width / 2);
    else if (Align & OXmlDataElement::ALIGN_RIGHT)
        x -= static_cast<float>(Width);
    if (Align & OXmlDataElement::ALIGN_VCENTER)
        y -= static_cast<float>(Height / 2);
    else if (Align & OXmlDataElement::ALIGN_BOTTOM)
        y -= static_cast<float>(Height);
    // The image parts get the adjusted point too, so they line up with the text.
    if (Sprite) Sprite->SetPos(OVector2(x, y));
    if (SpriteAnimation) SpriteAnimation->SetPos(x, y);
    Pos = OVector2(x, y);
}

void OText::SetText(const char* text) {
    switch (Proto->TextProtoProperties.TextType) {
        case OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT:
            Text = text;
            break;
        case OTextProto::TEXTTYPE_LOCALIZED_TEXT:
            MessageID = text;
            Text = OMessageResources::G()->GetMessageText(text);
            break;
        case OTextProto::TEXTTYPE_LOCALIZED_IMAGE:
            O_WARNING("This text currently is a localized image, you cannot change the text on it.");
            break;
        default:
            break;
    }
    // The size is measured again on every call, the warning case included.
    UpdateSize();
}

void OText::SetAlpha(float alpha) {
    Alpha = alpha;
    // The image's own record carries the opacity, whether the image is a
    // sprite or only an animation.
    if (!Sprite && !SpriteAnimation) return;
    // One record is made on first use and kept; only its Alpha is set here, and each part gets it
    // through SetBlitExParameters.
    if (!BlitExParameters) BlitExParameters = std::make_unique<IImage::sBlitExParameters>();
    BlitExParameters->Alpha = alpha;
    if (Sprite) Sprite->SetBlitExParameters(*BlitExParameters);
    if (SpriteAnimation) SpriteAnimation->SetBlitExParameters(*BlitExParameters);
}

void OText::SaveGamePlay(OGameSaver& saver) const {
    // Each optional part is preceded by a flag, so the loader knows whether its data follows; the
    // order here must match LoadGamePlay exactly.
    saver.Write(Sprite != nullptr);
    if (Sprite) Sprite->SaveGamePlay(saver);
    saver.Write(SpriteAnimation != nullptr);
    if (SpriteAnimation) SpriteAnimation->SaveGamePlay(saver);
    saver.Write(BlitExParameters != nullptr);
    if (BlitExParameters) BlitExParameters->SaveGamePlay(saver);
    saver.Write(Align);
    saver.Write(Pos);
    saver.Write(SecondVector);
    saver.WriteMarker();
    // Only the field the type needs is written, and an image text writes nothing between the two
    // markers.
    const int32_t type = Proto->TextProtoProperties.TextType;
    if (type == OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT) saver.Write(Text);
    if (type == OTextProto::TEXTTYPE_LOCALIZED_TEXT) saver.Write(MessageID);
    saver.WriteMarker();
    saver.Write(Color.r);
    saver.Write(Color.g);
    saver.Write(Color.b);
    saver.Write(Color.a);
    saver.Write(Alpha);
    saver.Write(Width);
    saver.Write(Height);
}

void OText::LoadImageParts(OGameSaver& saver) {
    bool present = false;
    saver.Read(present);
    if (present) {
        O_ASSERT_SOFT(OTextProto::TEXTTYPE_LOCALIZED_IMAGE == Proto->TextProtoProperties.TextType);
        O_ASSERT_SOFT(Proto->SpriteProto);
        // Without a proto there is no sprite to read the values into.
        if (!Proto->SpriteProto) throw kSaveMismatch;
        // A new part from the proto replaces the one the constructor may have made.
        Sprite.reset(Proto->SpriteProto->CreateSprite());
        Sprite->LoadGamePlay(saver);
    }
    saver.Read(present);
    if (present) {
        O_ASSERT_SOFT(OTextProto::TEXTTYPE_LOCALIZED_IMAGE == Proto->TextProtoProperties.TextType);
        O_ASSERT_SOFT(Proto->SpriteAnimationProto);
        if (!Proto->SpriteAnimationProto) throw kSaveMismatch;
        SpriteAnimation.reset(Proto->SpriteAnimationProto->CreateAnimation());
        SpriteAnimation->LoadGamePlay(saver);
    }
    saver.Read(present);
    if (present) {
        // The record is read only when the save flagged one.
        BlitExParameters = std::make_unique<IImage::sBlitExParameters>();
        BlitExParameters->LoadGamePlay(saver);
    }
}

void OText::LoadGamePlay(OGameSaver& saver) {
    // The image parts come first, in the order SaveGamePlay wrote their flags.
    LoadImageParts(saver);
    saver.Read(Align);
    saver.Read(Pos);
    saver.Read(SecondVector);
    saver.ReadMarker();
    const int32_t type = Proto->TextProtoProperties.TextType;
    if (type == OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT) saver.Read(Text);
    if (type == OTextProto::TEXTTYPE_LOCALIZED_TEXT) {
        saver.Read(MessageID);
        // The translation of today, not the one of the save.
        Text = OMessageResources::G()->GetMessageText(MessageID.c_str());
    }
    saver.ReadMarker();
    saver.Read(Color.r);
    saver.Read(Color.g);
    saver.Read(Color.b);
    saver.Read(Color.a);
    saver.Read(Alpha);
    // The saved size is taken as it is and not measured again, even though a localized Text may
    // have just changed.
    saver.Read(Width);
    saver.Read(Height);
}
