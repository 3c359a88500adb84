/*
 * Prepares text model-part tests by writing fonts, message texts and message images into the home
 * data folder and loading them into the message resources. The constructor saves `KText`'s default
 * encoding and extended-glyph setting, and the destructor restores them, so tests may change both.
 * Protos are made either from `<text>` element attributes or from a filled property struct, and
 * the fixture owns them until its destructor.
 */
#include "tests/engine/core/modelparts/TextFixture.h"

#include <filesystem>

#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "platform/text/KText.h"

namespace modelparts_test {

namespace {

// Every vector font's file is a symlink to this system font, so it must be installed for those
// fonts to load.
const char* const kSystemTrueType = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The "lost" font points at `fonts/lost.ttf`, which the constructor never writes.
const char* const kFonts =
    "<fonts>"
    "<font id=\"vector24\" file=\"fonts/DejaVuSans.ttf\" font_type=\"vector\" height_in_pixels=\"24\" "
    "color_r=\"255\" color_g=\"0\" color_b=\"51\"/>"
    "<font id=\"vector24b\" file=\"fonts/DejaVuSans.ttf\" font_type=\"vector\" height_in_pixels=\"24\"/>"
    "<font id=\"vector16\" file=\"fonts/DejaVuSans.ttf\" font_type=\"vector\" height_in_pixels=\"16\"/>"
    "<font id=\"table\" file=\"fonts/table.xml\" font_type=\"image\" color_r=\"255\" color_g=\"0\" "
    "color_b=\"51\"/>"
    "<font id=\"layered\" file=\"fonts/layered.png\" font_type=\"image\"/>"
    "<font id=\"lost\" file=\"fonts/lost.ttf\" font_type=\"vector\" height_in_pixels=\"20\"/>"
    "</fonts>";

// One image plane, `table0.png`, with three characters, each given a source rectangle, an advance
// and offsets.
const char* const kTable =
    "<VantikFont><ImagePlanes><plane id=\"0\" path=\"table0.png\"/></ImagePlanes><FontTable>"
    "<char code=\"72\" graphic_id=\"0\" sx1=\"0\" sy1=\"0\" sx2=\"9\" sy2=\"15\" advance=\"10\" x_offset=\"0\" "
    "y_offset=\"0\"/>"
    "<char code=\"105\" graphic_id=\"0\" sx1=\"10\" sy1=\"0\" sx2=\"13\" sy2=\"15\" advance=\"4\" x_offset=\"0\" "
    "y_offset=\"0\"/>"
    "<char code=\"111\" graphic_id=\"0\" sx1=\"14\" sy1=\"0\" sx2=\"21\" sy2=\"15\" advance=\"8\" x_offset=\"0\" "
    "y_offset=\"0\"/>"
    "</FontTable></VantikFont>";

// Loaded as message images under the root `messages`: a sprite, a two-frame looping animation, an
// animation with a `sprite_ex` frame, and a node.
const char* const kImages =
    "<messages>"
    "<sprite id=\"title_sprite\" image=\"images/title.png\" x=\"0\" y=\"0\" w=\"101\" h=\"20\" offset_x=\"0\" "
    "offset_y=\"0\"/>"
    "<animation id=\"title_anim\"><parameters fps=\"10\" loop=\"1\" autoplay=\"1\"/><frames_data>"
    "<sprite image=\"images/title.png\" x=\"0\" y=\"20\" w=\"30\" h=\"10\"/>"
    "<sprite image=\"images/title.png\" x=\"30\" y=\"20\" w=\"30\" h=\"10\"/>"
    "</frames_data></animation>"
    "<animation id=\"ex_anim\"><parameters fps=\"10\"/><frames_data>"
    "<sprite_ex image=\"images/title.png\" x=\"0\" y=\"40\" w=\"12\" h=\"7\"/>"
    "</frames_data></animation>"
    "<node id=\"n\" x=\"1\" y=\"2\"/>"
    "</messages>";

}  // namespace

TextFixture::TextFixture() : SavedEncoding(KText::defaultEncoding), SavedExtendedGlyphs(KText::extendedGlyphs) {
    Home.Write("data/fonts.xml", kFonts);
    Home.Write("data/message_texts.xml", "<messages><text id=\"greeting\" t=\"Hi\"/></messages>");
    Home.Write("data/message_images.xml", kImages);
    Home.Write("data/fonts/table.xml", kTable);
    // The image holds a single byte. The layer script beside it gives 'A' the map (0 0 8 12) and
    // the width 8.
    Home.Write("data/fonts/layered.png", "p");
    Home.Write("data/fonts/layered.txt",
               "CreateLayer Fill; LayerSetImageMap Fill ('A') ((0 0 8 12)); LayerSetCharWidths Fill ('A') (8);");
    // `create_symlink` does not need the target to exist. Only opening the font fails when it is
    // missing.
    std::filesystem::create_symlink(kSystemTrueType, Home.Path() / "data" / "fonts" / "DejaVuSans.ttf");

    // The engine set-up made the message resources already.
    OMessageResources* messages = OMessageResources::G();
    // Reloads the texts and font properties so they pick up the files just written.
    messages->LoadMessageTexts();
    messages->LoadFontProperties();
    messages->MessageImages = OXmlDataCache::G()->Load("message_images.xml", true, "messages", true);
}

TextFixture::~TextFixture() {
    // Before the resource manager, which the protos give their fonts back to.
    Protos.clear();
    // Puts back the global text settings saved in the constructor.
    KText::defaultEncoding = SavedEncoding;
    KText::extendedGlyphs = SavedExtendedGlyphs;
}

OTextProto* TextFixture::Proto(const std::string& attributes) {
    auto* proto = new OTextProto();
    // Stored before `Create` runs, so the fixture frees the proto whatever `Create` does with it.
    Protos.emplace_back(proto);
    proto->Create(Element("<text id=\"t\" " + attributes + "/>"));
    return proto;
}

OTextProto* TextFixture::ProtoFrom(const OTextProto::sTextProtoProperties& properties) {
    auto* proto = new OTextProto();
    Protos.emplace_back(proto);
    proto->CreateFromProperties(properties);
    return proto;
}

OTextProto::sTextProtoProperties TextFixture::Properties(int32_t type, const char* text, const char* fontId,
                                                         int32_t align) {
    // Only these four fields are set; the rest keep their defaults.
    OTextProto::sTextProtoProperties properties;
    properties.TextType = type;
    properties.Text = text;
    properties.FontID = fontId;
    properties.Align = align;
    return properties;
}

}  // namespace modelparts_test
