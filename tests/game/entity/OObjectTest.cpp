/*
 * Tests OObject on a WorldFixture. Each test writes model files, registers an OObjectProto for
 * them and builds the entity from a catalogue description. It then checks the object's anchor,
 * which model maps are active, its transformations, its fading hide, its mouse hit test, its saved
 * record and its effect warnings. Proto must run before Make for the same name, because Make asks
 * the catalogue for that prototype's description. Every object made here gets the script ID "o",
 * which appears in the warning texts the last test matches.
 */
#include "game/entity/OObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OTransformationManager.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/main/OModel.h"
#include "tests/game/world/WorldFixture.h"

namespace {

// Builds the XML of a sprite of the given size, cut from the top-left of images/a.png with no
// offset; the anchor cases steer the anchor through this size.
std::string Sprite(const std::string& id, int32_t width, int32_t height) {
    return "<sprite id=\"" + id + "\" image=\"images/a.png\" x=\"0\" y=\"0\" w=\"" + std::to_string(width) + "\" h=\"" +
           std::to_string(height) + "\" offset_x=\"0\" offset_y=\"0\"/>";
}
// Builds a pixel_map with no image. Named "selection" it takes part in the anchor fallback; under
// any other name the fallback ignores it, as the "bare" case shows.
std::string Map(const std::string& id, int32_t width, int32_t height) {
    return "<pixel_map id=\"" + id + "\" w=\"" + std::to_string(width) + "\" h=\"" + std::to_string(height) + "\"/>";
}

class OObjectTest : public testsupport::WorldFixture {
protected:
    OObjectTest() {
        // Every sprite reads images/a.png, so the fixture supplies it as one opaque pixel.
        data.Write("images/a.png", testsupport::ModelDataFolder::MaskPng(1, 1, {true}));
        // A 2 x 2 selection with its right column transparent.
        data.Write("images/sel.png", testsupport::ModelDataFolder::MaskPng(2, 2, {true, false, true, false}));
    }

    // Writes the model file and registers an object prototype using it, in model collection 2 on
    // layer 0; call it before Make for that name.
    void Proto(const std::string& name, const std::string& model) {
        data.WriteModel(name, model);
        MakeProto<OObjectProto>(name, "<general class=\"OObjectProto\" model=\"" + name +
                                          "\" model_collection_id=\"2\" layer=\"0\"/>");
    }
    // Creates the object from the catalogue's description at the given position with script ID
    // "o", and returns the world's pointer to it; the world owns the object.
    OObject* Make(const char* proto, OVector2 pos = OVector2()) {
        std::unique_ptr<OEntity::sDesc> desc(OProtoCatalog::G()->CreateDesc(proto));
        desc->Pos = pos;
        desc->ScriptID = "o";
        return static_cast<OObject*>(world->Get(OEntity::CreateFromDesc(*desc, world.get())));
    }
    static bool Active(OObject& object, OIdx idx) { return object.Model->IsActive(idx); }
};

TEST_F(OObjectTest, TheAnchorFallsBackFromPivotToHintNodeBaseSelectionAndPosition) {
    Proto("pivoted", Sprite("base", 10, 6) + "<node id=\"pivot\" x=\"1\" y=\"1\" dir=\"0\"/>");
    Proto("hinted", Sprite("base", 10, 6) + "<node id=\"hint\" x=\"3\" y=\"4\" dir=\"0\"/>");
    Proto("based", Sprite("base", 10, 6) + Map("selection", 4, 2));
    Proto("selected", Map("selection", 4, 2));
    Proto("bare", Map("other", 4, 2));
    // Each object sits at (100, 200). A pivot node leaves the position unchanged. A hint node adds
    // its own (3, 4). Without either, half of the 10 x 6 base sprite gives (105, 203). Without a
    // base, half of the 4 x 2 selection gives (102, 201). With none of these the position stands.
    const struct {
        const char* proto;
        OVector2 anchor;
    } kCases[] = {{"pivoted", {100, 200}}, {"hinted", {103, 204}}, {"based", {105, 203}},
                  {"selected", {102, 201}}, {"bare", {100, 200}}};
    for (const auto& c : kCases) EXPECT_EQ(Make(c.proto, OVector2(100, 200))->GetPos(), c.anchor) << c.proto;
}

TEST_F(OObjectTest, TheDragLookStaysHiddenWhileTheObjectShowsOrFades) {
    Proto("lever", Sprite("base", 4, 4) + Sprite("relocate_base", 4, 4) + Sprite("light", 4, 4));
    OObject* lever = Make("lever");
    const OObjectProto::sMapIndices& m = lever->GetProto()->MapIndices;
    EXPECT_TRUE(Active(*lever, m.BaseMapIdx));
    // relocate_base is the drag look of base, and it starts inactive.
    EXPECT_FALSE(Active(*lever, m.RelocateBaseMapIdx));
    // No relocate_light: the light is its own drag look and stays on.
    EXPECT_TRUE(Active(*lever, m.LightMapIdx));
    // Showing the object again with every flag set must not switch the drag look on.
    lever->SetVisible(true, true, true);
    EXPECT_FALSE(Active(*lever, m.RelocateBaseMapIdx));
}

TEST_F(OObjectTest, ScriptedMotionLeavesTheDragLookAlone) {
    data.Write("transformations.xml",
               "<transformations><t id=\"sway\" transformation_anchor_point_x=\"0\" transformation_anchor_point_y=\"0\">"
               "<c id=\"opacity\" interpolation_type=\"linear\"><p x=\"0\" y=\"1\"/><p x=\"1\" y=\"0\"/></c></t>"
               "</transformations>");
    OTransformationResources::New()->Load("transformations.xml", true);
    Proto("lever", Sprite("base", 4, 4) + Sprite("relocate_base", 4, 4));
    OObject* lever = Make("lever");
    // The lambda counts the transformations on one model part's sprite, reading 0 when that sprite
    // has no transformation manager yet.
    const auto& elements = static_cast<OModel*>(lever->Model)->GetModelElementCollection();
    const auto transformations = [&](OIdx idx) {
        const OTransformationManager* manager = static_cast<OModel::sSpriteData*>(elements[idx])->Sprite->GetTransformations();
        return manager ? manager->GetNumTransformations() : 0u;
    };
    const OObjectProto::sMapIndices& m = lever->GetProto()->MapIndices;
    // Adding and setting a transformation must both reach only the base sprite: after each call
    // base has one and relocate_base has none.
    lever->AddTransformation("sway");
    EXPECT_EQ(transformations(m.BaseMapIdx), 1u);
    EXPECT_EQ(transformations(m.RelocateBaseMapIdx), 0u);
    lever->SetTransformation("sway");
    EXPECT_EQ(transformations(m.BaseMapIdx), 1u);
    EXPECT_EQ(transformations(m.RelocateBaseMapIdx), 0u);
    // The world goes first, so its objects are gone before the catalogue is deleted, and the
    // transformation resources are deleted last.
    world.reset();
    OProtoCatalog::Delete();
    OTransformationResources::Delete();
}

TEST_F(OObjectTest, AFadingHideWithoutUpdatingHiddenStillEndsAsAGhost) {
    Proto("door", Sprite("base", 4, 4));
    OObject* door = Make("door");
    RunUntil(1);
    door->SetVisible(false, false, false);
    EXPECT_FALSE(door->Hidden) << "a hide without fade leaves the ghost flag alone";
    // Shows the object again, then hides it with a fade and the third argument false. From tick 1
    // the base stays shown through tick 60. By tick 61 the fade has ended, Hidden is set anyway
    // and the fade timer is gone.
    door->SetVisible(true, false, true);
    door->SetVisible(false, true, false);
    RunUntil(60);
    EXPECT_FALSE(door->Hidden);
    EXPECT_TRUE(Active(*door, door->GetProto()->MapIndices.BaseMapIdx)) << "still showing its fade";
    RunUntil(61);
    EXPECT_TRUE(door->Hidden);
    EXPECT_FALSE(Active(*door, door->GetProto()->MapIndices.BaseMapIdx));
    EXPECT_TRUE(door->FadeOutTimer.IsNotValid());
}

TEST_F(OObjectTest, OnlyAClickableObjectIsHitAndOnlyOnItsOpaquePixels) {
    // sel.png is 2 x 2 with only its left column opaque. With the object at (10, 10), the point
    // (10.5, 10.5) lands on an opaque pixel and (11.5, 10.5) on a transparent one; (30, 30) misses
    // the map entirely.
    Proto("wheel", Sprite("base", 2, 2) + "<pixel_map id=\"selection\" image=\"images/sel.png\"/>");
    OObject* wheel = Make("wheel", OVector2(10, 10));
    wheel->Model->SetImagesLoaded(true);
    EXPECT_FALSE(wheel->IsMouseOver(OVector2(10.5f, 10.5f))) << "not clickable";
    // Only after entering the actuation state does the object count as clickable; before that,
    // even an opaque pixel misses.
    wheel->SetState(ENTITY_STATE_ACTUATION);
    EXPECT_TRUE(wheel->IsMouseOver(OVector2(10.5f, 10.5f)));
    EXPECT_FALSE(wheel->IsMouseOver(OVector2(11.5f, 10.5f)));
    EXPECT_FALSE(wheel->IsMouseOver(OVector2(30, 30)));
}

TEST_F(OObjectTest, TheRecordKeepsClicksCountdownAndARunningFade) {
    Proto("key", Sprite("base", 4, 4));
    OObject* saved = Make("key");
    RunUntil(2);
    // Starts a fade-out at tick 2, so a running FadeOutTimer goes into the record together with
    // the clicked flag and the effect ticks.
    saved->SetVisible(false, true, true);
    saved->SetAlreadyClicked(true);
    saved->EffectTimeTicks = 77;
    const std::string bytes = SaveBytes([&](OGameSaver& saver) { saved->SaveGamePlay(saver); });

    OObject* loaded = Make("key");
    // The loaded object takes the saved one's entity ID before loading; LoadBytes returns an empty
    // string when loading succeeds.
    loaded->EntityID = saved->EntityID;
    EXPECT_EQ(LoadBytes(bytes, [&](OGameSaver& saver) { loaded->LoadGamePlay(saver); }), "");
    EXPECT_TRUE(loaded->IsAlreadyClicked());
    EXPECT_EQ(loaded->EffectTimeTicks, 77u);
    EXPECT_EQ(loaded->FadeOutTimer, saved->FadeOutTimer);
    EXPECT_FALSE(loaded->Visible);
    // Saving the loaded object again must give the same bytes, so nothing is lost in the round
    // trip.
    EXPECT_EQ(SaveBytes([&](OGameSaver& saver) { loaded->SaveGamePlay(saver); }), bytes);
    loaded->FadeOutTimer = -1;  // the timer is the saved object's
}

}  // namespace

namespace {

// Unlike a decoration, an object names an unknown effect and calls a wrong
// effect mode a plain mode.
TEST_F(OObjectTest, AnObjectReportsUnknownEffectsAndTheirModes) {
    Proto("lamp", Sprite("base", 4, 4));
    OObject* lamp = Make("lamp");
    const struct {
        const char* effect;
        const char* mode;
        const char* warning;
    } kCases[] = {{"nothing", "play", "Not valid effectID: nothing (ScriptID: o)"},
                  {"base", "explode", "Not valid modeID: explode (ScriptID: o)"}};
    for (const auto& c : kCases) {
        // Each call must add exactly one warning, counted against the log's size before the call,
        // and that newest warning must carry the expected text with the script ID.
        const size_t before = setup.log.Warnings().size();
        lamp->HandleEffect(c.effect, c.mode);
        const std::vector<std::string> warnings = setup.log.Warnings();
        ASSERT_EQ(warnings.size(), before + 1) << c.warning;
        EXPECT_NE(warnings.back().find(c.warning), std::string::npos) << warnings.back();
    }
}

}  // namespace
