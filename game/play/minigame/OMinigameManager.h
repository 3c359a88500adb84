#pragma once

#include <cstdint>
#include <string>

#include "engine/core/OIdx.h"
#include "engine/core/Singleton.h"

class ILogic;
class OGameSaver;

// What a mini-game gets beside its own script: the skip button, ready after
// a time that depends on the difficulty (its progress in percent for the
// HUD), the help button, and for mini-game 111 the timed swap of two discs'
// angles. The skip timer is a manual timer of the logic's tick timer.
class OMinigameManager {
    O_SINGLETON(OMinigameManager);

public:
    // The swap of mini-game 111: each disc turns to the other's start angle
    // along the shorter way, in 30 ticks. The script names the discs; they
    // are looked up by name in the active world every tick, so a disc the
    // script deletes is never read through a stale reference.
    struct sReplaceDiscs {
        static constexpr float kAngleNotRead = 9999.0f;

        std::string Disc1Name;
        std::string Disc2Name;
        bool Active = false;
        float Progress = 0.0f;  // 0..100
        float StartAngle1 = kAngleNotRead;
        float StartAngle2 = kAngleNotRead;

        // One step while Active; a named disc missing from the active world
        // is fatal.
        void Tick(ILogic* logic);
        void SaveGamePlay(OGameSaver& saver) const;
        void LoadGamePlay(OGameSaver& saver);
    };

    // The world id's text before its first "_" as a decimal number (white
    // space and a sign may lead, 0 without digits); -1 without a "_".
    static int32_t MinigameNumberOf(const std::string& worldID);

    // The mini-game played now, "" for none; the skip timer and the swap
    // go on as they are.
    void Start(const char* worldID);
    // The skip timer runs while a mini-game is played; the swap of mini-game
    // 111 runs even when none is.
    void Tick(int32_t tickFps);
    void OnSkipButtonPressed();
    // Skips the mini-game now (the debug key).
    void SkipNow();
    // The skip becomes ready at once (the debug key).
    void MakeSkipReady();
    void OnHelpButtonPressed();
    // The script starts its puzzle afresh: the next tick starts a new skip
    // countdown.
    void RestartSkipTimer();

    void SaveGamePlay(OGameSaver& saver) const;
    void LoadGamePlay(OGameSaver& saver);
    // Once the logic's timers are loaded: a skip timer handle must name a
    // manual timer, else "Corrupt save: ..." is thrown.
    void ValidateLoaded() const;

    ILogic* Logic = nullptr;
    float SkipPercent = 0.0f;
    OIdx SkipTimer;
    std::string MinigameWorldID;
    int32_t MinigameNumber = -1;
    sReplaceDiscs ReplaceDiscs;

private:
    OMinigameManager() = default;
    ~OMinigameManager();

    void DeleteSkipTimer();
    // The script hears of the skip and the mini-game is over.
    void Skip();
    // Ticks of the skip timer per game tick at the active difficulty.
    static int32_t SkipSteps();
};
