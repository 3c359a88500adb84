#pragma once

#include <cstdint>
#include <memory>

class OGameSaver;
class OGameWindow;
class OModuleEventRouter;
class OWidget;

// Base of the modules that own a logic, a view and a script system. A router
// widget on each game window updates the module once per frame and hands it
// the game events that bubble up from its views; the module turns those
// frames into a fixed clock of 60 game ticks a second, calling Tick once per
// tick, and keeps its pause counter and tick count.
class OModule {
public:
    static constexpr int32_t kTickFps = 60;
    // Further behind than this, the clock runs one tick and starts again from
    // now instead of catching up.
    static constexpr uint64_t kMaxCatchUpMs = 200;
    // A new anchor every so many ticks keeps the float product small.
    static constexpr int32_t kTicksPerBase = 100;

    OModule(const OModule&) = delete;
    OModule& operator=(const OModule&) = delete;

    // The virtual operations keep this order: the modules rely on it.
    // Deletes both routers; a module deletes its views first.
    virtual ~OModule();
    // A router on the primary game window, and one on the second when there
    // is one. Subclasses call it from their own Create.
    virtual bool Create();
    // Runs the clock, only for the primary game window; the frame time is not
    // used.
    virtual void Update(OGameWindow* window, float frameMs);
    virtual void UpdatePrecise();
    virtual void UpdateGamePreciseTick(uint64_t gameTickTime, bool reset);
    virtual void UpdateFixed();
    virtual void UpdateGameTick(uint64_t gameTickTime);
    // The module's work for one game tick; tickFps is always 60.
    virtual void Tick(uint64_t tick, int32_t tickFps) = 0;
    virtual bool OnEvent(OGameWindow* window, OWidget* sender, int32_t id, int32_t param) { return false; }
    // Pauses nest: +1 for true, -1 for false; videos pause while above 0.
    virtual void SetPause(bool pause);
    // What the module pauses besides the clock.
    virtual void SetPauseDescendant(bool pause) = 0;
    virtual bool IsPaused() const { return Pause > 0; }
    virtual uint64_t GetTickCount() const { return GameTickCount; }
    // The tick count only: pause and clock times belong to this run.
    virtual void SaveGamePlay(OGameSaver& saver);
    virtual void LoadGamePlay(OGameSaver& saver);

    OModuleEventRouter* Routers[2] = {nullptr, nullptr};
    int32_t Pause = 0;
    uint64_t LastGameTickTime = 0;  // ms; 0: never ticked
    uint64_t GameTickCount = 0;
    uint64_t FixedStep = 16;        // ms
    float PreciseStep = 16.666666f;  // ms
    uint64_t PreciseBaseTime = 0;
    int32_t PreciseTicksSinceBase = 0;
    bool UsePreciseClock = false;

protected:
    // Steps from the settings' speed divisor; all videos continue.
    OModule();

private:
    // A tick may switch the game state, which deletes this module: the clock
    // loops check this flag, shared with them, before touching the module.
    std::shared_ptr<bool> Alive = std::make_shared<bool>(true);
};
