/*
 * Drives OHiddenObject through a full hidden-object scene. The fixture writes images, a fade-out
 * transformation, the hog sound group, a map script that records events, hint prototypes and the
 * gem prototype. It also sets up the scene manager, the game manager with one view, and the
 * settings. Tests click items, run logic ticks, and check the state change, the found picture,
 * sounds and their pan, script events, the scene report and slot list, hiding, hint rings, pause,
 * deletion and save records. Timing comes from logic.Step and RunModuleTick, which advance the
 * tick timers held in ClickedTimer and FadeOutTimer.
 */
#include "game/entity/OHiddenObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "engine/core/OTickTimer.h"
#include "engine/core/resourcemanager/OTransformationResources.h"
#include "engine/sound/OSound.h"
#include "game/entity/ODumbProto.h"
#include "game/main/OSettings.h"
#include "game/main/OSoundManager.h"
#include "game/play/OGameManager.h"
#include "game/play/hog/OHOGManager.h"
#include "game/script/OScriptSystem.h"
#include "game/view/OGameView.h"
#include "tests/game/script/ScriptFixture.h"
#include "tests/game/world/LogicFixture.h"
#include "tests/game/world/PanicText.h"

namespace {

using ::testing::HasSubstr;

// Every "On..." event the map hears, "<name> <String> <ScriptID>;" each.
constexpr char kHearingScript[] = R"(
heard = ''
setmetatable(_G, {__index = function(_, name)
    if string.sub(name, 1, 2) ~= 'On' then return nil end
    return function() heard = heard .. name .. ' ' .. event.String .. ' ' .. event.ScriptID .. ';' end
end})
)";

// A sprite of the given size, cut from images/a.png at the origin with no offset.
std::string Sprite(const std::string& id, int32_t width, int32_t height) {
    return "<sprite id=\"" + id + "\" image=\"images/a.png\" x=\"0\" y=\"0\" w=\"" + std::to_string(width) +
           "\" h=\"" + std::to_string(height) + "\" offset_x=\"0\" offset_y=\"0\"/>";
}
// One file per sound: the sound kit takes a file for one sound only.
std::string Sound(const std::string& id) {
    // Each sound is a non-looping sfx at full volume and pan 0, under data/sounds/.
    return "<sound id=\"" + id + "\" filename=\"data/sounds/" + id + ".ogg\" type=\"sfx\" loop=\"false\" "
           "volume_in_percent=\"100\" pan_in_percent=\"0\"/>";
}

// Hidden objects in the test world "hog", with the scene manager over the
// test logic, the map's script hearing their events, their sounds and the
// found item's transformation.
class OHiddenObjectTest : public testsupport::LogicFixture {
protected:
    OHiddenObjectTest() {
        // A 1 x 1 opaque mask, used as the image for every sprite.
        data.Write("images/a.png", testsupport::ModelDataFolder::MaskPng(1, 1, {true}));
        // A 2 x 2 selection with its right column transparent.
        data.Write("images/sel.png", testsupport::ModelDataFolder::MaskPng(2, 2, {true, false, true, false}));
        // The fade-out transformation's opacity runs linearly from 1 at x 0 to 0 at x 2.
        data.Write("transformations.xml",
                   testsupport::XmlFile("transformations",
                                        "<t id=\"common_hog_item_fadeout\" transformation_anchor_point_x=\"0\" "
                                        "transformation_anchor_point_y=\"0\"><c id=\"opacity\" "
                                        "interpolation_type=\"linear\"><p x=\"0\" y=\"1\"/><p x=\"2\" y=\"0\"/></c></t>"));
        OTransformationResources::G()->Load("transformations.xml", true);
        // Each sound file gets placeholder bytes; sounds.xml lists both sounds in the hog group.
        for (const char* sound : {"object_found", "hint_effect"})
            data.Write(std::string("sounds/") + sound + ".ogg", "bytes");
        data.Write("sounds.xml", testsupport::XmlFile("sounds", "<hog>" + Sound("object_found") +
                                                                    Sound("hint_effect") + "</hog>"));
        OSoundManager::New()->Create();
        OSoundManager::G()->LoadGroup("hog");
        // The map's script is the hearing script, so every On... event it receives is appended to
        // heard.
        modules.MapID = kMap;
        data.Write(std::string("maps/") + kMap + ".script", kHearingScript);
        OScriptSystem::New()->Create();
        OHOGManager::New()->Logic = &logic;
        // The scene manager finds the test world under the id hog.
        logic.WorldsByID["hog"] = world.get();
        if (!OSettings::Exists()) OSettings::New();
        OGameManager* game = OGameManager::New();
        view = new OGameView;
        game->GameViewsPrimaryWindow.push_back(view);
        data.WriteModel("ring", Sprite("base", 8, 8));
        // Each hint ring prototype uses the 8 x 8 ring model in collection 3.
        for (const char* hint : {"hint_small", "hint_hog_01", "hint_hog_02", "hint_hog_03", "hint_hog_04"})
            MakeProto<ODumbProto>(hint, "<general class=\"ODumbProto\" model=\"ring\" model_collection_id=\"3\" "
                                        "layer=\"0\"/>");
        // The gem has base and found sprites of 20 x 10 and the 2 x 2 selection mask.
        Proto("gem", Sprite("base", 20, 10) + Sprite("found", 20, 10) +
                         "<pixel_map id=\"selection\" image=\"images/sel.png\"/>");
    }
    ~OHiddenObjectTest() override {
        world.reset();
        // The module takes its view, the scene manager and the scripts with it.
        OGameManager::Delete();
        OSettings::Delete();
    }

    void Proto(const std::string& name, const std::string& model) {
        // Writes the model and a hidden object prototype of the same name, in collection 2, layer
        // 5.
        data.WriteModel(name, model);
        MakeProto<OHiddenObjectProto>(name, "<general class=\"OHiddenObjectProto\" model=\"" + name +
                                                "\" model_collection_id=\"2\" layer=\"5\"/>");
    }
    // A clickable item of that prototype at (100, 200).
    OHiddenObject* Make(const char* protoName = "gem") {
        // Every item gets the script ID gem, whatever its prototype, so every event name ends in
        // _gem.
        auto* item = static_cast<OHiddenObject*>(Create(protoName, OVector2(100, 200), "gem"));
        item->SetState(ENTITY_STATE_CLICKABLE);
        item->Model->SetImagesLoaded(true);
        return item;
    }
    // The current scene's list shows these names; none waits.
    static void List(const std::map<int32_t, std::string>& names) {
        OHOGManager* scenes = OHOGManager::G();
        // Replaces any earlier scene data for hog, so each call starts a fresh list.
        scenes->HOGDatas["hog"] = std::make_unique<OHOGManager::sHOGData>();
        scenes->HOGDatas["hog"]->AppearedItemNames = names;
        scenes->CurrentHOGWorldID = "hog";
    }
    // Logic ticks until the scene manager hears of a found item (at most
    // `limit`): how many ran.
    int32_t StepsUntilReported(int32_t limit) {
        // Changed is cleared first so that only reports made during these steps count; -1 means
        // none came within the limit.
        OHOGManager::G()->Changed = false;
        for (int32_t steps = 1; steps <= limit; ++steps) {
            logic.Step();
            if (OHOGManager::G()->Changed) return steps;
        }
        return -1;
    }
    // Reads the heard global from the script state.
    static std::string Heard() { return scripttest::Global(*OScriptSystem::G(), "heard"); }
    static bool ShowsOnlyFound(OHiddenObject& item) {
        const OHiddenObjectProto::sMapIndices& m = item.GetProto()->MapIndices;
        // Found look: base and selection off, found on, and the model raised to layer 9999.
        return !item.Model->IsActive(m.BaseMapIdx) && !item.Model->IsActive(m.SelectionMapIdx) &&
               item.Model->IsActive(m.FoundMapIdx) && item.Model->GetLayer() == 9999;
    }

    scripttest::FakeModules modules;
    OGameView* view = nullptr;
};

TEST_F(OHiddenObjectTest, AClickFindsTheItemReportsItAt60TicksAndHidesItAt120) {
    const struct {
        const char* name;
        bool listed;
        int32_t slot;
    } kCases[] = {{"listed", true, 3}, {"unlisted", false, -1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        OHOGManager* scenes = OHOGManager::G();
        if (c.listed)
            List({{1, "other"}, {3, "gem"}});
        else
            List({{1, "other"}});
        scenes->Changed = false;
        // A stale slot value that the click must overwrite.
        scenes->ClickedItemSlot = 7;
        // Clears what earlier cases heard.
        ASSERT_EQ(OScriptSystem::G()->GetLuaState()->runString("heard = ''"), 0);
        OHiddenObject* item = Make();
        const OHiddenObjectProto::sMapIndices& m = item->GetProto()->MapIndices;
        EXPECT_FALSE(item->Model->IsActive(m.FoundMapIdx)) << "the found picture waits for the find";
        RunUntil(logic.TickCount + 3);

        item->OnMouseDown(OVector2(100, 200));
        EXPECT_EQ(scenes->ClickedItemSlot, c.slot);
        EXPECT_TRUE(scenes->Changed);
        EXPECT_EQ(item->GetState(), ENTITY_STATE_NOT_CLICKABLE);
        EXPECT_TRUE(ShowsOnlyFound(*item));
        // The event name is OnHiddenObjectClicked_ plus the script ID, followed by event.String
        // (the new state name) and the script ID.
        EXPECT_EQ(Heard(), "OnHiddenObjectClicked_gem not_clickable gem;");
        EXPECT_TRUE(OSoundManager::G()->IsSfxPlaying("object_found"));
        // The found sound is panned for the item's position.
        EXPECT_FLOAT_EQ(OSoundManager::G()->EffectTable.at("object_found").Sound->PanInPercent,
                        OSoundManager::G()->CalculatePan(item->GetPos()));

        // A second click finds nothing: the item is no longer hit either.
        EXPECT_FALSE(item->IsMouseOver(OVector2(100.5f, 200.5f)));
        item->OnMouseDown(OVector2(100, 200));
        EXPECT_EQ(Heard(), "OnHiddenObjectClicked_gem not_clickable gem;");

        // The report comes on the 60th step after the click: the item's name leaves its slot and
        // the click timer is spent.
        EXPECT_EQ(StepsUntilReported(200), 60);
        EXPECT_EQ(scenes->GetHOGData()->GetSlotOfItemName("gem"), -1) << "the found name leaves its slot";
        EXPECT_EQ(scenes->GetHOGData()->GetSlotOfItemName("other"), 1);
        EXPECT_TRUE(item->ClickedTimer.IsNotValid());
        scenes->Changed = false;
        // Steps 61 to 119 leave the item visible; the next step, the 120th, hides it and turns off
        // the found picture.
        for (int32_t step = 61; step < 120; ++step) logic.Step();
        EXPECT_FALSE(item->Hidden);
        logic.Step();
        EXPECT_TRUE(item->Hidden) << "a ghost 120 ticks after the click";
        EXPECT_FALSE(item->Model->IsActive(m.FoundMapIdx));
        EXPECT_FALSE(scenes->Changed) << "reported once";
    }
}

TEST_F(OHiddenObjectTest, OnlyAClickableItemIsHitAndOnlyOnItsOpaquePixels) {
    OHiddenObject* item = Make();
    // The selection mask's left column is opaque, so (100.5, 200.5) hits; one pixel to the right
    // lies on the transparent column and misses.
    EXPECT_TRUE(item->IsMouseOver(OVector2(100.5f, 200.5f)));
    EXPECT_FALSE(item->IsMouseOver(OVector2(101.5f, 200.5f)));
    // Once not clickable, the item is not hit, and a click starts no timer and makes no report.
    item->SetState(ENTITY_STATE_NOT_CLICKABLE);
    EXPECT_FALSE(item->IsMouseOver(OVector2(100.5f, 200.5f)));
    item->OnMouseDown(OVector2(100, 200));
    EXPECT_TRUE(item->ClickedTimer.IsNotValid());
    EXPECT_FALSE(OHOGManager::G()->Changed);
}

TEST_F(OHiddenObjectTest, NoItemIsFoundWhileAnObjectIsDraggedOrTurned) {
    OHiddenObject* item = Make();
    OGameManager* game = OGameManager::G();
    // An object id held for relocation, and then for rotation, blocks the find: the state stays
    // clickable and no timer starts.
    for (OEntity::sEntityID* held : {&game->RelocatedEntityID, &game->RotatedEntityID}) {
        *held = OEntity::sEntityID(ENTITY_CLASS_OBJECT, 0);
        item->OnMouseDown(OVector2(100, 200));
        EXPECT_EQ(item->GetState(), ENTITY_STATE_CLICKABLE);
        EXPECT_TRUE(item->ClickedTimer.IsNotValid());
        *held = OEntity::sEntityID(ENTITY_CLASS_NONE, -1);
    }
    // With both ids back at class none, index -1, the same click starts the timer.
    item->OnMouseDown(OVector2(100, 200));
    EXPECT_TRUE(item->ClickedTimer.IsValid());
}

TEST_F(OHiddenObjectTest, AHintRingFitsTheSelectionPartAndRaisesItsEvent) {
    const struct {
        const char* proto;
        int32_t width, height;  // of the selection part; 0: none
        const char* hint;
    } kCases[] = {{"s50", 50, 50, "hint_hog_01"},   {"s100", 100, 80, "hint_hog_02"},
                  {"s150", 150, 150, "hint_hog_03"}, {"s200", 200, 170, "hint_hog_04"},
                  {"none", 0, 0, "hint_small"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.proto);
        const std::string selection = c.width ? "<pixel_map id=\"selection\" w=\"" + std::to_string(c.width) +
                                                    "\" h=\"" + std::to_string(c.height) + "\"/>"
                                              : "";
        Proto(c.proto, Sprite("base", 20, 10) + Sprite("found", 20, 10) + selection);
        OHiddenObject* item = Make(c.proto);
        item->CreateHintEffect(false);
        // The ring is the newest dumb entity, placed on the item's position in the hint state.
        OEntity* hint = world->DumbCollection[world->DumbCollection.GetSize() - 1];
        EXPECT_EQ(hint->Proto->Name, c.hint);
        EXPECT_EQ(hint->GetState(), ENTITY_STATE_HINT_EFFECT);
        EXPECT_EQ(hint->Pos, item->GetPos());
    }
    std::string events;
    // One hint event per case; event.String is empty, hence the two spaces, and each item's script
    // ID is gem.
    for (size_t i = 0; i < std::size(kCases); ++i) events += "OnHiddenObjectHint_gem  gem;";
    EXPECT_EQ(Heard(), events);
}

// The camera move the hint asks for outside a close-up leaves the camera
// where it is, so only the sound shows.
TEST_F(OHiddenObjectTest, TheHintSoundsAtTheAnchorAlsoInACloseUp) {
    OHiddenObject* item = Make();
    const OVector2 anchor = item->GetPos();
    OSoundManager* sounds = OSoundManager::G();
    for (bool closeUp : {false, true}) {
        SCOPED_TRACE(closeUp ? "close-up" : "location");
        // A non-null Nook marks the close-up case.
        logic.Nook = closeUp ? world.get() : nullptr;
        // Stopping the sound first makes IsSfxPlaying show the play from this call.
        sounds->StopSfx("hint_effect", false);
        item->CreateHintEffect(false);
        EXPECT_TRUE(sounds->IsSfxPlaying("hint_effect"));
        EXPECT_FLOAT_EQ(sounds->EffectTable.at("hint_effect").Sound->PanInPercent, sounds->CalculatePan(anchor));
        // Pan depends on position, so matching the anchor's pan is a real check.
        EXPECT_NE(sounds->CalculatePan(anchor), sounds->CalculatePan(anchor + OVector2(427, 120)));
    }
    logic.Nook = nullptr;
}

TEST_F(OHiddenObjectTest, TheFindAllCheatFadesTheItemWithoutSoundEventOrReport) {
    List({{0, "gem"}, {1, "other"}});
    OHiddenObject* item = Make();
    // The fade-out shows the found picture and disables the item, but starts no click timer.
    item->StartFoundFadeOut();
    EXPECT_TRUE(ShowsOnlyFound(*item));
    EXPECT_EQ(item->GetState(), ENTITY_STATE_NOT_CLICKABLE);
    EXPECT_TRUE(item->ClickedTimer.IsNotValid());
    EXPECT_FALSE(OSoundManager::G()->IsSfxPlaying("object_found"));
    EXPECT_EQ(Heard(), "");
    EXPECT_FALSE(OHOGManager::G()->Changed);
    // All 120 steps run without a report, and by then the item is hidden.
    EXPECT_EQ(StepsUntilReported(120), -1);
    EXPECT_TRUE(item->Hidden);
}

TEST_F(OHiddenObjectTest, APausedLogicHoldsBothTimersAndDeletionFreesThem) {
    List({{0, "gem"}, {1, "other"}});
    OHiddenObject* item = Make();
    item->OnMouseDown(OVector2(100, 200));
    OHOGManager::G()->Changed = false;
    // While paused, 200 module ticks move neither timer.
    logic.SetPause(true);
    for (int32_t i = 0; i < 200; ++i) logic.RunModuleTick(GAME_TICK_FPS);
    EXPECT_FALSE(OHOGManager::G()->Changed);
    EXPECT_FALSE(item->Hidden);
    logic.SetPause(false);
    // After unpausing, 59 ticks are one short of the 60 that bring the report.
    for (int32_t i = 0; i < 59; ++i) logic.RunModuleTick(GAME_TICK_FPS);
    EXPECT_FALSE(OHOGManager::G()->Changed);

    // Both timers are still registered with the logic's tick timer.
    const OIdx fade = item->FadeOutTimer;
    const OIdx click = item->ClickedTimer;
    ASSERT_TRUE(logic.TickTimer.HasTimer(fade) && logic.TickTimer.HasTimer(click));
    item->DelayedDelete();
    // Deleting the pending item removes both timers.
    world->DeletePendingEntities();
    EXPECT_FALSE(logic.TickTimer.HasTimer(fade));
    EXPECT_FALSE(logic.TickTimer.HasTimer(click));
}

TEST_F(OHiddenObjectTest, TheRecordKeepsMarksAndBothTimers) {
    OHiddenObject* saved = Make();
    // Logic runs to tick 2 before the mark and the click.
    RunUntil(2);
    saved->MarkSelectionMap();
    saved->OnMouseDown(OVector2(100, 200));
    // The record holds the selection mark, both timer indices and the found look.
    const std::string bytes = SaveBytes([&](OGameSaver& saver) { saved->SaveGamePlay(saver); });

    OHiddenObject* loaded = Make();
    // The loaded item takes the saved item's id before loading.
    loaded->EntityID = saved->EntityID;
    EXPECT_EQ(LoadBytes(bytes, [&](OGameSaver& saver) { loaded->LoadGamePlay(saver); }), "");
    EXPECT_TRUE(loaded->SelectionMarked);
    EXPECT_EQ(loaded->FadeOutTimer, saved->FadeOutTimer);
    EXPECT_EQ(loaded->ClickedTimer, saved->ClickedTimer);
    EXPECT_TRUE(ShowsOnlyFound(*loaded));
    // Saving the loaded item reproduces the same bytes.
    EXPECT_EQ(SaveBytes([&](OGameSaver& saver) { loaded->SaveGamePlay(saver); }), bytes);
    // The timers are the saved item's.
    loaded->FadeOutTimer = -1;
    loaded->ClickedTimer = -1;
}

TEST_F(OHiddenObjectTest, AModelWithoutAFoundPartStopsTheProgram) {
    // The plain model has a base sprite but no found sprite.
    Proto("plain", Sprite("base", 20, 10));
    // Creating such an item panics on an element index out of range.
    EXPECT_THAT(testsupport::PanicText([&] { Create("plain", OVector2(), "plain"); }),
                HasSubstr("idx >= 0 && idx < (int32)ModelElementCollection.GetOccupied()"));
}

}  // namespace
