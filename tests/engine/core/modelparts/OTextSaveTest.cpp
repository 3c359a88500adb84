// The save layout of texts against a hand-written file, and loading into
// texts of other translations and other protos.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/OGameSaver.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/modelparts/OText.h"
#include "engine/core/modelparts/OTextProto.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "tests/engine/core/modelparts/TextFixture.h"

using testsupport::ReadFile;

namespace {

// text_localized.golden, a localized text "greeting" ("Hi") in the table
// font, centred at the bottom, blit point (5, 6), faded to half, each line
// ending in CR LF:
//   0, 0, 0        no sprite, no animation, no parameter record
//   34             Align
//   5, 6           Pos
//   0, 0           the second vector
//   )              marker
//   greeting       MessageID
//   [              marker
//   1, 0, 0.2, 1   Color
//   0.5            Alpha
//   14, 15         Width, Height
std::string Golden(const char* name) { return std::string(TEST_SOURCE_DIR) + "/engine/core/modelparts/golden/" + name; }

// Saves go to one file under the fixture's home directory. Each Save overwrites the last, and a
// later Load of SaveFile() reads that one.
class OTextSaveTest : public modelparts_test::TextFixture {
protected:
    std::string SaveFile() const { return (Home.Path() / "text.save").string(); }

    // Writes the text's game-play state and returns the file's bytes, for exact comparison with a
    // golden file or an earlier save.
    std::string Save(const OText& text) {
        OGameSaver saver;
        saver.CreateToWrite(SaveFile().c_str());
        text.SaveGamePlay(saver);
        saver.Close();
        return ReadFile(SaveFile());
    }
    // Static, since loading needs nothing from the fixture but a path.
    static void Load(const std::string& file, OText& text) {
        OGameSaver saver;
        saver.CreateToRead(file.c_str());
        text.LoadGamePlay(saver);
        saver.Close();
    }
    // The proto creates the text, and the unique_ptr owns it from then on.
    static std::unique_ptr<OText> Text(OTextProto* proto) { return std::unique_ptr<OText>(proto->CreateText()); }
};

TEST_F(OTextSaveTest, LocalizedTextSavesItsMessageIdAndLoadsTodaysTranslation) {
    OTextProto* proto = Proto("type=\"localized_text\" font_id=\"table\" message_id=\"greeting\" align_x=\"center\" "
                              "align_y=\"bottom\" offset_x=\"0\" offset_y=\"0\" blit_x=\"5\" blit_y=\"6\"");
    auto text = Text(proto);
    text->SetAlpha(0.5f);
    EXPECT_EQ(Save(*text), ReadFile(Golden("text_localized.golden")));

    // The translation changed since the save: the new text shows, the saved
    // size stays.
    OMessageResources::G()->MessageTexts["greeting"] = "HoHo";
    auto loaded = Text(proto);
    loaded->SetText("greeting");
    // Before loading, "HoHo" measures 36. After loading, width and height come from the file, so
    // 14 and 15 stay even though they no longer fit the text.
    ASSERT_EQ(loaded->Width, 36);
    Load(Golden("text_localized.golden"), *loaded);
    EXPECT_EQ(loaded->Text, "HoHo");
    EXPECT_EQ(loaded->MessageID, "greeting");
    EXPECT_EQ(loaded->Width, 14);
    EXPECT_EQ(loaded->Height, 15);
    EXPECT_EQ(loaded->Alpha, 0.5f);
    EXPECT_EQ(loaded->Pos, OVector2(5, 6));
}

TEST_F(OTextSaveTest, LiteralAndImageTextsComeBackAsSaved) {
    auto literal = Text(ProtoFrom(Properties(OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT, "Hi", "table")));
    literal->SetText("Hoi");
    literal->Color = sColor(0.25f, 0.5f, 0.75f, 1.0f);
    const std::string saved = Save(*literal);
    auto loadedLiteral = Text(literal->GetProto());
    Load(SaveFile(), *loadedLiteral);
    EXPECT_EQ(loadedLiteral->Text, "Hoi");
    EXPECT_EQ(loadedLiteral->Width, 22);
    // Saving the loaded text gives the same bytes, so a round trip keeps everything that was
    // saved.
    EXPECT_EQ(Save(*loadedLiteral), saved);

    // With align 34 and a 101 x 20 sprite, SetPos(200, 100) places the sprite at (200 - 50, 100 -
    // 20) = (150, 80). That position comes back through the load.
    OTextProto* imageProto = ProtoFrom(Properties(OTextProto::TEXTTYPE_LOCALIZED_IMAGE, "title_sprite", "", 34));
    auto image = Text(imageProto);
    image->SetPos(200, 100);
    image->SetAlpha(0.25f);
    const std::string imageSaved = Save(*image);
    auto loadedImage = Text(imageProto);
    Load(SaveFile(), *loadedImage);
    EXPECT_EQ(loadedImage->Sprite->Pos, OVector2(150, 80));
    ASSERT_NE(loadedImage->BlitExParameters, nullptr);
    EXPECT_EQ(loadedImage->BlitExParameters->Alpha, 0.25f);
    EXPECT_EQ(Save(*loadedImage), imageSaved);
}

TEST_F(OTextSaveTest, ASpriteTheProtoLacksThrowsAfterTheWarnings) {
    auto image = Text(ProtoFrom(Properties(OTextProto::TEXTTYPE_LOCALIZED_IMAGE, "title_sprite")));
    Save(*image);
    auto literal = Text(ProtoFrom(Properties(OTextProto::TEXTTYPE_NON_LOCALIZED_TEXT, "Hi", "table")));
    // A localized image save is loaded into a literal text. The loader logs the failed type and
    // sprite asserts, then throws a C string rather than continuing, and Sprite stays null.
    try {
        Load(SaveFile(), *literal);
        ADD_FAILURE() << "no exception";
    } catch (const char* text) {
        EXPECT_STREQ(text, "OText::LoadGamePlay - the saved text does not match its prototype.");
    }
    EXPECT_TRUE(setup.log.Contains(
        "Assertion -> OTextProto::TEXTTYPE_LOCALIZED_IMAGE == Proto->TextProtoProperties.TextType <- failed"));
    EXPECT_TRUE(setup.log.Contains("Assertion -> Proto->SpriteProto <- failed"));
    EXPECT_EQ(literal->Sprite, nullptr);
}

}  // namespace
