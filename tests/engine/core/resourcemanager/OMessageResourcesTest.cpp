/*
 * Tests OMessageResources against small XML files written into a temporary home. They cover text
 * lookup with its "***" fallback, the filling of placeholders by kind, font properties read from
 * fonts.xml, and the release of message images. They also check the save format of a variables
 * record and load the demo's own data. The fixture sets up the file system first, then the XML
 * cache, then the resources, and its destructor deletes them in the reverse order. The destructor
 * also puts back the OCore currency globals that a test changes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/OCore.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SaveStreamErrors.h"
#include "tests/support/TempDir.h"

using testsupport::ErrorOf;
using testsupport::LogCapture;
using testsupport::ReadFile;
using testsupport::TempDir;
using Resources = OMessageResources;

namespace {

// A home folder whose "data" folder holds the files a test writes; the cache
// and the message resources live for the test.
class OMessageResourcesTest : public ::testing::Test {
protected:
    // Home and Log are members, so they exist before this body runs and still exist while the
    // destructor body runs; Log therefore captures the set-up and the deletes.
    OMessageResourcesTest() {
        OFileSystem::Reset();
        OFileSystem::SetHomePath(Home.Path().string());
        OFileSystem::AddDataDirectory("data");
        OXmlDataCache::New();
        OMessageResources::New();
    }
    ~OMessageResourcesTest() override {
        OMessageResources::Delete();
        OXmlDataCache::Delete();
        OFileSystem::Reset();
        // Restores the globals that LocalizedTextFillsPlaceholdersKindByKind sets, so later tests
        // format numbers the same way.
        OCore::SetCurrencyRule("$_NUMBER_");
        OCore::ThousandsSeparator = ",";
    }

    // Files go under data/, the only data directory mounted.
    void Data(const std::string& name, const std::string& text) { Home.Write("data/" + name, text); }

    LogCapture Log;
    TempDir Home;
};

TEST_F(OMessageResourcesTest, MissingTextsShowTheirId) {
    Data("message_texts.xml", "<messages><m id=\"title\" t=\"Wistmere\"/></messages>");
    OMessageResources::G()->LoadMessageTexts();
    EXPECT_STREQ(OMessageResources::G()->GetMessageText("title"), "Wistmere");
    // An empty id gives an empty string, not "***".
    EXPECT_STREQ(OMessageResources::G()->GetMessageText(""), "");
    // A missing id comes back with "***" in front of it.
    EXPECT_STREQ(OMessageResources::G()->GetMessageText("intro_title"), "***intro_title");
    EXPECT_TRUE(Log.Warnings().empty()) << "a missing text is not logged";

    // Loading again starts from an empty table.
    Data("message_texts.xml", "<messages><m id=\"other\" t=\"x\"/></messages>");
    // A reload replaces the table, so "title" from the first file is gone.
    OMessageResources::G()->LoadMessageTexts();
    EXPECT_STREQ(OMessageResources::G()->GetMessageText("title"), "***title");
}

TEST_F(OMessageResourcesTest, LocalizedTextFillsPlaceholdersKindByKind) {
    Data("message_texts.xml",
         "<messages>"
         "<m id=\"found\" t=\"You found @INT1@ of @INT2@ items\"/>"
         "<m id=\"twice\" t=\"@FLOAT1@ @FLOAT1@\"/>"
         "<m id=\"one\" t=\"@INT1@%\"/>"
         "<m id=\"money\" t=\"Gold: @MONEY1@\"/>"
         "<m id=\"string\" t=\"@STRING1@ @INT1@\"/>"
         "</messages>");
    OMessageResources::G()->LoadMessageTexts();
    // With this rule, _NUMBER_ is replaced by the grouped number, so 1234567 becomes "$1,234,567".
    OCore::SetCurrencyRule("$_NUMBER_");
    OCore::ThousandsSeparator = ",";

    struct Case {
        const char* id;
        // The four lists in order: ints, floats, money, strings, as the aggregate initialisers
        // below and the member names in the variables tests show.
        Resources::sVariables variables;
        const char* text;
        std::vector<std::string> missing;  // placeholders warned about
    } cases[] = {
        {"found", {{3, 12}, {}, {}, {}}, "You found 3 of 12 items", {}},
        {"twice", {{}, {1.5f}, {}, {}}, "1.50 @FLOAT1@", {}},
        {"one", {{5, 6}, {}, {}, {}}, "5%", {"@INT2@"}},
        {"money", {{}, {}, {1234567}, {}}, "Gold: $1,234,567", {}},
        {"string", {{7}, {}, {}, {"@INT1@ %s%n"}}, "@INT1@ %s%n 7", {}},
        {"absent", {{}, {2.0f}, {}, {}}, "***absent", {"@FLOAT1@"}},
    };
    // Traced cases. In "twice", only the first @FLOAT1@ is filled, with two decimals (1.5 gives
    // "1.50"). In "one", the unused @INT2@ is warned about. In "string", the int is already in
    // place when the string comes in, so the string's own "@INT1@ %s%n" is left as it is. In
    // "absent", the id is missing and its float goes unused.
    for (const Case& c : cases) {
        // Warnings are counted before each case, so only that case's warnings are checked against
        // it.
        size_t before = Log.Warnings().size();
        EXPECT_STREQ(OMessageResources::G()->GetMessageLocalizedText(c.id, c.variables), c.text)
            << c.id;
        std::vector<std::string> warnings = Log.Warnings();
        ASSERT_EQ(warnings.size() - before, c.missing.size()) << c.id;
        for (size_t i = 0; i < c.missing.size(); ++i) {
            // A case's warnings follow in the order of its missing list, and each names the
            // placeholder, the id and the method.
            const std::string& line = warnings[before + i];
            EXPECT_NE(line.find(c.missing[i]), std::string::npos) << line;
            EXPECT_NE(line.find(c.id), std::string::npos) << line;
            EXPECT_NE(line.find("OMessageResources::GetMessageLocalizedText"), std::string::npos)
                << line;
        }
    }
}

TEST_F(OMessageResourcesTest, FontPropertiesFromTheFontsFile) {
    Data("fonts.xml",
         "<fonts>"
         "<font id=\"title\" file=\"fonts/title.ttf\" font_type=\"vector\" height_in_pixels=\"24\""
         " color_r=\"255\" color_g=\"128\" color_b=\"0\"/>"
         "<any id=\"bar\" file=\"fonts/bar.png\" font_type=\"image\" height_in_pixels=\"40\""
         " color_r=\"300\" color_g=\"-20\" color_b=\"51\"/>"
         "<font id=\"caps\" file=\"fonts/caps.ttf\" font_type=\"Vector\" height_in_pixels=\"12\""
         " color_r=\"255\" color_g=\"255\" color_b=\"255\"/>"
         "<font id=\"dup\" file=\"fonts/first.png\" font_type=\"image\""
         " color_r=\"0\" color_g=\"0\" color_b=\"0\"/>"
         "<font id=\"dup\" file=\"fonts/second.png\" font_type=\"image\""
         " color_r=\"0\" color_g=\"0\" color_b=\"0\"/>"
         "</fonts>");
    OMessageResources::G()->LoadFontProperties();

    Resources::sFontProperties title = OMessageResources::G()->GetFontProperties("title");
    // A "vector" type gives 2, "image" gives 1, and an unknown type gives 0.
    EXPECT_EQ(title.FontType, 2);
    EXPECT_EQ(title.File, "fonts/title.ttf");
    EXPECT_EQ(title.HeightInPixels, 24);
    EXPECT_FLOAT_EQ(title.Color.r, 1.0f);
    // Colour bytes are divided by 255: 128 / 255 = 0.5019608. Alpha is 1.
    EXPECT_FLOAT_EQ(title.Color.g, 0.5019608f);
    EXPECT_FLOAT_EQ(title.Color.b, 0.0f);
    EXPECT_FLOAT_EQ(title.Color.a, 1.0f);

    Resources::sFontProperties bar = OMessageResources::G()->GetFontProperties("bar");
    // The element name is not checked; only the attributes are read.
    EXPECT_EQ(bar.FontType, 1) << "any element name describes a font";
    EXPECT_EQ(bar.HeightInPixels, 0) << "an image font has no pixel height";
    // Out-of-range bytes are clamped without a warning: 300 gives 1.0, -20 gives 0, and 51 / 255
    // gives 0.2.
    EXPECT_FLOAT_EQ(bar.Color.r, 1.0f);
    EXPECT_FLOAT_EQ(bar.Color.g, 0.0f);
    EXPECT_FLOAT_EQ(bar.Color.b, 0.2f);

    Resources::sFontProperties caps = OMessageResources::G()->GetFontProperties("caps");
    // font_type is matched by exact case, so "Vector" is unknown, and the height of 12 is dropped.
    EXPECT_EQ(caps.FontType, 0);
    EXPECT_EQ(caps.HeightInPixels, 0);
    EXPECT_EQ(caps.File, "fonts/caps.ttf");
    std::vector<std::string> warnings = Log.Warnings();
    // Only the unknown type warns; neither the clamped colours nor the duplicate id do.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Unknown 'font_type' string in xml file: fonts.xml, font ID: caps"),
              std::string::npos)
        << warnings[0];

    // A repeated id keeps the last element's values, so the table has title, bar, caps and dup.
    EXPECT_EQ(OMessageResources::G()->GetFontProperties("dup").File, "fonts/second.png");
    EXPECT_EQ(OMessageResources::G()->FontProperties.size(), 4u);
}

// The demo's font list with the vector font's height damaged: the entry is
// kept (its load fails later) and the list warns where to look.
TEST_F(OMessageResourcesTest, VectorHeightsOutsideOneTo512AreWarnedAbout) {
    // The first 24-pixel height in the demo file belongs to demo_vector, as the lookup below
    // shows. Each value is tried through a fresh load.
    const std::string good = ReadFile(PROJECT_SOURCE_DIR "/demo/data/fonts.xml");
    const std::string height = "height_in_pixels=\"24\"";
    ASSERT_NE(good.find(height), std::string::npos);
    for (const char* value : {"-1", "0", "513", "100000", "1", "512"}) {
        std::string damaged = good;
        damaged.replace(good.find(height), height.size(), std::string("height_in_pixels=\"") + value + "\"");
        Data("fonts.xml", damaged);
        const size_t before = Log.Warnings().size();
        OMessageResources::G()->LoadFontProperties();
        // The height is kept as written, even -1 or 100000.
        EXPECT_EQ(OMessageResources::G()->GetFontProperties("demo_vector").HeightInPixels, std::stoi(value));
        const std::vector<std::string> warnings = Log.Warnings();
        // The bounds 1 and 512 are valid, so each load warns once only for values outside them.
        const bool valid = std::stoi(value) >= 1 && std::stoi(value) <= 512;
        ASSERT_EQ(warnings.size(), before + (valid ? 0 : 1)) << value;
        if (!valid) {
            EXPECT_NE(warnings.back().find(std::string("Invalid 'height_in_pixels' value ") + value +
                                           " in xml file: fonts.xml, font ID: demo_vector"),
                      std::string::npos)
                << warnings.back();
        }
    }
}

TEST_F(OMessageResourcesTest, WithoutAFontsFileEveryFontHasTheDefaults) {
    // Warnings are counted after this load, so only the lookup below is checked for logging.
    OMessageResources::G()->LoadFontProperties();
    EXPECT_TRUE(OMessageResources::G()->FontProperties.empty());
    size_t warnings = Log.Warnings().size();

    Resources::sFontProperties none = OMessageResources::G()->GetFontProperties("title");
    EXPECT_EQ(none.FontType, 0);
    EXPECT_EQ(none.File, "");
    EXPECT_EQ(none.HeightInPixels, 0);
    // The four colour components sum to 4.
    EXPECT_EQ(none.Color.r + none.Color.g + none.Color.b + none.Color.a, 4.0f);
    EXPECT_EQ(Log.Warnings().size(), warnings) << "a missing font id is not logged";
}

TEST_F(OMessageResourcesTest, MessageImagesAreReleasedWithTheResources) {
    Data("message_images.xml", "<messages><sprite id=\"a\"/></messages>");
    // The reference sets the resources' own member pointer. When the resources are deleted they
    // must release it before the cache goes, or the cache logs unreleased data.
    OXmlData*& images = OMessageResources::G()->MessageImages;
    images = OXmlDataCache::G()->Load("message_images.xml", true, "messages", true);
    ASSERT_NE(images, nullptr);
    OMessageResources::Delete();
    OXmlDataCache::Delete();
    EXPECT_FALSE(Log.Contains("Unreleased XmlData"));
}

class OMessageVariablesTest : public ::testing::Test {
protected:
    // Writes the record through a game saver to a file and gives back the file's bytes.
    std::string Save(const Resources::sVariables& variables) {
        OGameSaver saver;
        saver.CreateToWrite(File.c_str());
        variables.SaveGamePlay(saver);
        saver.Close();
        return ReadFile(File);
    }
    // Writes the bytes to the file, then reads them into a record that already holds one value of
    // each kind.
    Resources::sVariables Load(const std::string& bytes) {
        Home.Write("vars.save", bytes);
        OGameSaver saver;
        saver.CreateToRead(File.c_str());
        // Loading appends to nothing: whatever the record held goes.
        Resources::sVariables variables{{99}, {9.0f}, {9}, {"old"}};
        variables.LoadGamePlay(saver);
        return variables;
    }

    TempDir Home;
    std::string File = Home / "vars.save";
};

TEST_F(OMessageVariablesTest, EmptyRecordIsFourCountsWithMarkers) {
    const std::string bytes = Save({});
    // Each list is written as its count, then a marker line (")" ints, "[" floats, "]" money, "{"
    // strings), then its values, each line ending in CRLF.
    EXPECT_EQ(bytes, "0\r\n)\r\n0\r\n[\r\n0\r\n]\r\n0\r\n{\r\n");
    Resources::sVariables loaded = Load(bytes);
    EXPECT_TRUE(loaded.IntVariables.empty());
    EXPECT_TRUE(loaded.FloatVariables.empty());
    EXPECT_TRUE(loaded.MoneyVariables.empty());
    EXPECT_TRUE(loaded.StringVariables.empty());
}

TEST_F(OMessageVariablesTest, FullRecordRoundTrips) {
    Resources::sVariables variables{{3, -12}, {1.5f, 0.1f}, {1234567}, {"Anna", "a b", ""}};
    const std::string bytes = Save(variables);
    // Floats are written in the shortest form ("0.1"), a string with a space stays on one line,
    // and an empty string gives an empty line.
    EXPECT_EQ(bytes,
              "2\r\n)\r\n3\r\n-12\r\n2\r\n[\r\n1.5\r\n0.1\r\n1\r\n]\r\n1234567\r\n"
              "3\r\n{\r\nAnna\r\na b\r\n\r\n");
    Resources::sVariables loaded = Load(bytes);
    // The prefilled values are gone, so loading replaces each list rather than adding to it.
    EXPECT_EQ(loaded.IntVariables, variables.IntVariables);
    EXPECT_EQ(loaded.FloatVariables, variables.FloatVariables);
    EXPECT_EQ(loaded.MoneyVariables, variables.MoneyVariables);
    EXPECT_EQ(loaded.StringVariables, variables.StringVariables);
}

TEST_F(OMessageVariablesTest, DamagedStreamsThrow) {
    // ErrorOf gives the text of what the call throws. Here an extra "0" before the first marker
    // throws "Missing marker".
    EXPECT_EQ(ErrorOf([&] { Load("0\r\n0\r\n)\r\n0\r\n[\r\n0\r\n]\r\n0\r\n{\r\n"); }),
              "Missing marker");
    // A count far beyond what the file holds runs into its end.
    EXPECT_EQ(ErrorOf([&] { Load("4000000000\r\n)\r\n1\r\n2\r\n"); }), "Savegame read error");
}

// The demo's own data files, as the game reads them from its data folder.
class DemoMessageDataTest : public ::testing::Test {
protected:
    // Sets up the same objects as the message resources fixture, but with the repository's demo
    // folder as the home.
    DemoMessageDataTest() {
        OFileSystem::Reset();
        OFileSystem::SetHomePath(PROJECT_SOURCE_DIR "/demo");
        OFileSystem::AddDataDirectory("data");
        OXmlDataCache::New();
        OMessageResources::New();
    }
    ~DemoMessageDataTest() override {
        OMessageResources::Delete();
        OXmlDataCache::Delete();
        OFileSystem::Reset();
    }

    LogCapture Log;
};

TEST_F(DemoMessageDataTest, DemoFilesLoadWithoutWarnings) {
    OMessageResources* resources = OMessageResources::G();
    // The ids checked are ones the program's start-up asks for; DemoTextIdsTest covers every id
    // the code asks for.
    resources->LoadMessageTexts();
    resources->LoadFontProperties();
    for (const char* id : {"window_title_ce", "messagebox_title_warning",
                           "messagebox_force_fullscreen", "messagebox_no_sound"})
        EXPECT_EQ(std::string(resources->GetMessageText(id)).find("***"), std::string::npos) << id;
    EXPECT_EQ(resources->GetFontProperties("demo_vector").FontType, 2);
    EXPECT_EQ(resources->GetFontProperties("demo_vector").HeightInPixels, 24);
    EXPECT_EQ(resources->GetFontProperties("demo_image").FontType, 1);

    resources->MessageImages = OXmlDataCache::G()->Load("message_images.xml", true, "messages", true);
    ASSERT_NE(resources->MessageImages, nullptr);
    // The first element of the demo's message images is a sprite whose image is the dummy picture.
    OXmlDataElement sprite = resources->MessageImages->CaptureFirstElement();
    EXPECT_STREQ(sprite.GetElementName(), "sprite");
    EXPECT_STREQ(sprite.GetString("image", ""), "images/dummy.jpg");
    resources->MessageImages->Release();

    // Covers every step above: the demo data loads without a single warning, and the log text is
    // printed if one appears.
    EXPECT_TRUE(Log.Warnings().empty()) << Log.Text();
}

}  // namespace
