#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Singleton.h"
#include "engine/widget/OFadeWidget.h"
#include "engine/widget/OPicture.h"
#include "engine/widget/OWidget.h"

// The loading screen between the menu and game play, both ways. It hides the
// default cursor, fades in from black and loads in slices of the GUI tick:
// the menu's resource block (type 1), or the game-play module and its worlds
// (type 3) after the map's own "game" block when the map has a resource
// file, retrying a game play that cannot be finished once as a new game.
// Leaving a map drops its "game" block. It fades to black, tells itself, and
// posts the way on to the game window.
class OLoadingScreenSmall : public OWidget {
    O_SINGLETON(OLoadingScreenSmall);

public:
    static constexpr int32_t TYPE_BEFORE_MENU = 1;
    static constexpr int32_t TYPE_BEFORE_GAME = 2;
    static constexpr int32_t TYPE_BEFORE_GAME_MANAGER_EMBERHOLLOW = 3;
    static constexpr const char* kLayoutFile = "gui/loading_screen_small.gui";
    static constexpr int32_t kMaxGamePlayAttempts = 2;

    // Finishes the game play whose worlds are loaded; false when it could
    // not. The game-play module's own step unless a test replaces it.
    using FinishGamePlayFn = bool (*)();
    static FinishGamePlayFn FinishGamePlay;

    // Shows the default cursor again.
    ~OLoadingScreenSmall() override;
    void Tick(uint64_t tick, int32_t ticksPerSecond) override;
    bool OnEvent(OWidget* sender, int32_t id, int32_t param) override;
    using OWidget::Create;
    // Fatal for a type other than 1 and 3.
    void Create(OWidget* parent, int32_t type);

    OPicture Background;
    OPicture Indicator;
    OFadeWidget Overlay;
    int32_t TotalSteps = 0;
    float Percent = 0.0f;
    bool Loaded = false;
    bool LoadingStarted = false;
    std::string PreviousBlockFile;
    // The map's resource file this screen queued; empty when none.
    std::string MapBlockFile;
    bool MapBlockLoaded = true;
    int32_t Type = 0;
    int32_t GamePlayAttempts = 0;

private:
    OLoadingScreenSmall() = default;

    void SetDefaultCursorVisible(bool visible);
    // Queues the map's "game" block; its steps.
    int32_t QueueMapBlock();
    // Loads queued resources within the tick's budget; true once all are.
    bool LoadQueuedResources();
    void LoadMenu();
    using OWidget::LoadGamePlay;
    void LoadGamePlay();
    // Drops the block "game" of the map left, then fades to black.
    void FinishLoading();
};
