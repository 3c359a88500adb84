/*
 * Shows the fast-travel map. Create reads the tabs and locations from the map's xml, opens the
 * frame and keeps its layout for the dialog's whole life, because Select builds widgets from it
 * later. The map stays hidden until a gui timer ends, then fades in; button ups count only after
 * that fade and are swallowed once FadeOut has started. Selecting a location makes a fast-travel
 * button, and pressing it fades out and switches the active world. The end of the fade adds to a
 * trophy counter and tells game play to delete the map.
 */
#include "game/dialog/ODialogMap.h"

#include <string>

#include "engine/core/OTickTimer.h"
#include "engine/core/StringTools.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/OWidgetRef.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/main/OGame.h"
#include "game/main/OProfile.h"
#include "game/main/OProfileProgressData.h"
#include "game/main/OSoundManager.h"
#include "game/play/OGameManager.h"
#include "game/play/OHintManager.h"
#include "game/play/OVariables.h"
#include "game/script/OScriptSystem.h"
#include "game/script/ScriptEventNames.h"
#include "game/world/OGameLogic.h"
#include "game/world/IWorld.h"
#include "game/world/OWorld.h"

namespace {

// The advanced difficulty shows no objectives on the map.
constexpr int32_t kAdvancedDifficulty = 2;

// Without a script system, the event is dropped.
void CallScriptEvent(const std::string& name) {
    if (OScriptSystem::Exists()) OScriptSystem::G()->CallEventFunction(name.c_str());
}

// A location has something to do when any of these four hint-group lookups finds an entity in it.
bool HasSomethingToDo(const std::string& worldID) {
    OHintManager* hints = OHintManager::G();
    return hints->FindOneEntityFromHintGroup01PickUpItems(worldID) ||
           hints->FindOneEntityFromHintGroup02DirectUseItems(worldID) ||
           hints->FindOneEntityFromHintGroup03InNookUseItems(worldID) ||
           hints->FindOneEntityFromHintGroup05HOGsAndMinigames(worldID);
}

// Whether a visited location may not be travelled to from here.
bool IsTravelRefused(IWorld& world, const std::string& worldID) {
    OGameManager* game = OGameManager::G();
    ILogic* logic = game->GetLogic();
    const bool elsewhere = worldID != logic->GetActiveWorldID();
    IWorld* active = logic->GetActiveWorld();
    // The checks run in order. A world with fast travel disabled is refused, even the active one.
    // Another world is also refused while a script locks all worlds, or when there is no active
    // world or it shows no back arrow. Past those checks, only cutscene mode refuses.
    if (!world.IsMapFastTravelEnabled()) return true;
    if (elsewhere && OVariables::G()->ScriptVariables.MapAllWorldLocked) return true;
    if (elsewhere && !(active && active->IsBackArrowVisible())) return true;
    return game->GameMode == OGameManager::GAME_MODE_CUTSCENE;
}

void DeleteTimer(OIdx& timer) {
    // Only a valid index is handed to the gui timer.
    if (timer.IsValid()) gGuiTickTimer.DeleteTimer(timer);
}

}  // namespace

// The name chosen here picks both the xml item file and the gui layout, so the extra chapter gets
// its own pair.
std::string ODialogMap::MapName() { return OGame::G()->ExtraChapter ? "map_ce" : "map"; }

ODialogMap::~ODialogMap() {
    ClearSelection();
    // The layout is released here, not in Create, because Select still builds widgets from it
    // while the map is open.
    if (GuiData) OXmlDataCache::G()->Release(GuiData);
    DeleteTimer(OpenTimerIdx);
}

void ODialogMap::LoadAllItemsData() {
    // Create sets Name before this call; for example, "map" loads "map.xml" with the root element
    // "map".
    const std::string file = Name + ".xml";
    OXmlData* data = OXmlDataCache::G()->Load(file.c_str(), true, Name.c_str(), true);
    if (!data) {
        // If O_PANIC returns, the map goes on without any tabs loaded here.
        O_PANIC("Unable to load data from file: %s", file.c_str());
        return;
    }
    const OXmlDataElement root = data->CaptureRootElement();
    for (OXmlDataElement tabXmlDataElement = root.GetFirstChildElement(); tabXmlDataElement.GetElement();
         tabXmlDataElement = tabXmlDataElement.GetNextSiblingElement()) {
        O_ASSERT(tabXmlDataElement.GetElementName() == std::string("tab"));
        auto tab = std::make_unique<sTabData>();
        LoadOneTabItemsData(*tab, tabXmlDataElement);
        Tabs.push_back(std::move(tab));
    }
    data->Release();
    OXmlDataCache::G()->Release(data);
}

void ODialogMap::LoadOneTabItemsData(sTabData& tab, const OXmlDataElement& tabElement) {
    for (OXmlDataElement itemXmlDataElement = tabElement.GetFirstChildElement(); itemXmlDataElement.GetElement();
         itemXmlDataElement = itemXmlDataElement.GetNextSiblingElement()) {
        O_ASSERT(itemXmlDataElement.GetElementName() == std::string("item"));
        OXmlDataElement optional = itemXmlDataElement;
        // Errors are muted on a copy, so an item without world_id gets the default without a
        // report.
        optional.SetReportErrors(false);
        auto item = std::make_unique<sItemData>();
        item->WorldID = optional.GetString("world_id", "");
        tab.Items.push_back(std::move(item));
    }
}

void ODialogMap::Create(OWidget* parent) {
    Name = MapName();
    const std::string layout = "gui/" + Name + ".gui";
    // The frame points into layout's string, so layout must outlive the OpenFrame call below.
    const sFrame frame{"ODialogMap", kX, kY, kWidth, kHeight, layout.c_str()};
    // Items load before the frame opens, so the tab loop that follows can build the locations at
    // once.
    LoadAllItemsData();
    GuiData = OpenFrame(parent, frame);
    // In ids, tabs are numbered from 1; the first tab's background is, for example,
    // "map_tab_01_background_p1".
    for (size_t n = 0; n < Tabs.size(); ++n) CreateTab(*Tabs[n], static_cast<uint32_t>(n + 1));
    // Tab buttons are made only with two or more tabs. With fewer, the shown tab is forced to 0.
    if (Tabs.size() >= 2) {
        for (size_t n = 0; n < Tabs.size(); ++n)
            Tabs[n]->TabButton.Create(this, GuiData, nullptr, TabID(static_cast<uint32_t>(n + 1), "button").c_str());
        ClampYouAreHereTab();
    } else {
        OVariables::G()->MapYouAreHereTab = 0;
    }
    Legend.Create(this, GuiData, nullptr, "map_legend", nullptr);
    CloseButton.Create(this, GuiData, nullptr, "map_close_button");
    RefreshTabs();
    // The map starts hidden, and Tick shows it when a timer of kOpenDelayTicks ends. Any earlier
    // timer is deleted first, so a second Create leaves none behind.
    SetVisible(false);
    DeleteTimer(OpenTimerIdx);
    OpenTimerIdx = gGuiTickTimer.AddTimer(0, kOpenDelayTicks);
}

// Scripts and saves may hold a tab the map does not have; the tab shown
// must be one of them.
void ODialogMap::ClampYouAreHereTab() {
    int32_t& tab = OVariables::G()->MapYouAreHereTab;
    const auto count = static_cast<int32_t>(Tabs.size());
    if (tab >= 0 && tab < count) return;
    O_WARNING("MapYouAreHereTab %d out of range", tab);
    // For example, with 3 tabs a stored -2 becomes 0 and a stored 5 becomes 2. This runs only with
    // two or more tabs, so count - 1 is at least 1.
    tab = tab < 0 ? 0 : count - 1;
}

std::string ODialogMap::TabID(uint32_t number, const char* part) const {
    // For example, Name "map", number 2 and part "button" give "map_tab_02_button".
    return String_Format("%s_tab_%02u_%s", Name.c_str(), number, part);
}

void ODialogMap::CreateTab(sTabData& tab, uint32_t number) {
    // Every tab's container is made from the same layout id.
    tab.Container.Create(this, GuiData, nullptr, "map_tab_widget_button");
    tab.BackgroundP1.Create(&tab.Container, GuiData, nullptr, TabID(number, "background_p1").c_str(), nullptr);
    tab.BackgroundP2.Create(&tab.Container, GuiData, nullptr, TabID(number, "background_p2").c_str(), nullptr);
    for (auto& item : tab.Items) CreateLocation(tab, *item);
}

void ODialogMap::CreateLocation(sTabData& tab, sItemData& item) {
    OGameLogic* logic = OGameManager::G()->GetLogic();
    IWorld* world = logic->GetWorld(item.WorldID.c_str());
    // An unknown or unvisited world gets no widgets at all, not even the you-are-here mark.
    if (!world || !world->IsVisited()) return;
    const char* worldID = item.WorldID.c_str();
    const auto make = [&](OPicture& picture, const char* format) {
        picture.Create(&tab.Container, GuiData, nullptr, String_Format(format, worldID).c_str(), nullptr);
    };
    const OVariables::sScriptVariables& variables = OVariables::G()->ScriptVariables;
    // A location is selectable only while nook closing is enabled and travel to it is not refused;
    // otherwise it gets the locked mark.
    if (variables.NookClosingEnabled && !IsTravelRefused(*world, item.WorldID)) {
        make(item.VisitedBorder, "map_visited_border_%s");
        item.SelectButton.Create(&tab.Container, GuiData, nullptr,
                                 String_Format("map_select_button_%s", worldID).c_str());
        // The objectives mark needs something left to do and a difficulty below 2. Otherwise the
        // plain visited mark is shown.
        const bool objectives = HasSomethingToDo(item.WorldID) &&
                                OProfile::G()->GetProgressData()->Difficulty < kAdvancedDifficulty;
        if (objectives)
            make(item.Objectives, "map_objectives_%s");
        else
            make(item.Visited, "map_visited_%s");
    } else {
        make(item.Locked, "map_locked_%s");
    }
    // The you-are-here mark is added whether the location is locked or not.
    if (item.WorldID == variables.MapYouAreHereWorldID) make(item.YouAreHere, "map_you_are_here_%s");
}

void ODialogMap::RefreshTabs() {
    OVariables* variables = OVariables::G();
    const int32_t current = variables->MapYouAreHereTab;
    const size_t count = Tabs.size();
    for (size_t j = 0; j < count; ++j) {
        sTabData& tab = *Tabs[j];
        const bool shown = static_cast<int32_t>(j) == current;
        // Tab buttons exist only with at least two tabs, so only then are they checked.
        if (count >= 2) tab.TabButton.SetChecked(shown);
        tab.Container.SetVisible(shown);
    }
    // The second and third tab buttons follow script variables, and the first is never disabled
    // here. With fewer than three tabs this is skipped, so a second tab's button stays as it was
    // made.
    if (count < 3) return;
    Tabs[1]->TabButton.SetEnabled(variables->MapTab02Button);
    Tabs[2]->TabButton.SetEnabled(variables->MapTab03Button);
}

ODialogMap::sTabData* ODialogMap::CurrentTab() {
    const int32_t current = OVariables::G()->MapYouAreHereTab;
    // Returns null when the shared tab index is out of range, for example when no tabs were
    // loaded.
    if (current < 0 || static_cast<size_t>(current) >= Tabs.size()) return nullptr;
    return Tabs[static_cast<size_t>(current)].get();
}

void ODialogMap::Tick(uint64_t, int32_t) {
    // Nothing happens until the open timer exists and has finished. The timer is then deleted
    // before the map is shown and faded in.
    if (!OpenTimerIdx.IsValid() || !gGuiTickTimer.IsTimerFinished(OpenTimerIdx)) return;
    DeleteTimer(OpenTimerIdx);
    SetVisible(true);
    FadeInWithSound();
}

void ODialogMap::FadeOut(int32_t answer) {
    // From here on, OnEvent swallows every button up.
    Closing = true;
    ODialogFrame::FadeOut(answer);
}

void ODialogMap::ClearSelection() {
    // The effect is a child of the button.
    FastTravelHint.reset();
    FastTravelButton.reset();
    TargetWorldID.clear();
}

void ODialogMap::Select(const std::string& worldID) {
    ClearSelection();
    // Any earlier selection is cleared first, so at most one fast-travel button and one hint
    // exist.
    FastTravelButton = std::make_unique<OMapFastTravelButton>();
    FastTravelButton->Create(this, GuiData, nullptr, String_Format("map_screen_button_%s", worldID.c_str()).c_str());
    TargetWorldID = worldID;
    FastTravelHint = std::make_unique<OEffectWidget>();
    FastTravelHint->Create(FastTravelButton.get(), GuiData, "map_hint_up");
    FastTravelHint->SetEnabled(false);
}

void ODialogMap::Close() {
    // The close sound plays at the map's centre, then scripts are told that the map closed.
    OSoundManager::G()->PlaySfxAtPosition(kCloseMapSound, GetAbsoluteCenterPos(), true);
    CallScriptEvent(script_event::kOnDialogMapClosed);
}

void ODialogMap::Travel() {
    // The travel button and the select buttons made for the shown tab are disabled while the fade
    // runs; locked locations have no select button to touch.
    FastTravelButton->SetEnabled(false);
    if (FastTravelHint) FastTravelHint->SetVisible(false);
    if (sTabData* tab = CurrentTab())
        for (auto& item : tab->Items)
            if (IsMade(item->SelectButton)) item->SelectButton.SetEnabled(false);
    OVariables::G()->MapHighlightEndRequest = true;
    FadeOut(ANSWER_CLOSE);
    OGameManager* game = OGameManager::G();
    OGameLogic* logic = game->GetLogic();
    const std::string leaving = logic->GetActiveWorldID();
    // Travelling to the world that is already active only closes the map, with its sound and
    // script event.
    if (TargetWorldID == leaving) {
        Close();
        return;
    }
    logic->PlayStepsSound();
    // The event may end game play, whose leave deletes this map at once:
    // then the travel ends with it.
    OWidgetRef self(this);
    CallScriptEvent(String_Format(script_event::kOnDialogMapFastTravelFrom, leaving.c_str()));
    if (!self) return;
    // A nook open in the world being left is asked to close over kNookCloseSeconds.
    if (logic->GetActiveNook())
        OVariables::G()->ScriptVariables.RequestNookClose(logic->GetActiveNookID(), kNookCloseSeconds);
    // The switch's own script events may end game play and so delete this
    // map: the target is read from a copy.
    const std::string target = TargetWorldID;
    game->SetActiveWorld(target.c_str());
}

bool ODialogMap::OnButtonUp(OWidget* sender) {
    sTabData* tab = CurrentTab();
    // A click on the shown tab's container drops the selection, and the checks below still run for
    // the same sender.
    if (tab && sender == &tab->Container) ClearSelection();
    if (FastTravelButton && sender == FastTravelButton.get()) {
        Travel();
        return true;
    }
    // Unlike Travel, closing keeps the active world and plays the close sound after the fade has
    // started.
    if (sender == &CloseButton) {
        ClearSelection();
        OVariables::G()->MapHighlightEndRequest = true;
        FadeOut(ANSWER_CLOSE);
        Close();
        return true;
    }
    // Without a shown tab, neither tab buttons nor select buttons are looked at.
    if (!tab) return false;
    if (Tabs.size() >= 2) {
        for (size_t i = 0; i < Tabs.size(); ++i) {
            if (sender != &Tabs[i]->TabButton) continue;
            ClearSelection();
            // The tab is stored from 0, but the script event gets its number from 1; pressing the
            // second tab stores 1 and sends 2.
            OVariables::G()->MapYouAreHereTab = static_cast<int32_t>(i);
            RefreshTabs();
            CallScriptEvent(String_Format(script_event::kOnDialogMapTabButtonPressed, static_cast<int32_t>(i + 1)));
            return true;
        }
    }
    for (auto& item : tab->Items) {
        if (sender != &item->SelectButton) continue;
        Select(item->WorldID);
        return true;
    }
    return false;
}

bool ODialogMap::OnEvent(OWidget* sender, int32_t id, int32_t) {
    switch (id) {
        case WIDGET_EVENT_FADE_IN_FINISHED:
            if (sender != this) return false;
            // Until this fade finishes, OnEvent swallows every button up.
            Ready = true;
            CallScriptEvent(script_event::kOnDialogMapOpened);
            return true;
        case WIDGET_EVENT_FADE_OUT_FINISHED:
            // Only the end of the map's own fade with ANSWER_CLOSE counts; a child's fade or any
            // other answer is left unhandled.
            if (sender != this || GetAnswer() != ANSWER_CLOSE) return false;
            // Each close, by travel or by the close button, adds 1 to the trophy counter before
            // the map is deleted.
            OProfile::G()->TrophiesData.AddIntValue(kTrophy, 1);
            // The game-play module deletes the map inside this send.
            SendEvent(this, GAME_EVENT_MAP_CLOSED, 0);
            return true;
        case WIDGET_EVENT_BUTTON_UP:
            // Button ups that come before Ready or after Closing are returned as handled and do
            // nothing.
            if (!Ready || Closing) return true;
            return OnButtonUp(sender);
        default:
            return false;
    }
}
