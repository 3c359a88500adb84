/*
 * Checks the main game view of world "a". It covers turning screen positions into world positions,
 * the hover cursor state, presses blocked during a drag, the camera reset on a world change or
 * load, and the button of an item held on the cursor together with mouse capture. It also covers
 * clicks that take an item from the inventory bar and use it, the skip buttons, and two-finger
 * zoom. The fixture gives the prototype "thing" a 20 x 20 sprite and a fully set 20 x 20 selection
 * mask, so a press anywhere on its square hits it. It reads the event log once so that tests see
 * only their own events. Touch feeds touch data to any of the view's multi-touch handlers.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/_include/IViewPort.h"
#include "engine/core/OGameSaver.h"
#include "engine/graphics/EngineEvent.h"
#include "engine/widget/OButton.h"
#include "engine/widget/OMessageWindow.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/OGameViewMouses.h"
#include "game/hud/OGuiPanels.h"
#include "game/play/hog/OSpiritHOManager.h"
#include "game/play/items/OInventory.h"
#include "game/play/OVariables.h"
#include "game/view/OGameView.h"
#include "game/view/OGameViewNook.h"
#include "tests/game/entity/ObjectPlayFixture.h"

namespace {

// The main view over objects of the active world "a", whose camera height
// is the default 85.
class MainView : public testsupport::ObjectPlayFixture {
protected:
    MainView() {
        // All 400 = 20 x 20 mask pixels are set, so the whole square is selectable.
        Home.Write("data/images/square.png", testsupport::ModelDataFolder::MaskPng(20, 20, std::vector<bool>(400, true)));
        ObjectProto("thing", Sprite("base", 20, 20) + "<pixel_map id=\"selection\" image=\"images/square.png\"/>");
        view = game->GetActiveView();
        Events();
    }
    // The member pointer lets one helper drive begin, move and end. The finger count defaults to
    // 2, the count of an active pinch.
    void Touch(void (OGameView::*handler)(const sEngineEvent::sTouchData*), int32_t index, int32_t x, int32_t y,
               int32_t count = 2) {
        sEngineEvent::sTouchData touch;
        touch.Index = index;
        touch.X = x;
        touch.Y = y;
        touch.Count = count;
        (view->*handler)(&touch);
    }

    OGameView* view = nullptr;
};

TEST_F(MainView, ScreenPositionsBecomeWorldPositionsThroughOffsetAndZoom) {
    const float halfW = static_cast<float>(view->GetWidth()) / 2.0f;
    const float halfH = static_cast<float>(view->GetHeight()) / 2.0f;
    // The world is as wide as the window: the camera moves only down.
    view->ViewPort->SetOffset(OVector2(0.0f, 20.0f));
    // At zoom 1 the world position is the screen position plus the offset: (100, 100) + (0, 20) =
    // (100, 120).
    EXPECT_EQ(view->ScreenToWorldPos(OVector2(100.0f, 100.0f)), OVector2(100.0f, 120.0f));
    view->PinchZoom.Zoom = 2.0f;
    // The zoom scales around the window centre: world = (screen - half) / zoom + half, plus the
    // offset on y.
    EXPECT_EQ(view->ScreenToWorldPos(OVector2(100.0f, 100.0f)),
              OVector2((100.0f - halfW) / 2.0f + halfW, (100.0f - halfH) / 2.0f + halfH + 20.0f));
    // The window centre is the fixed point of the zoom, so only the offset moves it.
    EXPECT_EQ(view->ScreenToWorldPos(OVector2(halfW, halfH)), OVector2(halfW, halfH + 20.0f));
}

// The cursor follows the hovered entity's state, turned into grab while
// something is held or dragged (actuations and an unmoved magnifier stay)
// and always while something is turned.
TEST_F(MainView, TheCursorFollowsTheHoveredStateAndWhatTheHandsHold) {
    view->ViewPort->SetOffset(OVector2());
    const EntityState states[] = {ENTITY_STATE_CLICKABLE, ENTITY_STATE_ACTUATION,
                                  ENTITY_STATE_ACTUATION_WITH_NORMAL_CURSOR, ENTITY_STATE_MAGNIFIER};
    // The four objects stand 100 apart along y = 100, in the order of states.
    for (int i = 0; i < 4; ++i) Make("thing", "o" + std::to_string(i), states[i], OVector2(100.0f * (i + 1), 100.0f));
    enum Hands { FREE, HELD, DRAGGING, TURNING };
    const OEntity::sEntityID elsewhere(ENTITY_CLASS_OBJECT, 999);
    for (Hands hands : {FREE, HELD, DRAGGING, TURNING}) {
        for (bool pickedUp : {false, true}) {
            for (int i = 0; i < 4; ++i) {
                SCOPED_TRACE(testing::Message() << hands << " " << pickedUp << " " << states[i]);
                OInventory::G()->MouseItem->Name = hands == HELD ? "key" : "";
                // sEntityID(999) is never made here; it only marks that something other than the
                // hovered object is dragged or turned. (0, -1) is the value restored at the end of
                // the test.
                game->RelocatedEntityID = hands == DRAGGING ? elsewhere : OEntity::sEntityID(0, -1);
                game->RotatedEntityID = hands == TURNING ? elsewhere : OEntity::sEntityID(0, -1);
                game->RelocateStartPos = pickedUp ? OVector2(1.0f, 1.0f) : OVector2();
                // Moving off to (600, 600) first makes each hover below a fresh move onto the
                // object.
                view->OnMouseMove(600.0f, 600.0f);
                view->OnMouseMove(100.0f * (i + 1) + 5.0f, 105.0f);
                int32_t expected = states[i];
                // This is the rule the view must follow. Holding or dragging shows grab, except
                // over actuations and over a magnifier when nothing has been picked up
                // (RelocateStartPos is zero). Turning shows grab over every state.
                if (hands == HELD || hands == DRAGGING) {
                    const bool keeps = states[i] == ENTITY_STATE_ACTUATION ||
                                       states[i] == ENTITY_STATE_ACTUATION_WITH_NORMAL_CURSOR ||
                                       (states[i] == ENTITY_STATE_MAGNIFIER && !pickedUp);
                    if (!keeps) expected = OGameViewMouses::kStateGrab;
                }
                if (hands == TURNING) expected = OGameViewMouses::kStateGrab;
                EXPECT_EQ(OGameViewMouses::G()->ActiveMouseOverEntityState, expected);
            }
        }
    }
    game->RelocatedEntityID = game->RotatedEntityID = OEntity::sEntityID(0, -1);
    OInventory::G()->MouseItem->Name.clear();
}

TEST_F(MainView, APressWhileDraggingReachesNeitherBubblesNorObjects) {
    view->ViewPort->SetOffset(OVector2());
    Make("thing", "lever", ENTITY_STATE_CLICKABLE, OVector2(100, 100));
    // While a drag is marked, the press must go nowhere.
    game->RelocatedEntityID = OEntity::sEntityID(ENTITY_CLASS_OBJECT, 999);
    game->MousePos = OVector2(1.0f, 2.0f);
    view->OnMouseDown(0, 105, 105);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(game->MousePos, OVector2(1.0f, 2.0f)) << "not even the mouse position";
    game->RelocatedEntityID = OEntity::sEntityID(0, -1);
}

TEST_F(MainView, AWorldChangeAndALoadPutTheCameraAtTheWorldsStartUnzoomed) {
    view->PinchZoom.Zoom = 2.0f;
    view->ViewPort->SetOffset(OVector2(100.0f, 300.0f));
    // A world change resets the zoom to 1 and puts the camera at x 0 and the camera height 85.
    view->OnWorldChanged();
    EXPECT_EQ(view->PinchZoom.Zoom, 1.0f);
    EXPECT_EQ(view->ViewPort->GetOffset(), OVector2(0.0f, 85.0f));

    view->ViewPort->SetOffset(OVector2(200.0f, 400.0f));
    const std::string path = (Home.Path() / "view.save").string();
    {
        OGameSaver saver;
        saver.CreateToWrite(path.c_str());
        view->SaveGamePlay(saver);
        saver.Close();
    }
    OGameSaver saver;
    saver.CreateToRead(path.c_str());
    view->LoadGamePlay(saver);
    // Loading does not restore the saved (200, 400) and resets the camera the same way as a world
    // change.
    EXPECT_EQ(view->ViewPort->GetOffset(), OVector2(0.0f, 85.0f)) << "the saved offset is not applied";
}

// Taking an item onto the cursor shows its button 40 % of its size up-left
// of the mouse, drawn by the view itself, the mouse captured by the view or
// by the open close-up; giving it back takes both away.
TEST_F(MainView, AHeldItemShowsAtTheMouseWhichTheViewOrTheCloseUpCaptures) {
    OInventory* inventory = OInventory::G();
    inventory->AddItem("key", OVector2());
    inventory->Items[0]->T = 1.0f;
    OMessageWindow* window = view->GetMessageWindow();
    window->MousePos = OVector2(500, 400);
    // One pending message is queued so the test can see the pick-up clear the queue.
    game->MessageQueue.Messages.resize(1);
    game->MessageBubbleCloseRequested = false;
    inventory->PickUpItemToMouse(0);
    view->Update(10.0f);
    ASSERT_TRUE(view->MouseItemButton);
    EXPECT_FALSE(inventory->MouseItemChanged) << "read and cleared";
    EXPECT_FALSE(view->MouseItemButton->IsEnabled());
    EXPECT_FALSE(view->MouseItemButton->UpdateWithParent);
    // The button sits 40 % of 83 x 87 up-left of the mouse: (500 - 33.2, 400 - 34.8) = (466.8,
    // 365.2).
    EXPECT_EQ(view->MouseItemButton->GetPos(), OVector2(500 - 0.4f * 83, 400 - 0.4f * 87));
    EXPECT_EQ(window->CapturedWidget, static_cast<OWidget*>(view));
    // The pick-up stores the mouse's world position as the pick-up point, which swallows the
    // release of that same click.
    EXPECT_EQ(game->RelocateStartPos, view->ScreenToWorldPos(OVector2(500, 400))) << "the pick-up's own release";
    EXPECT_TRUE(game->MessageQueue.Messages.empty());
    EXPECT_TRUE(game->MessageBubbleCloseRequested) << "the shown message closes too";

    window->MousePos = OVector2(600, 300);
    game->SetActiveNook("n");
    view->Update(10.0f);
    // Once the nook is open, the capture moves to the close-up, and the button follows the mouse
    // there.
    EXPECT_EQ(window->CapturedWidget, static_cast<OWidget*>(view->GameViewNook));
    EXPECT_EQ(view->MouseItemButton->GetPos(), OVector2(600 - 0.4f * 83, 300 - 0.4f * 87));

    inventory->ReturnMouseItem(OVector2(600, 300));
    view->Update(10.0f);
    EXPECT_FALSE(view->MouseItemButton);
    EXPECT_EQ(window->CapturedWidget, nullptr);
    // Returning the item removes the button, releases the capture and clears the pick-up point.
    EXPECT_EQ(game->RelocateStartPos, OVector2());
}

// An item taken from the inventory bar by a click stays on the cursor after
// that click's release, which the open close-up or else the view receives,
// and the next click uses it on an object there.
TEST_F(MainView, AnItemTakenFromTheBarStaysOnTheCursorUntilTheNextClickUsesIt) {
    OMessageWindow* window = view->GetMessageWindow();
    // Each press or release is sent after a move to the same point, so the window hit-tests at
    // that position.
    const auto mouse = [window](int32_t type, OVector2 at) {
        sEngineEvent event;
        event.Type = ENGINE_EVENT_MOUSE_MOVE;
        event.X = at.x;
        event.Y = at.y;
        window->ProcessEvent(event);
        event.Type = type;
        event.MouseButton = MOUSE_BUTTON_LEFT;
        if (type != ENGINE_EVENT_MOUSE_MOVE) window->ProcessEvent(event);
    };
    const auto frame = [this] {
        now += 10;
        SetNow(now);
        GameWindow(0)->GetMessageWindow()->Update(10.0f);
    };
    OInventory* inventory = OInventory::G();
    for (bool closeUp : {false, true}) {
        SCOPED_TRACE(closeUp ? "close-up" : "main view");
        inventory->AddItem("key", OVector2());
        inventory->Items[0]->T = 1.0f;
        if (closeUp) game->SetActiveNook("n");
        // Make puts the object into this world: the nook in the close-up round, the active world
        // otherwise.
        world = closeUp ? game->GetLogic()->GetActiveNook() : game->GetLogic()->GetActiveWorld();
        Make("thing", closeUp ? "chest" : "door", ENTITY_STATE_ACTUATION, OVector2(100, 100));
        // 300 ms of frames let the bar build the button for the new item before the test reads its
        // slot.
        for (int i = 0; i < 30; ++i) frame();
        OGuiCenter& centre = view->GuiPanels->GuiCenter;
        ASSERT_FALSE(centre.InventoryItemButtons.empty());
        const OVector2 slot = centre.InventoryItemButtons[0]->GetAbsoluteCenterPos();
        mouse(ENGINE_EVENT_MOUSE_DOWN, slot);
        frame();
        mouse(ENGINE_EVENT_MOUSE_UP, slot);
        EXPECT_TRUE(inventory->HoldsItem()) << "the click's own release keeps it";
        Events();
        // The camera stands 85 down the location; the close-up's square
        // lies 427, 120 from the corner.
        const OVector2 object = closeUp ? OVector2(427 + 110, 120 + 110) : OVector2(110, 110 - 85);
        mouse(ENGINE_EVENT_MOUSE_DOWN, object);
        frame();
        mouse(ENGINE_EVENT_MOUSE_UP, object);
        EXPECT_EQ(Events(), closeUp ? "OnInventoryItemUsedOn_chest actuation key 0;"
                                    : "OnInventoryItemUsedOn_door actuation key 0;");
        EXPECT_FALSE(inventory->HoldsItem());
        // Emptying the inventory and setting Changed lets the second round start from an empty
        // bar.
        inventory->Items.clear();
        inventory->Changed = true;
    }
}

// A script that opens a close-up and closes it again leaves no pick-up
// point behind to swallow a later release.
TEST_F(MainView, AScriptClosingTheCloseUpLeavesNoPickUpPoint) {
    view->GetMessageWindow()->MousePos = OVector2(600, 300);
    game->SetActiveNook("n");
    // Opening a nook with the mouse at (600, 300) sets a pick-up point to swallow the opening
    // click's release.
    EXPECT_FALSE(game->RelocateStartPos.IsNull()) << "the opening click's release is swallowed";
    game->SetActiveNook("");
    // Closing the nook again clears that point.
    EXPECT_TRUE(game->RelocateStartPos.IsNull());
}

// The hidden-object scenes' bars hand their items to the cursor as well.
TEST_F(MainView, AnItemHeldFromASceneBarShowsAtTheMouse) {
    OSpiritHOManager::G()->Start("a", "garden_items");
    OSpiritHOBar* bar = OSpiritHOManager::G()->GetInventoryData();
    ASSERT_FALSE(bar->Items.empty());
    bar->PickUpItemToMouse(0);
    view->Update(10.0f);
    ASSERT_TRUE(view->MouseItemButton);
    EXPECT_FALSE(bar->MouseItemChanged);
    bar->ReturnMouseItem(OVector2(600, 300));
    view->Update(10.0f);
    EXPECT_FALSE(view->MouseItemButton);
}

TEST_F(MainView, TheSkipButtonsShowOnRequestAndCallTheirEvents) {
    view->Update(10.0f);
    EXPECT_FALSE(view->SkipTutorialButton.IsVisible());
    EXPECT_FALSE(view->SkipCutsceneButton.IsVisible());
    OVariables::G()->SkipTutorialButton = OVariables::G()->SkipCutsceneButton = true;
    view->Update(10.0f);
    EXPECT_TRUE(view->SkipTutorialButton.IsVisible());
    EXPECT_TRUE(view->SkipCutsceneButton.IsVisible());
    EXPECT_EQ(view->SkipTutorialButton.GetPos().y, 608.0f);

    OVariables::G()->ScriptVariables.ActiveCutsceneID.clear();
    // With no active cutscene, the event name ends right after its underscore.
    EXPECT_FALSE(view->OnEvent(&view->SkipCutsceneButton, WIDGET_EVENT_BUTTON_UP, 0));
    EXPECT_NE(Events().find("OnSkipCutsceneButtonPressed_ "), std::string::npos);
    EXPECT_FALSE(view->OnEvent(&view->SkipTutorialButton, WIDGET_EVENT_BUTTON_UP, 0));
    EXPECT_NE(Events().find("OnSkipTutorialButtonPressed "), std::string::npos);
}

// Spreading by 22500 squared pixels adds a tenth; the zoom stays in [1, 2];
// zooming back out lands on the rest offset.
TEST_F(MainView, TwoFingersZoomOnlyInAHiddenObjectScene) {
    // Outside a hidden-object scene, two touches do not start a pinch.
    OVariables::G()->ScriptVariables.NoScriptWidget = true;
    game->GameMode = OGameManager::GAME_MODE_ADVENTURE;
    Touch(&OGameView::OnMultiTouchBegin, 0, 500, 400);
    Touch(&OGameView::OnMultiTouchBegin, 1, 500, 400);
    EXPECT_FALSE(view->PinchZoom.Active);

    game->GameMode = OGameManager::GAME_MODE_HOG;
    Touch(&OGameView::OnMultiTouchBegin, 0, 500, 400);
    Touch(&OGameView::OnMultiTouchBegin, 1, 500, 400);
    ASSERT_TRUE(view->PinchZoom.Active);
    // The fingers move from 0 to 150 apart, which gives 22500 squared pixels, so the zoom goes
    // from 1 to 1.1.
    Touch(&OGameView::OnMultiTouchMove, 1, 650, 400);
    view->Tick(1, 60);
    EXPECT_NEAR(view->PinchZoom.Zoom, 1.1f, 1e-5f);
    // At 1000 apart the squared spread of 1,000,000 would overshoot, so the zoom is clamped at 2.
    Touch(&OGameView::OnMultiTouchMove, 1, 1500, 400);
    view->Tick(2, 60);
    EXPECT_EQ(view->PinchZoom.Zoom, 2.0f);
    // While a pinch is active, a press and a move start no swipe.
    view->OnMouseDown(0, 700, 700);
    view->OnMouseMove(720, 720);
    EXPECT_TRUE(view->SwipeLastPos.IsNull()) << "no press starts a swipe";
    // With the count down to one finger, the pinch ends.
    Touch(&OGameView::OnMultiTouchEnd, 1, 1500, 400, 1);
    EXPECT_FALSE(view->PinchZoom.Active);
    EXPECT_EQ(view->PinchZoom.Zoom, 2.0f) << "the view stays zoomed";

    Touch(&OGameView::OnMultiTouchBegin, 0, 500, 400);
    Touch(&OGameView::OnMultiTouchBegin, 1, 1500, 400);
    // Closing from 1000 apart to 1 apart drives the zoom below 1. It is clamped to 1, and the
    // camera returns to the rest offset (0, 85).
    Touch(&OGameView::OnMultiTouchMove, 1, 501, 400);
    view->Tick(3, 60);
    EXPECT_EQ(view->PinchZoom.Zoom, 1.0f);
    EXPECT_EQ(view->ViewPort->GetOffset(), OVector2(0.0f, 85.0f));
}

}  // namespace
