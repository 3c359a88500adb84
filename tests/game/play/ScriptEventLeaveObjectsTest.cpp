#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/StringTools.h"
#include "engine/graphics/EngineEvent.h"
#include "game/entity/ODumbProto.h"
#include "game/entity/OHiddenObjectProto.h"
#include "game/entity/OObjectProto.h"
#include "game/entity/OProtoCatalog.h"
#include "game/gui/GameEvent.h"
#include "game/hud/OGuiPanels.h"
#include "game/main/OProfile.h"
#include "game/play/OGameManager.h"
#include "game/play/hog/OHOGManager.h"
#include "game/view/OGameView.h"
#include "game/world/ILogic.h"
#include "game/world/IWorld.h"
#include "tests/game/play/ScriptEventTable.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/ModelDataFolder.h"

// The script events of objects and hidden objects, raised where the player
// presses, drags and turns them, picks them up, uses items on them and asks
// for hints, may ask for the script's exit, the story's end or a switch.

namespace {

using testsupport::ScriptEventTable;
using testsupport::sEventRow;

// The table over objects of two prototypes the map's script places: "thing",
// 20 x 20 and hit all over, and "wheel", which snaps to 45 degrees; and the
// hidden object "gem". Hints and glints show as 20 x 20 decorations.
class ScriptEventLeaveObjects : public ScriptEventTable {
protected:
    ScriptEventLeaveObjects() {
        Home.Write("data/images/square.png",
                   testsupport::ModelDataFolder::MaskPng(20, 20, std::vector<bool>(400, true)));
        // The hint counts towards its trophy; a found hidden object fades out.
        Home.Write("data/trophy.xml", "<trophy><tab><item name_id=\"gatherer\"/><item name_id=\"dragon_collector\"/>"
                                      "<item name_id=\"smart_adventurer\" target_value=\"100\"/></tab></trophy>");
        OProfile::G()->TrophiesData.Create();
        WriteFoundFade();
        OProtoCatalog::New();
        const std::string selection = "<pixel_map id=\"selection\" image=\"images/square.png\"/>";
        Proto<OObjectProto>("thing", Sprite("base") + selection);
        Proto<OObjectProto>("wheel", Sprite("base") + selection, "fixed_angle_rotation_degree=\"45\"");
        Proto<OHiddenObjectProto>("gem", Sprite("base") + Sprite("found") + selection);
        for (const char* decoration : testsupport::kGlintAndHintDecorations)
            Proto<ODumbProto>(decoration, Sprite("base"));
    }
    ~ScriptEventLeaveObjects() override {
        // The entities go before their prototypes.
        if (OGameManager::Exists()) OGameManager::Delete();
        OProtoCatalog::Delete();
    }

private:
    static std::string Sprite(const std::string& id) {
        return "<sprite id=\"" + id +
               "\" image=\"images/square.png\" x=\"0\" y=\"0\" w=\"20\" h=\"20\" offset_x=\"0\" offset_y=\"0\"/>";
    }
    template <typename Kind>
    void Proto(const std::string& name, const std::string& model, const std::string& extra = "") {
        const char* kind = std::is_same_v<Kind, OObjectProto>         ? "OObjectProto"
                           : std::is_same_v<Kind, OHiddenObjectProto> ? "OHiddenObjectProto"
                                                                      : "ODumbProto";
        Home.Write("data/models/" + name + ".model", "<?xml version=\"1.0\"?>\n<model>" + model + "</model>\n");
        Home.Write("data/protos/" + name + ".xml",
                   std::string("<?xml version=\"1.0\"?>\n<proto><general class=\"") + kind + "\" model=\"" + name +
                       "\" model_collection_id=\"2\" layer=\"0\" " + extra + "/></proto>\n");
        testsupport::AddProtoFromFile<Kind>(name, "protos/" + name + ".xml");
    }
};

// The map's script makes an object at that point of the world and gives it
// the state.
void Place(ScriptEventTable& t, const char* world, const char* id, const char* state, int32_t x = 600,
           int32_t y = 500, const char* proto = "thing") {
    t.RunScript(String_Format("_CreateEntity('%s', '%s', '%s', %d, %d, 2, 0) _SetEntityState('%s', '%s', '%s')", world,
                              id, proto, x, y, world, id, state)
                    .c_str());
}

// Where the middle of the entity shows on the screen.
OVector2 On(ScriptEventTable& t, const char* world, const char* id) {
    IWorld* shown = t.game->GetLogic()->FindWorld(world);
    return t.game->GetScreenPos(shown, shown->GetEntity(id)->Pos + OVector2(10, 10));
}

OGuiCenter& Centre(ScriptEventTable& t) { return t.game->GetActiveView()->GuiPanels->GuiCenter; }
OVector2 HintButton(ScriptEventTable& t) {
    return t.game->GetActiveView()->GuiPanels->GuiRight.HintButton.GetAbsoluteCenterPos();
}

// What the player does to the primary window: the pointer's moves, presses
// and releases, the window's focus.
using testsupport::SendToPlayerWindow;
void Move(OVector2 to) { SendToPlayerWindow(ENGINE_EVENT_MOUSE_MOVE, to); }
void Press(OVector2 at) {
    Move(at);
    SendToPlayerWindow(ENGINE_EVENT_MOUSE_DOWN, at);
}
// Where the pointer stands: no move before it.
void ReleaseHere(OVector2 at) { SendToPlayerWindow(ENGINE_EVENT_MOUSE_UP, at); }
void Release(OVector2 at) {
    Move(at);
    ReleaseHere(at);
}
void Click(OVector2 at) {
    Press(at);
    ReleaseHere(at);
}
// Pressed at one point and released at another, a frame between.
void Drag(ScriptEventTable& t, OVector2 from, OVector2 to) {
    Press(from);
    t.Frames(1);
    Move(to);
    t.Frames(1);
    Release(to);
}

// The scenes play in world "b": a switch asked in them goes back to "a".
void SpiritScene(ScriptEventTable& t) {
    t.Play();
    t.RunScript("_SetActiveSpiritHOWorld('b', 'garden_items')");
    t.FinishFade();
}

void ReverseScene(ScriptEventTable& t) {
    t.Play();
    t.RunScript("_SetActiveReverseHOWorld('b', 'shelf_items')");
    t.FinishFade();
}

// A hidden-object scene of "b" listing its one hidden object "gem" and the
// red item, if any, with the final object "key".
void HiddenObjectScene(ScriptEventTable& t, const char* red = "") {
    t.Play();
    t.RunScript("_CreateEntity('b', 'gem', 'gem', 600, 500, 2, 0)");
    Place(t, "b", "key", "not_clickable", 900);
    if (*red) Place(t, "b", red, "not_clickable", 100);
    t.RunScript(String_Format("_SetActiveHOGWorld('b', 3, '%s', '', 'key')", red).c_str());
    t.FinishFade();
}

// A press on the list's entry of that name, once the list has come up.
void PressEntry(ScriptEventTable& t, const std::string& name, bool red) {
    t.Frames(100);
    const int32_t slot = OHOGManager::G()->GetHOGData()->GetSlotOfItemName(name);
    ASSERT_GE(slot, 0);
    auto& entries = red ? Centre(t).HOGRedEntries : Centre(t).HOGBlackEntries;
    Click(entries[static_cast<size_t>(slot)].GetAbsoluteCenterPos());
}

void CloseUp(ScriptEventTable& t) {
    t.Play();
    t.RunScript("_SetActiveNook('n')");
    t.Frames(30);
}

// A fresh game play with an object of that state in "a", clicked.
void ClickNew(ScriptEventTable& t, const char* id, const char* state) {
    t.Play();
    Place(t, "a", id, state);
    Click(On(t, "a", id));
}

// The object "wood" picked up by a click: it follows the pointer.
void PickUpWood(ScriptEventTable& t) { ClickNew(t, "wood", "pickup_to_cursor"); }

void ReleaseWood(ScriptEventTable& t) {
    PickUpWood(t);
    Release(OVector2(800, 300));
}

// The wheel, pressed: it turns with the pointer.
void TurnWheel(ScriptEventTable& t) {
    Place(t, "a", "wheel", "rotate_with_cursor", 600, 500, "wheel");
    Move(On(t, "a", "wheel") + OVector2(0, -50));
    Press(On(t, "a", "wheel"));
}

void PressWheel(ScriptEventTable& t) {
    t.Play();
    TurnWheel(t);
}

const sEventRow kPressRows[] = {
    {script_event::kOnObjectClicked, "a press on an object", "OnObjectClicked_lever",
     [](ScriptEventTable& t) { ClickNew(t, "lever", "clickable"); }},
    {script_event::kOnObjectClicked, "a press on an object in the close-up", "OnObjectClicked_lid",
     [](ScriptEventTable& t) {
         CloseUp(t);
         Place(t, "n", "lid", "clickable", 200, 200);
         Click(On(t, "n", "lid"));
     }},
    {script_event::kOnItemPickedUpToInventory, "a press on an object for the inventory",
     "OnItemPickedUpToInventory_key",
     [](ScriptEventTable& t) { ClickNew(t, "key", "pickup_to_inventory"); }},
    {script_event::kOnItemPickedUpToAbility, "a press on an object for the ability",
     "OnItemPickedUpToAbility_crystal",
     [](ScriptEventTable& t) { ClickNew(t, "crystal", "pickup_to_ability"); }},
    {script_event::kOnItemPickedUpToBook, "a press on an object for the journal", "OnItemPickedUpToBook_journal",
     [](ScriptEventTable& t) { ClickNew(t, "journal", "pickup_to_book"); }},
    {script_event::kOnItemPickedUpToSpiritHOInventory, "a press on an object of a spirit scene",
     "OnItemPickedUpToSpiritHOInventory_garden_apple",
     [](ScriptEventTable& t) {
         SpiritScene(t);
         Place(t, "b", "garden_apple", "pickup_to_spirit_ho");
         Click(On(t, "b", "garden_apple"));
     },
     "a"},
    {script_event::kOnHiddenObjectClicked, "a press on a hidden object of a scene", "OnHiddenObjectClicked_gem",
     [](ScriptEventTable& t) {
         HiddenObjectScene(t);
         Click(On(t, "b", "gem"));
     },
     "a"},
};
const testsupport::sEventRowsRegistered kPressRowsRegistered(kPressRows);

// The first item of a bar of the HUD, once the bar has come up, dragged
// onto the object "fire" of the active world.
void UseFirstItemOnFire(ScriptEventTable& t, const char* world, OGuiCenter::ItemButtons OGuiCenter::*bar) {
    Place(t, world, "fire", "actuation", 900);
    t.Frames(100);
    const OGuiCenter::ItemButtons& buttons = Centre(t).*bar;
    ASSERT_FALSE(buttons.empty());
    Drag(t, buttons[0]->GetAbsoluteCenterPos(), On(t, world, "fire"));
}

const sEventRow kUseRows[] = {
    {script_event::kOnObjectUsedOn, "an object dragged onto another", "OnObjectUsedOn_fire",
     [](ScriptEventTable& t) {
         PickUpWood(t);
         Place(t, "a", "fire", "actuation", 900);
         Move(On(t, "a", "fire"));
         t.Frames(1);
         Release(On(t, "a", "fire"));
     }},
    {script_event::kOnInventoryItemUsedOn, "an item of the inventory dragged onto an object",
     "OnInventoryItemUsedOn_fire",
     [](ScriptEventTable& t) {
         t.Play();
         t.RunScript("_AddInventoryItem('key', 600, 500)");
         UseFirstItemOnFire(t, "a", &OGuiCenter::InventoryItemButtons);
     }},
    {script_event::kOnSpiritHOInventoryItemUsedOn, "an item of a spirit scene's bar dragged onto an object",
     "OnSpiritHOInventoryItemUsedOn_fire",
     [](ScriptEventTable& t) {
         SpiritScene(t);
         t.RunScript("_AddSpiritHOItem('garden_apple', 600, 500)");
         UseFirstItemOnFire(t, "b", &OGuiCenter::SpiritHOItemButtons);
     },
     "a"},
    {script_event::kOnReverseHOInventoryItemUsedOn, "an item of a reverse scene's bar dragged onto an object",
     "OnReverseHOInventoryItemUsedOn_fire",
     [](ScriptEventTable& t) {
         ReverseScene(t);
         UseFirstItemOnFire(t, "b", &OGuiCenter::ReverseHOItemButtons);
     },
     "a"},
};
const testsupport::sEventRowsRegistered kUseRowsRegistered(kUseRows);

// An object held, dragged or turned, and the pointer moved out of the view
// onto the HUD's hint button.
template <void (*Hold)(ScriptEventTable&)>
void HeldOffTheView(ScriptEventTable& t) {
    Hold(t);
    Move(HintButton(t));
}

// An object held while the player turns to another window and back.
template <void (*Hold)(ScriptEventTable&)>
void HeldWhileTheFocusGoes(ScriptEventTable& t) {
    Hold(t);
    for (const int32_t type : {ENGINE_EVENT_WINDOW_DEACTIVATED, ENGINE_EVENT_WINDOW_ACTIVATED}) SendToPlayerWindow(type);
}

// The close-up's object "lid" in that state pressed, and the pointer moved
// off the close-up's port.
void HeldOffTheCloseUp(ScriptEventTable& t, const char* state) {
    CloseUp(t);
    Place(t, "n", "lid", state, 200, 200);
    Press(On(t, "n", "lid"));
    Move(OVector2(20, 400));
}

// The focus lost opened the in-game menu over the switch: the player goes on.
void GoOn(ScriptEventTable& t) { t.Raise(GAME_EVENT_INGAME_MENU_CONTINUE); }

// With the variable on, each move of the held object is reported.
void MoveWoodReported(ScriptEventTable& t) {
    PickUpWood(t);
    t.RunScript("_SetVariableBool('CallEventUpdateRelocatePos', true)");
    Move(OVector2(800, 300));
}

const sEventRow kDragRows[] = {
    {script_event::kOnObjectRelocateStarted, "a press on an object that follows the pointer",
     "OnObjectRelocateStarted_wood", &PickUpWood},
    {script_event::kOnObjectPosRelocateUpdatedX, "the pointer moving a held object", "OnObjectPosRelocateUpdatedX_wood",
     &MoveWoodReported},
    {script_event::kOnObjectPosRelocateUpdatedY, "the pointer moving a held object", "OnObjectPosRelocateUpdatedY_wood",
     &MoveWoodReported},
    {script_event::kOnObjectRelocateMouseUp, "the release of a held object", "OnObjectRelocateMouseUp_wood",
     &ReleaseWood},
    {script_event::kOnObjectRelocateCancelled, "the release of a held object the script leaves",
     "OnObjectRelocateCancelled_wood", &ReleaseWood},
    {script_event::kOnObjectRelocateFinished, "the release of a held object the script puts in place",
     "OnObjectRelocateFinished_wood",
     [](ScriptEventTable& t) {
         PickUpWood(t);
         t.RunScript(scripttest::AlsoOn("OnObjectRelocateMouseUp_wood", "_SetEntityPosition('a', 'wood', 700, 520)")
                         .c_str());
         Release(OVector2(800, 300));
     }},
    {script_event::kOnObjectRelocateCancelled, "the pointer leaving the view with an object held",
     "OnObjectRelocateCancelled_wood", &HeldOffTheView<PickUpWood>},
    {script_event::kOnObjectRelocateCancelled, "the pointer leaving the close-up with an object held",
     "OnObjectRelocateCancelled_lid", [](ScriptEventTable& t) { HeldOffTheCloseUp(t, "pickup_to_cursor"); }},
    {script_event::kOnObjectRelocateCancelled, "the window losing the focus with an object held",
     "OnObjectRelocateCancelled_wood", &HeldWhileTheFocusGoes<PickUpWood>, "b", nullptr, -1, &GoOn},
    {script_event::kOnObjectRelocateCancelled, "the load of a save taken with an object held",
     "OnObjectRelocateCancelled_wood",
     [](ScriptEventTable& t) {
         PickUpWood(t);
         // The save a script's "_Save()" writes; the continue as the
         // loading screen runs it.
         t.game->SaveGamePlayRoot();
         ASSERT_TRUE(t.Continue());
     }},
};
const testsupport::sEventRowsRegistered kDragRowsRegistered(kDragRows);

const sEventRow kTurnRows[] = {
    {script_event::kOnObjectRotationStarted, "a press on an object that turns", "OnObjectRotationStarted_wheel",
     &PressWheel},
    {script_event::kOnObjectRotationUpdated, "the pointer turning an object", "OnObjectRotationUpdated_wheel",
     [](ScriptEventTable& t) {
         t.Play();
         t.Disarm();
         TurnWheel(t);
         t.Arm();
         Move(On(t, "a", "wheel") + OVector2(50, 0));
     }},
    {script_event::kOnObjectRotationUpdated, "the release snapping a turned object to its step",
     "OnObjectRotationUpdated_wheel",
     [](ScriptEventTable& t) {
         t.Play();
         t.Disarm();
         TurnWheel(t);
         Move(On(t, "a", "wheel") + OVector2(50, 10));
         t.Arm();
         ReleaseHere(On(t, "a", "wheel") + OVector2(50, 10));
     }},
    {script_event::kOnObjectRotationFinished, "the release of a turned object", "OnObjectRotationFinished_wheel",
     [](ScriptEventTable& t) {
         PressWheel(t);
         Move(On(t, "a", "wheel") + OVector2(50, 10));
         ReleaseHere(On(t, "a", "wheel") + OVector2(50, 10));
     }},
    {script_event::kOnObjectRotationCancelled, "the pointer leaving the view while turning",
     "OnObjectRotationCancelled_wheel", &HeldOffTheView<PressWheel>},
    {script_event::kOnObjectRotationCancelled, "the pointer leaving the close-up while turning",
     "OnObjectRotationCancelled_lid", [](ScriptEventTable& t) { HeldOffTheCloseUp(t, "rotate_with_cursor"); }},
    {script_event::kOnObjectRotationCancelled, "the window losing the focus while turning",
     "OnObjectRotationCancelled_wheel", &HeldWhileTheFocusGoes<PressWheel>, "b", nullptr, -1, &GoOn},
};
const testsupport::sEventRowsRegistered kTurnRowsRegistered(kTurnRows);

// An arrow of "a" registered as the way to the target world.
void ArrowTo(ScriptEventTable& t, const char* target) {
    t.Play();
    Place(t, "a", "way", "not_clickable", 300);
    t.RunScript(String_Format("_RegisterArrow('a', 'way', 'up', '%s')", target).c_str());
}

const sEventRow kHintRows[] = {
    {script_event::kOnObjectHint, "the hint shown on an object", "OnObjectHint_key",
     [](ScriptEventTable& t) {
         t.Play();
         Place(t, "a", "key", "pickup_to_inventory");
         Click(HintButton(t));
     }},
    {script_event::kOnObjectHint, "the hint shown on the arrow towards an object", "OnObjectHint_way",
     [](ScriptEventTable& t) {
         ArrowTo(t, "b");
         Place(t, "b", "key", "pickup_to_inventory");
         Click(HintButton(t));
     }},
    {script_event::kOnObjectHint, "the hint shown on every arrow when no way leads to anything",
     "OnObjectHint_way",
     [](ScriptEventTable& t) {
         ArrowTo(t, "nowhere");
         Click(HintButton(t));
     }},
    {script_event::kOnObjectHint, "the hint on what a hidden-object scene's red item is for", "OnObjectHint_lock",
     [](ScriptEventTable& t) {
         HiddenObjectScene(t, "pick");
         Place(t, "b", "lock", "actuation", 300);
         t.RunScript(scripttest::AlsoOn("OnRedItemHint_pick", "_SetVariableBool('RedItemHintGood', true)").c_str());
         PressEntry(t, "pick", true);
     },
     "a"},
    {script_event::kOnObjectHint, "the hint of a spirit scene", "OnObjectHint_garden_apple",
     [](ScriptEventTable& t) {
         SpiritScene(t);
         Place(t, "b", "garden_apple", "pickup_to_spirit_ho");
         Click(HintButton(t));
     },
     "a"},
    {script_event::kOnObjectHint, "the hint of a hidden-object scene on its final object", "OnObjectHint_key",
     [](ScriptEventTable& t) {
         HiddenObjectScene(t);
         Click(On(t, "b", "gem"));
         t.Frames(150);
         Click(HintButton(t));
     },
     "a"},
    {script_event::kOnHiddenObjectHint, "the hint of a hidden-object scene", "OnHiddenObjectHint_gem",
     [](ScriptEventTable& t) {
         HiddenObjectScene(t);
         Click(HintButton(t));
     },
     "a"},
    {script_event::kOnHiddenObjectHint, "a press on an entry of a hidden-object scene's list",
     "OnHiddenObjectHint_gem",
     [](ScriptEventTable& t) {
         HiddenObjectScene(t);
         PressEntry(t, "gem", false);
     },
     "a"},
};
const testsupport::sEventRowsRegistered kHintRowsRegistered(kHintRows);

}  // namespace

TEST_F(ScriptEventLeaveObjects, EachEventOfAPressOrAPickUpMayLeaveOrSwitch) { RunRows(kPressRows); }

TEST_F(ScriptEventLeaveObjects, EachEventOfAnObjectOrItemUsedOnAnotherMayLeaveOrSwitch) { RunRows(kUseRows); }

TEST_F(ScriptEventLeaveObjects, EachEventOfADragMayLeaveOrSwitch) { RunRows(kDragRows); }

TEST_F(ScriptEventLeaveObjects, EachEventOfATurnMayLeaveOrSwitch) { RunRows(kTurnRows); }

TEST_F(ScriptEventLeaveObjects, EachEventOfAHintOnAnObjectMayLeaveOrSwitch) { RunRows(kHintRows); }
