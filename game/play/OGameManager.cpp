#include "game/play/OGameManager.h"

#include "engine/_include/IEngine.h"
#include "engine/core/StringTools.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/widget/OFadeWidget.h"
#include "game/bubble/OFixedBubble.h"
#include "game/dialog/ODialogBook.h"
#include "game/dialog/ODialogBookCE.h"
#include "game/dialog/ODialogFromScript.h"
#include "game/dialog/ODialogIngameDifficulty.h"
#include "game/dialog/ODialogIngameMenu.h"
#include "game/dialog/ODialogIngameOptions.h"
#include "game/dialog/ODialogMap.h"
#include "game/dialog/ODialogSmall.h"
#include "game/dialog/ODialogStrategyGuide.h"
#include "game/dialog/ODialogTrophy.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OWindowManager.h"
#include "game/hud/OSlipperWidgetsPanel.h"
#include "game/main/OGame.h"
#include "game/main/OModuleEventRouter.h"
#include "game/main/OProfile.h"
#include "game/main/OSoundManager.h"
#include "game/play/hog/OHOGManager.h"
#include "game/play/OHintManager.h"
#include "game/play/items/OInventory.h"
#include "game/play/lightning/OLightningManager.h"
#include "game/play/minigame/OMinigameManager.h"
#include "game/play/hog/ActiveHOBars.h"
#include "game/play/hog/OReverseHOManager.h"
#include "game/play/hog/OSpiritHOManager.h"
#include "game/play/OVariables.h"
#include "game/play/PlayAssert.h"
#include "game/play/ability/OAbility.h"
#include "game/play/book/OBookManager.h"
#include "game/play/book/OBookManagerCE.h"
#include "game/script/ScriptEventNames.h"
#include "game/view/OGameView.h"
#include "game/world/IWorld.h"

namespace {

template <typename T>
void DeleteMember(T*& member) {
    delete member;
    member = nullptr;
}

}  // namespace

OGameManager::~OGameManager() {
    Created = false;
    DeleteAllWidgetsFromScript();
    DeleteAllCustomBubblesFromScript();
    DeleteMember(FixedBubbleFromScript);
    DeleteMember(FadeWidget);
    DeleteMember(DialogSmall);
    DeleteMember(DialogFromScript);
    DeleteMember(DialogIngameMenu);
    DeleteMember(DialogIngameOptions);
    DeleteMember(DialogIngameDifficulty);
    DeleteMember(DialogTrophy);
    DeleteMember(DialogStrategyGuide);
    DeleteMember(DialogBook);
    DeleteMember(DialogBookCE);
    DeleteMember(DialogMap);
    OLightningManager::Delete();
    OHOGManager::Delete();
    OSpiritHOManager::Delete();
    OReverseHOManager::Delete();
    OMinigameManager::Delete();
    OHintManager::Delete();
    OInventory::Delete();
    OAbility::Delete();
    OBookManager::Delete();
    OBookManagerCE::Delete();
    OSlipperWidgetsPanel::Delete();
    DeleteMember(GameLogic);
    OVariables::Delete();
    for (OGameView* view : GameViewsPrimaryWindow) delete view;
    for (OGameView* view : GameViewsSecondWindow) delete view;
    GameViewsPrimaryWindow.clear();
    GameViewsSecondWindow.clear();
    OScriptSystem::Delete();
    OScriptSystem::SetModule(nullptr);
}

bool OGameManager::Create() {
    OVariables::New()->Create();
    GameLogic = new OGameLogic();
    GameLogic->Create();
    return true;
}

void OGameManager::CreateManagers() {
    OLightningManager::New()->Create(GameLogic);
    OHOGManager::New()->Logic = GameLogic;
    OSpiritHOManager::New()->Logic = GameLogic;
    OReverseHOManager::New()->Logic = GameLogic;
    OMinigameManager::New()->Logic = GameLogic;
    OHintManager::New()->Create(GameLogic);
    OInventory::New()->LoadGui(OInventory::kGuiFile);
    OAbility* ability = OAbility::New();
    ability->Logic = GameLogic;
    ability->AbilityWorld = GameLogic->AbilityWorld;
    ability->LoadGui(OAbility::kGuiFile);
    OJournalBook* books[] = {OBookManager::New(), OBookManagerCE::New()};
    for (OJournalBook* book : books) {
        book->Logic = GameLogic;
        book->LoadGui(OJournalBook::kGuiFile);
    }
    OSlipperWidgetsPanel::New()->GuiData =
        OXmlDataCache::G()->Load(OSlipperWidgetsPanel::kGuiFile, true, "gui", true);
}

void OGameManager::CreateViews() {
    auto* primary = new OGameView();
    primary->Create(GameLogic, Routers[0], gEngine->GetMainRenderTarget());
    GameViewsPrimaryWindow.push_back(primary);
    const std::vector<OGameWindow*>& windows = OWindowManager::G()->GameWindows;
    if (windows.size() > 1 && windows[1] && Routers[1]) {
        auto* second = new OGameView();
        second->Create(GameLogic, Routers[1], gEngine->GetSecondRenderTarget());
        GameViewsSecondWindow.push_back(second);
    }
}

// A leave that the load or the first world's start asks for begins once
// game play is made, from the state the save left: the rest of the opening
// does not run, and the leave's fade takes the opening's place.
bool OGameManager::CreateAfterGameLogicCreation() {
    CreateManagers();
    OScriptSystem::SetModule(this);
    OScriptSystem::New()->Create();
    OModule::Create();
    UsePreciseClock = true;
    CreateViews();
    sSequence sequence(*this);
    bool ok = true;
    if (OGame::G()->LoadGamePlay) ok = LoadGamePlayRoot();
    // A save that cannot be used takes what its load asked for with it: a
    // new game play is made in its place.
    if (!ok) AskedLeaveMode = -1;
    if (!LeaveAsked()) {
        // The screen starts black and the overlay fades away.
        FadeWidget = NewBlackOverlay();
        FadeWidget->StartFadeOut(kOpeningFadeSeconds);
    }
    if (ok) StartGamePlay();
    Created = true;
    return ok;
}

void OGameManager::StartGamePlay() {
    TakeLoadFailureNotice();
    const bool first = GetTickCount() == 0;
    if (first && !LeaveAsked()) CallScript(script_event::kOnBeforeFirstTick);
    StartFirstWorld();
    if (first && !LeaveAsked()) CallScript(script_event::kOnBeforeFirstTickAfter);
    if (LoadFailureNotice.empty() || LeaveAsked()) return;
    if (IsActiveDialog()) O_WARNING("ShowLoadFailure - a modal dialog is open, the notice waits for it");
    ShowLoadFailure();
}

void OGameManager::ActivatePendingWorld() {
    GameMode = PendingWorld.GameMode;
    GameLogic->SetActiveWorld(PendingWorld.WorldID.c_str());
    OMinigameManager::G()->Start(GameMode == GAME_MODE_MINIGAME ? GameLogic->GetActiveWorldID() : "");
    PendingWorld = sPendingWorld{};
}

// A switch asked during the start starts once both events are heard, so
// that a world is never started after it was stopped.
void OGameManager::AnnounceActiveWorld() {
    GetActiveView()->OnWorldChanged();
    AnnouncingWorld = true;
    if (!LeaveAsked()) CallScriptForWorld(script_event::kOnAudioStart);
    if (!LeaveAsked()) CallScriptForWorld(script_event::kOnWorldStart);
    AnnouncingWorld = false;
    if (!PendingWorld.WorldID.empty() && !LeaveAsked()) StartSwitch();
}

void OGameManager::StartFirstWorld() {
    // A switch the save holds, or one that the load or the first tick's
    // event asked for, continues in the new world, unless game play leaves
    // before it starts.
    if (!PendingWorld.WorldID.empty() && !LeaveAsked()) ActivatePendingWorld();
    FirstWorldStarted = true;
    AnnounceActiveWorld();
    const uint64_t seconds = GetTickCount() / kTickFps;
    O_LOG(0, "Start: %s: %s", GetMapID().c_str(),
          String_Format("%02u:%02u", static_cast<unsigned>(seconds / 60), static_cast<unsigned>(seconds % 60))
              .c_str());
}

void OGameManager::TakeLoadFailureNotice() {
    OGame* game = OGame::G();
    if (!game->SaveLoadFailed) return;
    LoadFailureNotice = game->SaveOutdated ? "dialog_outdated_save_file" : "dialog_corrupt_save_file";
    game->SaveLoadFailed = false;
    game->SaveOutdated = false;
}

void OGameManager::ShowLoadFailure() {
    if (DialogRefused() || IsActiveDialog()) return;
    O_PLAY_ASSERT(!DialogSmall, "!DialogSmall");
    DialogSmall = new ODialogSmall();
    DialogSmall->Create(GetActiveView(), LoadFailureNotice.c_str(), GAME_EVENT_NOTICE_CLOSED, 1);
    LoadFailureNotice.clear();
    DialogSmall->UpdateWithParent = false;
    SetPause(true);
}

void OGameManager::Tick(uint64_t tick, int32_t tickFps) {
    GameLogic->RunModuleTick(tickFps);
    if (OLightningManager::G()->FrequencyInSec != 0) OLightningManager::G()->Tick(tickFps);
    for (OItemBar* bar : ActiveHOBars()) bar->Tick();
    OMinigameManager::G()->Tick(tickFps);
    OHintManager::G()->Tick(tickFps);
    OInventory::G()->Tick();
    OAbility::G()->Tick(tickFps);
    OBookManager::G()->Tick();
    OBookManagerCE::G()->Tick();
    OSlipperWidgetsPanel::G()->DeleteFinishedSlipperWidgets();
    CheckAutoSave(tick, tickFps);
    OScriptSystem* scripts = OScriptSystem::G();
    scripts->GetScriptTimer().RefreshScriptTimers();
    if (tick % static_cast<uint64_t>(tickFps) == 0) scripts->CallEventFunction(script_event::kOnEverySecond);
    if (!LoadFailureNotice.empty()) ShowLoadFailure();
}

// The hidden-object bars always give back from their own row; the
// inventory and the ability bar from barY.
void OGameManager::ReturnHeldItems(float barY) {
    constexpr float kBarX = 683.0f;
    constexpr float kHOBarY = 884.0f;
    if (OInventory::G()->HoldsItem()) OInventory::G()->ReturnMouseItem(OVector2(kBarX, barY));
    if (OAbility::G()->MouseItem->IsValid()) OAbility::G()->ReturnMouseItem(OVector2(kBarX, barY));
    for (OItemBar* bar : ActiveHOBars())
        if (bar->HoldsItem()) bar->ReturnMouseItem(OVector2(kBarX, kHOBarY));
}

void OGameManager::CancelHeldObjects() {
    // The id names an index of either world, and both worlds number their
    // entities from 0: only the object that is really held is cancelled (a
    // dragged one keeps its place from before the drag, a rotated one is not
    // clickable), and once it is, the cleared id finds nothing more. Another
    // world's object at the same index keeps its place and state.
    for (IWorld* world : {GameLogic->GetActiveNook(), GameLogic->GetActiveWorld()}) {
        if (!world) continue;
        OEntity* dragged = world->GetEntityByID(RelocatedEntityID.Class, RelocatedEntityID.Index);
        if (dragged && dragged->IsRelocating()) dragged->CancelRelocate();
        OEntity* rotated = world->GetEntityByID(RotatedEntityID.Class, RotatedEntityID.Index);
        if (rotated && rotated->GetState() == ENTITY_STATE_NOT_CLICKABLE) rotated->CancelRotation();
    }
}

void OGameManager::OnGameWindowDeactivated() {
    // Leaving game play keeps it paused: the menu stays shut then too.
    if (!Created || OGame::G()->LoadGamePlay || IsActiveDialog() || IsPaused() || GameMode == GAME_MODE_CUTSCENE)
        return;
    ReturnHeldItems(427.0f);
    CancelHeldObjects();
    // A cancelled drag's or turn's script event may have begun a leave: no
    // save and no menu over it.
    if (LeaveAsked()) return;
    O_LOG(2, "call SaveIfPossible");
    SaveIfPossible();
    O_PLAY_ASSERT(!DialogIngameMenu, "!DialogIngameMenu");
    DialogIngameMenu = new ODialogIngameMenu();
    DialogIngameMenu->Create(GetActiveView(), false);
    DialogIngameMenu->UpdateWithParent = false;
    SetPause(true);
}

void OGameManager::OnClose() {
    if (!Created || OGame::G()->LoadGamePlay) return;
    ReturnHeldItems(884.0f);
    CancelHeldObjects();
    O_LOG(2, "call SaveIfPossible");
    if (!DialogFromScript) SaveGamePlayRoot();
}

std::string OGameManager::GetMapID() const { return OProfile::G()->GetProgressData()->GetSelectedMapID(); }

int32_t OGameManager::GetActiveProfileDirNum() const { return OProfile::G()->GetActiveProfileDirNum(); }

void OGameManager::SetPauseDescendant(bool pause) { GameLogic->SetPause(pause); }

void OGameManager::CallScript(const std::string& name) { OScriptSystem::G()->CallEventFunction(name.c_str()); }

void OGameManager::CallScriptForWorld(const char* format) {
    CallScript(String_Format(format, GameLogic->GetActiveWorldID()));
}
