/*
 * Runs a swarm entity: a set of members, each with a ring offset, a place, a velocity and an
 * optional scene model, flocking around the swarm's position. Init creates the members and their
 * ring unless a game play is being loaded, in which case LoadGamePlay brings them from the save.
 * Each Tick may advance the flower timer, redraws the ring on its fifth-tick slot, then steers and
 * shows every member in turn and shuffles their order for the next tick. SaveGamePlay and
 * LoadGamePlay write and read the same fields in the same order, framed by markers, and must be
 * changed together.
 */
#include "game/entity/OSwarm.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/_include/IModel.h"
#include "engine/_include/IScene.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/OTickTimer.h"
#include "engine/core/Random.h"
#include "engine/main/Logger/ILogger.h"
#include "game/entity/SaveCheck.h"
#include "game/main/OGame.h"
#include "game/world/IWorld.h"

namespace {
// How far up one flower step goes, in pixels.
constexpr float kFlowerStep = 24.0f;
// The ring's radius is drawn from kRingMinRadius up to 15 pixels more.
constexpr int32_t kRingMinRadius = 16;
// The ring is redrawn when (entity index + tick) is a multiple of this; index 3 at tick 7 gives
// 10, a redraw.
constexpr uint64_t kRingRedrawTicks = 5;
// Share of the gap to the others' mean velocity added each tick; cohesion below is the share of
// the gap to the member's ring place.
constexpr float kAlignment = 0.00625f;
constexpr float kCohesion = 0.005f;
// Bound on the larger velocity component, in pixels per tick.
constexpr float kMaxSpeed = 3.0f;
// Thrown as the load's error text; the member-count text goes through CheckSaved, which warns
// first.
constexpr const char* kBadMemberCount = "OSwarm Loading error: member count";
constexpr const char* kMemberModelWithoutProto = "OSwarm Loading error: member model";

// Flower steps left before the swarm returns home: 2 to 6.
int32_t DrawFlowerCount() { return Random::Next() % 5 + 2; }

// `value` changed by a whole random percentage from -percent to percent.
float Randomise(float value, int32_t percent) {
    // In 64 bits: a prototype's percentage must not overflow the range.
    const int64_t range = 2 * int64_t{percent} + 1;
    // Example: value 5, percent 20 gives a range of 41; d = 10 yields 5 + 5 * 10 / 100 = 5.5.
    const int64_t d = Random::Next() % range - percent;
    return static_cast<float>(value + static_cast<double>(value) * static_cast<double>(d) / 100.0);
}

// Members are told apart by value, since Steer walks the vector by reference without indices.
bool SameMember(const OSwarm::sSwarmMember& a, const OSwarm::sSwarmMember& b) {
    return a.Offset == b.Offset && a.Pos == b.Pos && a.Vel == b.Vel;
}
}  // namespace

// The flower count is drawn at construction, so a swarm starts with 2 to 6 steps before its first
// return home.
OSwarm::OSwarm() : OEntity(ENTITY_CLASS_SWARM, ENTITY_STATE_INVALID), FlowerCount(DrawFlowerCount()) {}

OSwarm::~OSwarm() {
    // A swarm that never reached Init has no world to delete member models through.
    if (!World) return;
    DeleteMembers();
    if (FlowerTimer.IsValid()) GetTickTimer()->DeleteTimer(FlowerTimer);
}

// The entity is added to the world's collection before World is set. The immediate Tick at the end
// uses the current tick count.
void OSwarm::Init(const sDesc& desc, IWorld* world) {
    Proto = desc.Proto;
    EntityID.Index = world->AddEntityToCollection(this);
    World = world;
    // While a game play loads, the members come from the save, so none are created or placed here.
    if (!(OGame::Exists() && OGame::G()->LoadGamePlay)) {
        CreateMembers();
        DrawRing();
    }
    SetPos(desc.Pos.x, desc.Pos.y);
    Tick(GetTickCount(), GAME_TICK_FPS);
}

void OSwarm::CreateMembers() {
    // The count is truncated: 10 members at 20 percent gives 8 to 12, and d = -15 gives 8.5, so 8.
    const auto count = static_cast<int32_t>(
        Randomise(static_cast<float>(GetProto()->NumMembers), GetProto()->NumMembersRndRadiusInPercent));
    for (int32_t i = 0; i < count; ++i) {
        sSwarmMember member;
        member.Model = World->GetScene()->CreateModel(GetProto()->ModelProtoIdx, kMemberModelCollection);
        // A member whose model could not be created is still kept and steered, only without a
        // picture.
        if (member.Model) member.Model->SetActive(GetProto()->MapIndices.FlyDir135MapIdx, true);
        SwarmMembers.push_back(member);
    }
}

void OSwarm::DeleteMembers() {
    for (sSwarmMember& member : SwarmMembers) {
        // Pictures are unloaded before each model is handed back to the scene.
        if (member.Model) member.Model->SetImagesLoaded(false);
        World->GetScene()->DeleteModel(member.Model);
    }
    SwarmMembers.clear();
}

void OSwarm::SetMembersImagesLoaded(bool loaded) {
    for (sSwarmMember& member : SwarmMembers)
        if (member.Model) member.Model->SetImagesLoaded(loaded);
}

void OSwarm::DrawRing() {
    const auto count = static_cast<int32_t>(SwarmMembers.size());
    const double pi = std::numbers::pi;
    for (int32_t i = 0; i < count; ++i) {
        // A radius from 16 to 31 pixels, redrawn for each member on every redraw.
        const auto radius = static_cast<float>(Random::Next() % kRingMinRadius + kRingMinRadius);
        double angle = 2.0 * pi * i / count;
        // Example: 4 members with the half step sit at pi/4, 3pi/4, 5pi/4 and 7pi/4, off both
        // axes. With 3 members the first sits at angle 0, offset (0, radius).
        if (count % 2 == 0) angle += pi / count;
        SwarmMembers[i].Offset =
            OVector2(static_cast<float>(std::sin(angle)) * radius, static_cast<float>(std::cos(angle)) * radius);
    }
}

void OSwarm::SetPos(float x, float y) {
    // Moving the swarm also moves its home, so flower trips return to the new place.
    Pos = HomePos = OVector2(x, y);
    for (sSwarmMember& member : SwarmMembers) {
        member.Pos = Pos + member.Offset;
        if (member.Model) member.Model->SetPos(member.Pos.x, member.Pos.y);
    }
}

void OSwarm::Tick(uint64_t tick, int32_t tickFps) {
    O_ASSERT(GAME_TICK_FPS == tickFps);
    if (!BeginTick(tick)) return;
    if (Hidden) return;
    if (GetProto()->FlyToRandomFlowerNearby) TickFlowers(tickFps);
    // By index, so that swarms side by side redraw in different ticks.
    if ((static_cast<uint64_t>(static_cast<int32_t>(EntityID.Index)) + tick) % kRingRedrawTicks == 0) DrawRing();
    for (sSwarmMember& member : SwarmMembers) {
        Steer(member);
        ShowFlight(member);
        if (member.Model) member.Model->Tick(tick, tickFps);
    }
    // Shuffling changes which members move first, and so which see updated velocities, from tick
    // to tick.
    if (!SwarmMembers.empty()) Random::Shuffle(SwarmMembers.begin(), SwarmMembers.end());
}

void OSwarm::TickFlowers(int32_t tickFps) {
    OTickTimer* timers = GetTickTimer();
    if (FlowerTimer.IsNotValid()) {
        const float seconds = Randomise(static_cast<float>(GetProto()->FlyToRandomFlowerNearbyTimer),
                                        GetProto()->FlyToRandomFlowerNearbyTimerRndRadiusInPercent);
        // Example: a 5 second timer with 0 percent at 30 ticks per second lasts 150 ticks.
        FlowerTimer = timers->AddTimer(0, static_cast<int32_t>(static_cast<double>(seconds) * tickFps));
    }
    if (!timers->IsTimerFinished(FlowerTimer)) return;
    timers->DeleteTimer(FlowerTimer);
    // Each finished timer climbs one step. From home, a count of 2 gives 24, 48, then home again,
    // and the step below puts it at home minus 24.
    if (FlowerCount > 0) {
        --FlowerCount;
    } else {
        Pos = HomePos;
        FlowerCount = DrawFlowerCount();
    }
    // The members fly to the new place rather than jump.
    Pos.y -= kFlowerStep;
}

// Alignment with the others' mean velocity and cohesion to the member's
// place; members moved earlier in the tick count with their new velocity.
void OSwarm::Steer(sSwarmMember& member) {
    OVector2 sum;
    for (const sSwarmMember& other : SwarmMembers)
        if (!SameMember(other, member)) sum = sum + other.Vel;
    const size_t count = SwarmMembers.size();
    // With a single member the sum is its own velocity.
    const OVector2 mean = count > 1 ? sum * (1.0f / static_cast<float>(count - 1)) : sum;
    const OVector2 alignment = (mean - member.Vel) * kAlignment;
    const OVector2 cohesion = (Pos + member.Offset - member.Pos) * kCohesion;
    member.Vel = member.Vel + alignment + cohesion;
    const float largest = std::max(std::fabs(member.Vel.x), std::fabs(member.Vel.y));
    // Scales both axes evenly: (4, -2) has largest 4, so it becomes (3, -1.5).
    if (largest > kMaxSpeed) member.Vel = member.Vel * (kMaxSpeed / largest);
    member.Pos = member.Pos + member.Vel;
    if (member.Model) member.Model->SetPos(member.Pos.x, member.Pos.y);
}

// Mirrored when flying left; the up-flight picture while climbing, when the
// model has one.
void OSwarm::ShowFlight(sSwarmMember& member) {
    if (!member.Model) return;
    // One shared record for all members; its mirror flag is set anew for each member before it is
    // applied.
    BlitExParameters.FlipX = member.Vel.x < 0.0f;
    const OIdx dir135 = GetProto()->MapIndices.FlyDir135MapIdx;
    const OIdx dir045 = GetProto()->MapIndices.FlyDir045MapIdx;
    if (dir045.IsValid()) {
        member.Model->SetBlitExParameters(dir045, BlitExParameters);
        // Screen y grows downwards, so a negative y velocity is a climb.
        const bool climbing = member.Vel.y < 0.0f;
        member.Model->SetActive(dir135, !climbing);
        member.Model->SetActive(dir045, climbing);
    }
    // The mirror is applied to the 135 element whether or not a 45 element exists.
    member.Model->SetBlitExParameters(dir135, BlitExParameters);
}

void OSwarm::SaveGamePlay(OGameSaver& saver) {
    // The member count is written before the members so the loader can bound it.
    saver.WriteMarker();
    saver.Write(HomePos);
    saver.Write(FlowerTimer);
    saver.Write(FlowerCount);
    BlitExParameters.SaveGamePlay(saver);
    saver.Write(static_cast<uint32_t>(SwarmMembers.size()));
    saver.WriteMarker();
    for (const sSwarmMember& member : SwarmMembers) {
        saver.WriteMarker();
        saver.Write(member.Offset);
        saver.Write(member.Pos);
        saver.Write(member.Vel);
        // Only the presence of the model is saved; the loader creates a fresh model from the
        // prototype.
        saver.Write(member.Model != nullptr);
        if (member.Model) member.Model->SaveGamePlay(saver);
    }
    OEntity::SaveGamePlay(saver);
}

// Members already present are dropped with their models before the saved
// ones come, so none is left pointing at a deleted model.
void OSwarm::LoadGamePlay(OGameSaver& saver) {
    O_ASSERT_SOFT(SwarmMembers.size() == 0);
    DeleteMembers();
    saver.ReadMarker();
    saver.Read(HomePos);
    saver.Read(FlowerTimer);
    saver.Read(FlowerCount);
    BlitExParameters.LoadGamePlay(saver);
    uint32_t count = 0;
    saver.Read(count);
    // The count is checked before any member is built, so a huge value allocates nothing.
    CheckSaved(count <= kMaxSavedMembers, "swarm members", count, kBadMemberCount);
    saver.ReadMarker();
    for (uint32_t i = 0; i < count; ++i) {
        sSwarmMember member;
        saver.ReadMarker();
        saver.Read(member.Offset);
        saver.Read(member.Pos);
        saver.Read(member.Vel);
        bool hasModel = false;
        saver.Read(hasModel);
        if (hasModel) {
            member.Model = World->GetScene()->CreateModel(GetProto()->ModelProtoIdx, kMemberModelCollection);
            // A save that records a model the prototype cannot make ends the load.
            if (!member.Model) throw kMemberModelWithoutProto;
        }
        // Kept before the model's record is read, so that a record that
        // throws leaves no model without an owner.
        SwarmMembers.push_back(member);
        if (member.Model) member.Model->LoadGamePlay(saver);
    }
    OEntity::LoadGamePlay(saver);
}
