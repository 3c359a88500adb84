/*
 * Tests the scene's model collections and line groups, using real model prototypes loaded from a
 * temporary data folder. The fixture writes a four-column picture and four one-sprite models, each
 * drawing its own column. Parsing the recorded blits of that shared picture therefore tells which
 * model drew and where. Models made through Make are kept, deleted by the fixture's destructor,
 * and then every prototype's reference count is expected back at 0. The tests cover draw order
 * within and across collections, when a collection re-sorts, warnings for invalid collection ids
 * and line group indices, the line shapes, and the panics on misuse.
 */
#include "engine/main/OScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/_include/IImage.h"
#include "engine/_include/IModel.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/main/OModelProto.h"
#include "tests/support/Death.h"
#include "tests/support/FakeEngine.h"
#include "tests/support/ModelDataFolder.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/LogCapture.h"

namespace {

using Strings = std::vector<std::string>;

// Models "m0" to "m3", one sprite each; sprite k draws the one-pixel column
// k of the shared picture, so a draw tells which model made it. The sprite
// offset keeps models at small negative positions on screen.
constexpr int32_t kNamedProtos = 4;
// This equals offset_x and offset_y of the written models; Draws subtracts it to recover the draw
// position.
constexpr float kSpriteOffset = 100;

class OSceneTest : public ::testing::Test {
protected:
    OSceneTest() {
        data.Write("images/a.png", testsupport::ModelDataFolder::MaskPng(4, 1, {true, true, true, true}));
        for (int32_t k = 0; k < kNamedProtos; ++k) {
            const std::string name = "m" + std::to_string(k);
            data.WriteModel(name, "<sprite image=\"images/a.png\" x=\"" + std::to_string(k) +
                                      "\" y=\"0\" w=\"1\" h=\"1\" offset_x=\"100\" offset_y=\"100\"/>");
            protos[k] = std::make_unique<OModelProto>();
            EXPECT_TRUE(protos[k]->Load(name.c_str()));
            // The fake engine's prototype slots are what the first argument of CreateModel
            // indexes.
            engine().modelProtos[k] = protos[k].get();
        }
    }
    ~OSceneTest() override {
        // DeleteModel nulls each entry through the reference. Entries a test has already deleted
        // are null and are ignored.
        for (IModel*& model : models) scene.DeleteModel(model);
        for (auto& proto : protos) EXPECT_EQ(proto->GetRefCount(), 0);
    }

    static testsupport::FakeEngine& engine() { return *static_cast<testsupport::FakeEngine*>(gEngine); }

    // A model whose every element is active, kept for deletion at the end;
    // "m<k>" for the k-th of the test, cycling through the named ones.
    IModel* Make(int32_t collection, float x = 0, float y = 0, int32_t layer = 0) {
        // The k-th model made uses prototype k mod 4, so in creation order the names run m0, m1,
        // m2, m3, m0, and so on.
        IModel* model = MakeIn(scene, collection, int32_t(models.size()) % kNamedProtos);
        if (!model) return nullptr;
        model->SetLayer(layer);
        model->SetPos(x, y);
        models.push_back(model);
        return model;
    }
    static IModel* MakeIn(OScene& in, int32_t collection, int32_t proto) {
        IModel* model = in.CreateModel(proto, collection);
        if (model) model->SetActive(-2, true);
        return model;
    }
    // Every draw of the sprites' picture since the last call, as
    // "m<k> x y" with the draw position of the model.
    Strings Draws() {
        Strings draws;
        for (const std::string& call : Graphic().calls) {
            float sx = 0, dx = 0, dy = 0;
            // Only blit calls fill all three values; %*g skips the source y, width and height. The
            // source x is the sprite's column, which names the model.
            if (std::sscanf(call.c_str(), "blitRegionBlendedF %g %*g %*g %*g %g %g", &sx, &dx, &dy) != 3) continue;
            char line[64];
            std::snprintf(line, sizeof line, "m%d %g %g", int(sx), dx - kSpriteOffset, dy - kSpriteOffset);
            draws.push_back(line);
        }
        // Clearing makes the next call return only newer draws.
        Graphic().calls.clear();
        return draws;
    }
    Strings Render(OScene& in, const OVector2& drawPos) {
        // Draws left over from earlier renders are discarded, so the result holds only this frame.
        Draws();
        in.Render(drawPos);
        return Draws();
    }
    // The names of the models in the order the next frame draws them.
    Strings Drawn() { return Names(Render(scene, OVector2(0, 0))); }
    static Strings Names(const Strings& draws) {
        Strings names;
        for (const std::string& line : draws) names.push_back(line.substr(0, line.find(' ')));
        return names;
    }
    testsupport::FakeGraphic& Graphic() {
        // All four sprites share one picture, so the sprite of prototype 0, its element 1, leads
        // to the graphic that every draw goes to.
        const auto* sprite = static_cast<const OModelProto::sSpriteProtoData*>(protos[0]->GetElementCollection()[1]);
        IImage* image = OResourceManager::G()->GetImage(sprite->spriteProto->ImageIdx);
        return *static_cast<testsupport::FakeGraphic*>(image->GetKGraphic());
    }
    size_t Count(const std::string& text) const {
        size_t n = 0;
        // This counts lines containing the text, so a line containing it twice counts once.
        for (const std::string& line : log.Lines()) n += line.find(text) != std::string::npos;
        return n;
    }
    const std::vector<OScene::sLine>& Lines(OIdx group) { return scene.LineGroupCollection[group]->Lines; }

    testsupport::LogCapture log;
    testsupport::ModelDataFolder data;
    std::unique_ptr<OModelProto> protos[kNamedProtos];
    OScene scene;
    std::vector<IModel*> models;
};

TEST_F(OSceneTest, DrawOrderIsLayerThenYThenXWithinTheTolerance) {
    struct Case {
        const char* name;
        float ax, ay;
        int32_t aLayer;
        float bx, by;
        int32_t bLayer;
        Strings order;
    };
    // a and b are m0 and m1. In the third case the y values differ by 0.0000005, which is within
    // the tolerance, so b's smaller x of 200 goes first. In the fourth case they differ by 1, so y
    // decides.
    const Case kCases[] = {
        {"layer first", 0, 0, 1, 0, 100, 0, {"m1", "m0"}},
        {"smaller y first", 0, 10, 0, 0, 5, 0, {"m1", "m0"}},
        {"y within 0.000001 lets x decide", 300, 0.5f, 0, 200, 0.5000005f, 0, {"m1", "m0"}},
        {"x decides only between equal y", 100, 1, 0, 200, 2, 0, {"m0", "m1"}},
        {"equal positions keep slot order", 7, 7, 2, 7, 7, 2, {"m0", "m1"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        OScene local;
        IModel* a = MakeIn(local, 1, 0);
        IModel* b = MakeIn(local, 1, 1);
        a->SetLayer(c.aLayer);
        a->SetPos(c.ax, c.ay);
        b->SetLayer(c.bLayer);
        b->SetPos(c.bx, c.by);
        EXPECT_EQ(Names(Render(local, OVector2(0, 0))), c.order);
        // Both models are deleted before local goes out of scope, because its destructor asserts
        // empty collections.
        local.DeleteModel(a);
        local.DeleteModel(b);
    }
}

TEST_F(OSceneTest, EqualPositionsDrawByCollectionSlotNotByCreation) {
    Make(1, 5, 5);
    Make(1, 5, 5);
    Make(1, 5, 5);
    // All three share position and layer, so slot order 0, 1, 2 decides.
    EXPECT_EQ(Drawn(), (Strings{"m0", "m1", "m2"}));
    scene.DeleteModel(models[0]);
    // DeleteModel nulls the vector entry through the reference, so the fixture's destructor skips
    // it.
    EXPECT_EQ(models[0], nullptr);
    // Takes the freed slot 0 and, never moved, draws last.
    IModel* reused = MakeIn(scene, 1, 3);
    models.push_back(reused);
    EXPECT_EQ(reused->GetIndex(), 0);
    EXPECT_EQ(Drawn(), (Strings{"m1", "m2", "m3"}));
    reused->SetPos(5, 5);
    // The move marks the collection for sorting, and with equal positions slot 0 now goes first.
    EXPECT_EQ(Drawn(), (Strings{"m3", "m1", "m2"}));
}

TEST_F(OSceneTest, ANewModelDrawsLastUntilAModelOfItsCollectionMoves) {
    IModel* a = Make(1, 0, 10);
    Make(1, 0, 20);
    EXPECT_EQ(Drawn(), (Strings{"m0", "m1"}));
    // Created after the sort and never moved: appended, no re-sort.
    models.push_back(MakeIn(scene, 1, 2));
    EXPECT_EQ(Drawn(), (Strings{"m0", "m1", "m2"}));
    // Setting an unchanged position still marks the collection, and the re-sort puts m2 first.
    a->SetPos(0, 10);
    EXPECT_EQ(Drawn(), (Strings{"m2", "m0", "m1"}));
    // Deleting keeps the order of the others.
    scene.DeleteModel(models[1]);
    EXPECT_EQ(Drawn(), (Strings{"m2", "m0"}));
}

TEST_F(OSceneTest, CollectionsDrawInIdOrderAndAHiddenOneKeepsItsModelsAndSortState) {
    Make(3, 0, 50);
    IModel* moved = Make(3, 0, 60);
    Make(1, 0, 99, 7);
    Make(2, 0, 0, -5);
    // Collection 1 draws before 2, and 2 before 3, whatever the layers. m2's layer 7 and m3's
    // layer -5 do not reach across collections.
    EXPECT_EQ(Drawn(), (Strings{"m2", "m3", "m0", "m1"}));

    scene.EnableModelCollectionRender(3, false);
    moved->SetPos(0, 40);
    EXPECT_EQ(Drawn(), (Strings{"m2", "m3"}));
    // NeedsSort is indexed by id minus 1. Entry 2 is collection 3, which the move marked while the
    // collection was hidden.
    EXPECT_TRUE(scene.NeedsSort[2]);
    EXPECT_EQ(scene.GetOrderedModels(3).size(), 2u);

    scene.EnableModelCollectionRender(3, true);
    // Once re-enabled, the collection sorts on render: m1 at y 40 now precedes m0 at y 50, and the
    // mark is cleared.
    EXPECT_EQ(Drawn(), (Strings{"m2", "m3", "m1", "m0"}));
    EXPECT_FALSE(scene.NeedsSort[2]);
}

TEST_F(OSceneTest, ChainsOfNearlyEqualPositionsSortWithinTheListAndDrawEveryModelOnce) {
    // Models whose y values lie within a few tolerances of each other: x
    // decides between near neighbours, y between models further apart, so
    // the order has cycles and is no total order.
    constexpr int kCount = 1000;
    // The seed is fixed and the arithmetic is done in uint32_t, so the positions are the same on
    // every run.
    uint32_t seed = 99;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int i = 0; i < kCount; ++i)
        Make(1, float(next(1000)), 1.0f + float(next(40)) * 1.2e-7f);
    // Every model's draw, by its name and x; the order aside.
    auto expected = [this] {
        Strings lines;
        for (size_t i = 0; i < models.size(); ++i)
            lines.push_back("m" + std::to_string(i % kNamedProtos) + " " +
                            std::to_string(int(models[i]->GetPosition().x)));
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    for (int frame = 0; frame < 20; ++frame) {
        // Moving one model each frame marks the collection, so every frame re-sorts.
        models[next(kCount)]->SetPos(float(next(1000)), 1.0f + float(next(40)) * 1.2e-7f);
        Strings drawn;
        // Only the name and x are kept. Both lists are sorted, so the check asks which models
        // drew, not in what order.
        for (const std::string& line : Render(scene, OVector2(0, 0))) drawn.push_back(line.substr(0, line.rfind(' ')));
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, expected());
    }
}

TEST_F(OSceneTest, ModelsDrawAtTheirPositionPlusTheDrawPosition) {
    Make(1, 10, 20);
    // (10,20) plus (-3.5,100) gives (6.5,120).
    EXPECT_EQ(Render(scene, OVector2(-3.5f, 100)), Strings{"m0 6.5 120"});
}

TEST_F(OSceneTest, AnInvalidCollectionIdWarnsAndFilesTheModelUnderCollectionOne) {
    IModel* inOne = Make(1, 0, -5);
    IModel* stray = MakeIn(scene, 11, 1);
    ASSERT_NE(stray, nullptr);
    // Creating the stray warns three times, twice from GetModelCollection and once from
    // GetOrderedModels, and it is filed under collection 1.
    EXPECT_EQ(Count("Invalid modelCollectionID"), 3u);
    EXPECT_EQ(Count("OScene::GetModelCollection() - Invalid modelCollectionID"), 2u);
    EXPECT_EQ(Count("OScene::GetOrderedModels() - Invalid modelCollectionID"), 1u);
    EXPECT_EQ(stray->GetModelCollectionID(), 11);
    EXPECT_EQ(stray->GetIndex(), 1);
    // ModelCollections is indexed by id minus 1. The stray keeps id 11 but takes slot 1 of
    // collection 1.
    EXPECT_EQ(scene.ModelCollections[0][1], stray);
    EXPECT_EQ(Drawn(), (Strings{"m0", "m1"}));

    // Its moves do not mark collection 1 for sorting.
    stray->SetPos(0, -10);
    EXPECT_EQ(Count("OScene::OnModelRenderParametersChanged() - Invalid modelCollectionID"), 1u);
    // By y the stray would come first, but its move marked nothing, so the order is unchanged.
    EXPECT_EQ(Drawn(), (Strings{"m0", "m1"}));
    inOne->SetPos(0, -5);
    // inOne's move marks collection 1, and the re-sort puts the stray, m1, first.
    EXPECT_EQ(Drawn(), (Strings{"m1", "m0"}));

    const size_t before = Count("Invalid modelCollectionID");
    scene.DeleteModel(stray);
    EXPECT_EQ(stray, nullptr);
    // Deleting the stray warns again while looking up its collection, yet still frees slot 1 of
    // collection 1.
    EXPECT_GT(Count("Invalid modelCollectionID"), before);
    EXPECT_EQ(scene.ModelCollections[0].GetOccupied(), 1);
    EXPECT_EQ(Drawn(), Strings{"m0"});
}

TEST_F(OSceneTest, AnIndexWithoutAPrototypeGivesNoModelAndLeavesNoTrace) {
    const size_t logged = log.Lines().size();
    // Prototype index 9 has no prototype in the fake engine, so no model is made and nothing is
    // logged.
    EXPECT_EQ(scene.CreateModel(9, 2), nullptr);
    EXPECT_EQ(log.Lines().size(), logged);
    EXPECT_EQ(scene.GetModelCollection(2).GetOccupied(), 0);
    EXPECT_TRUE(scene.GetOrderedModels(2).empty());
    scene.Render(OVector2(0, 0));

    IModel* none2 = nullptr;
    // DeleteModel takes the pointer by reference, so a named null variable is passed.
    scene.DeleteModel(none2);  // null is ignored
}

TEST_F(OSceneTest, LineShapes) {
    const OIdx group = scene.CreateLineGroup();
    EXPECT_TRUE(scene.IsLineGroupVisible(group));

    // Radius 0 still adds eight segments, all collapsed onto the centre.
    scene.AddCircle(group, 40, 30, 0, 1, 1, 1, 1);
    ASSERT_EQ(Lines(group).size(), 8u);
    for (const OScene::sLine& line : Lines(group)) {
        EXPECT_FLOAT_EQ(line.X1, 40);
        EXPECT_FLOAT_EQ(line.Y1, 30);
        EXPECT_FLOAT_EQ(line.X2, 40);
        EXPECT_FLOAT_EQ(line.Y2, 30);
    }

    // With a radius it starts at the leftmost point and closes on itself.
    scene.ClearLineGroup(group);
    // With radius 10 around (40,30), the first segment starts at (30,30) and the last ends there
    // within rounding. Each segment starts where the previous one ended.
    scene.AddCircle(group, 40, 30, 10, 1, 1, 1, 1);
    ASSERT_EQ(Lines(group).size(), 8u);
    EXPECT_FLOAT_EQ(Lines(group).front().X1, 30);
    EXPECT_FLOAT_EQ(Lines(group).front().Y1, 30);
    EXPECT_NEAR(Lines(group).back().X2, 30, 1e-4);
    EXPECT_NEAR(Lines(group).back().Y2, 30, 1e-4);
    for (size_t i = 1; i < 8; ++i) EXPECT_FLOAT_EQ(Lines(group)[i].X1, Lines(group)[i - 1].X2);

    scene.ClearLineGroup(group);
    // The shaft runs 10 from (100,200) to (100,210). Each head runs 5 back from the tip at 30
    // degrees: 5 * sin 30 = 2.5 across, and 5 * cos 30 ≈ 4.33 back to y 205.67.
    scene.AddDir(group, 100, 200, 0, 1, 1, 1, 1);
    ASSERT_EQ(Lines(group).size(), 3u);
    const float heads[] = {2.5f, -2.5f};
    EXPECT_FLOAT_EQ(Lines(group)[0].X2, 100);
    EXPECT_FLOAT_EQ(Lines(group)[0].Y2, 210);
    for (int i = 0; i < 2; ++i) {
        const OScene::sLine& head = Lines(group)[size_t(i) + 1];
        EXPECT_FLOAT_EQ(head.X1, 100);
        EXPECT_FLOAT_EQ(head.Y1, 210);
        EXPECT_NEAR(head.X2, 100 + heads[i], 1e-4);
        EXPECT_NEAR(head.Y2, 205.67, 1e-2);
    }

    scene.ClearLineGroup(group);
    scene.AddPoint(group, 10, 20, 1, 1, 1, 1);
    scene.AddRect(group, 1, 2, 3, 4, 2, -1, 0.5f, 7);
    ASSERT_EQ(Lines(group).size(), 6u);
    const float kExpected[6][4] = {{5, 20, 15, 20}, {10, 15, 10, 25}, {1, 2, 3, 2},
                                   {3, 2, 3, 4},    {3, 4, 1, 4},     {1, 4, 1, 2}};
    for (size_t i = 0; i < 6; ++i) {
        const OScene::sLine& l = Lines(group)[i];
        EXPECT_EQ((std::vector<float>{l.X1, l.Y1, l.X2, l.Y2}),
                  (std::vector<float>(kExpected[i], kExpected[i] + 4)))
            << "line " << i;
    }
    // Colour components are clamped to 0 to 1, so 2 becomes 1, -1 becomes 0 and 7 becomes 1.
    const sColor& clamped = Lines(group).back().Color;
    EXPECT_EQ((std::vector<float>{clamped.r, clamped.g, clamped.b, clamped.a}), (std::vector<float>{1, 0, 0.5f, 1}));
}

TEST_F(OSceneTest, InvalidLineGroupIndicesWarnWithTheOperationAndDoNothing) {
    // kept is index 0 and gone is index 1, so the warnings for the deleted group end in 1.
    const OIdx kept = scene.CreateLineGroup();
    const OIdx gone = scene.CreateLineGroup();
    scene.DeleteLineGroup(gone);
    // Each operation on each bad index must warn exactly once, with its own name, and leave the
    // kept group untouched.
    for (OIdx idx : {gone, OIdx(7), OIdx(-1)}) {
        scene.AddPoint(idx, 0, 0, 1, 1, 1, 1);
        scene.AddLine(idx, 0, 0, 1, 1, 1, 1, 1, 1);
        scene.AddCircle(idx, 0, 0, 1, 1, 1, 1, 1);
        scene.AddRect(idx, 0, 0, 1, 1, 1, 1, 1, 1);
        scene.AddDir(idx, 0, 0, 1, 1, 1, 1, 1);
        scene.ClearLineGroup(idx);
        scene.SetLineGroupVisible(idx, true);
        // An invalid group reads as not visible.
        EXPECT_FALSE(scene.IsLineGroupVisible(idx));
        scene.DeleteLineGroup(idx);
    }
    for (const char* operation : {"AddPoint", "AddLine", "AddCircle", "AddRect", "AddDir", "ClearLineGroup",
                                  "SetLineGroupVisible", "IsLineGroupVisible", "DeleteLineGroup"}) {
        const std::string line = std::string("OScene::") + operation + "() - Invalid LineGroup idx: ";
        EXPECT_EQ(Count(line + "1"), 1u) << operation;
        EXPECT_EQ(Count(line + "7"), 1u) << operation;
        EXPECT_EQ(Count(line + "-1"), 1u) << operation;
    }
    EXPECT_TRUE(Lines(kept).empty());
}

TEST_F(OSceneTest, LineGroupsDrawOverTheModelsOnceEnabled) {
    Make(1, 0, 0);
    const OIdx shown = scene.CreateLineGroup();
    const OIdx hidden = scene.CreateLineGroup();
    scene.AddLine(shown, 1, 2, 3, 4, 0.25f, 0.5f, 0.75f, 1);
    scene.AddLine(hidden, 9, 9, 9, 9, 1, 1, 1, 1);
    scene.SetLineGroupVisible(hidden, false);
    EXPECT_FALSE(scene.IsLineGroupVisible(hidden));
    scene.Render(OVector2(100, 200));
    // Render does not create the drawing picture; it stays null until the first
    // EnableLineGroupsRender.
    EXPECT_EQ(scene.DrawingImage, nullptr);

    // The picture is made at the first call, even one that disables.
    scene.EnableLineGroupsRender(false);
    ASSERT_NE(scene.DrawingImage, nullptr);
    EXPECT_EQ(engine().imagesAlive, 2);  // and the sprites' picture
    auto* graphic = static_cast<testsupport::FakeGraphic*>(scene.DrawingImage->GetKGraphic());
    graphic->calls.clear();
    scene.Render(OVector2(100, 200));
    // While disabled, no line is drawn, even though the shown group has one.
    EXPECT_TRUE(graphic->calls.empty());

    scene.EnableLineGroupsRender(true);
    // A second enable reuses the picture, as the unchanged count shows.
    scene.EnableLineGroupsRender(true);
    EXPECT_EQ(engine().imagesAlive, 2);
    EXPECT_EQ(Render(scene, OVector2(100, 200)), Strings{"m0 100 200"});
    // Only the visible group draws. Its line is shifted by the draw position from (1,2)-(3,4) to
    // (101,202)-(103,204), with the colour in r, g, b, a order.
    EXPECT_EQ(graphic->calls, Strings{"drawLineSegment 101 202 103 204 0.25 0.5 0.75 1"});
}

TEST_F(OSceneTest, DeletingTheSceneDeletesItsLineGroupsAndPicture) {
    {
        OScene local;
        local.CreateLineGroup();
        local.EnableLineGroupsRender(true);
        // The count is the local scene's drawing picture plus the fixture's sprite picture.
        EXPECT_EQ(engine().imagesAlive, 2);
    }
    EXPECT_EQ(engine().imagesAlive, 1);
}

using OSceneDeathTest = OSceneTest;

TEST_F(OSceneDeathTest, FatalMisuse) {
    // Ids outside the open range between MODEL_COLLECTION_INVALID and MODEL_COLLECTION_INVALID_MAX
    // panic here, whereas the model calls only warn.
    EXPECT_PANIC(scene.EnableModelCollectionRender(0, true),
                 "Assertion -> modelCollectionID > IScene::MODEL_COLLECTION_INVALID && modelCollectionID < "
                 "IScene::MODEL_COLLECTION_INVALID_MAX <- failed");
    EXPECT_PANIC(scene.EnableModelCollectionRender(11, false), "MODEL_COLLECTION_INVALID_MAX <- failed");
    // The scene's destructor asserts that every collection is empty, and the model in collection 4
    // is never deleted.
    EXPECT_PANIC(
        {
            OScene local;
            local.CreateModel(0, 4);
        },
        "Assertion -> ModelCollection04.GetOccupied\\(\\) == 0 <- failed");
    // Removing the model from its collection directly bypasses the ordered list, which the
    // destructor then finds non-empty.
    EXPECT_PANIC(
        {
            OScene local;
            IModel* model = local.CreateModel(0, 1);
            local.GetModelCollection(1).Remove(model->GetIndex());
        },
        "Assertion -> OrderedModels01.size\\(\\) == 0 <- failed");
    // foreign has index 0 in the other scene. Make(1) fills slot 0 of this scene with a different
    // model, so the slot check fails.
    EXPECT_PANIC(
        {
            OScene other;
            IModel* foreign = other.CreateModel(0, 1);
            Make(1);
            scene.DeleteModel(foreign);
        },
        "Assertion -> pointer == GetModelCollection\\(id\\)\\[modelIdx\\] <- failed");
}

}  // namespace
