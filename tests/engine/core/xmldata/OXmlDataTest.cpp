/*
 * Exercises the XML document cache from end to end. Files written to a temporary folder are loaded
 * by full path through OXmlDataCache, which hands out one shared OXmlData per file and checks the
 * root name only when the file is first read. Each load and each Capture call, whether it finds
 * something or not, adds a reference. A capture's reference goes back through the document's
 * Release, and a load's through the cache's Release, which nulls the caller's pointer. Other tests
 * cover parse errors with row and column, refused deep or crowded files, typed getters, alignment
 * words, navigation and archives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/OFileSystem.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "platform/resource/KResource.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/PakBuilder.h"

using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

// A cache and a log for each test; files live in a temporary folder and are
// opened by their full path.
class OXmlDataTest : public ::testing::Test {
protected:
    // Each test gets a fresh cache singleton. Deleting it at the end is where documents that were
    // never released are reported.
    OXmlDataTest() { OXmlDataCache::New(); }
    ~OXmlDataTest() override { OXmlDataCache::Delete(); }

    // Returns the full path of the written file, which is the name the cache shares documents by
    // and the name its warnings print.
    std::string File(const std::string& name, const std::string& text) {
        return Temp.Write(name, text);
    }

    LogCapture Log;
    TempDir Temp;
};

TEST_F(OXmlDataTest, LoadsOfOneFileShareOneDocument) {
    std::string path = File("a.xml", "<settings/>");
    OXmlData* first = OXmlDataCache::G()->Load(path.c_str(), true, "settings", true);
    // A different root name and different flags still return the cached object, so the root check
    // happens only when the file is first read.
    OXmlData* second = OXmlDataCache::G()->Load(path.c_str(), false, "other root", true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second) << "a cached file is not checked again";
    // Each load adds one reference to the shared document.
    EXPECT_EQ(first->GetRefCount(), 2);

    // Capturing the root element adds a third reference, which the document's own Release gives
    // back.
    OXmlDataElement root = first->CaptureRootElement();
    EXPECT_STREQ(root.GetElementName(), "settings");
    EXPECT_EQ(first->GetRefCount(), 3);
    first->Release();

    // This pointer was never handed out by the cache, so the cache's Release leaves it as it was.
    OXmlData* stranger = reinterpret_cast<OXmlData*>(&root);
    OXmlDataCache::G()->Release(stranger);
    EXPECT_NE(stranger, nullptr) << "a pointer the cache does not hold is left alone";

    // The cache's Release drops one reference and sets the caller's pointer to null, while the
    // other holder still sees one reference left.
    OXmlDataCache::G()->Release(second);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(first->GetRefCount(), 1);
    OXmlDataCache::G()->Release(first);
    EXPECT_EQ(first, nullptr);
    // Deleting the cache here, with everything released, lets the test check that no unreleased
    // warning was logged.
    OXmlDataCache::Delete();
    EXPECT_FALSE(Log.Contains("Unreleased XmlData"));
}

TEST_F(OXmlDataTest, AFileWithAnotherRootIsNotCached) {
    std::string path = File("regional.xml", "<settings/>");
    // A root mismatch returns null and keeps nothing. The next load with the right root therefore
    // reads the file again and starts at one reference.
    EXPECT_EQ(OXmlDataCache::G()->Load(path.c_str(), true, "regional", true), nullptr);
    EXPECT_TRUE(Log.Contains("Root string does not match. Not valid file: " + path + ":"));
    OXmlData* data = OXmlDataCache::G()->Load(path.c_str(), true, "settings", true);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetRefCount(), 1);
    OXmlDataCache::G()->Release(data);
}

TEST_F(OXmlDataTest, LoadErrorsAreWarnedWithTheirRow) {
    // The a element is never closed, so the parser fails at the closing root tag, row 4, column 1.
    const std::string broken = "<root>\n  <a>\n  <b x=\"1\"/>\n</root>\n";
    std::string crlf = broken;
    // Inserts a carriage return before each newline, stepping by two to pass both the inserted
    // character and the newline just found. The expected row stays 4, so a CRLF pair counts as one
    // line break.
    for (size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2)
        crlf.insert(at, "\r");
    struct Case {
        std::string name, text;
        std::string warning;  // after "Load file error: <path>, Desc: "
    } cases[] = {
        {"lf.xml", broken, "Error reading end tag., Row: 4, Col: 1"},
        {"crlf.xml", crlf, "Error reading end tag., Row: 4, Col: 1"},
        {"empty.xml", "", "Error document empty., Row: 0, Col: 0"},
    };
    // Every warning begins with the full path. An empty file reports row 0, column 0.
    for (const Case& c : cases) {
        std::string path = File(c.name, c.text);
        EXPECT_EQ(OXmlDataCache::G()->Load(path.c_str(), true, "root", true), nullptr);
        EXPECT_TRUE(Log.Contains("Load file error: " + path + ", Desc: " + c.warning))
            << Log.Text();
    }
    // A file that does not exist fails to open and is reported the same way, with row 0.
    std::string missing = Temp / "missing.xml";
    EXPECT_EQ(OXmlDataCache::G()->Load(missing.c_str(), true, "root", true), nullptr);
    EXPECT_TRUE(
        Log.Contains("Load file error: " + missing + ", Desc: Failed to open file, Row: 0"));

    // With error reporting off, neither a wrong root nor a missing file adds a log line.
    std::string quiet = File("quiet.xml", "<other/>");
    size_t lines = Log.Lines().size();
    EXPECT_EQ(OXmlDataCache::G()->Load(quiet.c_str(), true, "root", false), nullptr);
    EXPECT_EQ(OXmlDataCache::G()->Load((Temp / "none.xml").c_str(), true, "root", false), nullptr);
    EXPECT_EQ(Log.Lines().size(), lines) << "no warnings without error reporting";
}

// The demo's widget file with 100,000 nested elements or 100,000 attributes
// put into its root: refused before the parser sees it, which would crash or
// run for minutes.
TEST_F(OXmlDataTest, DeepOrCrowdedDocumentsAreRefusedAsUnreadable) {
    const std::string good = testsupport::ReadFile(PROJECT_SOURCE_DIR "/demo/data/gui/widgets.gui");
    // rootEnd is the index just past the five characters of the gui opening tag. row is the
    // 1-based row holding that tag: one plus the newlines before it.
    const size_t rootEnd = good.find("<gui>") + 5;
    const int row = 1 + static_cast<int>(std::count(good.begin(), good.begin() + rootEnd, '\n'));
    // nested begins with a newline, so its tags start on the row below the gui tag. crowded
    // rebuilds the opening tag with numbered attributes.
    std::string nested = "\n", crowded = "<gui";
    for (int i = 0; i < 100000; ++i) {
        nested += "<a>";
        crowded += " a" + std::to_string(i) + "=\"1\"";
    }
    // The crowded case splices crowded between the text before the gui tag and everything from
    // that tag's closing bracket on. The root itself thus carries 100,000 attributes, and the
    // fault points at its row, column 1.
    struct Case {
        std::string name, text, warning;
    } cases[] = {
        {"good.gui", good, ""},
        {"nested.gui", good.substr(0, rootEnd) + nested + good.substr(rootEnd),
         "Elements are nested too deep., Row: " + std::to_string(row + 1) + ", Col: 766"},
        {"crowded.gui", good.substr(0, rootEnd - 5) + crowded + good.substr(rootEnd - 1),
         "Too many attributes on one element., Row: " + std::to_string(row) + ", Col: 1"},
    };
    for (const Case& c : cases) {
        std::string path = File(c.name, c.text);
        OXmlData* data = OXmlDataCache::G()->Load(path.c_str(), true, "gui", true);
        // An empty warning marks the untouched file. It must load, which shows the guard does not
        // refuse real data.
        if (c.warning.empty()) {
            ASSERT_NE(data, nullptr) << Log.Text();
            OXmlDataCache::G()->Release(data);
            continue;
        }
        EXPECT_EQ(data, nullptr) << c.name;
        EXPECT_TRUE(Log.Contains("Load file error: " + path + ", Desc: " + c.warning)) << Log.Text();
    }
}

TEST_F(OXmlDataTest, TypedGettersReadWithDefaultsAndWarnings) {
    // The values hit parsing edges: trailing junk, no digits, int32 overflow, an exponent,
    // non-numbers, a float out of range and several spellings of booleans.
    std::string path = File("values.xml",
                            "<r><e i=\"12abc\" bad=\"abc\" big=\"99999999999\" f=\"2.5e1\" "
                            "t=\"TRUE\" one=\"1\" zero=\"0\" no=\"False\" yes=\"yes\" "
                            "pos_x=\"3\" pos_y=\"-4.5\" s=\"text\" huge=\"-1e300\"/></r>");
    OXmlData* data = OXmlDataCache::G()->Load(path.c_str(), true, "r", true);
    ASSERT_NE(data, nullptr);
    OXmlDataElement e = data->CaptureFirstElement();
    // Leading digits are read and the rest is ignored. A value with no digits gives the default
    // and a wrong-type warning naming the file and the element.
    EXPECT_EQ(e.GetInt32("i", 5), 12);
    EXPECT_EQ(e.GetInt32("bad", 5), 5);
    EXPECT_TRUE(
        Log.Contains("Attribute: bad has wrong type in XML file: " + path + ", Element: e"));
    // A number too large for int32 also falls back to the default.
    EXPECT_EQ(e.GetInt32("big", 5), 5);
    EXPECT_EQ(e.GetFloat("f", 0), 25.0f);
    EXPECT_EQ(e.GetFloat("s", 1.5f), 1.5f);
    // A value beyond float range becomes negative infinity rather than the default.
    EXPECT_EQ(e.GetFloat("huge", 0), -INFINITY);
    // GetVector2 reads the pair pos_x and pos_y for the name pos.
    EXPECT_EQ(e.GetVector2("pos", 0, 0), OVector2(3, -4.5f));
    EXPECT_STREQ(e.GetString("s", "d"), "text");
    struct BoolCase {
        const char* name;
        bool defaultValue, expected;
    } bools[] = {{"t", false, true},  {"one", false, true},  {"zero", true, false},
                 {"no", true, false}, {"yes", false, false}, {"yes", true, true}};
    // TRUE, 1, 0 and False are recognised in these spellings. yes is not recognised and gives back
    // whichever default is passed.
    for (const BoolCase& c : bools)
        EXPECT_EQ(e.GetBool(c.name, c.defaultValue), c.expected) << c.name;

    // No missing-attribute warning has appeared so far, since every attribute asked for exists.
    EXPECT_FALSE(Log.Contains("missing from XML file"));
    // An absent attribute gives the default and a warning naming the getter, the attribute, the
    // file and the element.
    EXPECT_EQ(e.GetInt32("absent", 7), 7);
    EXPECT_TRUE(Log.Contains(
        "OXmlDataElement::GetInt32() - Attribute: absent missing from XML file: " + path +
        ", Element: e"));
    EXPECT_TRUE(e.GetBool("absent2", true));
    EXPECT_TRUE(Log.Contains("OXmlDataElement::GetBool() - Attribute: absent2 missing"));

    size_t lines = Log.Lines().size();
    // Turning reports off on this element silences both missing and wrong-type warnings.
    e.SetReportErrors(false);
    EXPECT_STREQ(e.GetString("absent", "d"), "d");
    EXPECT_EQ(e.GetInt32("bad", 3), 3);
    // The null element answers with an empty name and the defaults, and logs nothing. Its
    // alignment is the same 9 that left and top give.
    OXmlDataElement none = OXmlDataElement::NullElement;
    EXPECT_STREQ(none.GetElementName(), "");
    EXPECT_EQ(none.GetFloat("f", 2.0f), 2.0f);
    EXPECT_EQ(none.GetAlign(), 9);
    EXPECT_EQ(Log.Lines().size(), lines) << "no warnings with the flag off or on the null element";
    // The first Release returns the capture's reference, and the cache's Release returns the
    // load's.
    data->Release();
    OXmlDataCache::G()->Release(data);
}

TEST_F(OXmlDataTest, AlignmentWordsBecomeFlags) {
    struct Case {
        const char* attributes;
        int32_t flags;
        const char* warning;
    } cases[] = {
        {"align_x=\"right\" align_y=\"bottom\"", 36, nullptr},
        {"align_x=\"center\" align_y=\"center\"", 18, nullptr},
        {"align_x=\"left\" align_y=\"top\"", 9, nullptr},
        {"align_x=\"right\"", 9, "Attribute: align_y missing"},
        {"align_y=\"bottom\"", 9, "Attribute: align_x missing"},
        {"align_x=\"Right\" align_y=\"top\"", 8, "Unknown 'Right' string in File: "},
        {"align_x=\"\" align_y=\"bottom\"", 9, nullptr},
    };
    int n = 0;
    // Each case writes its own file, so no cached document is reused. A missing attribute on
    // either axis gives the same 9 as left and top. An unknown word is case-sensitive: Right with
    // top gives 8, while right with top gives 12 in the archive test. An empty word gives 9 with
    // no warning.
    for (const Case& c : cases) {
        std::string path = File("align" + std::to_string(n++) + ".xml",
                                std::string("<r><e ") + c.attributes + "/></r>");
        OXmlData* data = OXmlDataCache::G()->Load(path.c_str(), true, "r", true);
        ASSERT_NE(data, nullptr);
        OXmlDataElement e = data->CaptureFirstElement();
        // The line count is taken after the load, so only warnings from GetAlign are checked.
        size_t lines = Log.Lines().size();
        EXPECT_EQ(e.GetAlign(), c.flags) << c.attributes;
        if (c.warning)
            EXPECT_TRUE(Log.Contains(c.warning)) << c.attributes;
        else
            EXPECT_EQ(Log.Lines().size(), lines) << c.attributes;
        data->Release();
        OXmlDataCache::G()->Release(data);
    }
}

TEST_F(OXmlDataTest, CapturesAndNavigationWalkTheTree) {
    std::string path = File("tree.xml",
                            "<gui><!-- c --><button id=\"a\"><text>hello</text><img/></button>"
                            "<slider/><button id=\"b\"/></gui>");
    OXmlData* data = OXmlDataCache::G()->Load(path.c_str(), true, "gui", true);
    ASSERT_NE(data, nullptr);

    // The comment node is skipped, so the first element under the root is the first button.
    OXmlDataElement first = data->CaptureFirstElement();
    EXPECT_STREQ(first.GetElementName(), "button");
    // Without a name, GetFirstChildElement returns the text element. With a name, it finds the
    // first child of that name.
    EXPECT_STREQ(first.GetFirstChildElement().GetText(), "hello");
    EXPECT_STREQ(first.GetFirstChildElement("img").GetElementName(), "img");
    EXPECT_STREQ(first.GetFirstChildElement().GetNextSiblingElement().GetElementName(), "img");
    // The sibling chain ends in a null element, not an error.
    EXPECT_EQ(first.GetFirstChildElement("img").GetNextSiblingElement().GetElement(), nullptr);
    EXPECT_STREQ(first.GetText(), "") << "the first child is an element";
    EXPECT_EQ(first.GetFirstChildElement("none").GetElement(), nullptr);

    // Searching by name finds a later sibling of the first element. A failed search returns the
    // null element and warns.
    EXPECT_STREQ(data->CaptureFirstElementByName("slider").GetElementName(), "slider");
    EXPECT_EQ(data->CaptureFirstElementByName("missing").GetElement(), nullptr);
    EXPECT_TRUE(Log.Contains("Element Name: missing missing from XML file: " + path));

    // The search by attribute reads the id of each element in turn. It warns for slider, which has
    // none, before it reaches the second button. The match is case-sensitive.
    OXmlDataElement b = data->CaptureFirstElementByAttribute("b");
    EXPECT_STREQ(b.GetElementName(), "button");
    EXPECT_STREQ(b.GetString("id", ""), "b");
    EXPECT_TRUE(Log.Contains("Attribute: id missing from XML file: " + path + ", Element: slider"));
    EXPECT_EQ(data->CaptureFirstElementByAttribute("B").GetElement(), nullptr);
    EXPECT_TRUE(Log.Contains("Attribute 'id = B' not found in: " + path));

    // Reports off on the document: a missing group is quiet.
    data->SetReportErrors(false);
    size_t lines = Log.Lines().size();
    EXPECT_EQ(data->CaptureFirstElementByName("group").GetElement(), nullptr);
    EXPECT_EQ(Log.Lines().size(), lines);

    // Captures that found nothing still added a reference, so all six are released before the
    // load's.
    EXPECT_EQ(data->GetRefCount(), 7) << "the load and six captures";
    for (int i = 0; i < 6; ++i) data->Release();
    OXmlDataCache::G()->Release(data);
}

TEST_F(OXmlDataTest, OnlyARootLeavesNoFirstElement) {
    std::string path = File("root.xml", "<gui>text</gui>");
    // A null root name accepts any root.
    OXmlData* data = OXmlDataCache::G()->Load(path.c_str(), true, nullptr, true);
    ASSERT_NE(data, nullptr);
    // When there is only the root element, the first element is null and a warning says so. The
    // attribute search fails as well.
    EXPECT_EQ(data->CaptureFirstElement().GetElement(), nullptr);
    EXPECT_TRUE(Log.Contains("There is only a root Element in this XML file: " + path));
    EXPECT_EQ(data->CaptureFirstElementByAttribute("x").GetElement(), nullptr);
    EXPECT_TRUE(Log.Contains("Attribute 'id = x' not found in: " + path));
    // The load plus two failed captures give three references.
    EXPECT_EQ(data->GetRefCount(), 3);
    data->Release();
    data->Release();
    OXmlDataCache::G()->Release(data);
}

TEST_F(OXmlDataTest, DeletingTheCacheWarnsAboutUnreleasedFiles) {
    std::string path = File("kept.xml", "<r/>");
    // This document is loaded and never released.
    ASSERT_NE(OXmlDataCache::G()->Load(path.c_str(), true, "r", true), nullptr);
    OXmlDataCache::Delete();
    EXPECT_TRUE(Log.Contains("Unreleased XmlData: " + path));
}

TEST_F(OXmlDataTest, ReadsADocumentFromAnArchive) {
    // The file system and the archive list are global, so the test resets them before and after.
    // The relative name gui/menu.gui can then be served from the archive added below.
    OFileSystem::Reset();
    OFileSystem::SetHomePath(Temp.Path().string());
    OFileSystem::AddDataDirectory("data");
    KResource::cleanup();
    File("packed/gui/menu.gui",
         "<gui>\r\n  <button id=\"play\" align_x=\"right\" align_y=\"top\"/>\r\n</gui>");
    std::string error;
    // The packed folder is zipped with a key, and the same key is given when the archive is added.
    // The entry keeps its CRLF line breaks.
    ASSERT_TRUE(pak::BuildZip(Temp / "packed", Temp / "data.pak", "archive key", &error)) << error;
    ASSERT_EQ(KResource::addArchive((Temp / "data.pak").c_str(), "archive key"), K_RES_OK);

    OXmlData* data = OXmlDataCache::G()->Load("gui/menu.gui", true, "gui", true);
    ASSERT_NE(data, nullptr);
    OXmlDataElement play = data->CaptureFirstElementByAttribute("play");
    // right and top give 12.
    EXPECT_EQ(play.GetAlign(), 12);
    data->Release();
    OXmlDataCache::G()->Release(data);

    // An entry cut short inside its archive is damage: it is not listed, so
    // it fails to load rather than parse whatever part of it could be read.
    File("cut/gui/cut.gui", "<gui><button id=\"play\"/></gui>" + std::string(400, ' '));
    // This archive is a tar without a key.
    ASSERT_TRUE(pak::BuildTar(Temp / "cut", Temp / "cut.pak", "", &error)) << error;
    // The archive is cut to one 512-byte header block plus 20 bytes, far short of the more than
    // 400 bytes the file alone holds.
    std::filesystem::resize_file(Temp / "cut.pak", 512 + 20);
    ASSERT_EQ(KResource::addArchive((Temp / "cut.pak").c_str(), ""), K_RES_OK);
    EXPECT_NE(KResource().open("gui/cut.gui"), K_RES_OK) << "the entry is not listed";
    EXPECT_EQ(OXmlDataCache::G()->Load("gui/cut.gui", true, "gui", true), nullptr);
    EXPECT_TRUE(Log.Contains("Load file error: gui/cut.gui, Desc: Failed to open file"));

    // Drops the archives and restores the file system for later tests.
    KResource::cleanup();
    OFileSystem::Reset();
}

}  // namespace
