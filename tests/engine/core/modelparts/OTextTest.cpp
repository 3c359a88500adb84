/*
 * Tests for text prototypes and the texts they create, built through the text fixture's Proto,
 * ProtoFrom and Properties helpers. A proto holds one of three types: a literal shown as given, a
 * localized message looked up by id, or a localized image backed by a sprite or a sprite
 * animation. Vector fonts are shared by reference count through the resource manager. A text
 * measures itself from its proto's font or image, aligns its position by integer halves, passes
 * alpha and ticks on to its image, and holds a reference to its proto.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/_include/IVectorFont.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/modelparts/OSpriteAnimation.h"
#include "engine/core/modelparts/OText.h"
#include "engine/core/modelparts/OTextProto.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/graphics/OImageFont.h"
#include "tests/engine/core/modelparts/TextFixture.h"

using Strings = std::vector<std::string>;

namespace {

// Short names for the three text types passed to Properties.
constexpr int32_t kNonLocalized = OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT;
constexpr int32_t kLocalized = OTextProto::TEXTTYPE_LOCALIZED_TEXT;
constexpr int32_t kImage = OTextProto::TEXTTYPE_LOCALIZED_IMAGE;

class OTextTest : public modelparts_test::TextFixture {
protected:
    // CreateText returns a new text, which the unique_ptr then owns.
    std::unique_ptr<OText> Text(OTextProto* proto) { return std::unique_ptr<OText>(proto->CreateText()); }
};

TEST_F(OTextTest, CreateReadsEachTextType) {
    const OTextProto* localized = Proto(
        "type=\"localized_text\" font_id=\"table\" message_id=\"greeting\" align_x=\"center\" "
        "align_y=\"bottom\" offset_x=\"3\" offset_y=\"4\" blit_x=\"5\" blit_y=\"6\"");
    const OTextProto::sTextProtoProperties& p = localized->TextProtoProperties;
    EXPECT_EQ(p.TextType, kLocalized);
    EXPECT_EQ(p.FontID, "table");
    EXPECT_EQ(p.MessageID, "greeting");
    // The localized text is looked up at creation: "greeting" gives "Hi", 14 wide and 15 high in
    // the table font.
    EXPECT_EQ(p.Text, "Hi");
    EXPECT_EQ(p.Align, OXmlDataElement::ALIGN_HCENTER | OXmlDataElement::ALIGN_BOTTOM);
    EXPECT_EQ(p.Offset, OVector2(3, 4));
    EXPECT_EQ(p.Blit, OVector2(5, 6));
    EXPECT_TRUE(localized->ImageFontIdx.IsValid());
    EXPECT_FALSE(localized->VectorFontIdx.IsValid());
    EXPECT_EQ(localized->Color.g, 0.0f);
    EXPECT_FLOAT_EQ(localized->Color.b, 0.2f);
    EXPECT_EQ(localized->GetWidth("Hi"), 14.0f);
    EXPECT_EQ(localized->GetHeight(), 15.0f);
    EXPECT_FALSE(setup.log.Contains("blit")) << "the blit point is optional";

    const OTextProto* literal = Proto(
        "type=\"non_localized_text\" font_id=\"vector24\" message_id=\"greeting\" "
        "offset_x=\"0\" offset_y=\"0\"");
    // For a literal, message_id is the text itself, and no message id is kept.
    EXPECT_EQ(literal->TextProtoProperties.Text, "greeting");
    EXPECT_EQ(literal->TextProtoProperties.MessageID, "");
    EXPECT_EQ(literal->TextProtoProperties.Align, 9);
    EXPECT_TRUE(literal->VectorFontIdx.IsValid());

    const OTextProto* image =
        Proto("type=\"localized_image\" message_id=\"title_sprite\" offset_x=\"0\" offset_y=\"0\"");
    EXPECT_EQ(image->TextProtoProperties.Text, "");
    EXPECT_EQ(image->TextProtoProperties.MessageID, "");
    ASSERT_NE(image->SpriteProto, nullptr);
    // An image proto measures by its sprite, whatever string is asked about: 101 x 20.
    EXPECT_EQ(image->GetWidth("anything"), 101.0f);
    EXPECT_EQ(image->GetHeight(), 20.0f);
}

TEST_F(OTextTest, AMisspeltTypeWarnsAndShowsTheLiteral) {
    const OTextProto* proto =
        Proto("type=\"localized\" font_id=\"table\" message_id=\"greeting\" offset_x=\"0\" offset_y=\"0\"");
    // An unknown type warns with the file and text id and falls back to the literal type, so the
    // message id appears as the text.
    EXPECT_TRUE(setup.log.Contains("Unknown 'type' string in File: models/test.model, Text ID: t"));
    EXPECT_EQ(proto->TextProtoProperties.TextType, kNonLocalized);
    EXPECT_EQ(Text(const_cast<OTextProto*>(proto))->Text, "greeting");
}

TEST_F(OTextTest, CreateFromPropertiesTakesTheMessageIdFromTheText) {
    const OTextProto* localized = ProtoFrom(Properties(kLocalized, "greeting", "table"));
    EXPECT_EQ(localized->TextProtoProperties.MessageID, "greeting");
    EXPECT_EQ(localized->TextProtoProperties.Text, "Hi");
    const OTextProto* missing = ProtoFrom(Properties(kLocalized, "farewell", "table"));
    // A message missing from the table shows as its id after "***", instead of failing.
    EXPECT_EQ(missing->TextProtoProperties.Text, "***farewell");
    const OTextProto* literal = ProtoFrom(Properties(kNonLocalized, "Hoi", "table"));
    EXPECT_EQ(literal->TextProtoProperties.Text, "Hoi");
    EXPECT_EQ(literal->GetWidth("Hoi"), 22.0f);
    const OTextProto* image = ProtoFrom(Properties(kImage, "title_anim"));
    ASSERT_NE(image->SpriteAnimationProto, nullptr);
    // An animation measures by its first frame.
    EXPECT_EQ(image->GetWidth(""), 30.0f);
    EXPECT_EQ(image->GetHeight(), 10.0f);
    const OTextProto* extended = ProtoFrom(Properties(kImage, "ex_anim"));
    // "ex_anim" measures 12 x 7 the same way, by its first frame.
    EXPECT_EQ(extended->GetWidth(""), 12.0f);
    EXPECT_EQ(extended->GetHeight(), 7.0f);
}

TEST_F(OTextTest, ProtosOfOneFontShareItThroughTheResourceManager) {
    OResourceManager* manager = OResourceManager::G();
    auto make = [](const char* fontId) {
        auto proto = std::make_unique<OTextProto>();
        proto->CreateFromProperties(Properties(kNonLocalized, "a", fontId));
        return proto;
    };
    auto first = make("vector24");
    auto second = make("vector24b");
    auto small = make("vector16");
    const OIdx shared = first->VectorFontIdx;
    ASSERT_TRUE(shared.IsValid());
    // Two font ids that resolve to the same file and size share one entry with two references.
    // Size 16 gets its own entry, making two in all.
    EXPECT_EQ(second->VectorFontIdx, shared);
    EXPECT_EQ(manager->VectorFontCollection[shared]->GetRefCount(), 2);
    EXPECT_EQ(manager->GetVectorFontIdx("FONTS/DEJAVUSANS.TTF", 24), shared);
    EXPECT_NE(small->VectorFontIdx, shared);
    EXPECT_EQ(manager->VectorFontCollection[small->VectorFontIdx]->GetSize(), 16);
    EXPECT_EQ(manager->VectorFontCollection.GetOccupied(), 2);

    // Each proto gives back its font reference when destroyed; the entry stays until the last
    // holder goes.
    first.reset();
    EXPECT_TRUE(manager->VectorFontCollection.IsValid(shared));
    second.reset();
    EXPECT_FALSE(manager->VectorFontCollection.IsValid(shared)) << "the last holder deletes it";
    small.reset();
    EXPECT_EQ(manager->VectorFontCollection.GetOccupied(), 0);
}

TEST_F(OTextTest, FontsThatCannotBeHadPanic) {
    EXPECT_PART_PANIC(ProtoFrom(Properties(kNonLocalized, "x", "lost")),
                      "Error during font loading. FontID: 'lost', FontFileName: 'fonts/lost.ttf'");
    EXPECT_PART_PANIC(ProtoFrom(Properties(kLocalized, "greeting", "nope")),
                      "Invalid FontType. FontID: 'nope' missing from fonts.xml or the 'font_type' is wrong.");
    // With no font_id the id is empty, and the same invalid-type panic follows.
    EXPECT_PART_PANIC(Proto("type=\"localized_text\" message_id=\"greeting\""), "Invalid FontType. FontID: ''");
}

TEST_F(OTextTest, LocalizedImagesThatAreNotThere) {
    EXPECT_PART_PANIC(ProtoFrom(Properties(kImage, "nope")), "Id: 'nope' not found in message_images.xml");

    // An id found in message_images.xml under an element the loader does not know only warns. The
    // proto ends up with no sprite or animation, measures 0, and its text renders nothing.
    OTextProto* node = ProtoFrom(Properties(kImage, "n"));
    EXPECT_TRUE(setup.log.Contains("Unknown element id: n in: message_images.xml"));
    EXPECT_EQ(node->SpriteProto, nullptr);
    EXPECT_EQ(node->SpriteAnimationProto, nullptr);
    EXPECT_EQ(node->GetWidth("x"), 0.0f);
    EXPECT_EQ(node->GetHeight(), 0.0f);
    auto text = Text(node);
    EXPECT_EQ(text->Width, 0);
    text->Render(OVector2(1, 2));
    EXPECT_EQ(node->GetRefCount(), 1);
}

TEST_F(OTextTest, SetPosAlignsWithIntegerHalves) {
    struct Case {
        int32_t align;
        OVector2 expected;
    };
    const int32_t left = OXmlDataElement::ALIGN_LEFT, centre = OXmlDataElement::ALIGN_HCENTER,
                  right = OXmlDataElement::ALIGN_RIGHT, top = OXmlDataElement::ALIGN_TOP,
                  middle = OXmlDataElement::ALIGN_VCENTER, bottom = OXmlDataElement::ALIGN_BOTTOM;
    // Centre | bottom subtracts the integer half 50 of 101 and the full height 20, giving (150,
    // 80). Right | middle subtracts 101 and 10, giving (99, 90), and left | top leaves (200, 100).
    const Case cases[] = {
        {centre | bottom, {150, 80}},  // 101 / 2 is 50
        {right | middle, {99, 90}},
        {left | top, {200, 100}},
        {centre | right | middle | bottom, {150, 90}},  // centre wins over right, middle over bottom
    };
    for (const Case& c : cases) {
        auto text = Text(ProtoFrom(Properties(kImage, "title_sprite", "", c.align)));
        ASSERT_EQ(text->Width, 101);
        ASSERT_EQ(text->Height, 20);
        text->SetPos(200, 100);
        EXPECT_EQ(text->Pos, c.expected) << c.align;
        EXPECT_EQ(text->Sprite->Pos, c.expected) << c.align;
    }
    auto animated = Text(ProtoFrom(Properties(kImage, "title_anim", "", centre | bottom)));
    animated->SetPos(200, 100);
    // Every frame of an animation gets the same place, measured by the first frame's 30 x 10: (200
    // - 15, 100 - 10).
    for (OSprite* frame : animated->SpriteAnimation->GetSprites()) EXPECT_EQ(frame->Pos, OVector2(185, 90));
}

TEST_F(OTextTest, SetTextByType) {
    auto literal = Text(ProtoFrom(Properties(kNonLocalized, "H", "table")));
    // "H" is 10 wide in the table font; "Hoi" then measures 22.
    EXPECT_EQ(literal->Width, 10);
    literal->SetText("Hoi");
    EXPECT_EQ(literal->Text, "Hoi");
    EXPECT_EQ(literal->Width, 22);

    auto localized = Text(ProtoFrom(Properties(kLocalized, "farewell", "table")));
    // A localized text takes a message id and looks its text up, setting the size from the new
    // text.
    localized->SetText("greeting");
    EXPECT_EQ(localized->MessageID, "greeting");
    EXPECT_EQ(localized->Text, "Hi");
    EXPECT_EQ(localized->Width, 14);
    EXPECT_EQ(localized->Height, 15);

    auto image = Text(ProtoFrom(Properties(kImage, "title_sprite")));
    // Image texts refuse new text with a log message and keep their text and size.
    image->SetText("greeting");
    EXPECT_TRUE(setup.log.Contains(
        "OText::SetText() - This text currently is a localized image, you cannot change the text on it."))
        << setup.log.Text();
    EXPECT_EQ(image->Text, "title_sprite") << "a proto given by code keeps the image id there";
    EXPECT_EQ(image->Width, 101);
}

TEST_F(OTextTest, SetAlphaReachesTheImageWhateverItIs) {
    auto literal = Text(ProtoFrom(Properties(kNonLocalized, "Hi", "table")));
    literal->SetAlpha(0.5f);
    EXPECT_EQ(literal->Alpha, 0.5f);
    // A font text keeps the alpha itself and creates no blit parameters.
    EXPECT_EQ(literal->BlitExParameters, nullptr);

    auto sprite = Text(ProtoFrom(Properties(kImage, "title_sprite")));
    sprite->SetAlpha(0.5f);
    // A sprite gets the alpha in its own parameters as well as in the text's.
    ASSERT_NE(sprite->Sprite->GetBlitExParameters(), nullptr);
    EXPECT_EQ(sprite->Sprite->GetBlitExParameters()->Alpha, 0.5f);
    EXPECT_EQ(sprite->BlitExParameters->Alpha, 0.5f);

    // An animation alone fades as well.
    auto animation = Text(ProtoFrom(Properties(kImage, "title_anim")));
    animation->SetAlpha(0.5f);
    ASSERT_NE(animation->BlitExParameters, nullptr);
    for (OSprite* frame : animation->SpriteAnimation->GetSprites()) {
        ASSERT_NE(frame->GetBlitExParameters(), nullptr);
        EXPECT_EQ(frame->GetBlitExParameters()->Alpha, 0.5f);
    }
}

TEST_F(OTextTest, RenderDrawsTheFontAtModelOffsetAndPosition) {
    OTextProto* proto = Proto(
        "type=\"non_localized_text\" font_id=\"layered\" message_id=\"A\" offset_x=\"3\" "
        "offset_y=\"4\" blit_x=\"5\" blit_y=\"6\"");
    auto text = Text(proto);
    EXPECT_EQ(text->Width, 8);
    EXPECT_EQ(text->Height, 12);
    auto& batch = *static_cast<testsupport::FakeBatch*>(OGraphicsEngine::G()->Batch);
    batch.calls.clear();
    text->Render(OVector2(100, 50));
    // The font draws through the graphics batch. 108 is position 100 + offset 3 + blit 5, and 60
    // is 50 + 4 + 6.
    EXPECT_EQ(batch.calls, (Strings{"beginBatch", "addRegion 0 0 8 12 108 60 0 0", "endBatch"}));

    // Half faded, the glyph's colour carries the opacity.
    text->SetAlpha(0.5f);
    IImage* image = OResourceManager::G()->GetImage(
        static_cast<OImageFont*>(OResourceManager::G()->ImageFontCollection[proto->ImageFontIdx])->ImageIdx);
    auto& page = *static_cast<testsupport::FakeGraphic*>(image->GetKGraphic());
    page.calls.clear();
    text->Render(OVector2(100, 50));
    EXPECT_NE(std::find(page.calls.begin(), page.calls.end(), "setModulateColor 1 1 1 0.498039"), page.calls.end())
        << ::testing::PrintToString(page.calls);
}

TEST_F(OTextTest, TicksReachTheAnimation) {
    auto text = Text(ProtoFrom(Properties(kImage, "title_anim")));
    // A text backed by an animation starts it playing, and two ticks move it past frame 0.
    ASSERT_TRUE(text->SpriteAnimation->Playing);
    text->Tick(1, 60);
    text->Tick(7, 60);
    EXPECT_GT(text->SpriteAnimation->ActualFrame, 0.0f);
}

TEST_F(OTextTest, EachTextHoldsItsProto) {
    OTextProto* proto = ProtoFrom(Properties(kNonLocalized, "Hi", "table"));
    {
        auto a = Text(proto);
        auto b = Text(proto);
        EXPECT_EQ(proto->GetRefCount(), 2);
    }
    // Each text drops its reference when destroyed, bringing the count back to 0.
    EXPECT_EQ(proto->GetRefCount(), 0);
}

}  // namespace
