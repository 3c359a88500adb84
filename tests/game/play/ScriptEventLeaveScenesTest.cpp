#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/graphics/EngineEvent.h"
#include "engine/widget/OButton.h"
#include "engine/widget/OMessageWindow.h"
#include "game/entity/ODumbProto.h"
#include "game/entity/OEntity.h"
#include "game/entity/OHiddenObjectProto.h"
#include "game/entity/OObjectProto.h"
#include "game/entity/OProtoCatalog.h"
#include "game/hud/OGuiPanels.h"
#include "game/main/OSettings.h"
#include "game/play/OGameManager.h"
#include "game/play/ability/OAbility.h"
#include "game/play/hog/OHOGManager.h"
#include "game/play/hog/OSpiritHOManager.h"
#include "game/play/items/OInventory.h"
#include "game/view/OGameView.h"
#include "game/view/OGameViewNook.h"
#include "game/world/ILogic.h"
#include "game/world/IWorld.h"
#include "tests/game/play/ScriptEventTable.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/ModelDataFolder.h"

// The script events of the hidden-object scenes and their bars, the hints,
// the mini-games, the ability, the close-up's closing and the game view's
// buttons, each raised from every place where the engine raises it, against
// both leaves and a switch. The player's presses go through the window as
// its mouse and keys would.

namespace {

using testsupport::Make;
using testsupport::ScriptEventTable;
using testsupport::sEventRow;

// The table over scenes with things in them: the prototypes of hidden
// objects ("gem", and "key" named as the red item it is), an object
// ("thing"), the decorations that glints and hints add and the ability's
// music sheet over "a"; the found hidden object's fade in "b"; a hint's
// trophy; and the bars "l" (one item) and "l6" (six, one more than a
// spirit bar shows), their items of "b".
class ScriptEventLeaveScenes : public ScriptEventTable {
protected:
    ScriptEventLeaveScenes() {
        Home.Write("data/images/a.png", testsupport::ModelDataFolder::MaskPng(1, 1, {true}));
        Home.Write("data/images/square.png",
                   testsupport::ModelDataFolder::MaskPng(20, 20, std::vector<bool>(400, true)));
        const std::string selection = "<pixel_map id=\"selection\" image=\"images/square.png\"/>";
        OProtoCatalog::New();
        Model("gem", Sprite("base", 20) + Sprite("found", 20) + selection);
        // The list names a hidden object by its prototype.
        for (const char* hidden : {"gem", "key"}) Proto<OHiddenObjectProto>("OHiddenObjectProto", hidden, "gem", 2);
        Model("thing", Sprite("base", 20) + selection);
        Proto<OObjectProto>("OObjectProto", "thing", "thing", 2);
        Model("dot", Sprite("base", 1));
        for (const char* decoration : testsupport::kGlintAndHintDecorations)
            Proto<ODumbProto>("ODumbProto", decoration, "dot", 3);
        for (const char* decoration : {"ability_world_ability_sheet", "ability_world_a_ability_sign1",
                                       "ability_world_a_ability_sign2", "ability_world_a_ability_sign3"})
            Proto<ODumbProto>("ODumbProto", decoration, "dot", 3);
        WriteFoundFade();
        Home.Write("data/trophy.xml", "<trophy><tab><item name_id=\"gatherer\"/><item name_id=\"dragon_collector\"/>"
                                      "<item name_id=\"smart_adventurer\"/></tab></trophy>");
        OProfile::G()->TrophiesData.Create();
        WriteBar("l", {"apple"});
        WriteBar("l6", {"s0", "s1", "s2", "s3", "s4", "s5"});
    }
    ~ScriptEventLeaveScenes() override {
        // The worlds' entities hold their prototypes.
        if (OGameManager::Exists()) OGameManager::Delete();
        OProtoCatalog::Delete();
    }

};

// The player's mouse and keys, through the primary window.
using testsupport::PlayerWindow;
using testsupport::SendToPlayerWindow;

void ClickAt(OVector2 at) {
    for (const int32_t type : {ENGINE_EVENT_MOUSE_MOVE, ENGINE_EVENT_MOUSE_DOWN, ENGINE_EVENT_MOUSE_UP})
        SendToPlayerWindow(type, at);
}

// Whether the pointer there would reach the widget.
bool Reaches(OWidget& widget) {
    const OVector2 centre = widget.GetAbsoluteCenterPos();
    PlayerWindow()->FindMouseOverWidget(static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y));
    for (OWidget* over = PlayerWindow()->MouseOverWidget; over; over = over->GetParent())
        if (over == &widget) return true;
    return false;
}

// The keys are the developer's shortcuts, on in the settings.
void PressKey(int32_t key) {
    OSettings::G()->KeyboardShortcutsEnabled = true;
    sEngineEvent event;
    event.Type = ENGINE_EVENT_KEY_DOWN;
    event.Key = key;
    PlayerWindow()->ProcessEvent(event);
    event.Type = ENGINE_EVENT_KEY_UP;
    PlayerWindow()->ProcessEvent(event);
}

OGameView& View(ScriptEventTable& t) { return *t.game->GetActiveView(); }
OGuiCenter& Centre(ScriptEventTable& t) { return View(t).GuiPanels->GuiCenter; }
OGuiRight& Right(ScriptEventTable& t) { return View(t).GuiPanels->GuiRight; }

// A click on the thing where the player sees it.
void ClickOn(ScriptEventTable& t, OEntity& entity) {
    ClickAt(t.game->GetScreenPos(entity.World, entity.Pos + OVector2(5.0f, 5.0f)));
}

// A click on the widget once the player can reach it: panels slide in.
void Click(ScriptEventTable& t, OWidget& widget) {
    for (int32_t i = 0; i < 300 && OGameManager::Exists() && !Reaches(widget); ++i) t.Frames(1);
    ASSERT_TRUE(Reaches(widget));
    ClickAt(widget.GetAbsoluteCenterPos());
}

// A click on a bar's slot, looked up anew each frame: the HUD makes its
// slots again as items come and go.
void ClickSlot(ScriptEventTable& t, const OGuiCenter::ItemButtons& slots) {
    const auto reaches = [&] { return !slots.empty() && Reaches(*slots[0]); };
    for (int32_t i = 0; i < 300 && OGameManager::Exists() && !reaches(); ++i) t.Frames(1);
    ASSERT_TRUE(reaches());
    ClickAt(slots[0]->GetAbsoluteCenterPos());
}

template <typename Done>
void FramesUntil(ScriptEventTable& t, Done done) {
    for (int32_t i = 0; i < 1000 && OGameManager::Exists() && !done(); ++i) t.Frames(1);
    ASSERT_TRUE(done());
}

// The switch a scene's start asked for, completed.
void Switched(ScriptEventTable& t) { t.FinishFade(); }

// ---- The hidden-object scenes and their bars.

// The shuffle this seed makes leaves "cup" out of the first list.
constexpr uint32_t kRedLaterSeed = 2;

OHOGManager::sHOGData& List() { return *OHOGManager::G()->GetHOGData(); }

// Finds hidden objects of the list, one at a time as the player clicks
// them, until the row's event is heard or none is left to find.
void FindUntilHeard(ScriptEventTable& t) {
    while (OGameManager::Exists() && !t.WasHeard()) {
        std::string name;
        for (const auto& [slot, shown] : List().AppearedItemNames)
            if (!shown.empty() && !List().IsRedItem(shown)) name = shown;
        if (name.empty()) return;
        ClickOn(t, *t.game->GetLogic()->FindWorld("b")->GetEntity(name.c_str()));
        // The list takes a found name a second later.
        for (int32_t i = 0; i < 200 && OGameManager::Exists() && !t.WasHeard() && List().GetSlotOfItemName(name) >= 0;
             ++i)
            t.Frames(1);
    }
}

// Nine hidden objects in "b" and the red items "key" and "cup", which the
// script keeps hidden; the list takes them all, and "cup" waits for a
// free slot. A "cup" of "a" too, for the scene a switch may ask for there.
void RedItemWaits(ScriptEventTable& t) {
    t.Play();
    Make(t, "a", "gem", "cup", ENTITY_STATE_NOT_CLICKABLE, 0, true);
    for (int32_t i = 0; i < 9; ++i) Make(t, "b", "gem", "gem" + std::to_string(i), ENTITY_STATE_NOT_CLICKABLE, i);
    for (const char* red : {"key", "cup"}) Make(t, "b", "gem", red, ENTITY_STATE_NOT_CLICKABLE, 0, true);
    Make(t, "b", "thing", "attic_coin", ENTITY_STATE_NOT_CLICKABLE);
    Random::Seed(kRedLaterSeed);
    t.RunScript("_SetActiveHOGWorld('b', 11, 'key', 'cup', 'attic_coin')");
    ASSERT_EQ(List().GetSlotOfItemName("cup"), -1) << "the seed shows every red item at once";
    Switched(t);
}

// The last hidden object found, the final object shows and is picked up.
void PickUpTheFinalObject(ScriptEventTable& t) {
    t.Play();
    Make(t, "b", "gem", "gem0", ENTITY_STATE_NOT_CLICKABLE);
    OEntity* coin = Make(t, "b", "thing", "attic_coin", ENTITY_STATE_NOT_CLICKABLE, 2);
    t.RunScript("_SetActiveHOGWorld('b', 3, '', '', 'attic_coin')");
    Switched(t);
    FindUntilHeard(t);
    ASSERT_EQ(coin->GetState(), ENTITY_STATE_PICKUP_TO_INVENTORY);
    ClickOn(t, *coin);
}

// The bar "l" over "b" emptied by the script, as the use of its item
// would, and its final object picked up.
template <const char* Start, const char* Delete>
void PickUpTheBarsFinalObject(ScriptEventTable& t) {
    t.Play();
    OEntity* coin = Make(t, "b", "thing", "attic_coin", ENTITY_STATE_NOT_CLICKABLE);
    t.RunScript(Start);
    Switched(t);
    t.RunScript(Delete);
    coin->SetState(ENTITY_STATE_PICKUP_TO_INVENTORY);
    ClickOn(t, *coin);
}
constexpr char kStartSpirit[] = "_SetActiveSpiritHOWorld('b', 'l')";
constexpr char kDeleteSpirit[] = "_DeleteSpiritHOItem('apple')";
constexpr char kStartReverse[] = "_SetActiveReverseHOWorld('b', 'l')";
constexpr char kDeleteReverse[] = "_DeleteReverseHOItem('apple')";

// The player takes the bar's first item and uses it on "lock", whose
// script takes it from the bar.
void UseTheFirstItemOnTheLock(ScriptEventTable& t, OGuiCenter::ItemButtons& slots, const char* usedOn,
                              const char* takeFromTheBar) {
    OEntity* lock = Make(t, "b", "thing", "lock", ENTITY_STATE_ACTUATION, 3);
    t.RunScript(scripttest::AlsoOn(usedOn, std::string(takeFromTheBar) + "(event.ScriptID)").c_str());
    ClickSlot(t, slots);
    t.Frames(2);
    ClickOn(t, *lock);
}

const sEventRow kSceneRows[] = {
    // The scene's start: its list shows the red item "key", which is also
    // the final object, hidden in "b".
    // A scene asked in its start goes: the first one stands whole.
    {.event = script_event::kOnRedItemAppearInList, .place = "a hidden-object scene's start",
     .heard = "OnRedItemAppearInList_key",
     .raise =
         [](ScriptEventTable& t) {
             t.Play();
             Make(t, "b", "key", "key", ENTITY_STATE_NOT_CLICKABLE, 0, true);
             t.RunScript("_SetActiveHOGWorld('b', 2, 'key', 'key', 'key')");
         },
     .switchEnds = "b", .switchCall = testsupport::kSceneInA, .switchRefused = true,
     .switchEndsInMode = OGameManager::GAME_MODE_HOG},
    {.event = script_event::kOnRedItemAppearInList, .place = "a red item entering the list after a find",
     .heard = "OnRedItemAppearInList_cup",
     .raise =
         [](ScriptEventTable& t) {
             RedItemWaits(t);
             FindUntilHeard(t);
         },
     .switchTo = "a", .switchCall = testsupport::kSceneInA, .switchEndsInMode = OGameManager::GAME_MODE_HOG},
    {.event = script_event::kOnRedItemAppearInList, .place = "the developer's key that finds every name",
     .heard = "OnRedItemAppearInList_cup",
     .raise =
         [](ScriptEventTable& t) {
             RedItemWaits(t);
             PressKey(ENGINE_KEY_SPACE);
         },
     .switchTo = "a", .switchCall = testsupport::kSceneInA, .switchEndsInMode = OGameManager::GAME_MODE_HOG},
    // The scene's end goes back to the location.
    {script_event::kOnLastItemPickedUp, "a hidden-object scene's final object", "OnLastItemPickedUp_attic_coin",
     &PickUpTheFinalObject, "a"},
    {script_event::kOnLastItemPickedUp, "a spirit scene's final object", "OnLastItemPickedUp_l",
     &PickUpTheBarsFinalObject<kStartSpirit, kDeleteSpirit>, "a"},
    {script_event::kOnLastItemPickedUp, "a reverse scene's final object", "OnLastItemPickedUp_l",
     &PickUpTheBarsFinalObject<kStartReverse, kDeleteReverse>, "a"},
    {script_event::kOnReverseHOInventoryEmpty, "the reverse bar's last item used", "OnReverseHOInventoryEmpty_l",
     [](ScriptEventTable& t) {
         t.Play();
         t.RunScript(kStartReverse);
         Switched(t);
         UseTheFirstItemOnTheLock(t, Centre(t).ReverseHOItemButtons, "OnReverseHOInventoryItemUsedOn_lock",
                                  "_DeleteReverseHOItem");
     },
     "a"},
    {script_event::kOnSpiritHOItemShadeVisible, "a spirit bar's item used, the next one shown",
     "OnSpiritHOItemShadeVisible_s5",
     [](ScriptEventTable& t) {
         t.Play();
         OEntity* found = Make(t, "b", "thing", "s0", ENTITY_STATE_PICKUP_TO_SPIRIT_HO);
         t.RunScript("_SetActiveSpiritHOWorld('b', 'l6')");
         Switched(t);
         ClickOn(t, *found);
         FramesUntil(t, [] { return !OSpiritHOManager::G()->GetInventoryData()->Item(0).Shade; });
         UseTheFirstItemOnTheLock(t, Centre(t).SpiritHOItemButtons, "OnSpiritHOInventoryItemUsedOn_lock",
                                  "_DeleteSpiritHOItem");
     },
     "a"},
};
const testsupport::sEventRowsRegistered kSceneRowsRegistered(kSceneRows);

// ---- The hints and the mini-games.

// A scene over "b" that the script starts, its switch over.
template <const char* Start>
void InScene(ScriptEventTable& t) {
    t.Play();
    t.RunScript(Start);
    Switched(t);
}

void PressTheHint(ScriptEventTable& t) { Click(t, Right(t).HintButton); }

// The list shows the red item "key" twice and nothing else; "drawer" waits
// for it.
void RedItemListed(ScriptEventTable& t) {
    t.Play();
    Make(t, "b", "key", "key", ENTITY_STATE_NOT_CLICKABLE, 0, true);
    Make(t, "b", "thing", "drawer", ENTITY_STATE_ACTUATION);
    t.RunScript("_SetActiveHOGWorld('b', 2, 'key', 'key', 'attic_coin')");
    Switched(t);
}

constexpr char kStartMinigame[] = "_SetActiveMinigameWorld('b')";

const sEventRow kHintRows[] = {
    {script_event::kOnAdventureHintPressed, "the hint button in a location", "OnAdventureHintPressed_a",
     [](ScriptEventTable& t) {
         t.Play();
         PressTheHint(t);
     }},
    {script_event::kOnSpiritHOHintPressed, "the hint button in a spirit scene", "OnSpiritHOHintPressed_b",
     [](ScriptEventTable& t) {
         InScene<kStartSpirit>(t);
         PressTheHint(t);
     },
     "a"},
    {script_event::kOnReverseHOHintPressed, "the hint button in a reverse scene", "OnReverseHOHintPressed_b",
     [](ScriptEventTable& t) {
         InScene<kStartReverse>(t);
         PressTheHint(t);
     },
     "a"},
    {script_event::kOnRedItemHint, "a red name of the list pressed", "OnRedItemHint_key",
     [](ScriptEventTable& t) {
         RedItemListed(t);
         Click(t, Centre(t).HOGRedEntries[static_cast<size_t>(List().GetSlotOfItemName("key"))]);
     },
     "a"},
    {script_event::kOnRedItemHint, "the hint button in a list with red names only", "OnRedItemHint_key",
     [](ScriptEventTable& t) {
         RedItemListed(t);
         PressTheHint(t);
     },
     "a"},
    // The skip waits twelve minutes of play; the developer's key readies it.
    {script_event::kOnMinigameSkipped, "the skip button", "OnMinigameSkipped_b",
     [](ScriptEventTable& t) {
         InScene<kStartMinigame>(t);
         PressKey(ENGINE_KEY_H);
         Click(t, Centre(t).SkipButton);
     },
     "a"},
    {script_event::kOnMinigameSkipped, "the skip key", "OnMinigameSkipped_b",
     [](ScriptEventTable& t) {
         InScene<kStartMinigame>(t);
         PressKey(ENGINE_KEY_S);
     },
     "a"},
    {script_event::kOnMinigameHelpButtonPressed, "the help button", "OnMinigameHelpButtonPressed_b",
     [](ScriptEventTable& t) {
         InScene<kStartMinigame>(t);
         Click(t, Right(t).HelpButton);
     },
     "a"},
};
const testsupport::sEventRowsRegistered kHintRowsRegistered(kHintRows);

// ---- The ability.

OGameViewNook& CloseUp(ScriptEventTable& t) { return *View(t).GameViewNook; }

// Where a press lands beside the close-up's square, on the location.
const OVector2 kBesideTheCloseUp(200.0f, 300.0f);

void OpenTheCloseUp(ScriptEventTable& t) {
    t.RunScript("_SetActiveNook('n')");
    t.Frames(30);
}

// The inventory's item "key" come to rest in its bar.
void InventoryItem(ScriptEventTable& t) {
    t.RunScript("_AddInventoryItem('key', 700, 300)");
    FramesUntil(t, [] { return OInventory::G()->Items[0]->T >= 1.0f; });
}

// The ability active for "a", its button at hand.
void Activated(ScriptEventTable& t) {
    t.Play();
    t.RunScript("_SetVariableBool('AbilityButtonEnabled', true) _ActivateAbility('a')");
    FramesUntil(t, [] { return OAbility::G()->IsActivated(); });
}

// The music sheet raised by the active button and risen; the request
// answers only what follows.
void SheetUp(ScriptEventTable& t) {
    Activated(t);
    t.Disarm();
    Click(t, Centre(t).AbilityActiveButton);
    FramesUntil(t, [] { return OAbility::G()->MusicSheetShown && OAbility::G()->MusicSheetTimer.IsNotValid(); });
    t.Arm();
}

const sEventRow kAbilityRows[] = {
    {script_event::kOnAbilityChargedButtonPressed, "the charged button", "OnAbilityChargedButtonPressed_a",
     [](ScriptEventTable& t) {
         t.Play();
         t.RunScript("_SetVariableBool('AbilityButtonEnabled', true) _AddAbilityItem('crystal', 700, 300)");
         FramesUntil(t, [] { return OAbility::G()->IsCharged(); });
         Click(t, Centre(t).AbilityChargedButton);
     }},
    {script_event::kOnAbilityChargedButtonPressed, "a script's press of the charged button",
     "OnAbilityChargedButtonPressed_a",
     [](ScriptEventTable& t) {
         t.Play();
         t.RunScript("_PressAbilityChargedButton()");
         t.FramesUntilHeard();
     }},
    {script_event::kOnAbilityActiveButtonPressed, "the active button", "OnAbilityActiveButtonPressed_a",
     [](ScriptEventTable& t) {
         Activated(t);
         Click(t, Centre(t).AbilityActiveButton);
     }},
    {script_event::kOnAbilityActiveButtonPressed, "the sheet put away by a press on the location",
     "OnAbilityActiveButtonPressed_a",
     [](ScriptEventTable& t) {
         SheetUp(t);
         ClickAt(kBesideTheCloseUp);
     }},
    {script_event::kOnAbilityActiveButtonPressed, "the sheet put away by the hint button",
     "OnAbilityActiveButtonPressed_a",
     [](ScriptEventTable& t) {
         SheetUp(t);
         Click(t, Right(t).HintButton);
     }},
    {script_event::kOnAbilityActiveButtonPressed, "the sheet put away by the close-up's close button",
     "OnAbilityActiveButtonPressed_a",
     [](ScriptEventTable& t) {
         SheetUp(t);
         OpenTheCloseUp(t);
         Click(t, CloseUp(t).CloseButton);
     }},
    {script_event::kOnAbilityActiveButtonPressed, "the sheet put away by a press beside the close-up",
     "OnAbilityActiveButtonPressed_a",
     [](ScriptEventTable& t) {
         SheetUp(t);
         OpenTheCloseUp(t);
         ClickAt(kBesideTheCloseUp);
     }},
    {script_event::kOnAbilityActiveButtonPressed, "the sheet put away by a press on an inventory item",
     "OnAbilityActiveButtonPressed_a",
     [](ScriptEventTable& t) {
         SheetUp(t);
         InventoryItem(t);
         ClickSlot(t, Centre(t).InventoryItemButtons);
     }},
    {script_event::kOnAbilityActiveButtonPressed, "the sheet put away by the script", "OnAbilityActiveButtonPressed_a",
     [](ScriptEventTable& t) {
         SheetUp(t);
         t.RunScript("_HideAbilityMusicSheet()");
     }},
    {script_event::kOnAbilityActiveButtonPressed, "the sheet cleared by the script", "OnAbilityActiveButtonPressed_a",
     [](ScriptEventTable& t) {
         SheetUp(t);
         t.RunScript("_ClearAbilityMusicSheet()");
     }},
};
const testsupport::sEventRowsRegistered kAbilityRowsRegistered(kAbilityRows);

// ---- The close-up's closing and the game view's buttons.

void CloseUpOpen(ScriptEventTable& t) {
    t.Play();
    OpenTheCloseUp(t);
}

const sEventRow kCloseUpRows[] = {
    {script_event::kOnNookStartedToFadeOut, "the close-up's close button", "OnNookStartedToFadeOut_n",
     [](ScriptEventTable& t) {
         CloseUpOpen(t);
         Click(t, CloseUp(t).CloseButton);
     }},
    {script_event::kOnNookStartedToFadeOut, "a press beside the close-up", "OnNookStartedToFadeOut_n",
     [](ScriptEventTable& t) {
         CloseUpOpen(t);
         ClickAt(kBesideTheCloseUp);
     }},
    {script_event::kOnNookStartedToFadeOut, "the close-up's close button pressed with an item held",
     "OnNookStartedToFadeOut_n",
     [](ScriptEventTable& t) {
         t.Play();
         InventoryItem(t);
         OpenTheCloseUp(t);
         ClickSlot(t, Centre(t).InventoryItemButtons);
         t.Frames(2);
         ASSERT_TRUE(OInventory::G()->HoldsItem());
         ClickAt(CloseUp(t).CloseButton.GetAbsoluteCenterPos());
     }},
    {script_event::kOnNookStartedToFadeOut, "a script's timed close", "OnNookStartedToFadeOut_n",
     [](ScriptEventTable& t) {
         CloseUpOpen(t);
         t.RunScript("_CloseActiveNook('n', 0.1)");
         t.FramesUntilHeard();
     }},
    {script_event::kOnNookFadedOut, "the close-up's fade-out's end", "OnNookFadedOut_n",
     [](ScriptEventTable& t) {
         CloseUpOpen(t);
         Click(t, CloseUp(t).CloseButton);
         t.FramesUntilHeard();
     }},
    {script_event::kOnNookFadedOut, "a close-up opened while the last one fades out", "OnNookFadedOut_n",
     [](ScriptEventTable& t) {
         t.Play();
         t.RunScript(scripttest::AlsoOn("OnNookStartedToFadeOut_n", "_SetActiveNook('n')").c_str());
         OpenTheCloseUp(t);
         Click(t, CloseUp(t).CloseButton);
     }},
    {script_event::kOnSkipTutorialButtonPressed, "the skip-tutorial button", "OnSkipTutorialButtonPressed",
     [](ScriptEventTable& t) {
         t.Play();
         t.RunScript("_EnableButton('SkipTutorialButton', true)");
         Click(t, View(t).SkipTutorialButton);
     }},
    {script_event::kOnSkipCutsceneButtonPressed, "the skip-cut-scene button", "OnSkipCutsceneButtonPressed_intro",
     [](ScriptEventTable& t) {
         t.Play();
         t.RunScript("_SetVariableString('ActiveCutsceneID', 'intro') _EnableButton('SkipCutsceneButton', true)");
         t.Frames(1);
         // The view's layout puts this button below the 854 pixels of the
         // screen, out of the pointer's reach: the press goes to it as the
         // window would route one.
         OButton& skip = View(t).SkipCutsceneButton;
         ASSERT_TRUE(skip.IsVisible());
         skip.OnMouseDown(MOUSE_BUTTON_LEFT, 1.0f, 1.0f);
         skip.OnMouseUp(MOUSE_BUTTON_LEFT, 1.0f, 1.0f);
     }},
};
const testsupport::sEventRowsRegistered kCloseUpRowsRegistered(kCloseUpRows);

}  // namespace

TEST_F(ScriptEventLeaveScenes, EachEventOfTheScenesAndTheirBarsMayLeaveOrSwitch) { RunRows(kSceneRows); }

TEST_F(ScriptEventLeaveScenes, EachEventOfTheHintsAndTheMinigamesMayLeaveOrSwitch) { RunRows(kHintRows); }

TEST_F(ScriptEventLeaveScenes, EachEventOfTheAbilityMayLeaveOrSwitch) { RunRows(kAbilityRows); }

TEST_F(ScriptEventLeaveScenes, EachEventOfTheCloseUpsClosingAndTheViewsButtonsMayLeaveOrSwitch) {
    RunRows(kCloseUpRows);
}
