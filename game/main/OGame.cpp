/*
 * Runs the game's top-level states. SetGameState dispatches each state to a handler that creates
 * the next screen's singleton and deletes those of the states that can come before it. StartUp
 * brings up settings, resources, the profile, the engine, windows and sound in that order, then
 * shows the splash. MainLoop waits for each frame, renders it and updates sound until a quit is
 * requested. ShutDown deletes every singleton and clears gEngine; the destructor runs it.
 */
#include "game/main/OGame.h"

#include "engine/_include/IEngine.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/OEngine.h"
#include "game/cutscene/OCutsceneModule.h"
#include "game/entity/OProtoCatalog.h"
#include "game/gui/OGameWindow.h"
#include "game/gui/OLoadingScreenBig.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/gui/OSplashScreen.h"
#include "game/gui/OWindowManager.h"
#include "game/gui/PictureList.h"
#include "game/play/OGameManager.h"
#include "game/main/OProfile.h"
#include "game/main/OSettings.h"
#include "game/main/OSoundManager.h"
#include "game/menu/OMenuModule.h"
#include "platform/os/HeapReuse.h"

namespace {
const char kMenuWorldID[] = "menu";
}  // namespace

// Destroying the game always runs the full shutdown.
OGame::~OGame() { SetGameState(STATE_SHUTDOWN); }

void OGame::SetGameState(int32_t state) {
    switch (state) {
        case STATE_STARTUP: StartUp(); break;
        case STATE_SPLASH: ShowSplash(); break;
        case STATE_BIG_LOADING: ShowBigLoading(); break;
        case STATE_MENU: ShowMenu(); break;
        case STATE_CUTSCENE: PlayCutscene(); break;
        case STATE_LOADING_BEFORE_GAME: LoadBeforeGame(); break;
        case STATE_LOADING_BEFORE_MENU: LoadBeforeMenu(); break;
        case STATE_GAME_PLAY: StartGamePlay(); break;
        case STATE_SHUTDOWN: ShutDown(); break;
        // An unknown state does nothing.
        default: break;
    }
}

void OGame::MainLoop() {
    // Without an engine the loop returns at once, as it does after ShutDown clears gEngine.
    if (gEngine == nullptr) return;
    for (;;) {
        OEngine::G()->WaitForNextFrame();
        gEngine->RenderFrame();
        // Sound is updated once per rendered frame.
        if (OSoundManager::Exists()) OSoundManager::G()->Update();
        // Quit is checked after the frame, so the frame in progress is still rendered.
        if (gEngine->IsQuitRequested()) return;
    }
}

void OGame::StartUp() {
    OXmlDataCache::New();
    // Settings are loaded early because the engine parameters below are read from them; game,
    // regional and cheat settings load in that order.
    OSettings* settings = OSettings::New();
    settings->LoadGameSettings();
    settings->LoadRegionalSettings();
    settings->LoadCheats();
    OResourceManager::New();
    OResourceManager::LoadGlobalResources();
    // The first screen's pictures and the window's decode while the engine
    // opens its window.
    DecodeListPicturesAhead(OSplashScreen::kSplashFile, OSplashScreen::kSplashRoot);
    DecodeListPicturesAhead(OGameWindow::kBrightnessFile, "gui");
    // The start-up loading screen's own pictures decode while the splash
    // shows.
    DecodeListPicturesAhead(OLoadingScreenBig::kLayoutFile, "gui");
    DecodeListPicturesAhead(OLoadingScreenBig::kLogosFile, OLoadingScreenBig::kLogosRoot);
    // The profile exists before the engine, whose parameters are adjusted by it.
    OProfile::New()->Create();
    // Opening the window and making the first screen's pictures load as a
    // loading screen does.
    os::SetHeapLargePages(true);
    CreateEngine(OSettings::G()->GetEngineParamsModifiedByProfile());
    OMessageResources::G()->LoadFontProperties();
    OWindowManager::New()->CreateGameWindows();
    OSoundManager::New()->Create();
    ShowSplash();
    os::SetHeapLargePages(false);
}

void OGame::ShowSplash() {
    OSplashScreen::New()->Create(OWindowManager::G()->GetPrimaryGameWindow());
}

void OGame::ShowBigLoading() {
    // The splash gives way to the big loading screen.
    OSplashScreen::Delete();
    // Made behind the loading screen's black, for the rest of the run.
    Fonts.Load();
    OLoadingScreenBig::New()->Create(OWindowManager::G()->GetPrimaryGameWindow());
}

void OGame::ShowMenu() {
    // The menu is built before both loading screens are deleted, whichever one led here; freed
    // heap is handed back after that.
    OMenuModule* menu = OMenuModule::New();
    menu->SetMenuWorldID(kMenuWorldID);
    menu->Create();
    OLoadingScreenBig::Delete();
    OLoadingScreenSmall::Delete();
    os::GiveFreedHeapBack();
}

void OGame::PlayCutscene() {
    // Whichever of the menu or game play came before is deleted.
    OMenuModule::Delete();
    OGameManager::Delete();
    OCutsceneModule::New()->Create();
}

void OGame::LoadBeforeGame() {
    OMenuModule::Delete();
    OCutsceneModule::Delete();
    // The small loading screen's type records that game play follows, which StartGamePlay checks.
    OLoadingScreenSmall::New()->Create(OWindowManager::G()->GetPrimaryGameWindow(),
                                       OLoadingScreenSmall::TYPE_BEFORE_GAME_MANAGER_EMBERHOLLOW);
}

void OGame::LoadBeforeMenu() {
    OGameManager::Delete();
    OCutsceneModule::Delete();
    OLoadingScreenSmall::New()->Create(OWindowManager::G()->GetPrimaryGameWindow(),
                                       OLoadingScreenSmall::TYPE_BEFORE_MENU);
}

void OGame::StartGamePlay() {
    // Game play must come from a type-3 loading screen, which made it.
    O_ASSERT(OLoadingScreenSmall::TYPE_BEFORE_GAME_MANAGER_EMBERHOLLOW == OLoadingScreenSmall::G()->Type);
    // Only the loading screen is deleted here; game play stays.
    OLoadingScreenSmall::Delete();
    os::GiveFreedHeapBack();
}

void OGame::ShutDown() {
    OSplashScreen::Delete();
    OLoadingScreenBig::Delete();
    OLoadingScreenSmall::Delete();
    OMenuModule::Delete();
    OCutsceneModule::Delete();
    // The game manager gets OnClose before it is deleted.
    if (OGameManager::Exists()) OGameManager::G()->OnClose();
    OGameManager::Delete();
    OSoundManager::Delete();
    OProtoCatalog::Delete();
    OWindowManager::Delete();
    OSettings::Delete();
    Fonts.Release();
    OResourceManager::Delete();
    // The XML cache goes after the modules and windows whose layouts it holds.
    OXmlDataCache::Delete();
    OProfile::Delete();
    // The engine goes last, and gEngine is cleared so MainLoop returns at once if called again.
    OEngine::Delete();
    gEngine = nullptr;
}
