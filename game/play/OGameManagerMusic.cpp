/*
 * Stops the general and excitement music tracks by ID and decides when an autosave is due,
 * counting ticks from the last save. CheckAutoSave raises AutoSaveDue once; OnSaveWritten clears
 * it and takes the last checked tick as the new save time.
 */
#include <cstdio>

#include "game/main/OSoundManager.h"
#include "game/play/OGameManager.h"

namespace {

// Ticks before the full 30 seconds at which the autosave is already due.
constexpr uint64_t kAutoSaveEarlyTicks = 55;
constexpr uint64_t kAutoSaveSeconds = 30;

// Without a sound manager no music plays.
void StopMusicTrack(const char* format, unsigned number) {
    if (!OSoundManager::Exists()) return;
    char id[64];
    std::snprintf(id, sizeof(id), format, number);
    OSoundManager* sounds = OSoundManager::G();
    if (sounds->IsMusicPlaying(id)) sounds->StopMusic(id, true);
}

}  // namespace

void OGameManager::StopGeneralMusic() {
    for (unsigned n = 1; n <= 3; ++n) StopMusicTrack("music_general_%02u", n);
}

void OGameManager::StopExcitementMusic() { StopMusicTrack("music_excitement_%02u", 1); }

void OGameManager::CheckAutoSave(uint64_t tick, int32_t tickFps) {
    if (!AutoSaveEnabled || AutoSaveDue) return;
    LastAutoSaveCheckTick = tick;
    // Example: at 60 ticks per second the wait is 1800 ticks, so the save is due 1745 ticks after
    // LastSaveTick.
    if (tick + kAutoSaveEarlyTicks >= LastSaveTick + kAutoSaveSeconds * static_cast<uint64_t>(tickFps))
        AutoSaveDue = true;
}

void OGameManager::OnSaveWritten() {
    AutoSaveDue = false;
    LastSaveTick = LastAutoSaveCheckTick;
}
