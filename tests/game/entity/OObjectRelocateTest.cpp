/*
 * Checks dragging and rotating objects with the cursor: how each one starts from a press, follows
 * the mouse, finishes or cancels, and how a save taken mid-drag loads. The prototypes differ in
 * what a drag shows. wood has a drag look and a grab point at 3,4, stone and dial have neither,
 * and wheel rotates in 45-degree steps. NobodyHeld checks that neither the dragged nor the rotated
 * entity id still names an object, which every finish and cancel must leave behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/OGameSaver.h"
#include "game/dialog/ODialogIngameMenu.h"
#include "game/gui/GameEvent.h"
#include "tests/game/entity/ObjectPlayFixture.h"
#include "tests/support/TempDir.h"

namespace {

class ObjectDrags : public testsupport::ObjectPlayFixture {
protected:
    ObjectDrags() {
        ObjectProto("wood", Sprite("base", 10, 10) + Sprite("relocate_base", 10, 10) + Selection() +
                                "<node id=\"relocate\" x=\"3\" y=\"4\" dir=\"0\"/>");
        ObjectProto("stone", Sprite("base", 10, 10) + Selection());
        ObjectProto("wheel", Sprite("base", 10, 10) + Selection(), "fixed_angle_rotation_degree=\"45\"");
        ObjectProto("dial", Sprite("base", 10, 10) + Selection());
        Events();
    }
    bool Active(OObject& object, OIdx idx) { return object.Model->IsActive(idx); }
    bool NobodyHeld() { return game->RelocatedEntityID.Index.IsNotValid() && game->RotatedEntityID.Index.IsNotValid(); }
};

TEST_F(ObjectDrags, TheDragLookShowsOverEverythingWhileTheObjectFollowsItsGrabPoint) {
    OObject* wood = Make("wood", "wood", ENTITY_STATE_PICKUP_TO_CURSOR, OVector2(100, 100));
    const OObjectProto::sMapIndices& m = wood->GetProto()->MapIndices;
    // The press starts the drag. The object leaves the clickable states, the press point is kept
    // as the start, and the model moves to layer 9999 with its drag look replacing the base.
    wood->OnMouseDown(OVector2(105, 106));
    EXPECT_EQ(Events(), "OnObjectRelocateStarted_wood pickup_to_cursor wood 0;");
    EXPECT_EQ(wood->GetState(), ENTITY_STATE_NOT_CLICKABLE);
    EXPECT_EQ(game->RelocateStartPos, OVector2(105, 106));
    EXPECT_EQ(wood->Model->GetLayer(), 9999);
    EXPECT_FALSE(Active(*wood, m.BaseMapIdx));
    EXPECT_TRUE(Active(*wood, m.RelocateBaseMapIdx));

    wood->SetPosRelocate(200, 300);
    // The grab point is subtracted from the mouse point: 200 - 3 = 197 and 300 - 4 = 296.
    EXPECT_EQ(wood->Pos, OVector2(197, 296));
    EXPECT_EQ(Events(), "") << "no position events while the variable is off";
    // With CallEventUpdateRelocatePos set, each move reports both coordinates of the new position,
    // for example 310 - 4 = 306.
    OVariables::G()->ScriptVariables.CallEventUpdateRelocatePos = true;
    wood->SetPosRelocate(200, 310);
    EXPECT_EQ(Events(), "OnObjectPosRelocateUpdatedX_wood  wood 197;OnObjectPosRelocateUpdatedY_wood  wood 306;");

    // Finishing keeps the last position, restores everything the press changed and clears the
    // original position to zero.
    wood->FinishRelocate();
    EXPECT_EQ(Events(), "OnObjectRelocateFinished_wood not_clickable wood 0;");
    EXPECT_EQ(wood->Pos, OVector2(197, 306));
    EXPECT_EQ(wood->GetState(), ENTITY_STATE_PICKUP_TO_CURSOR);
    EXPECT_EQ(wood->GetRelocateOriginalPos(), OVector2());
    EXPECT_EQ(wood->Model->GetLayer(), wood->Layer);
    EXPECT_TRUE(Active(*wood, m.BaseMapIdx));
    EXPECT_FALSE(Active(*wood, m.RelocateBaseMapIdx));
    EXPECT_TRUE(NobodyHeld());
    EXPECT_EQ(game->RelocateStartPos, OVector2());
}

TEST_F(ObjectDrags, ACancelledDragPutsTheObjectBackAndAnObjectWithoutDragLookKeepsItsBase) {
    OObject* stone = Make("stone", "stone", ENTITY_STATE_PICKUP_TO_CURSOR, OVector2(40, 50));
    const OIdx base = stone->GetProto()->MapIndices.BaseMapIdx;
    stone->OnMouseDown(OVector2(41, 51));
    EXPECT_TRUE(Active(*stone, base));
    stone->SetPosRelocate(500, 600);
    EXPECT_EQ(stone->Pos, OVector2(500, 600)) << "no grab point";
    Events();
    // Cancelling moves the stone back to where the drag began.
    stone->CancelRelocate();
    EXPECT_EQ(Events(), "OnObjectRelocateCancelled_stone not_clickable stone 0;");
    EXPECT_EQ(stone->Pos, OVector2(40, 50));
    EXPECT_TRUE(Active(*stone, base));
    EXPECT_EQ(stone->GetState(), ENTITY_STATE_PICKUP_TO_CURSOR);
    EXPECT_TRUE(NobodyHeld());
}

TEST_F(ObjectDrags, TheAngleFollowsTheMouseAndSnapsToTheStepOnRelease) {
    OObject* dial = Make("dial", "dial", ENTITY_STATE_ROTATE_WITH_CURSOR, OVector2(100, 100));
    // The dial starts at 10. The mouse moves from straight above the centre to straight right of
    // it, a turn of 90, so the angle reads 100 and each update reports it.
    dial->SetAngle(10);
    game->MousePos = OVector2(100, 50);  // straight above
    dial->OnMouseDown(game->MousePos);
    EXPECT_EQ(Events(), "OnObjectRotationStarted_dial not_clickable dial 0;");
    EXPECT_EQ(game->RotatedEntityID, dial->EntityID);
    dial->UpdateRotation(150, 100);  // to the right: a quarter turn
    EXPECT_NEAR(dial->GetAngle(), 100.0f, 0.01f);
    EXPECT_EQ(Events(), "OnObjectRotationUpdated_dial  dial 100;");
    // Without a fixed step, the release raises only the finished event.
    dial->FinishRotation();
    EXPECT_EQ(Events(), "OnObjectRotationFinished_dial  dial 100;") << "step 0: the free angle";
    EXPECT_EQ(dial->GetState(), ENTITY_STATE_ROTATE_WITH_CURSOR);
    EXPECT_TRUE(NobodyHeld());

    OObject* wheel = Make("wheel", "wheel", ENTITY_STATE_ROTATE_WITH_CURSOR, OVector2(100, 100));
    // With a 45-degree step, the release rounds to the nearest step: 22.4 goes to 0, 22.5 up to
    // 45, -22.6 to -45, and both 170 and -170 to 180, never -180. Each snap reports an update and
    // then the finish, both with the snapped value.
    const struct {
        float released, snapped;
    } kSnaps[] = {{22.4f, 0}, {22.5f, 45}, {-22.6f, -45}, {170, 180}, {-170, 180}};
    for (const auto& c : kSnaps) {
        SCOPED_TRACE(c.released);
        // The press reuses the mouse point left from the dial, 100,50.
        wheel->OnMouseDown(game->MousePos);
        wheel->SetAngle(c.released);
        Events();
        wheel->FinishRotation();
        EXPECT_EQ(wheel->GetAngle(), c.snapped);
        char expected[160];
        std::snprintf(expected, sizeof(expected),
                      "OnObjectRotationUpdated_wheel  wheel %g;OnObjectRotationFinished_wheel  wheel %g;",
                      c.snapped, c.snapped);
        EXPECT_EQ(Events(), expected);
    }
}

TEST_F(ObjectDrags, ACancelledRotationReturnsToTheStartAngle) {
    OObject* wheel = Make("wheel", "wheel", ENTITY_STATE_ROTATE_WITH_CURSOR, OVector2(100, 100));
    wheel->SetAngle(30);
    game->MousePos = OVector2(100, 50);
    wheel->OnMouseDown(game->MousePos);
    wheel->UpdateRotation(150, 100);
    Events();
    // The cancel restores the angle held at the press, 30, and drops the quarter turn. Its event
    // names rotate_with_cursor, while a cancelled drag names not_clickable.
    wheel->CancelRotation();
    EXPECT_EQ(Events(), "OnObjectRotationCancelled_wheel rotate_with_cursor wheel 0;");
    EXPECT_EQ(wheel->GetAngle(), 30.0f);
    EXPECT_EQ(wheel->GetState(), ENTITY_STATE_ROTATE_WITH_CURSOR);
    EXPECT_TRUE(NobodyHeld());
}

TEST_F(ObjectDrags, LosingTheFocusOrClosingCancelsTheDragAndTheRotation) {
    // Whether the window loses focus or is closed, the drag must be cancelled before the rotation,
    // and both the position and the angle put back.
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing" : "losing the focus");
        OObject* wood = Make("stone", "wood", ENTITY_STATE_PICKUP_TO_CURSOR, OVector2(10, 20));
        OObject* wheel = Make("dial", "wheel", ENTITY_STATE_ROTATE_WITH_CURSOR, OVector2(100, 100));
        wheel->SetAngle(15);
        wood->OnMouseDown(OVector2(11, 21));
        wood->SetPosRelocate(300, 300);
        // The rotation is started directly, without a press.
        wheel->StartRotation();
        wheel->SetAngle(80);
        Events();
        if (closing)
            game->OnClose();
        else
            game->OnGameWindowDeactivated();
        EXPECT_EQ(Events(), "OnObjectRelocateCancelled_wood not_clickable wood 0;"
                            "OnObjectRotationCancelled_wheel rotate_with_cursor wheel 0;");
        EXPECT_EQ(wood->Pos, OVector2(10, 20));
        EXPECT_EQ(wheel->GetAngle(), 15.0f);
        EXPECT_TRUE(NobodyHeld());
        // If a round leaves the in-game menu open, the continue event dismisses it before the next
        // round.
        if (game->DialogIngameMenu) Raise(GAME_EVENT_INGAME_MENU_CONTINUE);
        wood->DelayedDelete();
        wheel->DelayedDelete();
    }
}

// Both worlds number their objects from 0: the close-up's object at the
// dragged and rotated indices is not the one held.
TEST_F(ObjectDrags, ClosingCancelsOnlyTheHeldObjectsNotTheirNamesakesInTheCloseUp) {
    OObject* wood = Make("stone", "wood", ENTITY_STATE_PICKUP_TO_CURSOR, OVector2(10, 20));
    OObject* wheel = Make("dial", "wheel", ENTITY_STATE_ROTATE_WITH_CURSOR, OVector2(100, 100));
    game->SetActiveNook("n");
    IWorld* nook = game->GetLogic()->GetActiveNook();
    OObject* inNook[2] = {};
    for (OObject*& object : inNook) {
        // Each close-up object is made the same way and takes the next free index of that world.
        // The asserts confirm that these objects share ids with wood and wheel.
        std::unique_ptr<OEntity::sDesc> desc(OProtoCatalog::G()->CreateDesc("stone"));
        desc->Pos = OVector2(300, 400);
        desc->ScriptID = "lid";
        const OEntity::sEntityID id = OEntity::CreateFromDesc(*desc, nook);
        object = static_cast<OObject*>(nook->GetEntityByID(id.Class, id.Index));
        object->SetState(ENTITY_STATE_ACTUATION);
    }
    ASSERT_EQ(inNook[0]->EntityID, wood->EntityID);
    ASSERT_EQ(inNook[1]->EntityID, wheel->EntityID);
    wood->OnMouseDown(OVector2(11, 21));
    wood->SetPosRelocate(500, 500);
    wheel->StartRotation();
    Events();
    // Only the main world's wood and wheel get cancel events, and their close-up namesakes keep
    // their position and state.
    game->OnClose();
    EXPECT_EQ(Events(), "OnObjectRelocateCancelled_wood not_clickable wood 0;"
                        "OnObjectRotationCancelled_wheel rotate_with_cursor wheel 0;");
    EXPECT_EQ(wood->Pos, OVector2(10, 20));
    for (OObject* object : inNook) {
        EXPECT_EQ(object->Pos, OVector2(300, 400));
        EXPECT_EQ(object->GetState(), ENTITY_STATE_ACTUATION);
    }
}

// Also from (0, 0), where the origin alone cannot tell a drag; a record
// taken outside a drag loads as it was.
TEST_F(ObjectDrags, ARecordTakenMidDragLoadsAsACancelledDrag) {
    testsupport::TempDir saves;
    const std::string file = (saves.Path() / "object.save").string();
    // Each save rewrites the file with only this object's play state.
    const auto save = [&](OObject& object) {
        OGameSaver saver;
        saver.CreateToWrite(file.c_str());
        object.SaveGamePlay(saver);
        saver.Close();
    };
    const auto load = [&](OObject& object) {
        OGameSaver saver;
        saver.CreateToRead(file.c_str());
        object.LoadGamePlay(saver);
    };
    for (const OVector2 origin : {OVector2(70, 80), OVector2(0, 0)}) {
        SCOPED_TRACE(origin.x);
        OObject* wood = Make("wood", "wood", ENTITY_STATE_PICKUP_TO_CURSOR, origin);
        wood->OnMouseDown(origin + OVector2(1, 1));
        wood->SetPosRelocate(400, 400);
        save(*wood);
        // Cancelling and moving to 400,400 leave nothing of the drag in memory, so whatever the
        // load restores comes from the record alone.
        wood->CancelRelocate();
        wood->SetPos(400, 400);
        Events();
        load(*wood);
        // Loading the mid-drag record replays the cancel: the event, the origin position, the
        // original state and the base look. The original position is cleared to a plain zero, not
        // -0.
        EXPECT_EQ(Events(), "OnObjectRelocateCancelled_wood not_clickable wood 0;");
        EXPECT_EQ(wood->Pos, origin);
        EXPECT_EQ(wood->GetState(), ENTITY_STATE_PICKUP_TO_CURSOR);
        EXPECT_FALSE(wood->IsRelocating());
        EXPECT_EQ(wood->GetRelocateOriginalPos(), OVector2());
        EXPECT_FALSE(std::signbit(wood->GetRelocateOriginalPos().x));
        EXPECT_TRUE(wood->Model->IsActive(wood->GetProto()->MapIndices.BaseMapIdx));
        EXPECT_TRUE(NobodyHeld());

        // A record taken after the cancel holds no drag, so loading it raises nothing and leaves
        // the object where it is.
        save(*wood);
        load(*wood);
        EXPECT_EQ(Events(), "");
        EXPECT_EQ(wood->Pos, origin);
        EXPECT_FALSE(wood->IsRelocating());
        wood->DelayedDelete();
    }
}

}  // namespace
