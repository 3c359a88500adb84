/*
 * Tests OSwarm on a WorldFixture. Swarm prototypes use either the butterfly model, with two flight
 * pictures, or the moth model, with one. Swarms made from catalogue descriptions are checked for
 * member counts, member models and ring offsets, per-tick flight, picture choice, flower steps,
 * ring timing, ghost behaviour and the saved record. Members own their models and sit relative to
 * the swarm's position, so the helpers read SwarmMembers and the sprites of the member models
 * directly. TickOne keeps the velocity checks away from ticks in which the swarm redraws its ring.
 */
#include "game/entity/OSwarm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/main/OModel.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// Sprite XML for a fixed 4 x 4 cut of images/a.png; only the id varies.
std::string Sprite(const std::string& id) {
    return "<sprite id=\"" + id + "\" image=\"images/a.png\" x=\"0\" y=\"0\" w=\"4\" h=\"4\" offset_x=\"0\" offset_y=\"0\"/>";
}

class OSwarmTest : public testsupport::WorldFixture {
protected:
    OSwarmTest() {
        data.Write("images/a.png", testsupport::ModelDataFolder::MaskPng(1, 1, {true}));
        // butterfly has both flight pictures, while moth has only fly_dir135, which drives the
        // one-picture cases.
        data.WriteModel("butterfly", Sprite("fly_dir135") + Sprite("fly_dir045"));
        data.WriteModel("moth", Sprite("fly_dir135"));
    }

    // A swarm prototype of that member model and those attributes.
    void Proto(const std::string& name, const std::string& attributes, const std::string& model = "butterfly") {
        MakeProto<OSwarmProto>(name, "<general class=\"OSwarmProto\" model=\"" + model + "\"/><attributes " +
                                         attributes + "/>");
    }
    // Makes a swarm from the catalogue's description at that position, hidden if asked, and
    // returns the world's pointer to it.
    OSwarm* Make(const char* proto, OVector2 pos = OVector2(100, 100), bool hidden = false) {
        std::unique_ptr<OEntity::sDesc> desc(OProtoCatalog::G()->CreateDesc(proto));
        desc->Pos = pos;
        desc->Hidden = hidden;
        return static_cast<OSwarm*>(world->Get(OEntity::CreateFromDesc(*desc, world.get())));
    }
    // One member sitting at its place with that velocity, ticked once in a
    // tick without a new ring.
    OSwarm::sSwarmMember TickOne(OSwarm& swarm, OVector2 vel) {
        // Puts member 0 exactly on its place, the swarm position plus its offset, so only the
        // given velocity moves it.
        OSwarm::sSwarmMember& member = swarm.SwarmMembers.at(0);
        member.Pos = swarm.Pos + member.Offset;
        member.Vel = vel;
        // Advances one tick, or two when the next tick t would make (Index + t) % 5 zero, the
        // rhythm in which rings change in the redraw test. For example, with index 4 and tick 100,
        // 4 + 101 is 105, so the swarm is ticked at 102.
        tick += (swarm.EntityID.Index + tick + 1) % 5 == 0 ? 2 : 1;
        swarm.Tick(tick, GAME_TICK_FPS);
        return swarm.SwarmMembers.at(0);
    }
    // The blit parameters of the sprite at that model index in a member's model; FlipX tells
    // whether it is mirrored.
    static const IImage::sBlitExParameters* Blit(const OSwarm::sSwarmMember& member, OIdx idx) {
        const auto& elements = static_cast<OModel*>(member.Model)->GetModelElementCollection();
        return static_cast<OModel::sSpriteData*>(elements[idx])->Sprite->GetBlitExParameters();
    }
    // The ring's places, whatever the members' order.
    static std::multiset<std::pair<float, float>> Ring(const OSwarm& swarm) {
        std::multiset<std::pair<float, float>> ring;
        for (const OSwarm::sSwarmMember& member : swarm.SwarmMembers) ring.insert({member.Offset.x, member.Offset.y});
        return ring;
    }

    // Current tick for TickOne; it only grows, so each call ticks later than the one before.
    uint64_t tick = 100;
};

TEST_F(OSwarmTest, TheMemberCountVariesByItsPercentageEitherWay) {
    Proto("exact", "num_members=\"10\" num_members_rnd_radius_in_percent=\"0\"");
    // 10 members with a 20 percent radius allows 2 either way, so 8 to 12. Over 60 seeds the draws
    // must fall both below and above 10, while 0 percent always gives exactly 10.
    Proto("loose", "num_members=\"10\" num_members_rnd_radius_in_percent=\"20\"");
    std::set<size_t> counts;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        Random::Seed(seed);
        counts.insert(Make("loose")->SwarmMembers.size());
        EXPECT_EQ(Make("exact")->SwarmMembers.size(), 10u);
    }
    EXPECT_GE(*counts.begin(), 8u);
    EXPECT_LE(*counts.rbegin(), 12u);
    EXPECT_LE(*counts.begin(), 9u) << "the draw goes down";
    EXPECT_GE(*counts.rbegin(), 11u) << "and up";
}

TEST_F(OSwarmTest, MembersOwnModelsInTheSwarmCollectionAroundTheSwarm) {
    Proto("three", "num_members=\"3\"");
    OSwarm* swarm = Make("three", OVector2(200, 300));
    ASSERT_EQ(swarm->SwarmMembers.size(), 3u);
    // The swarm itself has no model. Each member owns one in the member collection and sits on a
    // ring of radius 16 to 31, checked with a small tolerance.
    EXPECT_EQ(swarm->Model, nullptr);
    for (const OSwarm::sSwarmMember& member : swarm->SwarmMembers) {
        ASSERT_NE(member.Model, nullptr);
        EXPECT_EQ(member.Model->GetModelCollectionID(), OSwarm::kMemberModelCollection);
        const float radius = std::hypot(member.Offset.x, member.Offset.y);
        EXPECT_GE(radius, 15.99f);
        EXPECT_LT(radius, 31.01f);
    }
    // Moving the swarm puts every member at the new position plus its own offset at once, without
    // flying there.
    swarm->SetPos(10, 20);
    for (const OSwarm::sSwarmMember& member : swarm->SwarmMembers)
        EXPECT_EQ(member.Pos, OVector2(10, 20) + member.Offset) << "members jump to their places";
}

// Swarms made while the world is live (by script) show their own pictures
// at once; the world's activation brings them to the others.
TEST_F(OSwarmTest, MembersMadeWithPicturesShowTheirOwn) {
    Proto("two", "num_members=\"2\"");
    // Reads the image index behind the fly_dir135 sprite of the first member's model.
    const auto picture = [](const OSwarm& swarm) {
        const OSwarm::sSwarmMember& member = swarm.SwarmMembers.at(0);
        const auto& elements = static_cast<OModel*>(member.Model)->GetModelElementCollection();
        return static_cast<OModel::sSpriteData*>(elements[swarm.GetProto()->MapIndices.FlyDir135MapIdx])
            ->Sprite->GetProto()
            ->ImageIdx;
    };
    const OIdx placeholder = OResourceManager::G()->GetDummyImageIdx();
    // A swarm made with CreateFromDesc still shows the placeholder image. CreateWithImages gives
    // real images, and SetImagesLoaded(false) brings the placeholder back.
    EXPECT_EQ(picture(*Make("two")), placeholder);
    std::unique_ptr<OEntity::sDesc> desc(OProtoCatalog::G()->CreateDesc("two"));
    const OEntity::sEntityID id = OEntity::CreateWithImages(*desc, world.get());
    auto* live = static_cast<OSwarm*>(world->Get(id));
    EXPECT_NE(picture(*live), placeholder);
    live->SetImagesLoaded(false);
    EXPECT_EQ(picture(*live), placeholder);
}

TEST_F(OSwarmTest, ALoneMemberOnlyDampsItsVelocityAndTheSpeedIsClamped) {
    Proto("one", "num_members=\"1\"");
    OSwarm* swarm = Make("one");
    // With one member, a tick only damps the velocity: 0.8 becomes 0.795 and -0.4 becomes -0.3975.
    // The member then moves from its place by that new velocity, and its model follows.
    const OSwarm::sSwarmMember slow = TickOne(*swarm, OVector2(0.8f, -0.4f));
    EXPECT_FLOAT_EQ(slow.Vel.x, 0.8f - 0.00625f * 0.8f);
    EXPECT_FLOAT_EQ(slow.Vel.y, -0.4f + 0.00625f * 0.4f);
    EXPECT_EQ(slow.Pos, swarm->Pos + slow.Offset + slow.Vel);
    EXPECT_EQ(slow.Model->GetPosition(), slow.Pos);

    // (6, -1.5) is too fast; both parts come out halved, as (3, -0.75), so the clamp keeps the
    // direction.
    const OSwarm::sSwarmMember fast = TickOne(*swarm, OVector2(6.0f, -1.5f));
    EXPECT_FLOAT_EQ(fast.Vel.x, 3.0f);
    EXPECT_FLOAT_EQ(fast.Vel.y, -0.75f);
}

TEST_F(OSwarmTest, TheFlightPictureFollowsTheVelocity) {
    Proto("two_pictures", "num_members=\"1\"");
    Proto("one_picture", "num_members=\"1\"", "moth");
    // A negative x mirrors the pictures. A negative y shows fly_dir045 instead of fly_dir135 when
    // the model has it, so (1, -1) climbs unmirrored and (-1, 0) flies level but mirrored. The
    // moth has no fly_dir045, so it keeps fly_dir135 shown and mirrored even while climbing.
    const struct {
        const char* proto;
        OVector2 vel;
        bool mirrored;
        bool climbing;  // fly_dir045 shows
    } kCases[] = {
        {"two_pictures", {0.0f, 1.0f}, false, false},  {"two_pictures", {-1.0f, 0.0f}, true, false},
        {"two_pictures", {1.0f, -1.0f}, false, true},  {"two_pictures", {-1.0f, -1.0f}, true, true},
        {"one_picture", {-1.0f, -1.0f}, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.proto << " " << c.vel.x << "," << c.vel.y);
        OSwarm* swarm = Make(c.proto);
        const OSwarm::sSwarmMember member = TickOne(*swarm, c.vel);
        const OSwarmProto::sMapIndices& m = swarm->GetProto()->MapIndices;
        ASSERT_NE(Blit(member, m.FlyDir135MapIdx), nullptr);
        EXPECT_EQ(Blit(member, m.FlyDir135MapIdx)->FlipX, c.mirrored);
        EXPECT_EQ(member.Model->IsActive(m.FlyDir135MapIdx), !c.climbing);
        // A model without fly_dir045 has an invalid index for it, so its case stops here.
        if (m.FlyDir045MapIdx.IsNotValid()) continue;
        EXPECT_EQ(Blit(member, m.FlyDir045MapIdx)->FlipX, c.mirrored);
        EXPECT_EQ(member.Model->IsActive(m.FlyDir045MapIdx), c.climbing);
    }
}

TEST_F(OSwarmTest, FlowerStepsClimbEvery301TicksThenStartAgainFromHome) {
    Proto("flowers", "num_members=\"2\" fly_to_random_flower_nearby=\"true\" fly_to_random_flower_nearby_timer=\"5\"");
    OSwarm* swarm = Make("flowers", OVector2(100, 500));
    // FlowerCount is drawn for each swarm and lies between 2 and 6 here.
    const int32_t count = swarm->FlowerCount;
    ASSERT_GE(count, 2);
    ASSERT_LE(count, 6);
    std::vector<std::pair<uint64_t, float>> steps;
    float y = swarm->Pos.y;
    // Steps the logic until count + 2 changes of y are seen, recording TickCount - 1 and the new y
    // for each; only the gaps between ticks are compared, so that offset cancels out.
    while (static_cast<int32_t>(steps.size()) < count + 2) {
        logic.Step();
        if (swarm->Pos.y == y) continue;
        y = swarm->Pos.y;
        steps.emplace_back(logic.TickCount - 1, y);
    }
    // Steps come 301 ticks apart. The first count steps climb 24 each from 500; then the swarm
    // returns home and climbs again in the same tick. With count 3, y reads 476, 452, 428 and then
    // 476 again, while HomePos stays (100, 500).
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i].first - steps[i - 1].first, 301u) << i;
    for (int32_t k = 0; k < count; ++k) EXPECT_EQ(steps[k].second, 500.0f - 24.0f * (k + 1)) << k;
    EXPECT_EQ(steps[count].second, 476.0f) << "home, then one step up";
    EXPECT_EQ(steps[count + 1].second, 452.0f);
    EXPECT_EQ(swarm->HomePos, OVector2(100, 500));
}

TEST_F(OSwarmTest, NeighbouringSwarmsRedrawTheirRingsInDifferentTicks) {
    Proto("four", "num_members=\"4\"");
    OSwarm* swarms[] = {Make("four"), Make("four")};
    // Consecutive entity indices are what stagger the redraw ticks.
    ASSERT_EQ(swarms[1]->EntityID.Index, swarms[0]->EntityID.Index + 1);
    std::vector<uint64_t> redraws[2];
    // Ticks both swarms from 1 to 10 and records each tick in which a ring's offsets change; the
    // redraws come five ticks apart, one tick earlier for the next index.
    for (uint64_t t = 1; t <= 10; ++t)
        for (int32_t s = 0; s < 2; ++s) {
            const auto before = Ring(*swarms[s]);
            swarms[s]->Tick(t, GAME_TICK_FPS);
            if (Ring(*swarms[s]) != before) redraws[s].push_back(t);
        }
    EXPECT_EQ(redraws[0], (std::vector<uint64_t>{5, 10}));
    EXPECT_EQ(redraws[1], (std::vector<uint64_t>{4, 9}));
}

TEST_F(OSwarmTest, AGhostSwarmStaysPut) {
    Proto("three", "num_members=\"3\" fly_to_random_flower_nearby=\"true\"");
    // A swarm made hidden never moves its members, even with a velocity, and never starts a flower
    // timer over 400 ticks.
    OSwarm* swarm = Make("three", OVector2(50, 50), true);
    for (OSwarm::sSwarmMember& member : swarm->SwarmMembers) member.Vel = OVector2(1, 1);
    const std::vector<OSwarm::sSwarmMember> before = swarm->SwarmMembers;
    RunUntil(400);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(swarm->SwarmMembers[i].Pos, before[i].Pos);
    EXPECT_TRUE(swarm->FlowerTimer.IsNotValid());
}

TEST_F(OSwarmTest, TheRecordBringsBackEveryMemberWithItsModel) {
    Proto("flowers", "num_members=\"3\" fly_to_random_flower_nearby=\"true\"");
    OSwarm* saved = Make("flowers", OVector2(40, 60));
    // Runs a few ticks before saving, so members have moved and the flower timer is running.
    RunUntil(7);
    const std::string bytes = SaveBytes([&](OGameSaver& saver) { saved->SaveGamePlay(saver); });

    // Loading into a swarm that has members drops them with their models;
    // the next tick must not reach a deleted one.
    OSwarm* loaded = Make("flowers");
    loaded->EntityID = saved->EntityID;
    EXPECT_EQ(LoadBytes(bytes, [&](OGameSaver& saver) { loaded->LoadGamePlay(saver); }), "");
    // The load logs this warning when it finds members already present.
    EXPECT_THAT(setup.log.Warnings(), Contains(HasSubstr("SwarmMembers.size() == 0")));
    ASSERT_EQ(loaded->SwarmMembers.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded->SwarmMembers[i].Pos, saved->SwarmMembers[i].Pos);
        EXPECT_EQ(loaded->SwarmMembers[i].Vel, saved->SwarmMembers[i].Vel);
        // Each restored member's model is placed at that member's saved position.
        EXPECT_EQ(loaded->SwarmMembers[i].Model->GetPosition(), saved->SwarmMembers[i].Pos);
    }
    EXPECT_EQ(loaded->FlowerTimer, saved->FlowerTimer);
    EXPECT_EQ(SaveBytes([&](OGameSaver& saver) { loaded->SaveGamePlay(saver); }), bytes);
    loaded->FlowerTimer = -1;  // the timer is the saved swarm's
    loaded->Tick(50, GAME_TICK_FPS);
}

TEST_F(OSwarmTest, ARecordAskingTooMuchThrows) {
    Proto("one", "num_members=\"1\"");
    OSwarm* saved = Make("one");
    const std::string bytes = SaveBytes([&](OGameSaver& saver) { saved->SaveGamePlay(saver); });
    // Marker, home (2 lines), timer, count, 12 drawing lines: the member
    // count is line 17.
    size_t start = 0;
    // Each pass skips past one CRLF, so after 17 passes start points at the first character of the
    // member-count line, which must read 1.
    for (int i = 0; i < 17; ++i) start = bytes.find("\r\n", start) + 2;
    ASSERT_EQ(bytes.substr(start, 3), "1\r\n");
    // Replaces that single 1 with the largest 32-bit unsigned value, keeping the line break and
    // the rest of the record; loading must then return the member-count error text.
    const std::string huge = bytes.substr(0, start) + "4294967295" + bytes.substr(start + 1);
    EXPECT_EQ(LoadBytes(huge, [&](OGameSaver& saver) { saved->LoadGamePlay(saver); }),
              "OSwarm Loading error: member count");

    // A member model in the record while the prototype has none to make.
    Proto("modelless", "num_members=\"1\"", "missing");
    // The missing model file leaves the member without a model, so loading a record that holds a
    // member model returns the member-model error.
    OSwarm* modelless = Make("modelless");
    EXPECT_EQ(modelless->SwarmMembers.at(0).Model, nullptr);
    modelless->EntityID = saved->EntityID;
    EXPECT_EQ(LoadBytes(bytes, [&](OGameSaver& saver) { modelless->LoadGamePlay(saver); }),
              "OSwarm Loading error: member model");
}

}  // namespace
