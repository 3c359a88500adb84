/*
 * Checks when an object arms its glint countdown and where the glint star appears once that
 * countdown runs out. Each object is ticked by hand. Arms clears EffectTimeTicks, ticks once and
 * collects the countdown that tick set, and Span reduces the collected set to its smallest and
 * largest value. The shared tick counter only grows, so every Tick call sees a later time. The
 * cases cover entity state, difficulty, the pushable and drag variables, the hidden-object game
 * modes, visibility, and which star prototype a finished countdown spawns on the effect mask.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/play/hog/OHOGManager.h"
#include "tests/game/entity/ObjectPlayFixture.h"

namespace {

class ObjectGlints : public testsupport::ObjectPlayFixture {
protected:
    ObjectGlints() {
        // The all-true 4 x 4 mask becomes the effect_mask pixel map, so the star check can accept
        // a point anywhere in the 4 x 4 square.
        Home.Write("data/images/mask.png", testsupport::ModelDataFolder::MaskPng(4, 4, std::vector<bool>(16, true)));
        const std::string model = Sprite("base", 4, 4) + Selection() +
                                  "<pixel_map id=\"effect_mask\" image=\"images/mask.png\"/>";
        ObjectProto("thing", model);
        // lamp differs from thing only by use_background_effect_star_hog, which the star cases
        // pair with effect_star_hog_background.
        ObjectProto("lamp", model, "use_background_effect_star_hog=\"true\"");
    }

    // The countdowns the object arms itself with over many arms, 0 for
    // an arm that found no glint. The module's clock does not run: the
    // object is ticked by hand.
    std::set<uint64_t> Arms(OObject& object, int32_t count = 400) {
        std::set<uint64_t> arms;
        for (int32_t i = 0; i < count; ++i) {
            object.EffectTimeTicks = 0;
            object.Tick(++tick, GAME_TICK_FPS);
            // A nonzero countdown is stored one higher, so a 0 in the set can only mean a tick
            // that armed nothing, and a set holding only 0 prints as 0..0.
            arms.insert(object.EffectTimeTicks == 0 ? 0 : object.EffectTimeTicks + 1);
        }
        return arms;
    }
    // Needs a non-empty set; Arms inserts one value per tick, so any positive count gives at least
    // one.
    std::string Span(const std::set<uint64_t>& arms) {
        return std::to_string(*arms.begin()) + ".." + std::to_string(*arms.rbegin());
    }

    uint64_t tick = 1000;
};

TEST_F(ObjectGlints, TheCountdownFollowsStateAndDifficulty) {
    // Each row gives the span over 400 arms, and 0..0 means the state never glints at that
    // difficulty. Glinting states wait 240 to 419 only at difficulty 0. The magnifier states wait
    // far less, 3..7 at difficulty 0 and 18..42 at difficulty 1, and stop at difficulty 2.
    const struct {
        EntityState state;
        int32_t difficulty;
        const char* span;
    } kCases[] = {
        {ENTITY_STATE_ACTUATION, 0, "240..419"},        {ENTITY_STATE_QUESTION, 0, "240..419"},
        {ENTITY_STATE_ROTATE_WITH_CURSOR, 0, "240..419"}, {ENTITY_STATE_ACTUATION, 1, "0..0"},
        {ENTITY_STATE_QUESTION, 2, "0..0"},             {ENTITY_STATE_MAGNIFIER_TO_HOG, 0, "3..7"},
        {ENTITY_STATE_MAGNIFIER_TO_MINIGAME, 1, "18..42"}, {ENTITY_STATE_MAGNIFIER_TO_HOG, 2, "0..0"},
        {ENTITY_STATE_CLICKABLE, 0, "0..0"},            {ENTITY_STATE_QUESTION_WITHOUT_GLINT, 0, "0..0"},
        {ENTITY_STATE_PUSHABLE, 0, "0..0"},             {ENTITY_STATE_PICKUP_TO_CURSOR, 0, "0..0"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(GetEntityStateName(c.state)) + " on " + std::to_string(c.difficulty));
        SetDifficulty(c.difficulty);
        EXPECT_EQ(Span(Arms(*Make("thing", "thing", c.state))), c.span);
    }
    // At difficulty 1 the magnifier countdown takes only five values, 6 apart: 18, 24, 30, 36 and
    // 42.
    SetDifficulty(1);
    const std::set<uint64_t> steps = Arms(*Make("thing", "thing", ENTITY_STATE_MAGNIFIER_TO_HOG));
    EXPECT_EQ(steps, (std::set<uint64_t>{18, 24, 30, 36, 42}));
}

TEST_F(ObjectGlints, PushablesAndDragsGlintOnlyWhileTheirVariablesSaySo) {
    // The earlier cases show pushable and pickup_to_cursor objects not glinting before these
    // variables are set, and setting GlintPushableEnabled alone leaves the wood at 0..0.
    auto& variables = OVariables::G()->ScriptVariables;
    variables.GlintPushableEnabled = true;
    EXPECT_EQ(Span(Arms(*Make("thing", "lever", ENTITY_STATE_PUSHABLE))), "240..419");
    EXPECT_EQ(Span(Arms(*Make("thing", "wood", ENTITY_STATE_PICKUP_TO_CURSOR))), "0..0");
    variables.GlintPickupToCursorEnabled = true;
    EXPECT_EQ(Span(Arms(*Make("thing", "wood", ENTITY_STATE_PICKUP_TO_CURSOR))), "240..419");
}

TEST_F(ObjectGlints, TheHiddenObjectScenesStopGlints) {
    // Only the highest of 50 arms is checked, so one arm is enough to count as a glint. In the
    // hidden-object mode the door glints while names are left and stops when none are left, while
    // the reverse and spirit modes stop it outright.
    OObject* door = Make("thing", "door", ENTITY_STATE_ACTUATION);
    const struct {
        int32_t mode;
        int32_t namesLeft;
        bool glints;
    } kCases[] = {{OGameManager::GAME_MODE_HOG, 2, true},
                  {OGameManager::GAME_MODE_HOG, 0, false},
                  {OGameManager::GAME_MODE_REVERSE_HO, 2, false},
                  {OGameManager::GAME_MODE_SPIRIT_HO, 2, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.mode) + " with " + std::to_string(c.namesLeft));
        game->GameMode = c.mode;
        ListNamesLeft(c.namesLeft);
        EXPECT_EQ(*Arms(*door, 50).rbegin() > 0, c.glints);
    }
    game->GameMode = OGameManager::GAME_MODE_ADVENTURE;
    // Back in adventure mode, hiding the object is enough to stop every arm.
    door->SetVisible(false, false, false);
    EXPECT_EQ(Span(Arms(*door, 50)), "0..0") << "an invisible object";
}

TEST_F(ObjectGlints, TheStarAppearsOnTheMaskWhenTheCountdownEnds) {
    const struct {
        const char* proto;
        EntityState state;
        const char* star;
    } kCases[] = {{"thing", ENTITY_STATE_ACTUATION, "effect_star_object"},
                  {"thing", ENTITY_STATE_MAGNIFIER_TO_HOG, "effect_star_hog"},
                  {"lamp", ENTITY_STATE_MAGNIFIER_TO_MINIGAME, "effect_star_hog_background"}};
    // Each case ticks once to arm the countdown, then ticks down to one tick left, checks that no
    // star exists yet, and spawns the star with the last tick.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.star);
        OObject* object = Make(c.proto, "thing", c.state, OVector2(50, 60));
        object->Tick(++tick, GAME_TICK_FPS);
        // The loop stops at left == 1, which leaves exactly one tick before the countdown ends.
        for (uint64_t left = object->EffectTimeTicks; left > 1; --left) object->Tick(++tick, GAME_TICK_FPS);
        // CountOf is asked under both states, so a star that exists in either one fails the check.
        EXPECT_EQ(CountOf(c.star, ENTITY_STATE_INVALID) + CountOf(c.star, ENTITY_STATE_NOT_CLICKABLE), 0);
        object->Tick(++tick, GAME_TICK_FPS);
        OEntity* star = nullptr;
        // The star is looked up among the first 200 dumb entities by its prototype name.
        for (int32_t i = 0; i < 200 && !star; ++i)
            if (OEntity* entity = world->GetEntityByID(ENTITY_CLASS_DUMB, i); entity && entity->Proto->Name == c.star)
                star = entity;
        ASSERT_NE(star, nullptr);
        // On the 4 x 4 mask, not on the 2 x 2 selection.
        EXPECT_TRUE(star->Pos.x >= 50.0f && star->Pos.x < 54.0f) << star->Pos.x;
        EXPECT_TRUE(star->Pos.y >= 60.0f && star->Pos.y < 64.0f) << star->Pos.y;
        // Deleting the star and the object keeps the next case's search from finding this star.
        star->DelayedDelete();
        object->DelayedDelete();
        world->DeletePendingEntities();
    }
}

}  // namespace
