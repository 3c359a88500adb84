/*
 * Tests for the hint manager singleton: how magnifier, arrow and actuation registrations replace,
 * append or are dropped; the exact bytes of its saved section; how a damaged section fails to
 * load; and how ValidateLoaded checks loaded worlds and the recharge timer against a logic. Each
 * test works on a fresh singleton and moves bytes through temporary save files, using Save and
 * Load to go between the manager and a file.
 */
#include "game/play/OHintManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/OGameSaver.h"
#include "game/world/ILogic.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SaveStreamErrors.h"
#include "tests/support/TempDir.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testsupport::ErrorOf;
using testsupport::WithoutCR;

// A new singleton is made for each test and deleted afterwards, so registrations never leak
// between tests; a test that deletes and remakes it leaves the remade one for this destructor.
class HintManagerTest : public testsupport::TempDirTest {
protected:
    HintManagerTest() { OHintManager::New(); }
    ~HintManagerTest() override { OHintManager::Delete(); }

    // Returns the raw file bytes, line endings included; the saver writes "\r\n", which is why the
    // fresh-save check strips CR first.
    std::string Save() {
        const std::string path = Temp / "Hints().save";
        OGameSaver saver;
        saver.CreateToWrite(path.c_str());
        Hints().SaveGamePlay(saver);
        saver.Close();
        return testsupport::ReadFile(path);
    }
    // Loads the bytes into the manager: "" or the error thrown.
    std::string Load(const std::string& bytes) {
        const std::string path = Temp.Write("load.save", bytes);
        // The saver lives inside the lambda, so it is destroyed even when LoadGamePlay throws
        // partway through.
        return ErrorOf([&] {
            OGameSaver saver;
            saver.CreateToRead(path.c_str());
            Hints().LoadGamePlay(saver);
        });
    }
    const std::vector<std::string>& IDs(const char* world, const char* entity) {
        return Hints().WorldDatas[world].ActuationItemIDs[entity].IDs;
    }

    // Dereferences without a check, so it is valid only between New and Delete, which the fixture
    // guarantees.
    static OHintManager& Hints() { return *OHintManager::G(); }

    // Captures log output for the tests that assert on the messages ValidateLoaded writes.
    testsupport::LogCapture log;
};

// A later magnifier replaces an earlier one (m ends as n2), and so does a later arrow (b's r ends
// as a); an arrow to "nowhere" neither replaces a's r→b nor adds s.
TEST_F(HintManagerTest, MagnifiersAndArrowsAreReplacedButNowhereKeepsTheOldArrow) {
    Hints().RegisterMagnifier("a", "m", "n1");
    Hints().RegisterMagnifier("a", "m", "n2");
    Hints().RegisterArrow("a", "r", "b");
    Hints().RegisterArrow("a", "r", "nowhere");
    Hints().RegisterArrow("a", "s", "nowhere");
    Hints().RegisterArrow("b", "r", "c");
    Hints().RegisterArrow("b", "r", "a");
    EXPECT_EQ(Hints().WorldDatas["a"].MagnifierNookIDs, (std::map<std::string, std::string>{{"m", "n2"}}));
    EXPECT_EQ(Hints().WorldDatas["a"].ArrowWorldIDs, (std::map<std::string, std::string>{{"r", "b"}}));
    EXPECT_EQ(Hints().WorldDatas["b"].ArrowWorldIDs, (std::map<std::string, std::string>{{"r", "a"}}));
}

// Trace: [key, click, key, click] loses its first click to give [key, key, click]; the next
// delete_click takes the last click, and the one after finds none and changes nothing.
TEST_F(HintManagerTest, ActuationIdsAppendInOrderAndDeleteClickTakesBackTheFirstClick) {
    for (const char* id : {"key", "click", "key", "click"}) Hints().RegisterActuation(id, "a", "door");
    EXPECT_THAT(IDs("a", "door"), ElementsAre("key", "click", "key", "click"));
    Hints().RegisterActuation("delete_click", "a", "door");
    EXPECT_THAT(IDs("a", "door"), ElementsAre("key", "key", "click"));
    Hints().RegisterActuation("delete_click", "a", "door");
    Hints().RegisterActuation("delete_click", "a", "door");
    EXPECT_THAT(IDs("a", "door"), ElementsAre("key", "key"));
    Hints().RegisterActuation("delete_click", "a", "lid");
    EXPECT_TRUE(IDs("a", "lid").empty());
}

TEST_F(HintManagerTest, AFreshManagerSavesNoRegistrationsAndAReadyRecharge) {
    // The section for a manager with no registrations: the ")" marker, a world count of 0, an
    // empty "[" "]" pair, then RechargePercent 100, RechargeTimerIdx -1 and RechargeSeconds 45.
    EXPECT_EQ(WithoutCR(Save()), ")\n0\n[\n]\n100\n-1\n45\n");
}

// Two worlds, each with every kind of registration, in byte order of their
// ids; the recharge values away from their start.
constexpr char kGolden[] =
    ")\r\n2\r\n[\r\n"
    "Shore\r\n"
    "1\r\n]\r\nbox\r\nlid\r\n{\r\n"
    "1\r\n}\r\narrow\r\ncellar\r\n(\r\n"
    "1\r\n)\r\ndoor\r\n2\r\n[\r\nclick\r\nkey\r\n]\r\n{\r\n"
    "cellar\r\n"
    "2\r\n}\r\nchest\r\nchest_nook\r\nvase\r\nvase_nook\r\n(\r\n"
    "1\r\n)\r\nback\r\nShore\r\n[\r\n"
    "2\r\n]\r\ncrate\r\n0\r\n{\r\n}\r\nwell\r\n1\r\n(\r\ncoin\r\n)\r\n[\r\n"
    "]\r\n37.5\r\n2\r\n27\r\n";

TEST_F(HintManagerTest, TheGoldenSectionLoadsAndIsWrittenAgainByteForByte) {
    // Load replaces the existing state rather than merging into it, so this "well" ID and the 5%
    // are gone afterwards.
    Hints().RegisterActuation("well", "cellar", "well");  // replaced by the load
    Hints().RechargePercent = 5.0f;
    ASSERT_EQ(Load(kGolden), "");
    EXPECT_THAT(IDs("cellar", "well"), ElementsAre("coin"));
    EXPECT_THAT(IDs("Shore", "door"), ElementsAre("click", "key"));
    EXPECT_EQ(Hints().WorldDatas["cellar"].MagnifierNookIDs.at("vase"), "vase_nook");
    EXPECT_EQ(Hints().WorldDatas["Shore"].ArrowWorldIDs.at("arrow"), "cellar");
    EXPECT_EQ(Hints().RechargePercent, 37.5f);
    EXPECT_EQ(Hints().RechargeTimerIdx, 2);
    EXPECT_EQ(Hints().RechargeSeconds, 27);
    // Writing the loaded state again must give the same bytes, CRLF endings included.
    EXPECT_EQ(Save(), kGolden);

    // Rebuilds the same state in a scrambled order. Shore's door goes: delete_click on an empty
    // list, then click, click, key, then delete_click removes the first click, leaving [click,
    // key]. The delete_click on crate still saves crate with 0 IDs. Worlds and ids come out in
    // byte order, so "Shore" sorts before "cellar".
    OHintManager::Delete();
    OHintManager& made = *OHintManager::New();
    made.RegisterMagnifier("cellar", "vase", "vase_nook");
    made.RegisterActuation("coin", "cellar", "well");
    made.RegisterArrow("cellar", "back", "Shore");
    made.RegisterMagnifier("cellar", "chest", "chest_nook");
    made.RegisterActuation("delete_click", "cellar", "crate");
    for (const char* id : {"delete_click", "click", "click", "key", "delete_click"})
        made.RegisterActuation(id, "Shore", "door");
    made.RegisterArrow("Shore", "arrow", "cellar");
    made.RegisterMagnifier("Shore", "box", "lid");
    made.RechargePercent = 37.5f;
    made.RechargeTimerIdx = 2;
    made.RechargeSeconds = 27;
    EXPECT_EQ(Save(), kGolden) << "registrations made in any order save alike";
}

TEST_F(HintManagerTest, ACutOrShiftedSectionThrows) {
    const std::string golden = kGolden;
    std::string moved = golden;
    moved.insert(moved.find("arrow"), "extra\r\n");
    std::string shortCount = golden;
    shortCount.replace(shortCount.find("2\r\n[\r\nclick"), 1, "1");
    std::string longCount = golden;
    longCount.replace(0, 6, ")\r\n4000000000\r\n");
    // The first two cases end the file early: one before the second world, one without the final
    // "27\r\n". The last three leave a count out of step with the lines: an extra "extra" line
    // before the arrow pair, Shore's door count cut from 2 to 1, and a world count of 4000000000.
    // All three fail on a marker rather than at the end of the file.
    const std::pair<std::string, const char*> kCases[] = {
        {golden.substr(0, golden.find("cellar\r\n2")), "Savegame read error"},
        {golden.substr(0, golden.size() - 4), "Savegame read error"},
        {moved, "Missing marker"},
        {shortCount, "Missing marker"},
        {longCount, "Missing marker"},
    };
    // Streaming the bytes names the failing case in the report.
    for (const auto& [bytes, error] : kCases) EXPECT_EQ(Load(bytes), error) << bytes;
}

// A logic with nothing but its tick timer.
struct TimersOnly : ILogic {
    IWorld* GetCurrentWorld() override { return nullptr; }
    void Tick(uint64_t, int32_t) override {}
};

TEST_F(HintManagerTest, ALoadNamingAWorldTheLogicLacksIsRefused) {
    TimersOnly logic;
    // Three timers make index 2 valid, so only the world check can fail here.
    for (int i = 0; i < 3; ++i) logic.TickTimer.AddTimer(0, 10);
    Hints().Logic = &logic;
    ASSERT_EQ(Load(kGolden), "");
    // The nook ids from the magnifiers are in the set too: removing vase_nook fails like removing
    // a world that has registrations.
    std::set<std::string> worlds = {"Shore", "cellar", "lid", "chest_nook", "vase_nook"};
    auto isWorld = [&](const std::string& id) { return worlds.contains(id); };
    EXPECT_EQ(ErrorOf([&] { Hints().ValidateLoaded(isWorld); }), "");
    for (const char* missing : {"Shore", "cellar", "vase_nook"}) {
        worlds.erase(missing);
        EXPECT_EQ(ErrorOf([&] { Hints().ValidateLoaded(isWorld); }), "OHintManager Loading error: unknown world")
            << missing;
        EXPECT_TRUE(log.Contains(std::string("Saved hint registration names the unknown world '") + missing + "'"));
        worlds.insert(missing);
    }
    // Clears the pointer to the stack logic before it goes out of scope.
    Hints().Logic = nullptr;
}

// A recharge timer the loaded logic lacks would end the game at the next
// press; a spent hint (no timer) is fine.
TEST_F(HintManagerTest, ALoadNamingARechargeTimerTheLogicLacksIsRefused) {
    TimersOnly logic;
    // With a single timer, index 2 is out of range; -1 (no timer) and 0 both pass.
    logic.TickTimer.AddTimer(0, 10);
    Hints().Logic = &logic;
    ASSERT_EQ(Load(kGolden), "");
    auto anyWorld = [](const std::string&) { return true; };
    EXPECT_EQ(ErrorOf([&] { Hints().ValidateLoaded(anyWorld); }), "OHintManager Loading error: unknown recharge timer");
    EXPECT_TRUE(log.Contains("Saved hint recharge names no timer (2)"));
    Hints().RechargeTimerIdx = -1;
    EXPECT_EQ(ErrorOf([&] { Hints().ValidateLoaded(anyWorld); }), "");
    Hints().RechargeTimerIdx = 0;
    EXPECT_EQ(ErrorOf([&] { Hints().ValidateLoaded(anyWorld); }), "");
    Hints().Logic = nullptr;
}

}  // namespace
