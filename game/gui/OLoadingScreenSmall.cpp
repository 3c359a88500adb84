#include "game/gui/OLoadingScreenSmall.h"

#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/gui/LoadingScreenParts.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OMouseManager.h"
#include "game/gui/TickBudget.h"
#include "game/main/OGame.h"
#include "game/play/OGameManager.h"
#include "platform/os/HeapReuse.h"
#include "platform/resource/KResource.h"

using namespace loadingscreen;

namespace {

const char kMapResourcesFile[] = "maps/%s_resources.xml";
const char kMapBlock[] = "game";

void CreateGameManagerIfMissing() {
    if (!OGameManager::Exists()) OGameManager::New()->Create();
}

bool FinishGamePlayOfModule() { return OGameManager::G()->CreateAfterGameLogicCreation(); }

}  // namespace

OLoadingScreenSmall::FinishGamePlayFn OLoadingScreenSmall::FinishGamePlay = FinishGamePlayOfModule;

OLoadingScreenSmall::~OLoadingScreenSmall() { SetDefaultCursorVisible(true); }

void OLoadingScreenSmall::SetDefaultCursorVisible(bool visible) {
    OGameWindow* window = GetGameWindow();
    if (window && window->MouseManager && window->DefaultMouse != -1)
        window->MouseManager->SetVisible(window->DefaultMouse, visible);
}

void OLoadingScreenSmall::Create(OWidget* parent, int32_t type) {
    os::SetHeapLargePages(true);
    Type = type;
    PlaceScreen(this, parent);
    SetDefaultCursorVisible(false);
    OXmlData* layout = LoadLayout(kLayoutFile);
    CreatePicture(Background, this, layout, kLayoutFile, "background");
    CreatePicture(Indicator, this, layout, kLayoutFile, "indicator");
    Indicator.SetIndicatorPercent(0.0f);
    ReleaseLayout(layout);

    OResourceManager* resources = OResourceManager::G();
    resources->ClearResourceBlocksToLoad();
    PreviousBlockFile = resources->GameResourceFile;
    if (Type == TYPE_BEFORE_MENU) {
        resources->AddResourceBlockToLoad("resources.xml", "menu");
        TotalSteps = resources->StartLoading();
    } else if (Type == TYPE_BEFORE_GAME_MANAGER_EMBERHOLLOW) {
        CreateGameManagerIfMissing();
        TotalSteps = QueueMapBlock();
        TotalSteps += OGameManager::G()->GetLogic()->GetWorldsNum();
    } else {
        O_PANIC("Unknown Type");
        return;
    }
    CreateOverlay(Overlay, this, kSmallFadeSeconds);
}

int32_t OLoadingScreenSmall::QueueMapBlock() {
    MapBlockLoaded = true;
    const std::string file = String_Format(kMapResourcesFile, OGameManager::G()->GetMapID().c_str());
    // A map without a resource file of its own has nothing to load here;
    // one that is there but cannot be read (a damaged archive entry) fails
    // in the queue as any resource file does, rather than leave its
    // pictures to play. Looked up, not read: the queue reads it.
    if (!KResource::exists(file.c_str())) return 0;
    OResourceManager* resources = OResourceManager::G();
    resources->AddResourceBlockToLoad(file.c_str(), kMapBlock);
    resources->GameResourceFile = file;
    MapBlockFile = file;
    // Nothing when the block stays loaded from the map's play before.
    const int32_t steps = resources->StartLoading();
    MapBlockLoaded = steps == 0;
    return steps;
}

void OLoadingScreenSmall::Tick(uint64_t tick, int32_t ticksPerSecond) {
    if (!LoadingStarted || Loaded) return;
    if (Type == TYPE_BEFORE_MENU)
        LoadMenu();
    else if (Type == TYPE_BEFORE_GAME_MANAGER_EMBERHOLLOW)
        LoadGamePlay();
    Indicator.SetIndicatorPercent(Percent);
    if (Loaded) FinishLoading();
}

void OLoadingScreenSmall::FinishLoading() {
    os::SetHeapLargePages(false);
    // Leaving a map drops its resources; going on in the same map keeps the
    // block just found loaded.
    if (!PreviousBlockFile.empty() && PreviousBlockFile != MapBlockFile) {
        OResourceManager* resources = OResourceManager::G();
        resources->UnloadResourceBlock("game", PreviousBlockFile.c_str());
        if (resources->GameResourceFile == PreviousBlockFile) resources->GameResourceFile.clear();
    }
    Overlay.StartFadeIn(kFadedToBlack, kSmallFadeSeconds);
}

bool OLoadingScreenSmall::LoadQueuedResources() {
    const float share = StepShare(TotalSteps, 1.0f);
    bool done = false;
    RunWithinTickBudget([this, share, &done] {
        done = !OResourceManager::G()->LoadOneResource();
        Percent += share;
        return done;
    });
    return done;
}

void OLoadingScreenSmall::LoadMenu() {
    if (LoadQueuedResources()) Loaded = true;
}

void OLoadingScreenSmall::LoadGamePlay() {
    // The map's pictures first, so that its worlds find them loaded; a tick
    // does one or the other.
    if (!MapBlockLoaded) {
        MapBlockLoaded = LoadQueuedResources();
        return;
    }
    CreateGameManagerIfMissing();
    O_ASSERT_NAMED(OGameManager::G()->GetLogic(), "OGameManager::G()->GetLogic()", __FILE__, __LINE__,
                   "OLoadingScreenSmall::Tick");
    OGameLogic* logic = OGameManager::G()->GetLogic();
    const float share = StepShare(TotalSteps, 1.0f);
    // A map without worlds has nothing to load, but its game play is still
    // finished below.
    bool worldsLoaded = logic->WorldsLoaded || TotalSteps == 0;
    if (!worldsLoaded) {
        RunWithinTickBudget([this, logic, share, &worldsLoaded] {
            worldsLoaded = !logic->LoadOneWorld();
            Percent += share;
            return worldsLoaded;
        });
    }
    if (!worldsLoaded) return;

    O_ASSERT(!Loaded);
    ++GamePlayAttempts;
    Loaded = FinishGamePlay();
    OGame::G()->LoadGamePlay = false;
    if (Loaded) return;
    // A game play that fails again as a new game would reload the worlds for
    // ever.
    if (GamePlayAttempts >= kMaxGamePlayAttempts) {
        O_PANIC("Game play could not be created for map '%s'", OGameManager::G()->GetMapID().c_str());
        return;
    }
    // Continuing failed: game play starts anew on the next ticks, without the save.
    OGameManager::Delete();
    OGameManager::New()->Create();
    Percent = 0.0f;
}

bool OLoadingScreenSmall::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    switch (id) {
        case WIDGET_EVENT_FADE_WIDGET_FADED_OUT:
            LoadingStarted = true;
            if (TotalSteps == 0 && Type == TYPE_BEFORE_MENU) {
                // Nothing to load for the menu (its block stays loaded):
                // the map's block goes all the same.
                Loaded = true;
                FinishLoading();
            }
            return true;
        case WIDGET_EVENT_FADE_WIDGET_FADED_IN:
            if (param != kFadedToBlack) return false;
            SendEvent(this, GAME_EVENT_SMALL_LOADING_FINISHED, 0);
            return true;
        case GAME_EVENT_SMALL_LOADING_FINISHED:
            // The state switches delete this screen: they go through the
            // window's posted events.
            if (Type == TYPE_BEFORE_MENU)
                PostGameEvent(this, GAME_EVENT_SMALL_LOADING_TO_MENU);
            else if (Type == TYPE_BEFORE_GAME_MANAGER_EMBERHOLLOW)
                PostGameEvent(this, GAME_EVENT_SMALL_LOADING_TO_GAME);
            else
                O_PANIC("Unknown Type");
            return true;
        default:
            return false;
    }
}
