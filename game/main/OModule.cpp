/*
 * Turns per-frame updates on the primary game window into game ticks at 60 a second. It uses
 * either a whole-millisecond fixed step or a fractional precise step scheduled from a moving
 * anchor time, and it drops missed ticks after long gaps. Each tick calls the subclass's Tick,
 * which may delete the module, so every loop keeps its own copy of the shared alive flag and
 * returns once that flag is cleared. Pausing counts nested requests: ticks stop while the clock
 * times still advance, and internal videos pause too.
 */
#include "game/main/OModule.h"

#include <algorithm>

#include "engine/_include/IEngine.h"
#include "engine/_include/IVideoSystem.h"
#include "engine/core/OGameSaver.h"
#include "engine/main/Logger/ILogger.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OWindowManager.h"
#include "game/main/OModuleEventRouter.h"
#include "game/main/OSettings.h"
#include "platform/resource/KMiscTools.h"

namespace {
constexpr float kMsPerSecond = 1000.0f;

OModuleEventRouter* MakeRouter(OModule* module, OGameWindow* window) {
    auto* router = new OModuleEventRouter(module);
    router->Create(window);
    return router;
}

IVideoSystem* VideoSystem() { return gEngine ? gEngine->GetVideoSystem() : nullptr; }
}  // namespace

OModule::OModule() {
    const float speedDivisor = static_cast<float>(OSettings::G()->GetSpeedDivisor());
    // With divisor 1, 1000 / 1 / 60 gives 16.67 ms per tick and a fixed step of 16. A divisor big
    // enough to give under 1 ms is held at a 1 ms step.
    PreciseStep = std::max(1.0f, kMsPerSecond / speedDivisor / static_cast<float>(kTickFps));
    FixedStep = static_cast<uint64_t>(PreciseStep);
    if (IVideoSystem* videos = VideoSystem()) videos->ContinueAllInternalVideos();
}

OModule::~OModule() {
    *Alive = false;
    delete Routers[1];
    delete Routers[0];
}

bool OModule::Create() {
    OWindowManager* windows = OWindowManager::G();
    Routers[0] = MakeRouter(this, windows->GetPrimaryGameWindow());
    if (windows->GameWindows.size() > 1 && windows->GameWindows[1])
        Routers[1] = MakeRouter(this, windows->GameWindows[1]);
    return true;
}

void OModule::Update(OGameWindow* window, float frameMs) {
    if (window != OWindowManager::G()->GetPrimaryGameWindow()) return;
    if (UsePreciseClock)
        UpdatePrecise();
    else
        UpdateFixed();
}

void OModule::UpdatePrecise() {
    const uint64_t now = KMiscTools::getMilliseconds();
    // The first update after construction ticks once at now and anchors the precise schedule
    // there.
    if (LastGameTickTime == 0) {
        UpdateGamePreciseTick(now, true);
        return;
    }
    if (now < LastGameTickTime) {
        // The 32-bit clock wrapped: start counting again from here rather
        // than wait 49 days for it to pass the last tick.
        LastGameTickTime = now;
        UpdateGamePreciseTick(now, true);
        return;
    }
    if (now == LastGameTickTime) return;
    // After a stall of more than 200 ms, one tick runs at now and the schedule restarts there, so
    // the missed ticks are never run.
    if (now - LastGameTickTime > kMaxCatchUpMs) {
        UpdateGamePreciseTick(now, true);
        return;
    }
    const std::shared_ptr<bool> alive = Alive;
    while (now > LastGameTickTime &&
           static_cast<double>(now - LastGameTickTime) >= static_cast<double>(PreciseStep)) {
        // Scheduled from the anchor, so truncation never adds up.
        const auto offset = static_cast<int32_t>(static_cast<double>(PreciseStep) * PreciseTicksSinceBase);
        UpdateGamePreciseTick(PreciseBaseTime + static_cast<uint64_t>(offset), false);
        if (!*alive) return;
    }
}

void OModule::UpdateGamePreciseTick(uint64_t gameTickTime, bool reset) {
    O_ASSERT(gameTickTime >= LastGameTickTime);
    LastGameTickTime = gameTickTime;
    if (IsPaused()) {
        // Time moves on without ticks, so a resume brings no burst.
        PreciseBaseTime = gameTickTime;
        // Set to 1, the value a reset leaves, so the next scheduled tick falls one step after this
        // time.
        PreciseTicksSinceBase = 1;
        return;
    }
    const std::shared_ptr<bool> alive = Alive;
    Tick(GameTickCount, kTickFps);
    if (!*alive) return;
    ++GameTickCount;
    ++PreciseTicksSinceBase;
    // On a reset, or once 100 ticks have passed since the anchor, the anchor moves to this tick
    // and the count restarts at 1, so the next tick is one step later.
    if (reset || PreciseTicksSinceBase > kTicksPerBase) {
        PreciseTicksSinceBase = 1;
        PreciseBaseTime = gameTickTime;
    }
}

void OModule::UpdateFixed() {
    const uint64_t now = KMiscTools::getMilliseconds();
    // Unsigned: a clock that went back gives a huge gap and a fresh start.
    if (LastGameTickTime == 0 || now - LastGameTickTime > kMaxCatchUpMs) {
        UpdateGameTick(now);
        return;
    }
    const std::shared_ptr<bool> alive = Alive;
    // Each tick advances the last time by exactly one step, so leftover milliseconds carry into
    // the next frame.
    while (now - LastGameTickTime >= FixedStep) {
        UpdateGameTick(LastGameTickTime + FixedStep);
        if (!*alive) return;
    }
}

void OModule::UpdateGameTick(uint64_t gameTickTime) {
    LastGameTickTime = gameTickTime;
    // A paused module still moves the last tick time, so resuming does not replay the paused span.
    if (IsPaused()) return;
    const std::shared_ptr<bool> alive = Alive;
    Tick(GameTickCount, kTickFps);
    if (!*alive) return;
    ++GameTickCount;
}

void OModule::SetPause(bool pause) {
    // Each true must be matched by one false; the assert requires the count never to go below 0.
    Pause += pause ? 1 : -1;
    O_ASSERT(Pause >= 0);
    if (IVideoSystem* videos = VideoSystem()) {
        if (Pause > 0)
            videos->PauseAllInternalVideos();
        else
            videos->ContinueAllInternalVideos();
    }
    // Called on every request, not only when the count crosses 0, and it is passed the request
    // itself.
    SetPauseDescendant(pause);
}

void OModule::SaveGamePlay(OGameSaver& saver) {
    saver.WriteMarker();
    // LoadGamePlay reads the same marker and then the count, so the two must stay in the same
    // order.
    saver.Write(GameTickCount);
}

void OModule::LoadGamePlay(OGameSaver& saver) {
    saver.ReadMarker();
    saver.Read(GameTickCount);
}
