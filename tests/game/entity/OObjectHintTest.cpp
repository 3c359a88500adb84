/*
 * Checks the hint decoration an object creates, the pan of its sound and the script event it
 * raises. Hints collects every dumb entity in the hint effect state as its prototype name and
 * truncated position, then deletes them, so each call reports only the decorations made since the
 * previous call. LastPan reads the newest pan the sound kit recorded, and PanAt plays the hint
 * sound at a point to learn the pan expected there.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/game/entity/ObjectPlayFixture.h"

namespace {

class ObjectHints : public testsupport::ObjectPlayFixture {
protected:
    // The discarded Events() call empties the event record, so each later check sees only the
    // hint's own event.
    ObjectHints() { Events(); }

    // The hint decorations in the world: "<prototype> at x,y" each, in index order.
    std::string Hints() {
        std::string hints;
        for (int32_t i = 0; i < 200; ++i) {
            OEntity* entity = world->GetEntityByID(ENTITY_CLASS_DUMB, i);
            if (!entity || entity->GetState() != ENTITY_STATE_HINT_EFFECT) continue;
            // Positions are cut to int, and entries are joined with ';' in index order.
            hints += entity->Proto->Name + " at " + std::to_string(static_cast<int>(entity->Pos.x)) + "," +
                     std::to_string(static_cast<int>(entity->Pos.y)) + ";";
            // Each decoration is deleted as soon as it is read, so a later call reports only new
            // ones.
            entity->DelayedDelete();
        }
        world->DeletePendingEntities();
        return hints;
    }
    // The pan of the last sound the kit was told to place, "" when none.
    std::string LastPan() {
        for (auto call = setup.sound.calls.rbegin(); call != setup.sound.calls.rend(); ++call)
            if (call->starts_with("pan #")) return call->substr(call->find(' ', 5) + 1);
        return "";
    }
    // The pan the sound gets when played from that place.
    std::string PanAt(OVector2 pos) {
        OSoundManager::G()->PlaySfxAtPosition("hint_effect", pos, false);
        const std::string pan = LastPan();
        OSoundManager::G()->StopSfx("hint_effect", false);
        // Clearing the recorded calls keeps this probe from being read as a later hint's pan.
        setup.sound.calls.clear();
        return pan;
    }
};

TEST_F(ObjectHints, TheRingFitsTheSelectionArea) {
    // The ring prototype steps up with the selection width. At height 100, widths up to 76 take
    // hint_hog_01, 77 to 175 take 02, 176 to 337 take 03 and 338 takes 04. The ring sits at the
    // area's centre, x + width / 2 and y + height / 2 in integer division, for example 100 + 77 /
    // 2 = 138.
    const struct {
        int32_t width, height;
        const char* proto;
    } kCases[] = {{100, 80, "hint_hog_02"}, {76, 100, "hint_hog_01"}, {77, 100, "hint_hog_02"},
                  {175, 100, "hint_hog_02"}, {176, 100, "hint_hog_03"}, {337, 100, "hint_hog_03"},
                  {338, 100, "hint_hog_04"}};
    for (const auto& c : kCases) {
        const std::string name = "area" + std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(name);
        // Each size gets a fresh prototype, named after that size, that carries only a selection
        // map.
        ObjectProto(name, Map("selection", c.width, c.height));
        Make(name.c_str(), "thing", ENTITY_STATE_ACTUATION, OVector2(100, 200))->CreateHintEffect(false);
        EXPECT_EQ(Hints(), std::string(c.proto) + " at " + std::to_string(100 + c.width / 2) + "," +
                               std::to_string(200 + c.height / 2) + ";");
        EXPECT_EQ(Events(), "OnObjectHint_thing  thing 0;");
    }
    // Without a selection the centre comes from the 10 x 10 sprite, 10 + 5 = 15, and passing true
    // still yields only hint_small.
    ObjectProto("unselectable", Sprite("base", 10, 10));
    Make("unselectable", "plain", ENTITY_STATE_ACTUATION, OVector2(10, 10))->CreateHintEffect(true);
    EXPECT_EQ(Hints(), "hint_small at 15,15;") << "no circle outside the arrows";
}

TEST_F(ObjectHints, ArrowsPointTheWayAndTheBackArrowSitsAtItsScreenPlace) {
    ObjectProto("arrow", Sprite("base", 10, 10));
    // Each arrow state chooses hint_up, hint_down, hint_left or hint_right at the sprite's centre,
    // 105,205. A back arrow always uses hint_down at the fixed point 683,769, whatever the
    // object's position, and a requested circle, hint_hog_01, shares the arrow's point.
    const struct {
        EntityState state;
        bool circle;
        const char* hints;
    } kCases[] = {{ENTITY_STATE_UP, false, "hint_up at 105,205;"},
                  {ENTITY_STATE_DOWN, false, "hint_down at 105,205;"},
                  {ENTITY_STATE_LEFT, false, "hint_left at 105,205;"},
                  {ENTITY_STATE_RIGHT, true, "hint_right at 105,205;hint_hog_01 at 105,205;"},
                  {ENTITY_STATE_BACK, false, "hint_down at 683,769;"},
                  {ENTITY_STATE_BACK, true, "hint_down at 683,769;hint_hog_01 at 683,769;"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(GetEntityStateName(c.state)) + (c.circle ? " circled" : ""));
        // Cleared first, so a pan left from an earlier row cannot satisfy the check.
        setup.sound.calls.clear();
        Make("arrow", "way", c.state, OVector2(100, 200))->CreateHintEffect(c.circle);
        EXPECT_EQ(Hints(), c.hints);
        EXPECT_EQ(LastPan().empty(), !c.circle) << "an arrow sounds only with its circle";
        OSoundManager::G()->StopSfx("hint_effect", false);
    }
}

TEST_F(ObjectHints, TheSoundComesFromTheObjectOrFromWhereTheCloseUpShowsIt) {
    ObjectProto("chest", Sprite("base", 10, 10));
    OObject* chest = Make("chest", "chest", ENTITY_STATE_ACTUATION, OVector2(100, 200));
    // The close-up point is the object's centre moved by 427, 120. The assert makes sure the two
    // pans differ, so the close-up check cannot pass by chance.
    const std::string inLocation = PanAt(OVector2(105, 205));
    const std::string inNook = PanAt(OVector2(105 + 427, 205 + 120));
    ASSERT_NE(inLocation, inNook);

    chest->CreateHintEffect(false);
    EXPECT_EQ(LastPan(), inLocation);
    OSoundManager::G()->StopSfx("hint_effect", false);
    // With the close-up active, the sound is placed where the close-up shows the chest, yet both
    // decorations still sit at the world point 105,205.
    game->SetActiveNook("n");
    chest->CreateHintEffect(false);
    EXPECT_EQ(LastPan(), inNook);
    EXPECT_EQ(Hints(), "hint_small at 105,205;hint_small at 105,205;");
}

}  // namespace
