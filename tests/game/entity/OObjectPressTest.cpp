/*
 * Checks what an object does when it is pressed, and when a press is released over it, depending
 * on its state and on what the player's hands hold. Hold fakes a held item or a running drag or
 * rotation, and FreeHands undoes all of them. Calls drains the items the inventory, book and
 * ability received, and names the object if it is the dragged or rotated one. The constructor puts
 * the camera at the origin, writes the layout that both hidden-object scenes start from, and
 * empties the event record. The last tests move into the close-up to check where an item's flight
 * starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/_include/IViewPort.h"
#include "game/main/OGame.h"
#include "game/play/ability/OAbility.h"
#include "game/play/book/OBookManager.h"
#include "game/play/book/OBookManagerCE.h"
#include "game/play/hog/OHOGManager.h"
#include "game/play/hog/ActiveHOBars.h"
#include "game/play/hog/OReverseHOManager.h"
#include "game/play/hog/OSpiritHOManager.h"
#include "game/view/OGameView.h"
#include "game/view/OGameViewNook.h"
#include "tests/game/entity/ObjectPlayFixture.h"

namespace {

// The order must match kHandNames and each row's refusedBy, since both are indexed by these
// values.
enum Hands { FREE, INVENTORY_ITEM, SPIRIT_ITEM, DRAG_RUNNING, ROTATION_RUNNING };
const char* const kHandNames[] = {"free", "inventory item", "spirit item", "drag running", "rotation running"};

// Objects of the location "a" seen through the main view with its camera
// at the top, so that world and screen points agree.
class ObjectPresses : public testsupport::ObjectPlayFixture {
protected:
    ObjectPresses() {
        game->GetActiveView()->ViewPort->SetOffset(OVector2());
        ObjectProto("thing", Sprite("base", 4, 4) + Selection());
        // shell and thing belong to world a and cup to none. cup is the item later held from the
        // reverse scene's bar.
        Home.Write("data/gui/layout.gui",
                   "<gui><button id=\"shell\" world=\"a\"/><button id=\"thing\" world=\"a\"/>"
                   "<button id=\"cup\"/></gui>");
        OSpiritHOManager::G()->Start("spirit", "layout");
        OReverseHOManager::G()->Start("reverse", "layout");
        Events();
    }

    void Hold(Hands hands) {
        switch (hands) {
            case INVENTORY_ITEM: OInventory::G()->MouseItem->Name = "rope"; break;
            case SPIRIT_ITEM: OSpiritHOManager::G()->GetInventoryData()->MouseItem->Name = "shell"; break;
            // The indices 99 and 98 name none of the objects made here, so the hands count as busy
            // without the pressed object being the held one.
            case DRAG_RUNNING: game->RelocatedEntityID = {ENTITY_CLASS_OBJECT, 99}; break;
            case ROTATION_RUNNING: game->RotatedEntityID = {ENTITY_CLASS_OBJECT, 98}; break;
            default: break;
        }
    }
    void FreeHands() {
        OInventory::G()->MouseItem->Name.clear();
        for (OItemBar* bar : ActiveHOBars()) bar->MouseItem->Name.clear();
        // An index of -1 marks no held object.
        game->RelocatedEntityID = {0, -1};
        game->RotatedEntityID = {0, -1};
        game->RelocateStartPos = OVector2();
    }
    // The items the inventory, the book and the ability received, and
    // whether the module names the object as dragged or rotated.
    std::string Calls(const OObject& object) {
        std::string calls;
        // Each list is cleared after it is read, so every call reports only what arrived since the
        // previous one.
        for (const auto& item : OInventory::G()->Items) calls += "OInventory::AddItem " + item->Name + ";";
        OInventory::G()->Items.clear();
        for (const auto& item : OBookManager::G()->Items) calls += "book " + item->Name + ";";
        OBookManager::G()->Items.clear();
        for (const auto& item : OAbility::G()->Items) calls += "ability " + item->Name + ";";
        OAbility::G()->Items.clear();
        if (game->RelocatedEntityID == object.EntityID) calls += "dragged;";
        if (game->RotatedEntityID == object.EntityID) calls += "rotated;";
        return calls;
    }
};

TEST_F(ObjectPresses, EachStateAnswersAPressByTheHandsThatAreFree) {
    // Each row lists, for a press with free hands, the event, the state after and the items
    // received. refusedBy is indexed by Hands, and an empty {} refuses nothing. A press on
    // question moves the object to question_without_glint, the pick-ups and the rotation leave it
    // not clickable, and not_clickable refuses even free hands.
    const struct {
        EntityState state;
        const char* event;  // with free hands
        EntityState after;
        const char* calls;
        bool refusedBy[5];  // by hands
    } kRows[] = {
        {ENTITY_STATE_NOT_CLICKABLE, "", ENTITY_STATE_NOT_CLICKABLE, "", {true, true, true, true, true}},
        {ENTITY_STATE_CLICKABLE, "OnObjectClicked_thing clickable thing 0;", ENTITY_STATE_CLICKABLE, "", {}},
        {ENTITY_STATE_BACK, "OnObjectClicked_thing back thing 0;", ENTITY_STATE_BACK, "", {}},
        {ENTITY_STATE_ACTUATION, "OnObjectClicked_thing actuation thing 0;", ENTITY_STATE_ACTUATION, "",
         {false, true, true, true, true}},
        {ENTITY_STATE_QUESTION, "OnObjectClicked_thing question_without_glint thing 0;",
         ENTITY_STATE_QUESTION_WITHOUT_GLINT, "", {false, true, true, true, true}},
        {ENTITY_STATE_PICKUP_TO_CURSOR, "OnObjectRelocateStarted_thing pickup_to_cursor thing 0;",
         ENTITY_STATE_NOT_CLICKABLE, "dragged;", {false, true, true, true, true}},
        {ENTITY_STATE_PICKUP_TO_INVENTORY, "OnItemPickedUpToInventory_thing   0;", ENTITY_STATE_NOT_CLICKABLE,
         "OInventory::AddItem thing;", {false, true, true, true, true}},
        {ENTITY_STATE_PICKUP_TO_ABILITY, "OnItemPickedUpToAbility_thing   0;", ENTITY_STATE_NOT_CLICKABLE,
         "ability thing;", {false, true, true, true, true}},
        {ENTITY_STATE_PICKUP_TO_BOOK, "OnItemPickedUpToBook_thing   0;", ENTITY_STATE_NOT_CLICKABLE,
         "book thing;", {false, true, true, true, true}},
        // An item held from the inventory does not stop a spirit pick-up.
        {ENTITY_STATE_PICKUP_TO_SPIRIT_HO, "OnItemPickedUpToSpiritHOInventory_thing   0;",
         ENTITY_STATE_NOT_CLICKABLE, "", {false, false, true, true, true}},
        {ENTITY_STATE_ROTATE_WITH_CURSOR, "OnObjectRotationStarted_thing not_clickable thing 0;",
         ENTITY_STATE_NOT_CLICKABLE, "rotated;", {false, true, true, true, true}},
    };
    for (const auto& row : kRows) {
        // Every hand case gets a new object, and the event record and received lists are drained
        // before the press.
        for (Hands hands : {FREE, INVENTORY_ITEM, SPIRIT_ITEM, DRAG_RUNNING, ROTATION_RUNNING}) {
            SCOPED_TRACE(std::string(GetEntityStateName(row.state)) + ", " + kHandNames[hands]);
            OObject* thing = Make("thing", "thing", row.state);
            Hold(hands);
            Events();
            Calls(*thing);
            thing->OnMouseDown(OVector2(1, 1));
            // A refused press must leave no trace: no event, the same state, no clicked mark and
            // nothing received.
            if (row.refusedBy[hands]) {
                EXPECT_EQ(Events(), "");
                EXPECT_EQ(thing->GetState(), row.state);
                EXPECT_FALSE(thing->IsAlreadyClicked());
                EXPECT_EQ(Calls(*thing), "");
            } else {
                EXPECT_EQ(Events(), row.event);
                EXPECT_EQ(thing->GetState(), row.after);
                EXPECT_TRUE(thing->IsAlreadyClicked());
                EXPECT_EQ(Calls(*thing), row.calls);
                // Only a spirit pick-up starts the item's flight, seen as T below 1. T is set back
                // to 1 so a later case does not see this flight.
                OItemBar::sItem* found = OSpiritHOManager::G()->GetInventoryData()->FindItem("thing");
                EXPECT_EQ(found->T < 1.0f, row.state == ENTITY_STATE_PICKUP_TO_SPIRIT_HO) << "flies into its slot";
                found->T = 1.0f;
            }
            FreeHands();
            // An object already deleted by its own pick-up is not deleted a second time.
            if (!thing->DelayedDeleted) thing->DelayedDelete();
            world->DeletePendingEntities();
        }
    }
}

TEST_F(ObjectPresses, NothingAnswersBeforeTheModuleIsCreated) {
    OObject* door = Make("thing", "door", ENTITY_STATE_ACTUATION);
    OInventory::G()->MouseItem->Name = "rope";
    // While Created is false, neither the press nor the release answers, and the held rope stays
    // in the hand.
    game->Created = false;
    door->OnMouseDown(OVector2(1, 1));
    door->OnMouseUp(OVector2(1, 1));
    game->Created = true;
    EXPECT_EQ(Events(), "");
    EXPECT_FALSE(door->IsAlreadyClicked());
    EXPECT_TRUE(OInventory::G()->HoldsItem());
}

TEST_F(ObjectPresses, AnActuationQueuesItsTextOrTheBlackBarByDifficulty) {
    // At difficulty 2 an actuation queues the black bar text instead of its own, while a question
    // queues its own text at both difficulties. The gate cases queue nothing at either difficulty.
    const struct {
        const char* scriptID;
        int32_t difficulty;
        EntityState state;
        const char* queued;
    } kCases[] = {
        {"door", 0, ENTITY_STATE_ACTUATION, "actuation_door"},
        {"door", 2, ENTITY_STATE_ACTUATION, "actuation_black_bar_texts_disabled"},
        {"door", 0, ENTITY_STATE_QUESTION, "actuation_door"},
        {"door", 2, ENTITY_STATE_QUESTION, "actuation_door"},
        {"gate", 0, ENTITY_STATE_ACTUATION, ""},
        {"gate", 2, ENTITY_STATE_ACTUATION, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.scriptID) + " " + std::to_string(c.difficulty) + " " + GetEntityStateName(c.state));
        SetDifficulty(c.difficulty);
        game->MessageQueue.Messages.clear();
        Make("thing", c.scriptID, c.state)->OnMouseDown(OVector2(1, 1));
        std::vector<std::string> queued;
        for (const auto& message : game->MessageQueue.Messages) queued.push_back(message.MainMessage);
        EXPECT_EQ(queued, *c.queued ? std::vector<std::string>{c.queued} : std::vector<std::string>{});
    }
}

TEST_F(ObjectPresses, APickUpParksTheObjectAndTellsTheSceneOfItsLastItemFirst) {
    // For each game mode, and for whether the key is the scene's last item, the pick-up must move
    // the item and park the key. Only when a scene ends must it raise that scene's last-item event
    // before the pick-up event.
    const struct {
        int32_t mode;
        bool lastItem;
        const char* sceneEnd;  // the scene's event first, "" for none
    } kCases[] = {
        {OGameManager::GAME_MODE_ADVENTURE, true, ""},
        {OGameManager::GAME_MODE_HOG, false, ""},
        {OGameManager::GAME_MODE_HOG, true, "OnLastItemPickedUp_key "},
        {OGameManager::GAME_MODE_SPIRIT_HO, true, "OnLastItemPickedUp_layout "},
        {OGameManager::GAME_MODE_REVERSE_HO, false, ""},
        {OGameManager::GAME_MODE_REVERSE_HO, true, "OnLastItemPickedUp_layout "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.lastItem ? " last" : " more"));
        game->GameMode = c.mode;
        ListNamesLeft(c.lastItem ? 0 : 3);
        // Each scene's bar is done only in its own last case.
        if (c.mode == OGameManager::GAME_MODE_SPIRIT_HO)
            for (const auto& item : OSpiritHOManager::G()->GetInventoryData()->Items)
                static_cast<OSpiritHOBar::sItem&>(*item).Remaining = !c.lastItem;
        // An empty reverse bar stands for the reverse scene's last item already taken.
        if (c.mode == OGameManager::GAME_MODE_REVERSE_HO && c.lastItem)
            OReverseHOManager::G()->GetInventoryData()->Items.clear();
        OObject* key = Make("thing", "key", ENTITY_STATE_PICKUP_TO_INVENTORY);
        Calls(*key);
        key->OnMouseDown(OVector2(30, 40));
        ASSERT_EQ(OInventory::G()->Items.size(), 1u);
        // The flight starts at the click moved down by 116, here 40 + 116 = 156.
        EXPECT_EQ(OInventory::G()->Items[0]->Start, OVector2(30, 40 + 116));
        EXPECT_EQ(Calls(*key), "OInventory::AddItem key;");
        EXPECT_TRUE(key->Hidden);
        EXPECT_FALSE(key->Visible);
        EXPECT_TRUE(key->DelayedDeleted);
        // The key is hidden, invisible and deleted, and it is no longer found by its script id.
        EXPECT_EQ(world->GetEntity("key"), nullptr);
        const std::string events = Events();
        EXPECT_TRUE(events.starts_with(c.sceneEnd)) << events;
        // The leading ';' lets this match only when another event comes before the pick-up event,
        // so it holds exactly when a scene end is expected.
        EXPECT_TRUE(events.ends_with(";OnItemPickedUpToInventory_key   0;") == (*c.sceneEnd != 0)) << events;
        // Only the last item of the hidden-object mode removes the location's data for a.
        EXPECT_EQ(OHOGManager::G()->HOGDatas.count("a"), c.mode == OGameManager::GAME_MODE_HOG && c.lastItem ? 0u : 1u);
        world->DeletePendingEntities();
    }
}

TEST_F(ObjectPresses, TheExtraChapterKeepsItsOwnBook) {
    // In the extra chapter, pages go to OBookManagerCE, with the same drop of 116: 6 + 116 = 122.
    OGame::G()->ExtraChapter = true;
    Make("thing", "page", ENTITY_STATE_PICKUP_TO_BOOK)->OnMouseDown(OVector2(5, 6));
    OGame::G()->ExtraChapter = false;
    ASSERT_EQ(OBookManagerCE::G()->Items.size(), 1u);
    EXPECT_EQ(OBookManagerCE::G()->Items[0]->Name, "page");
    EXPECT_EQ(OBookManagerCE::G()->Items[0]->Start, OVector2(5, 122));
    EXPECT_TRUE(OBookManager::G()->Items.empty());
}

TEST_F(ObjectPresses, AReleaseOverAnActuationUsesTheDraggedObjectOrTheHeldItem) {
    // In the drag case the wood is really pressed, so the drag runs on a real object. The rope is
    // a real inventory item whose Start shows where it flew from.
    OObject* wood = Make("thing", "wood", ENTITY_STATE_PICKUP_TO_CURSOR, OVector2(5, 5));
    OInventory::G()->AddItem("rope", OVector2());
    OItemBar::sItem& rope = *OInventory::G()->Items[0];
    // Only actuation, question and ability answer a release, each naming the held thing. The other
    // states ignore the release and leave a held item in the hand.
    const struct {
        EntityState state;
        Hands hands;
        const char* event;
    } kCases[] = {
        {ENTITY_STATE_ACTUATION, DRAG_RUNNING, "OnObjectUsedOn_door actuation wood 0;"},
        {ENTITY_STATE_QUESTION, INVENTORY_ITEM, "OnInventoryItemUsedOn_door question rope 0;"},
        {ENTITY_STATE_ABILITY, SPIRIT_ITEM, "OnSpiritHOInventoryItemUsedOn_door ability shell 0;"},
        {ENTITY_STATE_QUESTION_WITHOUT_GLINT, FREE, ""},
        {ENTITY_STATE_CLICKABLE, INVENTORY_ITEM, ""},
        {ENTITY_STATE_MAGNIFIER, INVENTORY_ITEM, ""},
        {ENTITY_STATE_NOT_CLICKABLE, INVENTORY_ITEM, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(GetEntityStateName(c.state)) + ", " + kHandNames[c.hands]);
        OObject* door = Make("thing", "door", c.state);
        if (c.hands == DRAG_RUNNING)
            wood->OnMouseDown(OVector2(6, 6));
        else
            Hold(c.hands);
        // Start is reset, so a flight from an earlier case cannot pass the check.
        rope.Start = OVector2();
        Events();
        door->OnMouseUp(OVector2(50, 60));
        EXPECT_EQ(Events(), c.event);
        // A used inventory item flies back from the release point, 60 + 116 = 176, and leaves the
        // hand. An ignored item stays held.
        const bool returned = c.hands == INVENTORY_ITEM && *c.event;
        EXPECT_EQ(rope.Start, returned ? OVector2(50, 60 + 116) : OVector2()) << "flies back from the point of use";
        EXPECT_EQ(OInventory::G()->HoldsItem(), c.hands == INVENTORY_ITEM && !returned);
        // The drag is cancelled so the wood is free for the next case.
        if (c.hands == DRAG_RUNNING) wood->CancelRelocate();
        FreeHands();
        door->DelayedDelete();
    }
    // A reverse-scene item held over an actuation raises its own event and is used up, so the
    // bar's mouse item is no longer valid.
    OReverseHOManager::G()->GetInventoryData()->MouseItem->Name = "cup";
    Make("thing", "door", ENTITY_STATE_ACTUATION)->OnMouseUp(OVector2(1, 1));
    EXPECT_EQ(Events(), "OnReverseHOInventoryItemUsedOn_door actuation cup 0;");
    EXPECT_FALSE(OReverseHOManager::G()->GetInventoryData()->MouseItem->IsValid());
}

// A drag in the main view released over an object of the close-up.
// Both worlds number their objects from 0: at the dragged index this world
// has nothing, or an object that is not held.
TEST_F(ObjectPresses, AReleaseWhoseDraggedObjectIsInAnotherWorldOnlyWarns) {
    // The door takes index 0 and the lid index 1. Neither release raises an event, and each one
    // logs the index and the world it searched.
    OObject* door = Make("thing", "door", ENTITY_STATE_ACTUATION);
    Make("thing", "lid", ENTITY_STATE_PICKUP_TO_CURSOR);
    for (int32_t index : {7, 1}) {
        SCOPED_TRACE(index);
        game->RelocatedEntityID = {ENTITY_CLASS_OBJECT, index};
        door->OnMouseUp(OVector2(1, 1));
        EXPECT_EQ(Events(), "");
        EXPECT_TRUE(setup.log.Contains("Dragged object " + std::to_string(index) + " not found in world a"));
    }
    FreeHands();
}

// The bars take screen points: an item taken or used flies from where the
// object's view shows the click, in the location with its camera lowered
// by 85 and in the close-up, whose square lies 427, 120 from the corner.
TEST_F(ObjectPresses, AnItemFliesFromTheClickInTheLocationAndInTheCloseUp) {
    Home.Write("data/images/square.png", testsupport::ModelDataFolder::MaskPng(20, 20, std::vector<bool>(400, true)));
    ObjectProto("square", Sprite("base", 20, 20) + "<pixel_map id=\"selection\" image=\"images/square.png\"/>");
    OGameView* view = game->GetActiveView();
    // With the camera lowered by 85, the screen point 110,225 is the world point 110,310, inside
    // the coin's square of 100..120 by 300..320. The item starts at the screen point: 225 + 116 =
    // 341.
    view->ViewPort->SetOffset(OVector2(0, 85));
    OInventory* inventory = OInventory::G();
    Make("square", "coin", ENTITY_STATE_PICKUP_TO_INVENTORY, OVector2(100, 300));
    view->OnMouseDown(0, 110, 225);
    ASSERT_NE(inventory->FindItem("coin"), nullptr);
    EXPECT_EQ(inventory->FindItem("coin")->Start, OVector2(110, 225 + 116));

    game->SetActiveNook("n");
    OGameViewNook* nook = view->GameViewNook;
    // From here on, objects are made in the close-up world.
    world = game->GetLogic()->GetActiveNook();
    Make("square", "page", ENTITY_STATE_PICKUP_TO_BOOK, OVector2(100, 100));
    Make("square", "shell", ENTITY_STATE_PICKUP_TO_SPIRIT_HO, OVector2(200, 100));
    Make("square", "lock", ENTITY_STATE_ACTUATION, OVector2(300, 100));
    // The screen point 537,230 lies 110,110 inside the close-up, on the page at 100..120. The book
    // item starts at the screen point: 230 + 116 = 346.
    nook->OnMouseDown(0, 427 + 110, 120 + 110);
    ASSERT_EQ(OBookManager::G()->Items.size(), 1u);
    EXPECT_EQ(OBookManager::G()->Items[0]->Start, OVector2(537, 230 + 116));
    nook->OnMouseDown(0, 427 + 210, 120 + 110);
    EXPECT_EQ(OSpiritHOManager::G()->GetInventoryData()->FindItem("shell")->Start, OVector2(637, 230 + 116));
    // The coin is taken back into the hand and released on the lock at close-up point 310,110,
    // which uses it up.
    inventory->FindItem("coin")->T = 1.0f;
    inventory->PickUpItemToMouse(0);
    nook->OnMouseUp(0, 427 + 310, 120 + 110);
    EXPECT_FALSE(inventory->HoldsItem());
    EXPECT_EQ(inventory->FindItem("coin")->Start, OVector2(737, 230 + 116)) << "back from the point of use";
}

}  // namespace
