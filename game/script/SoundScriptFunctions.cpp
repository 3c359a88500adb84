#include "game/script/SoundScriptFunctions.h"

#include <cstdint>
#include <limits>

#include "_sdk/luakit/State.h"
#include "game/main/OModule.h"
#include "game/main/OSoundManager.h"
#include "game/play/OGameManager.h"
#include "game/play/lightning/OLightningManager.h"

namespace {

// Game play may run without a sound manager: the sound functions then do
// nothing and answer false.
OSoundManager* Sounds() { return OSoundManager::Exists() ? OSoundManager::G() : nullptr; }

template <void (OSoundManager::*Action)(const char*, bool)>
void Forward(const char* id, bool fade) {
    if (OSoundManager* sounds = Sounds()) (sounds->*Action)(id, fade);
}
template <bool (OSoundManager::*Query)(const char*)>
bool Ask(const char* id) {
    OSoundManager* sounds = Sounds();
    return sounds && (sounds->*Query)(id);
}

// A script's effect always starts over at full volume.
void PlaySfx(const char* id) {
    if (OSoundManager* sounds = Sounds()) sounds->PlaySfx(id, false);
}

// A module without weather answers no lightning.
void SetLightningFrequencyInSec(int32_t seconds) {
    if (OLightningManager::Exists()) OLightningManager::G()->SetFrequencyInSec(seconds);
}
void DoLightning(const char* effectID) {
    if (OLightningManager::Exists()) OLightningManager::G()->DoLightning(effectID, true);
}

void PlayStepsSound() { OGameManager::G()->GetLogic()->PlayStepsSound(); }

// The logic's clock stands still while game play is paused. Past the range
// of a script's integer it holds at the largest rather than turning negative.
uint64_t LogicTicks() { return OGameManager::G()->GetLogic()->TickCount; }
int32_t GetTickCount() {
    const uint64_t ticks = LogicTicks();
    constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(ticks > kMax ? kMax : ticks);
}
int32_t GetSecCount() { return static_cast<int32_t>(LogicTicks() / OModule::kTickFps); }
void LogSignificantEvent() {}

}  // namespace

namespace SoundScriptFunctions {

void RegisterShared(luakit::State& state) {
    state.registerFunction("_PlayAmbient", &Forward<&OSoundManager::PlayAmbient>);
    state.registerFunction("_StopAmbient", &Forward<&OSoundManager::StopAmbient>);
    state.registerFunction("_IsAmbientPlaying", &Ask<&OSoundManager::IsAmbientPlaying>);
    state.registerFunction("_PlaySfx", &PlaySfx);
    state.registerFunction("_StopSfx", &Forward<&OSoundManager::StopSfx>);
    state.registerFunction("_IsSfxPlaying", &Ask<&OSoundManager::IsSfxPlaying>);
    state.registerFunction("_PlayTrack", &Forward<&OSoundManager::PlayTrack>);
    state.registerFunction("_StopTrack", &Forward<&OSoundManager::StopTrack>);
    state.registerFunction("_IsTrackPlaying", &Ask<&OSoundManager::IsTrackPlaying>);
    state.registerFunction("_SetLightningFrequencyInSec", &SetLightningFrequencyInSec);
    state.registerFunction("_DoLightning", &DoLightning);
}

void RegisterGamePlay(luakit::State& state) {
    state.registerFunction("_PlayMusic", &Forward<&OSoundManager::PlayMusic>);
    state.registerFunction("_StopMusic", &Forward<&OSoundManager::StopMusic>);
    state.registerFunction("_IsMusicPlaying", &Ask<&OSoundManager::IsMusicPlaying>);
    state.registerFunction("_PlayStepsSound", &PlayStepsSound);
    state.registerFunction("_GetTickCount", &GetTickCount);
    state.registerFunction("_GetSecCount", &GetSecCount);
    state.registerFunction("_LogSignificantEvent", &LogSignificantEvent);
}

}  // namespace SoundScriptFunctions
