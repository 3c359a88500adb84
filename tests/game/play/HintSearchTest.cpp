/*
 * Tests the hint manager's searches over the fixture's in-memory worlds: the five entity groups,
 * how deep magnifiers are followed into nooks, the weighting of group 3, the walk of arrows across
 * worlds, and the adventure press. Activate sets the active world and the open nook. Put adds one
 * entity in a given state, and HoldAbility places an item on the OAbility singleton, which the
 * destructor deletes. Marks reduces each recorded effect to "<entity> <circle>". The last test
 * checks that a dangling magnifier registration ends the program through the fatal error box.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/play/ability/OAbility.h"
#include "game/play/OHintManager.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/support/Death.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The hint search over the fixture's in-memory worlds; "a" is active.
class HintSearch : public testsupport::PlayFixture {
protected:
    HintSearch() { Activate("a"); }
    // HoldAbility may create the OAbility singleton; deleting it here keeps held items from
    // leaking into the next test.
    ~HintSearch() override { OAbility::Delete(); }

    static OHintManager& Hints() { return *OHintManager::G(); }
    // The ability panel holding the item at rest, without its layout.
    static void HoldAbility(const std::string& name) {
        // Reuses an existing panel, so several held items can accumulate.
        OAbility* ability = OAbility::Exists() ? OAbility::G() : OAbility::New();
        ability->Items.push_back(std::make_unique<OItemBar::sItem>());
        ability->Items.back()->Name = name;
    }

    void Activate(const std::string& worldID, const std::string& nookID = "") {
        // A world is added only when missing, so activating it again keeps its entities and
        // registrations.
        if (!worlds.contains(worldID)) AddWorld(worldID);
        logic.ActiveWorldID = worldID;
        logic.ActiveWorld = worlds.at(worldID).get();
        logic.NookID = nookID;
        // at() throws for an unknown nook, so the nook's world must be added before it is
        // activated.
        logic.Nook = nookID.empty() ? nullptr : worlds.at(nookID).get();
    }
    OEntity* Put(const std::string& worldID, const std::string& id, EntityState state) {
        return Add(worldID, {.ScriptID = id, .State = state});
    }
    // The hint effects shown since the last call, as "<entity> <circle>".
    std::vector<std::string> Marks() {
        std::vector<std::string> marks;
        for (const std::string& call : calls)
            if (auto at = call.find(" CreateHintEffect "); at != std::string::npos)
                marks.push_back(call.substr(0, at) + " " + call.substr(at + 18));
        calls.clear();
        return marks;
    }
    // The error box of a call that must end the program.
    static std::string Fatal(const std::function<void()>& call) { return testsupport::FatalBoxText(call); }
    // Null prints as "none", so a failed expectation shows a readable name.
    static std::string IdOf(OEntity* entity) { return entity ? entity->ScriptID : "none"; }
};

// One entity in world "a": which group finds it.
TEST_F(HintSearch, EachGroupFindsItsLiveEntitiesOnly) {
    struct sCase {
        const char* name;
        EntityState state;
        bool hidden, visible;
        std::vector<std::string> ids;
        bool clicked;
        const char* group;  // "1", "2", "4", "5" or "" for none
    };
    const sCase cases[] = {
        {"pick-up to cursor", ENTITY_STATE_PICKUP_TO_CURSOR, false, true, {}, false, "1"},
        {"pick-up to spirit bar", ENTITY_STATE_PICKUP_TO_SPIRIT_HO, false, true, {}, false, "1"},
        {"hidden pick-up", ENTITY_STATE_PICKUP_TO_INVENTORY, true, true, {}, false, ""},
        {"invisible pick-up", ENTITY_STATE_PICKUP_TO_BOOK, false, false, {}, false, ""},
        {"clickable is no hint", ENTITY_STATE_CLICKABLE, false, true, {"click"}, false, ""},
        {"actuation by click", ENTITY_STATE_ACTUATION, false, true, {"click"}, false, "2"},
        {"pushable cursor", ENTITY_STATE_ACTUATION_WITH_PUSHABLE_CURSOR, false, true, {"click"}, false, "2"},
        {"reverse actuation", ENTITY_STATE_ACTUATION_REVERSE_HO, false, true, {"x", "click"}, false, "2"},
        {"item held by none", ENTITY_STATE_ACTUATION, false, true, {"key"}, false, ""},
        {"click removed", ENTITY_STATE_ACTUATION_WITH_PICKUP_CURSOR, false, true, {}, false, ""},
        {"ability item held", ENTITY_STATE_ABILITY, false, true, {"wind"}, false, "2"},
        {"ability needs the panel, not a click", ENTITY_STATE_ABILITY, false, true, {"click"}, false, ""},
        {"magnifier not clicked", ENTITY_STATE_MAGNIFIER, false, true, {}, false, "4"},
        {"magnifier clicked", ENTITY_STATE_MAGNIFIER, false, true, {}, true, ""},
        {"hidden-object entry", ENTITY_STATE_MAGNIFIER_TO_HOG, false, true, {}, false, "5"},
        {"mini-game entry", ENTITY_STATE_MAGNIFIER_TO_MINIGAME, false, true, {}, false, "5"},
        {"hidden mini-game entry", ENTITY_STATE_MAGNIFIER_TO_MINIGAME, true, true, {}, false, ""},
    };
    HoldAbility("wind");
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the worlds and the registrations gives each case a single entity and nothing
        // left over from the case before.
        worlds.clear();
        Hints().WorldDatas.clear();
        Activate("a");
        OEntity* e = Add("a", {.ScriptID = "e", .State = c.state, .Hidden = c.hidden, .Visible = c.visible});
        // Only the magnifier cases are affected by this flag: a clicked magnifier drops out of
        // group 4.
        static_cast<testsupport::RecordingEntity*>(e)->AlreadyClicked = c.clicked;
        // A magnifier without a registered nook, or whose nook world is missing, ends the program
        // (see the last test), so both are set up.
        if (c.state == ENTITY_STATE_MAGNIFIER) Hints().RegisterMagnifier("a", "e", "n");
        if (c.state == ENTITY_STATE_MAGNIFIER) AddWorld("n");
        for (const std::string& id : c.ids) Hints().RegisterActuation(id, "a", "e");
        // All five groups are asked every time. Group 3 is never expected to find anything,
        // because the nook "n" is always empty.
        const std::map<std::string, OEntity*> found = {
            {"1", Hints().FindOneEntityFromHintGroup01PickUpItems("a")},
            {"2", Hints().FindOneEntityFromHintGroup02DirectUseItems("a")},
            {"3", Hints().FindOneEntityFromHintGroup03InNookUseItems("a")},
            {"4", Hints().FindOneEntityFromHintGroup04NotClickedMagnifiers("a")},
            {"5", Hints().FindOneEntityFromHintGroup05HOGsAndMinigames("a")},
        };
        // Each case expects "e" from at most one group and "none" from every other.
        for (const auto& [group, entity] : found)
            EXPECT_EQ(IdOf(entity), group == c.group ? "e" : "none") << "group " << group;
    }
}

// A magnifier is marked for a pick-up in its nook or in a nook of that nook,
// never deeper; magnifiers of other kinds are not followed.
TEST_F(HintSearch, PickUpsBehindMagnifiersMarkTheMagnifierTwoNooksDeep) {
    // m leads to n, n to s, and s to deep. m_hog leads to h, but h_coin behind it is never found
    // because magnifiers of that kind are not followed.
    Put("a", "m", ENTITY_STATE_MAGNIFIER);
    Put("a", "m_hog", ENTITY_STATE_MAGNIFIER_TO_HOG);
    Hints().RegisterMagnifier("a", "m", "n");
    Hints().RegisterMagnifier("a", "m_hog", "h");
    Put("h", "h_coin", ENTITY_STATE_PICKUP_TO_CURSOR);
    Put("n", "n_m", ENTITY_STATE_MAGNIFIER);
    Hints().RegisterMagnifier("n", "n_m", "s");
    Put("s", "s_m", ENTITY_STATE_MAGNIFIER);
    Hints().RegisterMagnifier("s", "s_m", "deep");
    Put("deep", "deep_coin", ENTITY_STATE_PICKUP_TO_INVENTORY);
    // deep_coin sits three nooks below "a", one level past the limit.
    EXPECT_EQ(IdOf(Hints().FindOneEntityFromHintGroup01PickUpItems("a")), "none") << "three nooks deep";

    // s is a nook of n, which is itself m's nook, so a visible pick-up here marks m.
    OEntity* coin = Put("s", "s_coin", ENTITY_STATE_PICKUP_TO_BOOK);
    coin->Hidden = true;
    EXPECT_EQ(IdOf(Hints().FindOneEntityFromHintGroup01PickUpItems("a")), "none") << "hidden in the sub-nook";
    coin->Hidden = false;
    EXPECT_EQ(IdOf(Hints().FindOneEntityFromHintGroup01PickUpItems("a")), "m");
}

// Group 3 appends the magnifier once per usable entity in its nook and
// sub-nook, so a magnifier with more to do behind it is picked more often.
TEST_F(HintSearch, UsesInsideNooksWeighTheMagnifierByTheirNumber) {
    // "one" has a single use behind it, the lever. "three" has three: door, and gust and wheel in
    // its sub-nook; the lock does not count because its key is held by no one. So "three" should
    // come up 3 / (1 + 3) = 0.75 of the time.
    Put("a", "one", ENTITY_STATE_MAGNIFIER);
    Put("a", "three", ENTITY_STATE_MAGNIFIER);
    Hints().RegisterMagnifier("a", "one", "n1");
    Hints().RegisterMagnifier("a", "three", "n3");
    Put("n1", "lever", ENTITY_STATE_ACTUATION);
    Hints().RegisterActuation("click", "n1", "lever");
    Put("n3", "door", ENTITY_STATE_ACTUATION_WITH_PUSHABLE_CURSOR);
    Hints().RegisterActuation("click", "n3", "door");
    Put("n3", "lock", ENTITY_STATE_ACTUATION);
    Hints().RegisterActuation("key", "n3", "lock");  // held by none
    Put("n3", "sub", ENTITY_STATE_MAGNIFIER);
    Hints().RegisterMagnifier("n3", "sub", "s3");
    Put("s3", "gust", ENTITY_STATE_ABILITY);
    Hints().RegisterActuation("wind", "s3", "gust");
    Put("s3", "wheel", ENTITY_STATE_ACTUATION);
    Hints().RegisterActuation("click", "s3", "wheel");
    HoldAbility("wind");

    std::map<std::string, int> picks;
    for (int i = 0; i < 400; ++i) ++picks[IdOf(Hints().FindOneEntityFromHintGroup03InNookUseItems("a"))];
    // Only the two magnifiers on "a" are ever picked.
    EXPECT_EQ(picks.size(), 2u);
    EXPECT_NEAR(picks["three"] / 400.0, 0.75, 0.07) << "door, gust and wheel against the lever";
}

TEST_F(HintSearch, AnArrowCycleEndsAndTheArrowTowardsTheNearestWorkIsMarked) {
    // a -> x, a -> y, y -> z (work), x -> a and y -> x close cycles.
    Put("a", "to_x", ENTITY_STATE_LEFT);
    Put("a", "to_y", ENTITY_STATE_RIGHT);
    Put("x", "x_back", ENTITY_STATE_BACK);
    Put("y", "y_to_x", ENTITY_STATE_UP);
    Put("y", "y_to_z", ENTITY_STATE_DOWN);
    Hints().RegisterArrow("a", "to_x", "x");
    Hints().RegisterArrow("a", "to_y", "y");
    Hints().RegisterArrow("x", "x_back", "a");
    Hints().RegisterArrow("y", "y_to_x", "x");
    Hints().RegisterArrow("y", "y_to_z", "z");
    AddWorld("z");
    // z has no work yet, so the whole walk finds nothing and no arrow is marked.
    EXPECT_FALSE(Hints().ShowOneArrow("a")) << "nothing anywhere";
    EXPECT_THAT(Marks(), IsEmpty());

    Put("z", "z_coin", ENTITY_STATE_PICKUP_TO_CURSOR);
    EXPECT_TRUE(Hints().ShowOneArrow("a"));
    EXPECT_THAT(Marks(), ElementsAre("to_y 1")) << "z is reached through y";
    using Record = std::pair<std::string, std::string>;
    // Each record pairs the first arrow taken from "a" with the world it reached. z inherits to_y.
    // The cycles back to "a" and x add no second records.
    EXPECT_THAT(Hints().WorldsToExamine,
                ElementsAre(Record{"", "a"}, Record{"to_x", "x"}, Record{"to_y", "y"}, Record{"to_y", "z"}));
    // Showing an arrow hint clears ExamineMagnifiers.
    EXPECT_FALSE(Hints().ExamineMagnifiers);
}

TEST_F(HintSearch, ArrowsOutOfStateWarnInvisibleOnesAreSkippedSilently) {
    // An arrow in a non-arrow state is skipped with a warning, an invisible arrow is skipped
    // without one, and only good is queued.
    Put("a", "bad", ENTITY_STATE_MAGNIFIER);
    Add("a", {.ScriptID = "gone", .State = ENTITY_STATE_UP, .Visible = false});
    Put("a", "good", ENTITY_STATE_BACK);
    Hints().RegisterArrow("a", "bad", "b");
    Hints().RegisterArrow("a", "gone", "c");
    Hints().RegisterArrow("a", "good", "d");
    Hints().AddNeighbourWorldsToExamine("a");
    using Record = std::pair<std::string, std::string>;
    EXPECT_THAT(Hints().WorldsToExamine, ElementsAre(Record{"good", "d"}));
    EXPECT_THAT(NewWarnings(), ElementsAre(::testing::HasSubstr("Invalid EntityState! scriptID: bad :")));

    Hints().ShowAllArrows("a");
    // Circle 1 goes to an arrow that stands alone; when there are several, each gets 0.
    EXPECT_THAT(Marks(), ElementsAre("good 1")) << "a lone arrow gets the marker";
    Put("a", "second", ENTITY_STATE_DOWN);
    Hints().ShowAllArrows("a");
    EXPECT_THAT(Marks(), ElementsAre("good 0", "second 0"));
}

// The adventure press: what it marks, what it says and what it returns.
TEST_F(HintSearch, TheAdventurePressMarksTheNextStepOrAnArrowOrSaysNothingIsLeft) {
    Put("a", "glass", ENTITY_STATE_MAGNIFIER);
    Hints().RegisterMagnifier("a", "glass", "n");
    AddWorld("n");
    Put("a", "to_b", ENTITY_STATE_RIGHT);
    Hints().RegisterArrow("a", "to_b", "b");
    Put("b", "b_back", ENTITY_STATE_BACK);
    Hints().RegisterArrow("b", "b_back", "a");

    // Seen before, nothing else here or next door: the magnifier on the
    // second search, and from then on again after an arrow hint only.
    Hints().ExamineMagnifiers = false;
    // Marking the magnifier returns true, and the press raises its event for the active world.
    EXPECT_TRUE(Hints().OnAdventureHintPressed());
    EXPECT_THAT(Marks(), ElementsAre("glass 0"));
    EXPECT_EQ(Heard(), "OnAdventureHintPressed_a 0;");
    EXPECT_THAT(hintOutput.Messages, IsEmpty());

    // Work next door: the arrow, the nothing-to-do message, false; from
    // then on the magnifier waits for the second search again.
    Put("b", "b_coin", ENTITY_STATE_PICKUP_TO_CURSOR);
    // The pointer is kept so the test can flip the magnifier between clicked and unclicked across
    // presses.
    auto* glass = static_cast<testsupport::RecordingEntity*>(Entity("a", "glass"));
    glass->AlreadyClicked = true;
    EXPECT_FALSE(Hints().OnAdventureHintPressed());
    EXPECT_THAT(Marks(), ElementsAre("to_b 1"));
    EXPECT_THAT(hintOutput.Messages, ElementsAre("message_hint_nothing_to_do"));
    glass->AlreadyClicked = false;
    EXPECT_FALSE(Hints().OnAdventureHintPressed());
    EXPECT_THAT(Marks(), ElementsAre("to_b 1"));

    // A first visit suggests the magnifier at once.
    worlds.at("a")->FirstVisit = true;
    EXPECT_TRUE(Hints().OnAdventureHintPressed());
    EXPECT_THAT(Marks(), ElementsAre("glass 0"));
    worlds.at("a")->FirstVisit = false;

    // In an open nook with nothing to do: the message, no other world.
    Activate("a", "n");
    hintOutput.Messages.clear();
    Hints().WorldsToExamine.clear();
    // With "n" open as the nook, the press says nothing is left and queues no neighbour.
    EXPECT_FALSE(Hints().OnAdventureHintPressed());
    EXPECT_THAT(Marks(), IsEmpty());
    EXPECT_THAT(hintOutput.Messages, ElementsAre("message_hint_nothing_to_do"));
    EXPECT_THAT(Hints().WorldsToExamine, IsEmpty()) << "never searched a neighbour";

    // Nothing anywhere and the magnifier clicked: every arrow blinks.
    Activate("a");
    // Hiding b_coin leaves no work anywhere. to_c is an arrow with no registration, yet
    // ShowAllArrows marks it too.
    Entity("b", "b_coin")->Hidden = true;
    glass->AlreadyClicked = true;
    Put("a", "to_c", ENTITY_STATE_LEFT);
    EXPECT_FALSE(Hints().OnAdventureHintPressed());
    EXPECT_THAT(Marks(), ElementsAre("to_b 0", "to_c 0"));
    // One reset per adventure press: this test presses six times.
    EXPECT_EQ(hintOutput.Resets, 6);
    // The event raised for the nook "n" during the earlier nook press is still in the record.
    EXPECT_THAT(Heard(), ::testing::HasSubstr("OnAdventureHintPressed_n 0;"));
}

// A dangling registration is a broken invariant, not a quiet miss.
TEST_F(HintSearch, AMagnifierWithoutNookOrAMissingWorldEndsTheGame) {
    Put("a", "glass", ENTITY_STATE_MAGNIFIER);
    // The magnifier has no registered nook yet.
    EXPECT_THAT(Fatal([] { Hints().FindOneEntityFromHintGroup01PickUpItems("a"); }),
                ::testing::HasSubstr("!nookID.empty()"));
    // The nook is registered, but world "n" is never added, so group 3's search fails.
    Hints().RegisterMagnifier("a", "glass", "n");
    EXPECT_THAT(Fatal([] { Hints().FindOneEntityFromHintGroup03InNookUseItems("a"); }), ::testing::HasSubstr("w"));
}

}  // namespace
