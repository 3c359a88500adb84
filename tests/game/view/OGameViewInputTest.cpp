/*
 * Drives the game view's mouse handlers against objects of the active world and checks which
 * script events they raise, whether the click sound plays, and how dragging and turning move
 * objects. Every object is built from the prototype "thing", a 20 by 20 sprite whose selection
 * mask is fully set, so any point of that square hits it. The viewport offset is zeroed, so view
 * and world coordinates are the same. Events() returns the events heard since its previous call,
 * and Clicks counts and clears the "play good_click" calls of the test sound backend. The tests
 * cover a press and release close together, which counts as a click, a move of 30 pixels, which
 * counts as a drag, and leaving the view, which cancels both a drag and a turn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "_sdk/luakit/State.h"
#include "engine/_include/IViewPort.h"
#include "game/play/hog/OSpiritHOManager.h"
#include "game/script/OScriptSystem.h"
#include "game/view/OGameView.h"
#include "engine/core/OTickTimer.h"
#include "game/play/ability/OAbility.h"
#include "tests/game/entity/ObjectPlayFixture.h"

#include <lua.hpp>

namespace {

// The game view's mouse over objects of the active world, its camera moved
// to the top: view and world positions agree.
class ViewInput : public testsupport::ObjectPlayFixture {
protected:
    ViewInput() {
        // All 400 mask pixels are set, so an object at (100, 100) is hit at (105, 105).
        Home.Write("data/images/square.png", testsupport::ModelDataFolder::MaskPng(20, 20, std::vector<bool>(400, true)));
        ObjectProto("thing", Sprite("base", 20, 20) + "<pixel_map id=\"selection\" image=\"images/square.png\"/>");
        view = game->GetActiveView();
        view->ViewPort->SetOffset(OVector2());
        // Discards the events raised while the fixture was set up.
        Events();
    }
    int Clicks() {
        const int clicks = static_cast<int>(std::count_if(setup.sound.calls.begin(), setup.sound.calls.end(),
                                                          [](const std::string& call) { return call.starts_with("play good_click"); }));
        // The call log is cleared and the effect stopped, so the next count starts from zero.
        setup.sound.calls.clear();
        OSoundManager::G()->StopSfx("good_click", false);
        return clicks;
    }
    void RunLua(const char* chunk) {
        lua_State* L = OScriptSystem::G()->GetLuaState()->raw();
        // On failure, luaL_dostring leaves the error message on top of the stack, and it is
        // printed with the assertion.
        ASSERT_EQ(luaL_dostring(L, chunk), 0) << lua_tostring(L, -1);
    }

    OGameView* view = nullptr;
};

TEST_F(ViewInput, APressReachesTheObjectUnderThePointerAndClicksUnlessItsStateIsSilent) {
    Make("thing", "lever", ENTITY_STATE_CLICKABLE, OVector2(100, 100));
    Make("thing", "bell", ENTITY_STATE_CLICKABLE_WITHOUT_CLICK_SOUND, OVector2(200, 100));
    Make("thing", "lens", ENTITY_STATE_MAGNIFIER, OVector2(300, 100));
    setup.sound.calls.clear();
    view->OnMouseDown(0, 105, 105);
    EXPECT_EQ(Events(), "OnObjectClicked_lever clickable lever 0;");
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(game->MousePos, OVector2(105, 105));
    view->OnMouseDown(0, 205, 105);
    EXPECT_EQ(Events(), "OnObjectClicked_bell clickable_without_click_sound bell 0;");
    EXPECT_EQ(Clicks(), 0);
    // A press on empty world raises no event and plays no click.
    view->OnMouseDown(0, 500, 500);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(Clicks(), 0);

    // With an item on the cursor only the magnifier is reached.
    Home.Write("data/gui/layout.gui", "<gui><button id=\"shell\"/></gui>");
    OSpiritHOManager::G()->Start("spirit", "layout");
    // Picking up item 0 puts it on the cursor; Events() then discards what the start raised.
    OSpiritHOManager::G()->GetInventoryData()->PickUpItemToMouse(0);
    Events();
    // While an item is held, the clickable lever is passed over and only the magnifier lens
    // answers.
    view->OnMouseDown(0, 105, 105);
    EXPECT_EQ(Events(), "");
    view->OnMouseDown(0, 305, 105);
    EXPECT_EQ(Events(), "OnObjectClicked_lens magnifier lens 0;");
    EXPECT_EQ(Clicks(), 1);

    // A release over nothing sends the held item home.
    view->OnMouseUp(0, 600, 650);
    // The dropped item starts from the release point, moved down by kStartDrop.
    EXPECT_FALSE(OSpiritHOManager::G()->GetInventoryData()->MouseItem->IsValid());
    EXPECT_EQ(OSpiritHOManager::G()->GetInventoryData()->Items[0]->Start, OVector2(600, 650 + OItemBar::kStartDrop));
}

TEST_F(ViewInput, AClickPicksTheObjectUpAndTheNextReleaseDropsItOverAnActuation) {
    OObject* wood = Make("thing", "wood", ENTITY_STATE_PICKUP_TO_CURSOR, OVector2(100, 100));
    Make("thing", "fire", ENTITY_STATE_ACTUATION, OVector2(400, 400));
    view->OnMouseDown(0, 110, 110);
    // The release comes 10 and 20 pixels from the press, so this is a click, which picks the wood
    // up without a start position.
    view->OnMouseUp(0, 120, 130);  // 10 and 20 pixels away: still a click
    EXPECT_EQ(Events(), "OnObjectRelocateStarted_wood pickup_to_cursor wood 0;");
    EXPECT_EQ(game->RelocatedEntityID, wood->EntityID);
    EXPECT_TRUE(game->RelocateStartPos.IsNull());

    view->OnMouseDown(0, 700, 700);
    EXPECT_EQ(Events(), "") << "no press while dragging";
    view->OnMouseMove(405, 405);
    EXPECT_EQ(wood->Pos, OVector2(405, 405));
    // x 2000 is outside the world, so the move is ignored.
    view->OnMouseMove(2000, 405);
    EXPECT_EQ(wood->Pos, OVector2(405, 405)) << "outside the world";
    view->OnMouseUp(0, 405, 405);
    // The wood is used on the fire, then the relocation is cancelled because no handler places it,
    // so it goes back to (100, 100).
    EXPECT_EQ(Events(), "OnObjectUsedOn_fire actuation wood 0;OnObjectRelocateMouseUp_wood not_clickable wood 0;"
                        "OnObjectRelocateCancelled_wood not_clickable wood 0;");
    EXPECT_EQ(wood->Pos, OVector2(100, 100));
    EXPECT_EQ(game->RelocatedEntityID.Index, -1);
}

TEST_F(ViewInput, AReleaseThirtyPixelsFromThePressAlreadyDrops) {
    OObject* wood = Make("thing", "wood", ENTITY_STATE_PICKUP_TO_CURSOR, OVector2(100, 100));
    // A release 29 pixels from the press is still a click and keeps the wood on the cursor; 30
    // pixels is a drag whose release drops it at once.
    for (const auto& [x, dropped] : {std::pair{139.0f, false}, std::pair{140.0f, true}}) {
        SCOPED_TRACE(x);
        view->OnMouseDown(0, 110, 110);
        view->OnMouseUp(0, x, 110);
        EXPECT_EQ(game->RelocatedEntityID.Index.IsNotValid(), dropped);
        // After the click case, leaving the view cancels the drag so the next run starts free.
        if (!dropped) view->OnMouseOut();
        EXPECT_EQ(wood->GetState(), ENTITY_STATE_PICKUP_TO_CURSOR);
    }
}

TEST_F(ViewInput, AScriptThatDropsTheObjectOnReleaseKeepsItThere) {
    // A handler that places the wood on release turns the drop into Finished instead of Cancelled.
    RunLua("function OnObjectRelocateMouseUp_wood() _SetEntityPosition('a', 'wood', 500, 520) end");
    OObject* wood = Make("thing", "wood", ENTITY_STATE_PICKUP_TO_CURSOR, OVector2(100, 100));
    view->OnMouseDown(0, 110, 110);
    view->OnMouseMove(300, 300);
    view->OnMouseUp(0, 300, 300);
    EXPECT_EQ(Events(), "OnObjectRelocateStarted_wood pickup_to_cursor wood 0;"
                        "OnObjectRelocateFinished_wood not_clickable wood 0;");
    EXPECT_EQ(wood->Pos, OVector2(500, 520));
    EXPECT_EQ(wood->GetState(), ENTITY_STATE_PICKUP_TO_CURSOR);
}

// The world's corner is a place like any other to drag from.
TEST_F(ViewInput, AnObjectAtTheWorldsCornerFollowsIsCancelledOrDroppedAndFreesThePointer) {
    OObject* wood = Make("thing", "wood", ENTITY_STATE_PICKUP_TO_CURSOR, OVector2(0, 0));
    Make("thing", "lever", ENTITY_STATE_CLICKABLE, OVector2(100, 100));
    // A press and release at the same spot is a click, so the object at (0, 0) is picked up like
    // any other.
    view->OnMouseDown(0, 5, 5);
    view->OnMouseUp(0, 5, 5);
    EXPECT_EQ(Events(), "OnObjectRelocateStarted_wood pickup_to_cursor wood 0;");
    view->OnMouseMove(300, 300);
    EXPECT_EQ(wood->Pos, OVector2(300, 300));
    view->OnMouseUp(0, 300, 300);
    EXPECT_EQ(Events(), "OnObjectRelocateMouseUp_wood not_clickable wood 0;"
                        "OnObjectRelocateCancelled_wood not_clickable wood 0;");
    EXPECT_EQ(wood->Pos, OVector2(0, 0));
    EXPECT_EQ(wood->GetState(), ENTITY_STATE_PICKUP_TO_CURSOR);
    EXPECT_EQ(game->RelocatedEntityID.Index, -1);
    view->OnMouseDown(0, 105, 105);
    EXPECT_EQ(Events(), "OnObjectClicked_lever clickable lever 0;") << "the next press is heard";

    RunLua("function OnObjectRelocateMouseUp_wood() _SetEntityPosition('a', 'wood', 500, 520) end");
    // This time the press is followed by a move, a drag that the handler finishes at (500, 520).
    view->OnMouseDown(0, 5, 5);
    view->OnMouseMove(300, 300);
    view->OnMouseUp(0, 300, 300);
    EXPECT_EQ(Events(), "OnObjectRelocateStarted_wood pickup_to_cursor wood 0;"
                        "OnObjectRelocateFinished_wood not_clickable wood 0;");
    EXPECT_EQ(wood->Pos, OVector2(500, 520));
    EXPECT_EQ(game->RelocatedEntityID.Index, -1);
}

TEST_F(ViewInput, TheWheelTurnsWithThePointerAndLeavingTheViewCancelsTheTurnAndTheDrag) {
    OObject* wheel = Make("thing", "wheel", ENTITY_STATE_ROTATE_WITH_CURSOR, OVector2(100, 100));
    // The pointer's position before the press is set here.
    view->OnMouseMove(100, 50);
    view->OnMouseDown(0, 105, 105);
    view->OnMouseMove(100, 150);  // from below right to straight below: an eighth turn
    EXPECT_NEAR(wheel->GetAngle(), 45.0f, 0.01f);
    view->OnMouseUp(0, 100, 150);
    EXPECT_EQ(game->RotatedEntityID.Index, -1);
    EXPECT_EQ(wheel->GetState(), ENTITY_STATE_ROTATE_WITH_CURSOR);
    Events();

    view->OnMouseDown(0, 105, 105);
    view->OnMouseMove(100, 150);
    view->OnMouseOut();
    // The press itself brings the turn up to the pointer once.
    EXPECT_EQ(Events(), "OnObjectRotationStarted_wheel not_clickable wheel 0;"
                        "OnObjectRotationUpdated_wheel  wheel 45;"
                        "OnObjectRotationUpdated_wheel  wheel 90;"
                        "OnObjectRotationCancelled_wheel rotate_with_cursor wheel 0;");
    // Cancelling puts the wheel back to the angle it had when the turn began, 45 from the first
    // turn.
    EXPECT_NEAR(wheel->GetAngle(), 45.0f, 0.01f);

    OObject* wood = Make("thing", "wood", ENTITY_STATE_PICKUP_TO_CURSOR, OVector2(300, 300));
    view->OnMouseDown(0, 305, 305);
    view->OnMouseMove(600, 600);
    // Leaving the view mid-drag returns the wood to (300, 300) and frees the relocation.
    view->OnMouseOut();
    EXPECT_EQ(wood->Pos, OVector2(300, 300));
    EXPECT_EQ(game->RelocatedEntityID.Index, -1);
}

// A press on the world, on an object or beside one, puts the ability's
// music sheet away.
TEST_F(ViewInput, APressPutsTheAbilityMusicSheetAway) {
    Make("thing", "lever", ENTITY_STATE_CLICKABLE, OVector2(100, 100));
    // A press on the lever and a press on empty world must both hide the sheet.
    for (const OVector2& at : {OVector2(105, 105), OVector2(500, 500)}) {
        OAbility* ability = OAbility::G();
        ability->MusicSheetShown = true;
        // A running sheet timer is set so the sheet is in its shown state when the press comes.
        ability->MusicSheetTimer = game->GetLogic()->GetTickTimer()->AddTimer(0, 10);
        view->OnMouseDown(0, at.x, at.y);
        EXPECT_FALSE(ability->MusicSheetShown) << at.x;
    }
}

}  // namespace
