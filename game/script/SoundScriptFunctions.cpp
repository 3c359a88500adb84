#include "game/script/SoundScriptFunctions.h"

#include <cstdint>
#include <limits>

#include "_sdk/luakit/State.h"
#include "game/main/OSoundManager.h"
#include "game/play/OGameManager.h"

namespace {

constexpr uint64_t kLogicTicksPerSecond = 60;

OSoundManager* Sounds() { return OSoundManager::G(); }

// Shared.

void PlayAmbient(const char* id, bool fade) { Sounds()->PlayAmbient(id, fade); }
void StopAmbient(const char* id, bool fade) { Sounds()->StopAmbient(id, fade); }
bool IsAmbientPlaying(const char* id) { return Sounds()->IsAmbientPlaying(id); }
// A script's effect always starts over at full volume.
void PlaySfx(const char* id) { Sounds()->PlaySfx(id, false); }
void StopSfx(const char* id, bool fade) { Sounds()->StopSfx(id, fade); }
bool IsSfxPlaying(const char* id) { return Sounds()->IsSfxPlaying(id); }
void PlayTrack(const char* id, bool fade) { Sounds()->PlayTrack(id, fade); }
void StopTrack(const char* id, bool fade) { Sounds()->StopTrack(id, fade); }
bool IsTrackPlaying(const char* id) { return Sounds()->IsTrackPlaying(id); }

// Game play only.

void PlayMusic(const char* id, bool fade) { Sounds()->PlayMusic(id, fade); }
void StopMusic(const char* id, bool fade) { Sounds()->StopMusic(id, fade); }
bool IsMusicPlaying(const char* id) { return Sounds()->IsMusicPlaying(id); }
void PlayStepsSound() { OGameManager::G()->GetLogic()->PlayStepsSound(); }

// The logic's clock stands still while game play is paused. Past the range
// of a script's integer it holds at the largest rather than turning negative.
uint64_t LogicTicks() { return OGameManager::G()->GetLogic()->TickCount; }
int32_t GetTickCount() {
    const uint64_t ticks = LogicTicks();
    constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(ticks > kMax ? kMax : ticks);
}
int32_t GetSecCount() { return static_cast<int32_t>(LogicTicks() / kLogicTicksPerSecond); }
void LogSignificantEvent() {}

}  // namespace

namespace SoundScriptFunctions {

void RegisterShared(luakit::State& state) {
    state.registerFunction("_PlayAmbient", &PlayAmbient);
    state.registerFunction("_StopAmbient", &StopAmbient);
    state.registerFunction("_IsAmbientPlaying", &IsAmbientPlaying);
    state.registerFunction("_PlaySfx", &PlaySfx);
    state.registerFunction("_StopSfx", &StopSfx);
    state.registerFunction("_IsSfxPlaying", &IsSfxPlaying);
    state.registerFunction("_PlayTrack", &PlayTrack);
    state.registerFunction("_StopTrack", &StopTrack);
    state.registerFunction("_IsTrackPlaying", &IsTrackPlaying);
}

void RegisterGamePlay(luakit::State& state) {
    state.registerFunction("_PlayMusic", &PlayMusic);
    state.registerFunction("_StopMusic", &StopMusic);
    state.registerFunction("_IsMusicPlaying", &IsMusicPlaying);
    state.registerFunction("_PlayStepsSound", &PlayStepsSound);
    state.registerFunction("_GetTickCount", &GetTickCount);
    state.registerFunction("_GetSecCount", &GetSecCount);
    state.registerFunction("_LogSignificantEvent", &LogSignificantEvent);
}

}  // namespace SoundScriptFunctions
