/*
 * Tests the model handling that the base OEntity gives every entity, using an object prototype
 * "thing" with a 10x8 base map, a pivot at (4, 6), collection 4 and layer 7. Make overrides the
 * description's collection and layer, and MakeRecording builds an entity from a RecordingProto,
 * which has no model. SaveBase and LoadBase call OEntity's own SaveGamePlay and LoadGamePlay, so
 * only the base record is written and read. The tests cover the fallback to the prototype's
 * collection and layer, the angle record and its pivot, the round trip of the base record and the
 * errors a mismatched record reports.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/_include/IModel.h"
#include "game/entity/OEntity.h"
#include "game/entity/OObject.h"
#include "game/entity/OObjectProto.h"
#include "tests/game/world/RecordingEntity.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/ModelDataFolder.h"

namespace {

// Objects stand in for every kind with a model: the base does the work.
class OEntityModelTest : public testsupport::WorldFixture {
protected:
    OEntityModelTest() {
        data.WriteModel("thing", "<pixel_map id=\"base\" w=\"10\" h=\"8\"/><node id=\"pivot\" x=\"4\" y=\"6\" dir=\"0\"/>");
        MakeProto<OObjectProto>("thing",
                                "<general class=\"OObjectProto\" model=\"thing\" model_collection_id=\"4\" layer=\"7\"/>");
    }

    OEntity* Make(int32_t modelCollectionID, int32_t layer) {
        std::unique_ptr<OEntity::sDesc> desc(OProtoCatalog::G()->CreateDesc("thing"));
        desc->ModelCollectionID = modelCollectionID;
        desc->Layer = layer;
        return world->Get(OEntity::CreateFromDesc(*desc, world.get()));
    }
    OEntity* MakeRecording() {
        OEntity::sDesc desc;
        desc.Proto = &recording;
        return world->Get(OEntity::CreateFromDesc(desc, world.get()));
    }
    std::string SaveBase(OEntity& entity) {
        return SaveBytes([&](OGameSaver& saver) { entity.OEntity::SaveGamePlay(saver); });
    }
    std::string LoadBase(OEntity& entity, const std::string& bytes) {
        return LoadBytes(bytes, [&](OGameSaver& saver) { entity.OEntity::LoadGamePlay(saver); });
    }

    testsupport::RecordingProto recording;
};

TEST_F(OEntityModelTest, ADescriptionWithoutCollectionOrLayerTakesThePrototypes) {
    // Collection 0 and -1 fall back to the prototype's 4 and INVALID_LAYER to its 7, while layers
    // 0 and -9999 are kept, so for the layer only INVALID_LAYER counts as unset.
    const struct {
        int32_t descCollection, descLayer, collection, layer;
    } kCases[] = {{0, INVALID_LAYER, 4, 7}, {2, 0, 2, 0}, {-1, -9999, 4, -9999}};
    for (const auto& c : kCases) {
        OEntity* entity = Make(c.descCollection, c.descLayer);
        EXPECT_EQ(entity->ModelCollectionID, c.collection) << c.descCollection;
        EXPECT_EQ(entity->Layer, c.layer) << c.descLayer;
        // The model receives the same collection and layer as the entity.
        EXPECT_EQ(entity->Model->GetModelCollectionID(), c.collection);
        EXPECT_EQ(entity->Model->GetLayer(), c.layer);
    }
}

TEST_F(OEntityModelTest, TheAngleRecordIsMadeOnceAndTurnsAboutThePivot) {
    OEntity* entity = Make(0, INVALID_LAYER);
    // No angle has been set, so it reads 0 before any record exists.
    EXPECT_EQ(entity->GetAngle(), 0.0f);
    // 370 degrees reads back as 10, and -190 below as 170, both folded into the range 0 to 360.
    entity->SetAngle(370.0f);
    const IImage::sBlitExParameters* record = entity->BlitExParameters.get();
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(entity->GetAngle(), 10.0f);
    entity->SetAngle(-190.0f);
    // The second angle reuses the record made by the first.
    EXPECT_EQ(entity->BlitExParameters.get(), record);
    EXPECT_FLOAT_EQ(entity->GetAngle(), 170.0f);
    EXPECT_TRUE(record->UsePivotPos);
    // The pivot comes from the model's node at (4, 6), and the base pixel map leaves the centre
    // offset empty.
    EXPECT_EQ(record->PivotPos, OVector2(4.0f, 6.0f));
    EXPECT_TRUE(record->CenterPosDelta.IsNull());
}

// A sprite works out its centre offset from the pivot itself and refuses a
// record that already carries one.
TEST_F(OEntityModelTest, ASpriteTurnsAboutTheModelsPivot) {
    data.Write("images/a.png", testsupport::ModelDataFolder::MaskPng(1, 1, {true}));
    data.WriteModel("wheel",
                    "<sprite id=\"base\" image=\"images/a.png\" x=\"0\" y=\"0\" w=\"10\" h=\"6\" offset_x=\"0\" "
                    "offset_y=\"0\"/><node id=\"pivot\" x=\"4\" y=\"2\" dir=\"0\"/>");
    MakeProto<OObjectProto>("wheel", "<general class=\"OObjectProto\" model=\"wheel\" model_collection_id=\"4\" layer=\"7\"/>");
    std::unique_ptr<OEntity::sDesc> desc(OProtoCatalog::G()->CreateDesc("wheel"));
    OEntity* wheel = world->Get(OEntity::CreateFromDesc(*desc, world.get()));
    // Turned twice, so the second turn meets the record the first one created.
    wheel->SetAngle(30.0f);
    wheel->SetAngle(60.0f);
    EXPECT_FLOAT_EQ(wheel->GetAngle(), 60.0f);
    EXPECT_TRUE(wheel->BlitExParameters->CenterPosDelta.IsNull());
}

TEST_F(OEntityModelTest, TheBaseRecordComesBackWithOrWithoutAnAngle) {
    for (bool angle : {true, false}) {
        OEntity* saved = Make(3, 5);
        saved->SetPos(12.5f, -3.0f);
        if (angle) saved->SetAngle(45.0f);
        saved->SetState(ENTITY_STATE_QUESTION);
        saved->Hidden = true;
        saved->Visible = false;
        saved->ScriptID = "door";
        // The tick stamps LastTick with 41, which the record carries.
        saved->Tick(41, GAME_TICK_FPS);
        const std::string bytes = SaveBase(*saved);

        // The loading entity starts with the prototype's collection 4 and layer 7, so 3 and 5 can
        // only come from the record.
        OEntity* loaded = Make(0, INVALID_LAYER);
        // A record loads into the entity of the slot it names.
        loaded->EntityID = saved->EntityID;
        EXPECT_EQ(LoadBase(*loaded, bytes), "");
        EXPECT_EQ(loaded->Pos, OVector2(12.5f, -3.0f));
        // An angle record is only made on loading when the saved entity had one.
        EXPECT_EQ(loaded->BlitExParameters != nullptr, angle);
        EXPECT_FLOAT_EQ(loaded->GetAngle(), angle ? 45.0f : 0.0f);
        EXPECT_EQ(loaded->State, ENTITY_STATE_QUESTION);
        EXPECT_TRUE(loaded->Hidden);
        EXPECT_FALSE(loaded->Visible);
        EXPECT_EQ(loaded->LastTick, 41u);
        EXPECT_EQ(loaded->ModelCollectionID, 3);
        EXPECT_EQ(loaded->Layer, 5);
        EXPECT_EQ(loaded->EntityID, saved->EntityID);
        EXPECT_EQ(loaded->ScriptID, "door");
        EXPECT_EQ(loaded->Model->GetLayer(), 5);
        // Writing the loaded entity again gives the same bytes.
        EXPECT_EQ(SaveBase(*loaded), bytes);
    }
}

TEST_F(OEntityModelTest, ARecordThatDoesNotMatchTheEntityThrowsItsText) {
    OEntity* withModel = Make(0, INVALID_LAYER);
    OEntity* withoutModel = MakeRecording();
    // Each stands in the other's slot, so the model is what differs.
    withModel->EntityID = withoutModel->EntityID = OEntity::sEntityID(ENTITY_CLASS_OBJECT, 0);
    EXPECT_EQ(LoadBase(*withModel, SaveBase(*withoutModel)),
              "OEntity::LoadGamePlay - There is a Model in the Entity, but not saved.");
    EXPECT_EQ(LoadBase(*withoutModel, SaveBase(*withModel)),
              "OEntity::LoadGamePlay - There is not a Model in the Entity, but there is a Model in the SaveGame.");
    // Replacing the record's first three bytes with "[\r\n" makes the loader report "Missing
    // marker".
    EXPECT_EQ(LoadBase(*withModel, "[\r\n" + SaveBase(*withModel).substr(3)), "Missing marker");
    OEntity* other = Make(0, INVALID_LAYER);
    // other holds a different EntityID from the one in withModel's record, so the load fails on
    // the entity id.
    EXPECT_EQ(LoadBase(*other, SaveBase(*withModel)), "OEntity Loading error: entity id");
}

}  // namespace
