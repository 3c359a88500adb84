/*
 * Tests the hidden-object list manager on one scene built by the fixture. Start draws the asked
 * number of names, both red items included, into eight slots and a waiting queue. Each reported
 * find frees a slot, which the front of the queue refills. The final object becomes pick-up-able
 * only when no names remain, and OnLastItemPickedUp returns the game to adventure mode. Hint
 * checks count spent hints through a profile trophy, and save checks round-trip the list bytes and
 * feed damaged copies to the loader, which must throw named errors.
 */
#include "game/play/hog/OHOGManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/resourcemanager/OTransformationResources.h"
#include "game/entity/OHiddenObject.h"
#include "game/entity/OHiddenObjectProto.h"
#include "game/main/OSettings.h"
#include "game/main/OProfile.h"
#include "game/play/OGameManager.h"
#include "game/play/OHintManager.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/game/world/WorldFiles.h"
#include "tests/game/play/hog/SectionSeeds.h"

namespace {

// The one world every test plays in; Start, StateOf and the saved world id all name it.
constexpr const char* kScene = "attic";
// Ordinary items only; with the two red ones the scene offers 12 names, so asking Start for more
// still lists 12.
constexpr int32_t kItems = 10;

// The scene "attic": ten hidden objects "item0" .. "item9", each of its own
// prototype of the same name; the red items "red1" and "red2", hidden as
// the script keeps them until it opens their drawer; the final object
// "coin". The manager is the module's, over the fixture's logic.
class HOGManager : public testsupport::PlayFixture {
protected:
    // Files and entities come first; the manager is made only after every entity of the scene
    // exists and the game manager is up.
    HOGManager() {
        // A one-pixel mask with its single pixel set; both sprites of the model draw from it.
        data.Write("images/a.png", testsupport::ModelDataFolder::MaskPng(1, 1, {true}));
        data.WriteModel("gem", "<sprite id=\"base\" image=\"images/a.png\" x=\"0\" y=\"0\" w=\"4\" h=\"4\" "
                               "offset_x=\"0\" offset_y=\"0\"/><sprite id=\"found\" image=\"images/a.png\" x=\"0\" "
                               "y=\"0\" w=\"4\" h=\"4\" offset_x=\"0\" offset_y=\"0\"/><pixel_map id=\"selection\" "
                               "w=\"4\" h=\"4\"/>");
        // The fade named common_hog_item_fadeout: opacity falls linearly from 1 at x 0 to 0 at x
        // 2, so found items have a fade to run.
        data.Write("transformations.xml",
                   testsupport::XmlFile("transformations",
                                        "<t id=\"common_hog_item_fadeout\" transformation_anchor_point_x=\"0\" "
                                        "transformation_anchor_point_y=\"0\"><c id=\"opacity\" "
                                        "interpolation_type=\"linear\"><p x=\"0\" y=\"1\"/><p x=\"2\" y=\"0\"/></c></t>"));
        OTransformationResources::New()->Load("transformations.xml", true);
        AddWorld(kScene);
        for (int32_t i = 0; i < kItems; ++i) Item("item" + std::to_string(i), false);
        Item("red1", true);
        Item("red2", true);
        // The final object starts unclickable; the tests expect it to stay so until no name is
        // left.
        Add(kScene, {.ScriptID = "coin", .State = ENTITY_STATE_NOT_CLICKABLE});
        // Settings are made only when absent, yet the destructor deletes them either way.
        if (!OSettings::Exists()) OSettings::New();
        game = OGameManager::New();
        OHOGManager::New()->Logic = &logic;
        scenes = OHOGManager::G();
        // Empties the script's heard text so events raised during setup never reach a test's first
        // check.
        Run("heard = ''");
    }
    // The game manager goes first and takes the scene manager with it; only then are the worlds
    // its entities live in released, followed by the shared transformations and the settings.
    ~HOGManager() override {
        // The module takes the scene manager with it.
        OGameManager::Delete();
        worlds.clear();
        OTransformationResources::Delete();
        OSettings::Delete();
    }

    // Each name gets its own prototype of the gem model; an entity is then built from the
    // catalog's description of it, with the name as script id and Hidden as given, and put into
    // the attic world.
    void Item(const std::string& name, bool hidden) {
        MakeProto<OHiddenObjectProto>(
            name, "<general class=\"OHiddenObjectProto\" model=\"gem\" model_collection_id=\"2\" layer=\"5\"/>");
        testsupport::TestWorld& scene = *worlds.at(kScene);
        std::unique_ptr<OEntity::sDesc> desc(OProtoCatalog::G()->CreateDesc(name.c_str()));
        desc->ScriptID = name;
        desc->Hidden = hidden;
        scene.Get(OEntity::CreateFromDesc(*desc, &scene));
    }
    // Every start names red1 and red2 as the red items and coin as the final object; count is how
    // many names to list.
    void Start(int32_t count) { scenes->Start(kScene, count, "red1", "red2", "coin"); }
    OHOGManager::sHOGData& List() { return *scenes->GetHOGData(); }
    EntityState StateOf(const std::string& name) { return Entity(kScene, name)->GetState(); }
    // The names in the slots, "" for a free one.
    std::vector<std::string> Shown() {
        std::vector<std::string> names;
        // Exactly eight slots are read; a free slot gives an empty name.
        for (int32_t slot = 0; slot < 8; ++slot) names.push_back(List().AppearedItemNames[slot]);
        return names;
    }
    // The first shown name that is not red.
    std::string FirstOrdinary() {
        for (const std::string& name : Shown())
            if (!name.empty() && !List().IsRedItem(name)) return name;
        return "";
    }
    // Reports every shown name that is not red as found, as the click
    // timers would, until no such name is shown. The red items stay, so the
    // final object must stay out of reach after each.
    void FindAllButRed() {
        // Shown() returns a copy, so a waiting name moved into a slot during one pass is only seen
        // in the next; passes repeat until one finds nothing.
        for (bool found = true; found;) {
            found = false;
            for (const std::string& name : Shown())
                if (!name.empty() && !List().IsRedItem(name)) {
                    scenes->OnItemEntityClickedTimerFinished(name);
                    found = true;
                    EXPECT_EQ(StateOf("coin"), ENTITY_STATE_NOT_CLICKABLE)
                        << scenes->GetNumRemainingItemNames() << " names left";
                }
        }
    }
    std::string SaveList() {
        // The list's save section as bytes, used both for the seed check and for the round trip.
        return SaveBytes([this](OGameSaver& saver) { scenes->SaveGamePlay(saver); });
    }
    // Loads the bytes into the manager and checks them: the text thrown, or "".
    std::string LoadList(const std::string& bytes) {
        // Validation runs right after loading, so a load that reads well but names unknown things
        // still reports its error.
        return LoadBytes(bytes, [this](OGameSaver& saver) {
            scenes->LoadGamePlay(saver);
            scenes->ValidateLoaded();
        });
    }

    OGameManager* game = nullptr;
    OHOGManager* scenes = nullptr;
};

using testsupport::SaveLines;
using testsupport::SaveText;

// Count 20 still lists 12: the ten items plus both reds. Count 1 lists 2, since both red items are
// taken whatever the count.
TEST_F(HOGManager, TheListDrawsItsNamesAndTheRedItemsAndFillsTheLowestSlots) {
    const struct {
        int32_t count;
        int32_t total;  // names in the list
    } kCases[] = {{12, 12}, {20, 12}, {2, 2}, {1, 2}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.count);
        // Without clearing, Start would keep the live list of the previous case, as the second
        // start in the next test shows.
        scenes->HOGDatas.clear();
        for (int32_t i = 0; i < kItems; ++i)
            Entity(kScene, "item" + std::to_string(i))->State = ENTITY_STATE_NOT_CLICKABLE;
        Run("heard = ''");
        Start(c.count);
        EXPECT_TRUE(scenes->Changed);
        EXPECT_EQ(scenes->GetNumRemainingItemNames(), c.total);
        // Names fill slots from 0 upward: for 12 names, 8 show and 4 wait; for 2 names, slots 2 to
        // 7 stay empty.
        const int32_t shownCount = std::min(c.total, 8);
        std::vector<std::string> shown = Shown();
        EXPECT_EQ(std::count(shown.begin(), shown.end(), ""), 8 - shownCount) << "the upper slots stay free";
        EXPECT_EQ(std::count(shown.begin() + shownCount, shown.end(), ""), 8 - shownCount);
        std::vector<std::string> all = shown;
        all.insert(all.end(), List().NotAppearedItemNames.begin(), List().NotAppearedItemNames.end());
        // Each red item is listed once, whether shown or waiting.
        EXPECT_EQ(std::count(all.begin(), all.end(), "red1"), 1);
        EXPECT_EQ(std::count(all.begin(), all.end(), "red2"), 1);
        std::string events;
        // Only red items that are shown raise OnRedItemAppearInList_<name> with 0; waiting ones
        // raise nothing.
        for (const std::string& name : shown)
            if (List().IsRedItem(name)) events += "OnRedItemAppearInList_" + name + " 0;";
        EXPECT_EQ(Heard(), events);
        // Red items stay unclickable even when shown.
        for (const char* red : {"red1", "red2"}) EXPECT_EQ(StateOf(red), ENTITY_STATE_NOT_CLICKABLE);
        // An ordinary item is clickable exactly when it is shown.
        for (int32_t i = 0; i < kItems; ++i) {
            const std::string name = "item" + std::to_string(i);
            const bool listed = std::find(shown.begin(), shown.end(), name) != shown.end();
            EXPECT_EQ(StateOf(name), listed ? ENTITY_STATE_CLICKABLE : ENTITY_STATE_NOT_CLICKABLE) << name;
        }
        for (int32_t slot = 0; slot < 8; ++slot)
            EXPECT_EQ(scenes->GetItemName(slot), shown[slot]) << "prototypes are named as the items";
    }
}

TEST_F(HOGManager, AFoundNameMakesRoomForTheNextUntilTheFinalObjectCanBePickedUp) {
    // Twelve names: 8 shown, 4 waiting.
    Start(12);
    ASSERT_EQ(List().NotAppearedItemNames.size(), 4u);
    const std::string found = FirstOrdinary();
    const int32_t slot = List().GetSlotOfItemName(found);
    const std::string waiting = List().NotAppearedItemNames.front();
    // Cleared so the find's own marking can be observed.
    scenes->Changed = false;
    scenes->OnItemEntityClickedTimerFinished(found);
    // The freed slot takes the front of the queue and is reported in NewItemSlot.
    EXPECT_EQ(scenes->NewItemSlot, slot);
    EXPECT_EQ(List().AppearedItemNames[slot], waiting);
    EXPECT_TRUE(scenes->Changed);
    EXPECT_EQ(scenes->GetNumRemainingItemNames(), 11);

    // Once all ten ordinary names are found the queue is empty, so the last freed slot stays free.
    FindAllButRed();
    EXPECT_EQ(scenes->NewItemSlot, -1) << "nothing waited for the last slot freed";
    EXPECT_EQ(scenes->GetNumRemainingItemNames(), 2);
    EXPECT_EQ(StateOf("coin"), ENTITY_STATE_NOT_CLICKABLE);
    // Red items are found one at a time; coin becomes PICKUP_TO_INVENTORY only when the count
    // reaches zero.
    scenes->OnItemEntityClickedTimerFinished("red1");
    EXPECT_EQ(StateOf("coin"), ENTITY_STATE_NOT_CLICKABLE) << "one name left";
    scenes->OnItemEntityClickedTimerFinished("red2");
    EXPECT_EQ(scenes->GetNumRemainingItemNames(), 0);
    EXPECT_EQ(StateOf("coin"), ENTITY_STATE_PICKUP_TO_INVENTORY);

    // A second start keeps a live list whatever it asks.
    scenes->Start(kScene, 2, "x", "y", "z");
    // A start on a scene that still has a list ignores its arguments: the final object is still
    // coin, not z.
    EXPECT_EQ(List().FinalItemScriptID, "coin");
    EXPECT_EQ(scenes->GetNumRemainingItemNames(), 0);

    // Set to the hog mode so that the switch back to adventure can be observed.
    game->GameMode = OGameManager::GAME_MODE_HOG;
    Run("heard = ''");
    scenes->OnLastItemPickedUp();
    EXPECT_EQ(Heard(), "OnLastItemPickedUp_coin 0;");
    EXPECT_EQ(game->GameMode, OGameManager::GAME_MODE_ADVENTURE);
    // The list data is gone, but CurrentHOGWorldID still names the scene.
    EXPECT_TRUE(scenes->HOGDatas.empty());
    EXPECT_EQ(scenes->CurrentHOGWorldID, kScene);
    EXPECT_EQ(scenes->GetHOGData(), nullptr);
    EXPECT_EQ(scenes->GetNumRemainingItemNames(), 0);
    scenes->OnItemEntityClickedTimerFinished("item0");  // no list: nothing

    // Start on the same scene now builds a fresh list of all 12 names.
    Start(12);
    EXPECT_EQ(scenes->GetNumRemainingItemNames(), 12) << "a scene entered again gets a fresh list";
}

// A hint is used up only when it can show something: a listed object the
// player cannot see or click keeps it; the final object's hint always takes it.
TEST_F(HOGManager, AHintOnTheListIsUsedOnlyOnAnObjectThePlayerCanSee) {
    // Each spent hint raises the smart_adventurer trophy value by one, so the tests count hints
    // through it.
    OHintManager& hints = *OHintManager::G();
    auto trophy = [] { return OProfile::G()->TrophiesData.Trophies.at("smart_adventurer").Value; };
    // Gives -1 for a name that is not shown.
    auto slotOf = [this](const std::string& name) {
        for (int32_t slot = 0; slot < 8; ++slot)
            if (Shown()[slot] == name) return slot;
        return -1;
    };
    logic.Nook = worlds.at(kScene).get();  // the module has no views: the camera stays, as in a close-up
    for (const char* ring : {"hint_hog_01", "hint_hog_02", "hint_hog_03", "hint_hog_04"}) AddProto(ring);
    Start(5);
    const std::string ordinary = FirstOrdinary();
    // A hidden listed object keeps the hint: nothing is counted and RechargeTimerIdx is still set.
    Entity(kScene, ordinary)->Hidden = true;
    scenes->ShowHint(slotOf(ordinary));
    EXPECT_EQ(trophy(), 0);
    EXPECT_NE(hints.RechargeTimerIdx, -1) << "still ready";
    Entity(kScene, ordinary)->Hidden = false;
    // Visible but unclickable also keeps the hint.
    Entity(kScene, ordinary)->State = ENTITY_STATE_NOT_CLICKABLE;
    scenes->ShowHint(slotOf(ordinary));
    EXPECT_EQ(trophy(), 0);

    // Visible and clickable: the hint is spent and RechargeTimerIdx becomes -1.
    Entity(kScene, ordinary)->State = ENTITY_STATE_CLICKABLE;
    scenes->ShowHint(slotOf(ordinary));
    EXPECT_EQ(trophy(), 1);
    EXPECT_EQ(hints.RechargeTimerIdx, -1) << "spent";
    // While recharging, a further hint does nothing.
    scenes->ShowHint(slotOf(ordinary));
    EXPECT_EQ(trophy(), 1) << "not ready";

    // Every shown object out of sight but the red ones, which always qualify.
    for (const std::string& name : Shown())
        if (!name.empty() && !List().IsRedItem(name)) Entity(kScene, name)->Hidden = true;
    // MakeHintReady skips the recharge so the random hint can be tried at once.
    hints.MakeHintReady();
    scenes->ShowRandomHint();
    EXPECT_EQ(trophy(), 2) << "a red item's hint";
    hints.MakeHintReady();
    // With both red items removed and every ordinary one hidden, a random hint has nothing to
    // show.
    for (const std::string red : {"red1", "red2"}) List().RemoveItemName(red);
    scenes->ShowRandomHint();
    EXPECT_EQ(trophy(), 2) << "nothing eligible: nothing used";
    // The final object's hint is spent even though coin is still unclickable.
    scenes->ShowLastItemHint();
    EXPECT_EQ(trophy(), 3);
    EXPECT_EQ(hints.RechargeTimerIdx, -1);
    // Cleared before the destructor releases the worlds it points into.
    logic.Nook = nullptr;
}

TEST_F(HOGManager, TheCheatFindsEveryListedNameButTheRedOnes) {
    // Twenty asks for more than the scene has, so all 12 names are listed.
    Start(20);
    // The cheat reports every ordinary name, shown or waiting, as found; the queue is drained and
    // only the two red items remain.
    scenes->Cheat_AutomaticallyFindsAllHOItems();
    std::vector<std::string> shown = Shown();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"", "", "", "", "", "", "red1", "red2"}));
    EXPECT_TRUE(List().NotAppearedItemNames.empty());
    for (int32_t i = 0; i < kItems; ++i) {
        // Each found item is unclickable and its fade-out timer is running.
        auto* item = static_cast<OHiddenObject*>(Entity(kScene, "item" + std::to_string(i)));
        EXPECT_EQ(item->GetState(), ENTITY_STATE_NOT_CLICKABLE) << "faded as found";
        EXPECT_TRUE(item->FadeOutTimer.IsValid());
    }
    const std::vector<std::string> before = Shown();
    // With only red items left, the second run changes nothing.
    scenes->Cheat_AutomaticallyFindsAllHOItems();
    EXPECT_EQ(Shown(), before) << "only red items left: nothing to do";
}

TEST_F(HOGManager, ASavedListComesBackAsWrittenAndMarksTheListChanged) {
    Start(12);
    // Three finds leave 9 names, with three slots refilled from the queue.
    for (int32_t i = 0; i < 3; ++i) scenes->OnItemEntityClickedTimerFinished(FirstOrdinary());
    // Reset so that the load's own marking of Changed can be observed.
    scenes->Changed = false;
    const std::string bytes = SaveList();
    testsupport::ExpectSectionSeed("hidden-object scenes", "hidden_object_list_half_found", bytes);

    const std::vector<std::string> shown = Shown();
    const std::vector<std::string> waiting = List().NotAppearedItemNames;
    // Both the data and the current id are cleared, so everything checked afterwards must come
    // from the bytes.
    scenes->HOGDatas.clear();
    scenes->CurrentHOGWorldID.clear();
    ASSERT_EQ(LoadList(bytes), "");
    EXPECT_TRUE(scenes->Changed);
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(List().NotAppearedItemNames, waiting);
    EXPECT_EQ(List().RedItemName2, "red2");
    // Saving again must give the same bytes, so the load lost nothing.
    EXPECT_EQ(SaveList(), bytes);
}

TEST_F(HOGManager, ADamagedListIsRefusedAtLoad) {
    Start(12);
    const std::vector<std::string> lines = SaveLines(SaveList());
    const auto with = [&](size_t index, const std::string& line) {
        std::vector<std::string> changed = lines;
        changed[index] = line;
        return SaveText(changed);
    };
    const auto cut = [&](size_t count) {
        return SaveText(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(count)));
    };
    // The record: world id, marker, red items, final object, ...; a shown
    // name follows its slot.
    const size_t worldLine = std::find(lines.begin(), lines.end(), "attic") - lines.begin();
    // FirstOrdinary is a shown name, so the line just before it holds its slot number.
    const size_t nameLine = std::find(lines.begin(), lines.end(), FirstOrdinary()) - lines.begin();
    const struct {
        const char* what;
        std::string bytes;
        const char* error;
    } kCases[] = {
        {"slot 8", with(nameLine - 1, "8"), "OHOGManager Loading error: invalid slot"},
        {"slot -1", with(nameLine - 1, "-1"), "OHOGManager Loading error: invalid slot"},
        {"an unknown name", with(nameLine, "nothing"), "OHOGManager Loading error: unknown entity"},
        {"an unknown final object", with(worldLine + 4, "nothing"), "OHOGManager Loading error: unknown entity"},
        {"an unknown world", with(worldLine, "cellar"), "OHOGManager Loading error: unknown world"},
        {"a moved marker", with(worldLine + 1, "x"), "Missing marker"},
        {"cut lines", cut(lines.size() - 3), nullptr},
    };
    // Cut lines must fail, but any error text is accepted; the other cases need their exact
    // message.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string error = LoadList(c.bytes);
        if (c.error)
            EXPECT_EQ(error, c.error);
        else
            EXPECT_NE(error, "");
    }
}

}  // namespace
