/*
 * Runs each decoration tick by tick: it deletes the decoration once its prototype's lifetime has
 * passed, ends a finished fade-out, ticks the model and counts down, per rain-drop map of the
 * prototype, to the next rain-drop decoration it spawns at a random point in that map. The
 * countdowns live in EffectTimeTicks, one per map, grown on the first visible tick and kept in
 * saves together with the creation tick and the fade timer. LoadGamePlay must read exactly what
 * SaveGamePlay wrote, in the same order, before the base record.
 */
#include "game/entity/ODumb.h"

#include <limits>
#include <memory>

#include "engine/_include/IModel.h"
#include "engine/core/OGameSaver.h"
#include "engine/core/OTickTimer.h"
#include "engine/core/Random.h"
#include "engine/main/Logger/ILogger.h"
#include "game/entity/OProtoCatalog.h"
#include "game/entity/SaveCheck.h"
#include "game/play/OVariables.h"

namespace {
// The prototype name looked up in the catalog for every spawned drop.
constexpr const char* kRainDropProto = "common_screen_rain_drop_ground";
// The shortest wait between two drops on one map, in ticks.
constexpr uint64_t kMinRainDropTicks = 3;
// The text handed to CheckSaved when a save holds more countdowns than the prototype has rain-drop
// maps.
constexpr const char* kTooManyCountdowns = "ODumb Loading error: rain-drop countdowns";
}  // namespace

ODumb::~ODumb() {
    // The world is checked first because GetTickTimer asserts that one is set.
    if (FadeOutTimer.IsValid() && World) GetTickTimer()->DeleteTimer(FadeOutTimer);
}

void ODumb::Init(const sDesc& desc, IWorld* world) {
    const auto* proto = static_cast<const ODumbProto*>(desc.Proto);
    InitWithModel(desc, world, proto->ModelCollectionID, proto->Layer);
    // The creation tick is taken before the first Tick so that the self-destruction time counts
    // from here; that Tick also sets LastTick, so a second Tick with the same number is skipped.
    CreationTick = GetTickCount();
    Tick(GetTickCount(), GAME_TICK_FPS);
}

void ODumb::Tick(uint64_t tick, int32_t tickFps) {
    O_ASSERT(GAME_TICK_FPS == tickFps);
    if (!BeginTick(tick)) return;
    // Deletion ends the tick: DelayedDelete deletes the model, so nothing below may run after it.
    if (SelfDestructionDue(tick, tickFps)) {
        DelayedDelete();
        return;
    }
    EndFinishedFadeOut(FadeOutTimer);
    // A hidden decoration neither animates nor rains.
    if (Hidden) return;
    Model->Tick(tick, tickFps);
    TickRainDrops(tickFps);
}

bool ODumb::SelfDestructionDue(uint64_t tick, int32_t tickFps) {
    const float lifeInSec = GetProto()->SelfDestructionInSec;
    // Example: lifetime 2.5 s at 60 fps, created at tick 1000, gives 1150; the decoration goes
    // from tick 1151. A lifetime of 0 or below never ends.
    return lifeInSec > 0.0f &&
           static_cast<double>(tick) > static_cast<double>(CreationTick) + static_cast<double>(lifeInSec) * tickFps;
}

void ODumb::TickRainDrops(int32_t tickFps) {
    // While invisible the countdowns keep their values and resume later.
    if (!Visible) return;
    const std::vector<OIdx>& maps = GetProto()->MapIndices.RainDropMaps;
    for (size_t i = 0; i < maps.size(); ++i) {
        O_ASSERT(EffectTimeTicks.size() <= GetProto()->MapIndices.RainDropMaps.size());
        // New entries start at 0, so each new map draws a delay on its first pass; a save may have
        // fewer entries than maps.
        if (EffectTimeTicks.size() < maps.size()) EffectTimeTicks.resize(maps.size(), 0);
        O_ASSERT(Model);
        O_ASSERT(GetProto()->MapIndices.RainDropMaps[i].IsValid());
        uint64_t& ticksLeft = EffectTimeTicks[i];
        // A countdown of 0 means none is running; if the draw is still 0 the map has no area and
        // gets no drop.
        if (ticksLeft == 0) ticksLeft = RainDropDelay(maps[i], tickFps);
        if (ticksLeft == 0) continue;
        // Example: a drawn delay of 5 is decremented in the same tick, so the drop comes on the
        // fifth tick counting the one that drew it, and the 0 left behind makes the next tick draw
        // again.
        if (--ticksLeft == 0) MakeRainDrop(maps[i]);
    }
}

// The larger the map, the more often it gets a drop: the wait is drawn below
// the number of ticks in which the configured area would get one.
uint64_t ODumb::RainDropDelay(OIdx map, int32_t tickFps) {
    const double area = static_cast<double>(static_cast<int32_t>(Model->GetWidth(map))) *
                        static_cast<double>(static_cast<int32_t>(Model->GetHeight(map)));
    // A map without area has no place for a drop (and would divide by 0).
    if (area <= 0.0) return 0;
    const OVariables* variables = OVariables::G();
    // Example: 10000 px² per drop, a map of 200 by 100 (20000 px²), 2 s and 60 fps give 0.5 * 2 *
    // 60 = 60 ticks.
    const double ticks = variables->RainDropEffectPx2 / area * variables->RainDropEffectLengthInSec * tickFps;
    // Huge or tiny settings must not overflow the integer the draw is taken
    // modulo; below 1 (or not a number) one tick is the range.
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    const int32_t range = ticks >= kMax ? std::numeric_limits<int32_t>::max() : ticks >= 1.0 ? static_cast<int32_t>(ticks) : 1;
    // The fixed minimum is added on top of the draw, so even the smallest range still waits
    // kMinRainDropTicks.
    return static_cast<uint64_t>(Random::Next() % range) + kMinRainDropTicks;
}

void ODumb::MakeRainDrop(OIdx map) {
    // The description is freed when this returns; the new entity keeps only what it copied from
    // it.
    std::unique_ptr<sDesc> desc(OProtoCatalog::G()->CreateDesc(kRainDropProto));
    desc->Pos = Model->GetRandomPosInside(map);
    // CreateWithImages, because the world is live and the drop must load its pictures itself.
    CreateWithImages(*desc, World);
}

void ODumb::SetVisible(bool visible, bool fade, bool updateHidden) {
    SetVisibleFading(visible, fade, updateHidden, FadeOutTimer, {});
}

OVector2 ODumb::GetPos() {
    // Example without a pivot: Pos (100, 50) and a 40 by 20 base give (120, 60); an added 60 by 30
    // base_p2 gives (150, 75).
    if (!Model || Model->GetPivot() != OVector2()) return Pos;
    OVector2 pos = Pos;
    for (OIdx idx : {GetProto()->MapIndices.BaseMapIdx, GetProto()->MapIndices.BaseP2MapIdx})
        if (idx.IsValid()) pos = pos + OVector2(Model->GetWidth(idx) / 2.0f, Model->GetHeight(idx) / 2.0f);
    return pos;
}

void ODumb::HandleTransformationOneModelPart(const std::string& partID, const std::string& mode,
                                             const std::string& transformationID) {
    HandleModelPartTransformation(partID, mode, transformationID);
}

void ODumb::SetLightning(const std::string& transformationID) {
    SetLightningOnPart(GetProto()->MapIndices.LightningMapIdx, transformationID);
}

void ODumb::PlayAnimation(const std::string& animationID, float startFrame) {
    PlayModelPartAnimation(animationID, startFrame);
}

void ODumb::PauseAnimation(const std::string& animationID) { PauseModelPartAnimation(animationID); }

void ODumb::SetPlaybackSpeedMultiplier(const std::string& animationID, float multiplier) {
    SetModelPartPlaybackSpeedMultiplier(animationID, multiplier);
}

void ODumb::HandleEffect(const std::string& effectID, const std::string& mode) {
    HandleModelPartEffect(effectID, mode, true);
}

void ODumb::HandleVideo(const std::string& videoID, const std::string& mode) { HandleModelPartVideo(videoID, mode); }

void ODumb::SaveGamePlay(OGameSaver& saver) {
    // The order is creation tick, fade timer, count, countdowns, then the base record;
    // LoadGamePlay reads in the same order.
    saver.Write(CreationTick);
    saver.Write(FadeOutTimer);
    saver.Write(static_cast<uint32_t>(EffectTimeTicks.size()));
    for (uint64_t ticks : EffectTimeTicks) saver.Write(ticks);
    OEntity::SaveGamePlay(saver);
}

void ODumb::LoadGamePlay(OGameSaver& saver) {
    saver.Read(CreationTick);
    saver.Read(FadeOutTimer);
    uint32_t count = 0;
    saver.Read(count);
    // One countdown per rain-drop map of the prototype, no more.
    CheckSaved(count <= GetProto()->MapIndices.RainDropMaps.size(), "rain-drop countdowns", count,
               kTooManyCountdowns);
    // Cleared so that the saved countdowns replace any grown ones.
    EffectTimeTicks.clear();
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t ticks = 0;
        saver.Read(ticks);
        EffectTimeTicks.push_back(ticks);
    }
    OEntity::LoadGamePlay(saver);
}
