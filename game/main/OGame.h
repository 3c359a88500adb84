#pragma once

#include <cstdint>

#include "engine/core/Singleton.h"
#include "game/main/OGameFonts.h"

// The application object: moves the program through its nine states by
// creating and deleting the other subsystems' singletons in fixed orders, and
// runs the main loop. The set of live singletons is the state; only the flags
// through which one state tells the next what to do are kept here.
class OGame {
    O_SINGLETON(OGame);

public:
    static constexpr int32_t STATE_STARTUP = 1;
    static constexpr int32_t STATE_SPLASH = 2;
    static constexpr int32_t STATE_BIG_LOADING = 3;
    static constexpr int32_t STATE_MENU = 4;
    static constexpr int32_t STATE_CUTSCENE = 5;
    static constexpr int32_t STATE_LOADING_BEFORE_GAME = 6;
    static constexpr int32_t STATE_LOADING_BEFORE_MENU = 7;
    static constexpr int32_t STATE_GAME_PLAY = 8;
    static constexpr int32_t STATE_SHUTDOWN = 9;

    // Any value outside 1..9 does nothing. State 1 goes on to state 2.
    void SetGameState(int32_t state);
    // Frames until the engine's window is asked to close; returns at once
    // without an engine.
    void MainLoop();

    bool StoryFinished = false;
    bool SaveLoadFailed = false;
    bool SaveOutdated = false;
    bool LoadGamePlay = false;  // continue from the save
    bool ExtraChapter = false;

private:
    OGame() = default;
    // Runs the shut-down state while the instance is still reachable.
    ~OGame();

    void StartUp();
    void ShowSplash();
    void ShowBigLoading();
    void ShowMenu();
    void PlayCutscene();
    void LoadBeforeGame();
    void LoadBeforeMenu();
    void StartGamePlay();
    void ShutDown();

    OGameFonts Fonts;
};
