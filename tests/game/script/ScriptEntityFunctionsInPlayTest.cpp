// The entity functions of the game-play scripts on real objects: sprite
// models with their transformations, and drags in the location and in its
// close-up.
#include <gtest/gtest.h>

#include <string>

#include "_sdk/luakit/State.h"
#include "engine/core/OTransformationManager.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/main/OModel.h"
#include "game/script/OScriptSystem.h"
#include "tests/game/entity/ObjectPlayFixture.h"

namespace {

class EntityFunctionsInPlay : public testsupport::ObjectPlayFixture {
protected:
    EntityFunctionsInPlay() {
        ObjectProto("thing", Sprite("base", 10, 10) + Selection());
        Home.Write("data/play_transformations.xml",
                   "<transformations><t id=\"sway\" transformation_anchor_point_x=\"0\" "
                   "transformation_anchor_point_y=\"0\"><c id=\"opacity\" interpolation_type=\"linear\">"
                   "<p x=\"0\" y=\"1\"/><p x=\"1\" y=\"0\"/></c></t></transformations>");
        OTransformationResources::G()->Load("play_transformations.xml", true);
        Events();
    }
    void Run(const std::string& code) {
        luakit::State* lua = OScriptSystem::G()->GetLuaState();
        ASSERT_EQ(lua->runString(code.c_str()), 0) << lua->errorMessage();
    }
    // An object of the world, made while it stands in for the active one.
    OObject* MakeIn(const char* worldID, const char* scriptID, EntityState state, OVector2 pos) {
        IWorld* active = world;
        world = game->GetLogic()->GetWorld(worldID);
        OObject* made = Make("thing", scriptID, state, pos);
        world = active;
        return made;
    }
    static uint32_t Transformations(OObject& object) {
        const auto& elements = static_cast<OModel*>(object.Model)->GetModelElementCollection();
        const OIdx base = object.GetProto()->MapIndices.BaseMapIdx;
        const OTransformationManager* manager =
        static_cast<OModel::sSpriteData*>(elements[base])->Sprite->GetTransformations();
        return manager ? manager->GetNumTransformations() : 0u;
    }
};

// An empty transformation id sets none: the whole model or the part loses
// its transformation; adding or removing it changes nothing.
TEST_F(EntityFunctionsInPlay, AnEmptyTransformationIdSetsNone) {
    OObject* lid = Make("thing", "lid", ENTITY_STATE_CLICKABLE);
    Run("_SetEntityTransformation('a', 'lid', 'sway')");
    EXPECT_EQ(Transformations(*lid), 1u);
    Run("_SetEntityTransformation('a', 'lid', '')");
    EXPECT_EQ(Transformations(*lid), 0u);

    Run("_HandleEntityTransformationOneModelPart('a', 'lid', 'base', 'sway', 'set')");
    EXPECT_EQ(Transformations(*lid), 1u);
    Run("_HandleEntityTransformationOneModelPart('a', 'lid', 'base', '', 'add')"
        "_HandleEntityTransformationOneModelPart('a', 'lid', 'base', '', 'remove')");
    EXPECT_EQ(Transformations(*lid), 1u);
    Run("_HandleEntityTransformationOneModelPart('a', 'lid', 'base', '', 'set')");
    EXPECT_EQ(Transformations(*lid), 0u);
    EXPECT_TRUE(setup.log.Warnings().empty()) << ::testing::PrintToString(setup.log.Warnings());
}

// The close-up and the location number their objects alike: a script that
// moves or cancels the location's namesake of the object dragged in the
// close-up leaves that drag alone.
TEST_F(EntityFunctionsInPlay, OnlyTheObjectReallyDraggedFinishesOrCancelsItsDrag) {
    game->SetActiveNook("n");
    OObject* post = MakeIn("a", "post", ENTITY_STATE_CLICKABLE, OVector2(300, 300));
    OObject* wood = MakeIn("n", "wood", ENTITY_STATE_PICKUP_TO_CURSOR, OVector2(100, 100));
    ASSERT_EQ(post->EntityID, wood->EntityID);
    wood->OnMouseDown(OVector2(105, 105));
    ASSERT_EQ(game->RelocatedEntityID, wood->EntityID);
    Events();

    Run("_SetEntityPosition('a', 'post', 5, 6) _CancelEntityRelocate('a', 'post')");
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(post->Pos, OVector2(5, 6));
    EXPECT_EQ(post->GetState(), ENTITY_STATE_CLICKABLE);
    EXPECT_EQ(game->RelocatedEntityID, wood->EntityID) << "the drag goes on";
    EXPECT_EQ(wood->GetRelocateOriginalPos(), OVector2(100, 100));

    Run("_SetEntityPosition('n', 'wood', 7, 8)");
    EXPECT_EQ(Events(), "OnObjectRelocateFinished_wood not_clickable wood 0;");
    EXPECT_EQ(wood->Pos, OVector2(7, 8));
    EXPECT_EQ(game->RelocatedEntityID.Index, -1);

    wood->OnMouseDown(OVector2(8, 9));
    Events();
    Run("_CancelEntityRelocate('a', 'post')");
    EXPECT_EQ(game->RelocatedEntityID, wood->EntityID);
    Run("_CancelEntityRelocate('n', 'wood')");
    EXPECT_EQ(Events(), "OnObjectRelocateCancelled_wood not_clickable wood 0;");
    EXPECT_EQ(wood->Pos, OVector2(7, 8));
    EXPECT_EQ(game->RelocatedEntityID.Index, -1);
}

}  // namespace
