#include "engine/main/OScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/_include/IImage.h"
#include "engine/_include/IModel.h"
#include "tests/support/Death.h"
#include "tests/support/FakeEngine.h"
#include "tests/support/FakeModel.h"
#include "tests/support/FakeModelProto.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/LogCapture.h"

namespace {

using testsupport::FakeModel;
using Strings = std::vector<std::string>;

constexpr int32_t kProto = 4;

class OSceneTest : public ::testing::Test {
protected:
    void SetUp() override { engine.modelProtos[kProto] = &proto; }
    void TearDown() override {
        for (IModel*& model : models) scene.DeleteModel(model);
        EXPECT_EQ(FakeModel::liveCount, 0);
    }

    // A model of the fake prototype, kept for deletion at the end.
    IModel* Make(int32_t collection, float x = 0, float y = 0, int32_t layer = 0) {
        IModel* model = scene.CreateModel(kProto, collection);
        if (!model) return nullptr;
        model->SetLayer(layer);
        model->SetPos(x, y);
        models.push_back(model);
        return model;
    }
    // The names of the models in the order the next frame draws them.
    Strings Drawn() {
        proto.renders.clear();
        scene.Render(OVector2(0, 0));
        Strings names;
        for (const std::string& line : proto.renders) names.push_back(line.substr(0, line.find(' ')));
        return names;
    }
    size_t Count(const std::string& text) const {
        size_t n = 0;
        for (const std::string& line : log.Lines()) n += line.find(text) != std::string::npos;
        return n;
    }
    const std::vector<OScene::sLine>& Lines(OIdx group) { return scene.LineGroupCollection[group]->Lines; }

    testsupport::LogCapture log;
    testsupport::FakeEngine engine;
    testsupport::FakeModelProto proto;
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
        proto.created = 0;
        IModel* a = local.CreateModel(kProto, 1);
        IModel* b = local.CreateModel(kProto, 1);
        a->SetLayer(c.aLayer);
        a->SetPos(c.ax, c.ay);
        b->SetLayer(c.bLayer);
        b->SetPos(c.bx, c.by);
        proto.renders.clear();
        local.Render(OVector2(0, 0));
        Strings names;
        for (const std::string& line : proto.renders) names.push_back(line.substr(0, line.find(' ')));
        EXPECT_EQ(names, c.order);
        local.DeleteModel(a);
        local.DeleteModel(b);
    }
}

TEST_F(OSceneTest, EqualPositionsDrawByCollectionSlotNotByCreation) {
    Make(1, 5, 5);
    Make(1, 5, 5);
    Make(1, 5, 5);
    EXPECT_EQ(Drawn(), (Strings{"m0", "m1", "m2"}));
    scene.DeleteModel(models[0]);
    EXPECT_EQ(models[0], nullptr);
    // Takes the freed slot 0 and, never moved, draws last.
    IModel* reused = scene.CreateModel(kProto, 1);
    models.push_back(reused);
    EXPECT_EQ(reused->GetIndex(), 0);
    EXPECT_EQ(Drawn(), (Strings{"m1", "m2", "m3"}));
    reused->SetPos(5, 5);
    EXPECT_EQ(Drawn(), (Strings{"m3", "m1", "m2"}));
}

TEST_F(OSceneTest, ANewModelDrawsLastUntilAModelOfItsCollectionMoves) {
    IModel* a = Make(1, 0, 10);
    Make(1, 0, 20);
    EXPECT_EQ(Drawn(), (Strings{"m0", "m1"}));
    // Created after the sort and never moved: appended, no re-sort.
    IModel* fresh = scene.CreateModel(kProto, 1);
    models.push_back(fresh);
    EXPECT_EQ(Drawn(), (Strings{"m0", "m1", "m2"}));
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
    EXPECT_EQ(Drawn(), (Strings{"m2", "m3", "m0", "m1"}));

    scene.EnableModelCollectionRender(3, false);
    moved->SetPos(0, 40);
    EXPECT_EQ(Drawn(), (Strings{"m2", "m3"}));
    EXPECT_TRUE(scene.NeedsSort[2]);
    EXPECT_EQ(scene.GetOrderedModels(3).size(), 2u);

    scene.EnableModelCollectionRender(3, true);
    EXPECT_EQ(Drawn(), (Strings{"m2", "m3", "m1", "m0"}));
    EXPECT_FALSE(scene.NeedsSort[2]);
}

TEST_F(OSceneTest, ChainsOfNearlyEqualPositionsSortWithinTheListAndDrawEveryModelOnce) {
    // Models whose y values lie within a few tolerances of each other: x
    // decides between near neighbours, y between models further apart, so
    // the order has cycles and is no total order.
    constexpr int kCount = 1000;
    uint32_t seed = 99;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int i = 0; i < kCount; ++i)
        Make(1, float(next(1000)), 1.0f + float(next(40)) * 1.2e-7f);
    for (int frame = 0; frame < 20; ++frame) {
        models[next(kCount)]->SetPos(float(next(1000)), 1.0f + float(next(40)) * 1.2e-7f);
        Strings drawn = Drawn();
        ASSERT_EQ(drawn.size(), size_t(kCount));
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(std::unique(drawn.begin(), drawn.end()), drawn.end());
    }
}

TEST_F(OSceneTest, ModelsDrawAtTheirPositionPlusTheDrawPosition) {
    Make(1, 10, 20);
    proto.renders.clear();
    scene.Render(OVector2(-3.5f, 100));
    EXPECT_EQ(proto.renders, Strings{"m0 6.5 120"});
}

TEST_F(OSceneTest, AnInvalidCollectionIdWarnsAndFilesTheModelUnderCollectionOne) {
    IModel* inOne = Make(1, 0, -5);
    IModel* stray = scene.CreateModel(kProto, 11);
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(Count("Invalid modelCollectionID"), 3u);
    EXPECT_EQ(Count("OScene::GetModelCollection() - Invalid modelCollectionID"), 2u);
    EXPECT_EQ(Count("OScene::GetOrderedModels() - Invalid modelCollectionID"), 1u);
    EXPECT_EQ(stray->GetModelCollectionID(), 11);
    EXPECT_EQ(stray->GetIndex(), 1);
    EXPECT_EQ(scene.ModelCollections[0][1], stray);
    EXPECT_EQ(Drawn(), (Strings{"m0", "m1"}));

    // Its moves do not mark collection 1 for sorting.
    stray->SetPos(0, -10);
    EXPECT_EQ(Count("OScene::OnModelRenderParametersChanged() - Invalid modelCollectionID"), 1u);
    EXPECT_EQ(Drawn(), (Strings{"m0", "m1"}));
    inOne->SetPos(0, -5);
    EXPECT_EQ(Drawn(), (Strings{"m1", "m0"}));

    const size_t before = Count("Invalid modelCollectionID");
    scene.DeleteModel(stray);
    EXPECT_EQ(stray, nullptr);
    EXPECT_GT(Count("Invalid modelCollectionID"), before);
    EXPECT_EQ(scene.ModelCollections[0].GetOccupied(), 1);
    EXPECT_EQ(Drawn(), Strings{"m0"});
}

TEST_F(OSceneTest, PrototypesThatGiveNoModelLeaveNoTrace) {
    // An index with no prototype: null, nothing logged.
    EXPECT_EQ(scene.CreateModel(9, 1), nullptr);
    EXPECT_TRUE(log.Lines().empty());

    // A prototype that makes no model leaves no slot and no null to draw.
    struct NoModels final : IModelProto {
        OIdx GetElementIdx(const char*) override { return -1; }
        IModel* CreateModel(IScene*, int32_t, int32_t) override { return nullptr; }
    } none;
    engine.modelProtos[5] = &none;
    EXPECT_EQ(scene.CreateModel(5, 2), nullptr);
    EXPECT_EQ(scene.GetModelCollection(2).GetOccupied(), 0);
    EXPECT_TRUE(scene.GetOrderedModels(2).empty());
    scene.Render(OVector2(0, 0));

    IModel* none2 = nullptr;
    scene.DeleteModel(none2);  // null is ignored
}

TEST_F(OSceneTest, LineShapes) {
    const OIdx group = scene.CreateLineGroup();
    EXPECT_TRUE(scene.IsLineGroupVisible(group));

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
    scene.AddCircle(group, 40, 30, 10, 1, 1, 1, 1);
    ASSERT_EQ(Lines(group).size(), 8u);
    EXPECT_FLOAT_EQ(Lines(group).front().X1, 30);
    EXPECT_FLOAT_EQ(Lines(group).front().Y1, 30);
    EXPECT_NEAR(Lines(group).back().X2, 30, 1e-4);
    EXPECT_NEAR(Lines(group).back().Y2, 30, 1e-4);
    for (size_t i = 1; i < 8; ++i) EXPECT_FLOAT_EQ(Lines(group)[i].X1, Lines(group)[i - 1].X2);

    scene.ClearLineGroup(group);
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
    const sColor& clamped = Lines(group).back().Color;
    EXPECT_EQ((std::vector<float>{clamped.r, clamped.g, clamped.b, clamped.a}), (std::vector<float>{1, 0, 0.5f, 1}));
}

TEST_F(OSceneTest, InvalidLineGroupIndicesWarnWithTheOperationAndDoNothing) {
    const OIdx kept = scene.CreateLineGroup();
    const OIdx gone = scene.CreateLineGroup();
    scene.DeleteLineGroup(gone);
    for (OIdx idx : {gone, OIdx(7), OIdx(-1)}) {
        scene.AddPoint(idx, 0, 0, 1, 1, 1, 1);
        scene.AddLine(idx, 0, 0, 1, 1, 1, 1, 1, 1);
        scene.AddCircle(idx, 0, 0, 1, 1, 1, 1, 1);
        scene.AddRect(idx, 0, 0, 1, 1, 1, 1, 1, 1);
        scene.AddDir(idx, 0, 0, 1, 1, 1, 1, 1);
        scene.ClearLineGroup(idx);
        scene.SetLineGroupVisible(idx, true);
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
    EXPECT_EQ(scene.DrawingImage, nullptr);

    // The picture is made at the first call, even one that disables.
    scene.EnableLineGroupsRender(false);
    ASSERT_NE(scene.DrawingImage, nullptr);
    EXPECT_EQ(engine.imagesAlive, 1);
    auto* graphic = static_cast<testsupport::FakeGraphic*>(scene.DrawingImage->GetKGraphic());
    graphic->calls.clear();
    scene.Render(OVector2(100, 200));
    EXPECT_TRUE(graphic->calls.empty());

    scene.EnableLineGroupsRender(true);
    scene.EnableLineGroupsRender(true);
    EXPECT_EQ(engine.imagesAlive, 1);
    proto.renders.clear();
    scene.Render(OVector2(100, 200));
    EXPECT_EQ(proto.renders, Strings{"m0 100 200"});
    EXPECT_EQ(graphic->calls, Strings{"drawLineSegment 101 202 103 204 0.25 0.5 0.75 1"});
}

TEST_F(OSceneTest, DeletingTheSceneDeletesItsLineGroupsAndPicture) {
    {
        OScene local;
        local.CreateLineGroup();
        local.EnableLineGroupsRender(true);
        EXPECT_EQ(engine.imagesAlive, 1);
    }
    EXPECT_EQ(engine.imagesAlive, 0);
}

using OSceneDeathTest = OSceneTest;

TEST_F(OSceneDeathTest, FatalMisuse) {
    EXPECT_PANIC(scene.EnableModelCollectionRender(0, true),
                 "Assertion -> modelCollectionID > IScene::MODEL_COLLECTION_INVALID && modelCollectionID < "
                 "IScene::MODEL_COLLECTION_INVALID_MAX <- failed");
    EXPECT_PANIC(scene.EnableModelCollectionRender(11, false), "MODEL_COLLECTION_INVALID_MAX <- failed");
    EXPECT_PANIC(
        {
            OScene local;
            local.CreateModel(kProto, 4);
        },
        "Assertion -> ModelCollection04.GetOccupied\\(\\) == 0 <- failed");
    EXPECT_PANIC(
        {
            OScene local;
            IModel* model = local.CreateModel(kProto, 1);
            local.GetModelCollection(1).Remove(model->GetIndex());
        },
        "Assertion -> OrderedModels01.size\\(\\) == 0 <- failed");
    EXPECT_PANIC(
        {
            OScene other;
            IModel* foreign = other.CreateModel(kProto, 1);
            Make(1);
            scene.DeleteModel(foreign);
        },
        "Assertion -> pointer == GetModelCollection\\(id\\)\\[modelIdx\\] <- failed");
}

}  // namespace
