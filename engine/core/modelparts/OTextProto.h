#pragma once

#include <cstdint>
#include <string>

#include "engine/core/OIdx.h"
#include "engine/core/ORefObject.h"
#include "engine/core/OVector2.h"
#include "engine/core/sColor.h"

class OSpriteAnimationProto;
class OSpriteProto;
class OText;
class OXmlDataElement;

// The shared description of a text: one line in a font of "fonts.xml", a
// literal or a message text, or, for translated artwork, the sprite or
// animation that "message_images.xml" defines for a message id. Read from a
// "text" element of a model file or given by code as a properties record.
class OTextProto : public ORefObject {
public:
    static constexpr int32_t TEXTTYPE_NON_LOCALIZED_TEXT = 0;
    static constexpr int32_t TEXTTYPE_LOCALIZED_TEXT = 1;
    static constexpr int32_t TEXTTYPE_LOCALIZED_IMAGE = 2;

    struct sTextProtoProperties {
        // Type 0: the literal; type 1: the message text. Given by code for
        // types 1 and 2 it carries the message id.
        std::string Text;
        std::string MessageID;  // of a type 1 text
        int32_t TextType = TEXTTYPE_LOCALIZED_TEXT;
        std::string FontID;  // in "fonts.xml" (types 0 and 1)
        int32_t Align = 9;   // the alignment flags of OXmlDataElement; left and top
        OVector2 Offset;     // added to every drawing position
        OVector2 Blit;       // the first position of every text made from it

        void Reset() { *this = sTextProtoProperties(); }
    };

    OTextProto() = default;
    ~OTextProto() override;
    OTextProto(const OTextProto&) = delete;
    OTextProto& operator=(const OTextProto&) = delete;

    void Create(const OXmlDataElement& xmlDataElement);
    void CreateFromProperties(const sTextProtoProperties& properties);
    // "type": an unknown word warns and gives a non-localized text.
    int32_t LoadTextType(const OXmlDataElement& xmlDataElement) const;
    // Takes the font of FontID from the resource manager, with its colour.
    void InitFont();
    void InitLocalizedText(const char* messageID);
    // The sprite or animation of that id in "message_images.xml".
    void InitImage(const char* imageID);

    // Measures by the font, else by the image (an animation by its first
    // sprite frame); 0 with neither.
    float GetWidth(const char* text) const;
    float GetHeight() const;

    OText* CreateText();

    sTextProtoProperties TextProtoProperties;
    sColor Color{1.0f, 1.0f, 1.0f, 1.0f};
    OIdx ImageFontIdx = -1;
    OIdx VectorFontIdx = -1;
    OSpriteProto* SpriteProto = nullptr;                    // owned
    OSpriteAnimationProto* SpriteAnimationProto = nullptr;  // owned

private:
    // The first "sprite" frame of the animation, by which it is measured.
    const OSpriteProto* FirstAnimationFrame() const;
};
