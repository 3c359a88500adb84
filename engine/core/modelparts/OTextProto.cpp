/*
 * Builds the shared description of a text: its type, its font or localized image, its alignment
 * and its placement. Create reads a "text" element and CreateFromProperties takes a record; both
 * dispatch on the type to InitFont, InitLocalizedText or InitImage. These fill the font indices,
 * the colour, the message text, or an owned sprite or animation proto. GetWidth and GetHeight
 * measure by whichever of these was set, and the destructor gives back the font references and
 * deletes the owned protos.
 */
#include "engine/core/modelparts/OTextProto.h"

#include <string>

#include "engine/_include/IImageFont.h"
#include "engine/_include/IVectorFont.h"
#include "engine/core/modelparts/OSpriteAnimationProto.h"
#include "engine/core/modelparts/OSpriteExProto.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/core/modelparts/OText.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"

using sFontProperties = OMessageResources::sFontProperties;

OTextProto::~OTextProto() {
    // Only a font index that InitFont found and referenced is released.
    OResourceManager* manager = OResourceManager::G();
    if (VectorFontIdx.IsValid()) manager->ReleaseVectorFont(VectorFontIdx);
    if (ImageFontIdx.IsValid()) manager->ReleaseImageFont(ImageFontIdx);
    delete SpriteProto;
    delete SpriteAnimationProto;
}

void OTextProto::Create(const OXmlDataElement& xmlDataElement) {
    OXmlDataElement quiet = xmlDataElement;
    quiet.SetReportErrors(false);
    O_LOG(3, "Loading Text, ID: %s, File: %s", quiet.GetString("id", ""), xmlDataElement.GetFileName().c_str());
    O_ASSERT(xmlDataElement.GetElementName() == std::string("text"));

    sTextProtoProperties& properties = TextProtoProperties;
    properties.TextType = LoadTextType(xmlDataElement);
    // For types 0 and 1 the font comes first, as InitFont needs FontID and the type; type 2 needs
    // no font. A plain text takes its literal from "message_id", and an image text uses it as the
    // image id.
    switch (properties.TextType) {
        case TEXTTYPE_LOCALIZED_TEXT:
            properties.FontID = xmlDataElement.GetString("font_id", "");
            InitFont();
            properties.MessageID = xmlDataElement.GetString("message_id", "");
            InitLocalizedText(properties.MessageID.c_str());
            break;
        case TEXTTYPE_LOCALIZED_IMAGE:
            InitImage(xmlDataElement.GetString("message_id", ""));
            break;
        default:
            properties.FontID = xmlDataElement.GetString("font_id", "");
            InitFont();
            properties.Text = xmlDataElement.GetString("message_id", "");
            break;
    }
    // Read for all three types; only "blit" is optional and silent.
    properties.Align = xmlDataElement.GetAlign();
    properties.Offset = xmlDataElement.GetVector2("offset", 0.0f, 0.0f);
    properties.Blit = quiet.GetVector2("blit", 0.0f, 0.0f);
}

void OTextProto::CreateFromProperties(const sTextProtoProperties& properties) {
    TextProtoProperties = properties;
    switch (TextProtoProperties.TextType) {
        case TEXTTYPE_NON_LOCALIZED_TEXT:
            InitFont();
            break;
        case TEXTTYPE_LOCALIZED_TEXT:
            InitFont();
            // MessageID is copied before InitLocalizedText overwrites Text with the message
            // itself.
            TextProtoProperties.MessageID = TextProtoProperties.Text;
            InitLocalizedText(TextProtoProperties.MessageID.c_str());
            break;
        case TEXTTYPE_LOCALIZED_IMAGE:
            InitImage(TextProtoProperties.Text.c_str());
            break;
        // An unknown type loads nothing, so the text measures 0.
        default:
            break;
    }
}

int32_t OTextProto::LoadTextType(const OXmlDataElement& xmlDataElement) const {
    const std::string type = xmlDataElement.GetString("type", "");
    if (type == "localized_text") return TEXTTYPE_LOCALIZED_TEXT;
    if (type == "localized_image") return TEXTTYPE_LOCALIZED_IMAGE;
    if (type == "non_localized_text") return TEXTTYPE_NON_LOCALIZED_TEXT;
    // A missing "type" also lands here and warns, unlike the word attributes of OSpriteExProto,
    // which stay silent when empty.
    OXmlDataElement quiet = xmlDataElement;
    quiet.SetReportErrors(false);
    O_WARNING("Unknown 'type' string in File: %s, Text ID: %s", xmlDataElement.GetFileName().c_str(),
              quiet.GetString("id", ""));
    return TEXTTYPE_NON_LOCALIZED_TEXT;
}

void OTextProto::InitFont() {
    O_ASSERT(TEXTTYPE_LOCALIZED_TEXT == TextProtoProperties.TextType ||
             TEXTTYPE_NON_LOCALIZED_TEXT == TextProtoProperties.TextType);
    const sFontProperties font = OMessageResources::G()->GetFontProperties(TextProtoProperties.FontID.c_str());
    Color = font.Color;
    // The font colour is clamped before any text uses it.
    Color.Clamp();
    OResourceManager* manager = OResourceManager::G();
    if (font.FontType == sFontProperties::FONTTYPE_IMAGE) {
        ImageFontIdx = manager->GetImageFontIdx(font.File.c_str());
        // A reference is taken only for a valid index; the destructor releases the same one.
        if (ImageFontIdx.IsValid()) manager->AddRefImageFont(ImageFontIdx);
    } else if (font.FontType == sFontProperties::FONTTYPE_VECTOR) {
        VectorFontIdx = manager->GetVectorFontIdx(font.File.c_str(), font.HeightInPixels);
        if (VectorFontIdx.IsValid()) manager->AddRefVectorFont(VectorFontIdx);
    } else {
        O_PANIC("Invalid FontType. FontID: '%s' missing from fonts.xml or the 'font_type' is wrong.",
                TextProtoProperties.FontID.c_str());
        return;
    }
    // Reached when a known font type's file gave no index.
    if (ImageFontIdx.IsNotValid() && VectorFontIdx.IsNotValid())
        O_PANIC("Error during font loading. FontID: '%s', FontFileName: '%s'", TextProtoProperties.FontID.c_str(),
                font.File.c_str());
}

void OTextProto::InitLocalizedText(const char* messageID) {
    O_ASSERT(TEXTTYPE_LOCALIZED_TEXT == TextProtoProperties.TextType);
    // This is the translation at load time; OText::LoadGamePlay looks it up again after a restore.
    TextProtoProperties.Text = OMessageResources::G()->GetMessageText(messageID);
}

void OTextProto::InitImage(const char* imageID) {
    O_ASSERT(TEXTTYPE_LOCALIZED_IMAGE == TextProtoProperties.TextType);
    OXmlData* images = OMessageResources::G()->MessageImages;
    // Without message images nothing is made, and the text measures 0.
    if (!images) return;
    const OXmlDataElement element = images->CaptureFirstElementByAttribute(imageID);
    const std::string name = element.GetElementName();
    if (!element.GetElement()) {
        O_PANIC("Id: '%s' not found in %s", imageID, images->GetFileName().c_str());
    } else if (name == "sprite") {
        SpriteProto = new OSpriteProto();
        SpriteProto->Create(element, nullptr);
    } else if (name == "animation") {
        SpriteAnimationProto = new OSpriteAnimationProto();
        SpriteAnimationProto->Create(element);
    } else {
        O_WARNING("Unknown element id: %s in: %s", imageID, images->GetFileName().c_str());
    }
    // Release runs on every path past the null check, the not-found one included.
    images->Release();
}

const OSpriteProto* OTextProto::FirstAnimationFrame() const {
    // An animation of extended sprites only is measured by its first one.
    const OSpriteProto* spriteProto = nullptr;
    // Plain sprite frames are preferred; a sprite_ex frame serves because it derives from
    // OSpriteProto. When both lists are empty the result is null, which the callers turn into 0.
    if (!SpriteAnimationProto->SpriteProtos.empty())
        spriteProto = SpriteAnimationProto->SpriteProtos.front();
    else if (!SpriteAnimationProto->SpriteExProtos.empty())
        spriteProto = SpriteAnimationProto->SpriteExProtos.front();
    O_ASSERT(spriteProto);
    return spriteProto;
}

float OTextProto::GetWidth(const char* text) const {
    OResourceManager* manager = OResourceManager::G();
    // Fonts are checked before images, the vector font first; the text matters only for a font.
    if (VectorFontIdx.IsValid())
        return static_cast<float>(manager->VectorFontCollection[VectorFontIdx]->GetWidth(text));
    if (ImageFontIdx.IsValid()) return static_cast<float>(manager->ImageFontCollection[ImageFontIdx]->GetWidth(text));
    if (SpriteProto) return SpriteProto->GetWidth();
    if (SpriteAnimationProto) {
        const OSpriteProto* frame = FirstAnimationFrame();
        return frame ? frame->GetWidth() : 0.0f;
    }
    return 0.0f;
}

float OTextProto::GetHeight() const {
    OResourceManager* manager = OResourceManager::G();
    if (VectorFontIdx.IsValid()) return static_cast<float>(manager->VectorFontCollection[VectorFontIdx]->GetHeight());
    if (ImageFontIdx.IsValid()) return static_cast<float>(manager->ImageFontCollection[ImageFontIdx]->GetHeight());
    if (SpriteProto) return SpriteProto->GetHeight();
    if (SpriteAnimationProto) {
        const OSpriteProto* frame = FirstAnimationFrame();
        return frame ? frame->GetHeight() : 0.0f;
    }
    return 0.0f;
}

OText* OTextProto::CreateText() { return new OText(this); }
