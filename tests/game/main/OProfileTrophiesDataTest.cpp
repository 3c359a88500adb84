/*
 * Checks OProfileTrophiesData. The Trophies fixture points OFileSystem at a temporary home, writes
 * data/trophy.xml, and builds a fresh list from it through OXmlDataCache. Tests then drive
 * progress with AddIntValue, AddUniqueString and SetAchieved, and read it back with GetAchieved
 * and GetExplanationText. They also write the block with OGameSaver and load it again, comparing
 * it with its exact text form, and check that truncated or damaged files throw. The shipped demo
 * list is checked against its message texts, and unknown names or malformed items are expected to
 * panic.
 */
#include "game/main/OProfileTrophiesData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "tests/support/Death.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SaveStreamErrors.h"
#include "tests/support/TempDir.h"

using testsupport::ErrorOf;
using testsupport::ReadFile;
using testsupport::WithoutCR;

namespace {

// Two tabs separated by a non-tab element. Items are read only from the tabs, and "zero" has no
// target_value, so its target is 0.
const char kList[] =
    "<trophy>"
    "<tab><item name_id=\"smart_adventurer\" target_value=\"3\"/><item name_id=\"zero\"/></tab>"
    "<notes><anything/></notes>"
    "<tab><item name_id=\"dragon_collector\" target_value=\"2\"/>"
    "<item name_id=\"gatherer\" target_value=\"10\"/></tab>"
    "</trophy>";

// Trophy lists read from a home whose data folder the test fills.
class Trophies : public testsupport::TempDirTest {
protected:
    // Setup runs in this order and teardown in reverse: reset the file system, set the home, add
    // the data folder, then create the cache.
    Trophies() {
        OFileSystem::Reset();
        OFileSystem::SetHomePath(Temp.Path().string());
        OFileSystem::AddDataDirectory("data");
        OXmlDataCache::New();
    }
    ~Trophies() override {
        OXmlDataCache::Delete();
        OFileSystem::Reset();
    }

    // A fresh list read from `xml`.
    OProfileTrophiesData Read(const std::string& xml) {
        Temp.Write("data/trophy.xml", xml);
        // The cache is rebuilt after each write, so Create() reads the file just written.
        OXmlDataCache::Delete();
        OXmlDataCache::New();
        OProfileTrophiesData data;
        data.Create();
        return data;
    }
    // Close ends the file, so ReadFile sees the complete block.
    std::string Save(const OProfileTrophiesData& data, const std::string& name = "t.save") {
        const std::string path = Temp / name;
        OGameSaver saver;
        saver.CreateToWrite(path.c_str());
        data.SaveGamePlay(saver);
        saver.Close();
        return path;
    }
    // Loads the file into `data`; the error thrown, or "".
    static std::string Load(OProfileTrophiesData& data, const std::string& path) {
        OGameSaver saver;
        saver.CreateToRead(path.c_str());
        // Returns the message of whatever LoadGamePlay throws, or "" if it loads cleanly.
        return ErrorOf([&] { data.LoadGamePlay(saver); });
    }

    testsupport::LogCapture Log;
};

// Entries are ordered by name, whatever their order or tab in the file.
TEST_F(Trophies, TheListHoldsEveryItemOfEveryTabInNameOrder) {
    OProfileTrophiesData data = Read(kList);
    std::vector<std::string> names;
    for (const auto& entry : data.Trophies) names.push_back(entry.first);
    EXPECT_EQ(names, (std::vector<std::string>{"dragon_collector", "gatherer", "smart_adventurer", "zero"}));
    EXPECT_EQ(data.Trophies.at("smart_adventurer").target_value, 3);
    EXPECT_EQ(data.Trophies.at("zero").target_value, 0);
    EXPECT_TRUE(Log.Warnings().empty()) << "a missing target is no error";
}

// After three adds of 1 the counter reaches its target of 3 and is achieved. A fourth add leaves
// Value at 3.
TEST_F(Trophies, CountersAchieveAtTheirTargetAndThenStayPut) {
    OProfileTrophiesData data = Read(kList);
    for (int call = 1; call <= 3; ++call) {
        EXPECT_FALSE(data.GetAchieved("smart_adventurer")) << call;
        data.AddIntValue("smart_adventurer", 1);
    }
    EXPECT_TRUE(data.GetAchieved("smart_adventurer"));
    data.AddIntValue("smart_adventurer", 1);
    EXPECT_EQ(data.Trophies.at("smart_adventurer").Value, 3);

    // A repeated string is ignored. Once the target of 2 is reached, a third string is not stored
    // either.
    data.AddUniqueString("dragon_collector", "piece_1");
    data.AddUniqueString("dragon_collector", "piece_1");
    EXPECT_FALSE(data.GetAchieved("dragon_collector"));
    EXPECT_EQ(data.Trophies.at("dragon_collector").Strings, std::vector<std::string>{"piece_1"});
    data.AddUniqueString("dragon_collector", "piece_2");
    EXPECT_TRUE(data.GetAchieved("dragon_collector"));
    data.AddUniqueString("dragon_collector", "piece_3");
    EXPECT_EQ(data.Trophies.at("dragon_collector").Strings.size(), 2u);

    // A target of 0 is met by adding 0.
    data.AddIntValue("zero", 0);
    EXPECT_TRUE(data.GetAchieved("zero"));

    // SetAchieved can be called twice and leaves Value at 0.
    data.SetAchieved("gatherer");
    data.SetAchieved("gatherer");
    EXPECT_TRUE(data.GetAchieved("gatherer"));
    EXPECT_EQ(data.Trophies.at("gatherer").Value, 0);

    data.Reset();
    for (const auto& entry : data.Trophies) {
        EXPECT_FALSE(entry.second.Achieved) << entry.first;
        EXPECT_EQ(entry.second.Value, 0);
        EXPECT_TRUE(entry.second.Strings.empty());
    }
}

// 2000000000 + 2000000000 is past 2147483647. The counter stops at that maximum instead of
// wrapping to a negative number.
TEST_F(Trophies, AHugeCounterSaturatesInsteadOfWrapping) {
    OProfileTrophiesData data = Read("<trophy><tab><item name_id=\"gatherer\" target_value=\"2147483647\"/></tab></trophy>");
    data.AddIntValue("gatherer", 2000000000);
    data.AddIntValue("gatherer", 2000000000);
    EXPECT_EQ(data.Trophies.at("gatherer").Value, 2147483647);
    EXPECT_TRUE(data.GetAchieved("gatherer"));
}

// With a target of 10, two strings and a Value of 4, the first three names give the numbers {10,
// 2, 10}. The next five give {10, 4, 10}, built from Value. Any other name gives no numbers.
TEST_F(Trophies, TheExplanationCarriesTheNumbersItsNameCalls) {
    std::string xml = "<trophy><tab>";
    for (const char* name : {"dragon_collector", "keen_lookout", "master_logician", "smart_adventurer", "gatherer",
                             "never_boring", "musician_ace", "cartographer_guru", "other"})
        xml += std::string("<item name_id=\"") + name + "\" target_value=\"10\"/>";
    OProfileTrophiesData data = Read(xml + "</tab></trophy>");
    for (auto& entry : data.Trophies) {
        entry.second.Value = 4;
        entry.second.Strings = {"a", "b"};
    }
    const std::vector<int32_t> byStrings{10, 2, 10}, byValue{10, 4, 10}, none{};
    const std::vector<std::pair<const char*, const std::vector<int32_t>*>> cases{
        {"dragon_collector", &byStrings}, {"keen_lookout", &byStrings},     {"master_logician", &byStrings},
        {"smart_adventurer", &byValue},   {"gatherer", &byValue},           {"never_boring", &byValue},
        {"musician_ace", &byValue},       {"cartographer_guru", &byValue},  {"other", &none}};
    for (const auto& [name, numbers] : cases) {
        // A previous call's record is emptied, not added to.
        data.GetExplanationText("dragon_collector");
        // The same record is returned on every call, so the call before it checks that the numbers
        // are replaced, not added to.
        const auto& text = data.GetExplanationText(name);
        EXPECT_EQ(text.MessageID, std::string("trophy_") + name + "_text");
        EXPECT_EQ(text.Variables.IntVariables, *numbers) << name;
        EXPECT_TRUE(text.Variables.StringVariables.empty());
    }
}

// The block is: ")", then each trophy's name, value and string count, a marker line, its strings
// and its achieved flag, then "(". The markers run "[", "]", "{", "}" across the four entries. A
// string containing a space stays on one line, and a negative value is written as it is.
TEST_F(Trophies, TheBlockRoundTripsInItsFormat) {
    OProfileTrophiesData data = Read(kList);
    data.AddUniqueString("dragon_collector", "piece_1");
    data.AddUniqueString("dragon_collector", "piece 2");
    data.AddIntValue("smart_adventurer", 3);
    data.AddIntValue("gatherer", -2);
    const std::string path = Save(data);
    EXPECT_EQ(WithoutCR(ReadFile(path)),
              ")\n"
              "dragon_collector\n0\n2\n[\npiece_1\npiece 2\n1\n"
              "gatherer\n-2\n0\n]\n0\n"
              "smart_adventurer\n3\n0\n{\n1\n"
              "zero\n0\n0\n}\n0\n"
              "(\n");

    OProfileTrophiesData loaded = Read(kList);
    // The 5 is overwritten by the file's 0, so loading replaces the existing progress instead of
    // merging with it.
    loaded.AddIntValue("zero", 5);  // progress of another profile goes
    EXPECT_EQ(Load(loaded, path), "");
    for (const auto& [name, trophy] : data.Trophies) {
        const auto& back = loaded.Trophies.at(name);
        EXPECT_EQ(back.Value, trophy.Value) << name;
        EXPECT_EQ(back.Strings, trophy.Strings) << name;
        EXPECT_EQ(back.Achieved, trophy.Achieved) << name;
    }
}

// The entries are matched by name, not by position. "aaa_new" is missing from the file, so it
// resets to 0 and is not achieved. "zero" exists only in the file and is not added.
TEST_F(Trophies, ABlockOfAnotherListLoadsByName) {
    OProfileTrophiesData data = Read(kList);
    data.AddUniqueString("dragon_collector", "piece_1");
    data.AddIntValue("smart_adventurer", 3);
    data.AddIntValue("zero", 1);
    const std::string path = Save(data);

    // "zero" went, "aaa_new" (sorted first) came.
    OProfileTrophiesData other = Read(
        "<trophy><tab><item name_id=\"aaa_new\" target_value=\"1\"/><item name_id=\"dragon_collector\" "
        "target_value=\"2\"/><item name_id=\"gatherer\"/><item name_id=\"smart_adventurer\" "
        "target_value=\"3\"/></tab></trophy>");
    other.AddIntValue("aaa_new", 1);
    EXPECT_EQ(Load(other, path), "");
    EXPECT_FALSE(other.GetAchieved("aaa_new"));
    EXPECT_EQ(other.Trophies.at("aaa_new").Value, 0);
    EXPECT_EQ(other.Trophies.at("dragon_collector").Strings, std::vector<std::string>{"piece_1"});
    EXPECT_TRUE(other.GetAchieved("smart_adventurer"));
    EXPECT_EQ(other.Trophies.at("smart_adventurer").Value, 3);
    EXPECT_EQ(other.Trophies.count("zero"), 0u);
}

TEST_F(Trophies, DamagedBlocksThrow) {
    OProfileTrophiesData data = Read(kList);
    data.AddUniqueString("dragon_collector", "piece_1");
    const std::string full = ReadFile(Save(data));
    std::vector<std::string> lines;
    // Splits the saved file into lines, keeping each line's end. The file ends with a newline, so
    // the final find hits it.
    for (size_t at = 0; at < full.size();) {
        const size_t end = full.find('\n', at) + 1;
        lines.push_back(full.substr(at, end - at));
        at = end;
    }
    // Cut after each line short of the last.
    std::string cut;
    // Starts with an empty file and adds one line per pass. Every prefix that is shorter than the
    // whole file must throw.
    for (size_t keep = 0; keep + 1 < lines.size(); ++keep) {
        const std::string path = Temp.Write("cut.save", cut);
        OProfileTrophiesData target = Read(kList);
        EXPECT_NE(Load(target, path), "") << keep << " lines";
        cut += lines[keep];
    }
    auto replaced = [&](size_t index, const std::string& line) {
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i) text += i == index ? line : lines[i];
        return Temp.Write("damaged.save", text);
    };
    // The marker after the strings' count moved one line down.
    std::string moved = full;
    // Both strings are 13 characters long. The count "1" stays put, but "piece_1" now sits where
    // the "[" marker belongs.
    moved.replace(moved.find("1\r\n[\r\npiece_1"), 13, "1\r\npiece_1\r\n[");
    OProfileTrophiesData target = Read(kList);
    EXPECT_EQ(Load(target, Temp.Write("moved.save", moved)), "Missing marker");
    // A count of four thousand million strings runs into the end of the file.
    EXPECT_EQ(Load(target, replaced(3, "4000000000\r\n")), "Savegame read error");
    EXPECT_EQ(Load(target, replaced(2, "many\r\n")), "Savegame read error");
}

// Every trophy the game names stands in the demo's list with its two texts,
// and each text says what the game counts for it, with the count its list
// asks: the map counts each closing, by its Close button as by a travel.
TEST(TrophiesDemoTest, TheDemoListHoldsTheNamesTheGameUses) {
    testsupport::LogCapture log;
    OFileSystem::Reset();
    OFileSystem::SetHomePath(PROJECT_SOURCE_DIR "/demo");
    OFileSystem::AddDataDirectory("data");
    OXmlDataCache::New();
    OMessageResources::New()->LoadMessageTexts();
    OProfileTrophiesData data;
    data.Create();
    for (const char* name :
         {"gatherer", "never_boring", "smart_adventurer", "cartographer_guru", "dragon_collector", "musician_ace"}) {
        EXPECT_EQ(data.Trophies.count(name), 1u) << name;
        for (const char* part : {"_title", "_text"}) {
            const std::string id = std::string("trophy_") + name + part;
            EXPECT_EQ(OMessageResources::G()->MessageTexts.count(id), 1u) << id;
        }
    }
    const struct {
        const char* name;
        const char* text;
    } kTexts[] = {
        {"gatherer", "Use 1 item from the inventory: 0 of 1"},
        {"never_boring", "Use 3 items from the inventory: 0 of 3"},
        {"smart_adventurer", "Take 3 hints: 0 of 3"},
        {"cartographer_guru", "Close the map 2 times, with its Close button or by travelling: 0 of 2"},
        {"dragon_collector", "Collect 3 medal pieces:#0 of 3"},
        {"musician_ace", "Play the music sheet 1 time without a mistake: 0 of 1"},
    };
    for (const auto& expected : kTexts) {
        const auto& text = data.GetExplanationText(expected.name);
        // The message text is rendered with the record's numbers, so each expected text shows the
        // target, the progress and the target again.
        EXPECT_EQ(std::string(OMessageResources::G()->GetMessageLocalizedText(text.MessageID.c_str(), text.Variables)),
                  expected.text);
    }
    // Teardown runs in the reverse order of setup. Any warning fails the test, with the whole log
    // as the message.
    OMessageResources::Delete();
    OXmlDataCache::Delete();
    OFileSystem::Reset();
    EXPECT_TRUE(log.Warnings().empty()) << log.Text();
}

using TrophiesDeathTest = Trophies;

TEST_F(TrophiesDeathTest, UnknownNamesAndItemsAreFatal) {
    OProfileTrophiesData data = Read(kList);
    // The patterns are regular expressions, so the parentheses are escaped. Lookup is
    // case-sensitive, so "Gatherer" panics too.
    EXPECT_PANIC(data.AddIntValue("unknown", 1), "Trophies.end\\(\\) != TrophiesIterator");
    EXPECT_PANIC(data.GetAchieved("Gatherer"), "Trophies.end\\(\\) != TrophiesIterator");
    // Any element inside a tab other than an item is fatal.
    EXPECT_PANIC(Read("<trophy><tab><thing/></tab></trophy>"), "GetElementName\\(\\) == std::string");
    std::filesystem::remove(Temp / "data/trophy.xml");
    OXmlDataCache::Delete();
    OXmlDataCache::New();
    // With the file gone and the cache rebuilt, Create() panics and names the file.
    EXPECT_PANIC(data.Create(), "Unable to load trophies data from file: trophy.xml");
}

}  // namespace
