#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "_sdk/luakit/State.h"
#include "engine/core/modelparts/OSprite.h"
#include "engine/core/modelparts/OSpriteProto.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/graphics/EngineEvent.h"
#include "engine/main/OModel.h"
#include "engine/widget/WidgetEvent.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/gui/OTooltipManager.h"
#include "game/hud/OGuiPanels.h"
#include "game/hud/OGuiRight.h"
#include "game/main/OSettings.h"
#include "game/menu/OMenuModule.h"
#include "game/play/OGameManager.h"
#include "game/play/hog/OHOGManager.h"
#include "game/play/hog/OReverseHOManager.h"
#include "game/play/hog/OSpiritHOManager.h"
#include "game/play/items/OInventory.h"
#include "game/script/OScriptSystem.h"
#include "game/view/OGameView.h"
#include "game/world/OGameLogic.h"
#include "game/world/OWorld.h"
#include "game/play/OHintManager.h"
#include "game/play/OVariables.h"
#include "tests/game/DemoGame.h"
#include "tests/game/main/DemoHintMarks.h"

namespace {

// The demo's hidden-object scenes: the attic up the shore's hatch (a list),
// the shelf in the cellar's cabinet (a reverse bar) and the garden behind
// the shore's gate (silhouettes).
class DemoScenes : public gametest::DemoGame {
protected:
    static bool Playing() {
        return OGameManager::Exists() && OGameManager::G()->Created && !OLoadingScreenSmall::Exists() &&
               !OGameManager::G()->FadeWidget;
    }
    // A new game, then the click on the way into the scene, as the script
    // hears it.
    void Enter(const std::string& world, const std::string& way) {
        ReachMenu();
        PressPlay();
        ASSERT_TRUE(FramesUntil(Playing));
        ASSERT_EQ(OScriptSystem::G()->GetLuaState()->runString(("OnObjectClicked_" + way + "()").c_str()), 0);
        ASSERT_TRUE(FramesUntil([&] {
            return Playing() && std::string(OGameManager::G()->GetLogic()->GetActiveWorldID()) == world;
        }));
    }
    void EnterAttic() { Enter("attic", "attic_hatch"); }
    // Slot to name of every shown name.
    static std::map<int32_t, std::string> Listed() {
        std::map<int32_t, std::string> listed;
        for (const auto& [slot, name] : OHOGManager::G()->GetHOGData()->AppearedItemNames)
            if (!name.empty()) listed[slot] = name;
        return listed;
    }
    static OEntity* In(const char* world, const std::string& id) {
        return OGameManager::G()->GetLogic()->GetWorld(world)->GetEntity(id.c_str());
    }
    static OEntity* Attic(const std::string& id) { return In("attic", id); }
    // A finished scene's bar shows its two end lines with nothing over them:
    // the final item's picture stands clear of both.
    void ExpectEndLinesClear(OPicture& picture, const std::array<std::unique_ptr<OTextWidget>, 2>& lines) {
        ASSERT_TRUE(FramesUntil([&] { return lines[1] != nullptr; }));
        EXPECT_TRUE(picture.IsVisible());
        const auto rect = [](OWidget& widget) {
            float x = 0.0f, y = 0.0f;
            widget.GetAbsolutePos(x, y);
            return std::array<float, 4>{x, y, x + widget.GetWidth(), y + widget.GetHeight()};
        };
        const std::array<float, 4> drawn = rect(picture);
        for (const auto& line : lines) {
            const std::array<float, 4> text = rect(*line);
            EXPECT_FALSE(drawn[0] < text[2] && text[0] < drawn[2] && drawn[1] < text[3] && text[1] < drawn[3])
                << "over \"" << line->Text->Text << "\"";
        }
    }
    static OGuiCenter& Centre() { return OGameManager::G()->GetActiveView()->GuiPanels->GuiCenter; }
    // Where a point of the garden shows on the screen: the view reaches 85
    // rows above it, and the garden's camera stands at the top.
    static OVector2 OnScreen(const OVector2& world) { return OVector2(world.x, world.y - 85.0f); }
    static void Pointer(ENGINE_EVENT_TYPE type, const OVector2& at) {
        sEngineEvent event;
        event.Type = type;
        event.X = at.x;
        event.Y = at.y;
        event.MouseButton = MOUSE_BUTTON_LEFT;
        Send(event);
    }
    // The player's drag from one screen point to another.
    void Drag(const OVector2& from, const OVector2& to) {
        Pointer(ENGINE_EVENT_MOUSE_MOVE, from);
        Pointer(ENGINE_EVENT_MOUSE_DOWN, from);
        Frame();
        Pointer(ENGINE_EVENT_MOUSE_MOVE, to);
        Frame();
        Pointer(ENGINE_EVENT_MOUSE_UP, to);
    }
    // Into the garden, each shown object clicked where it lies and flown
    // into its slot.
    void FindTheGardensShownObjects() {
        Enter("garden", "garden_gate");
        OSpiritHOBar* bar = OSpiritHOManager::G()->GetInventoryData();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return Centre().SpiritHOItemButtons.size() == 5u; }));
        for (size_t slot = 0; slot < 5; ++slot) {
            const OVector2 at = OnScreen(In("garden", bar->Item(slot).Name)->GetPos());
            Click(at.x, at.y);
            Frame();
        }
    }
    static bool AllShownObjectsLanded() {
        OSpiritHOBar* bar = OSpiritHOManager::G()->GetInventoryData();
        for (size_t slot = 0; slot < 5; ++slot)
            if (bar->Item(slot).Shade) return false;
        return true;
    }
    // Every sprite of the entity has its picture rather than the placeholder.
    static bool ShowsItsPicture(OEntity* entity) {
        const auto& elements = static_cast<const OModel*>(entity->Model)->GetModelElementCollection();
        bool pictured = false;
        for (int32_t e = 0; e < elements.GetSize(); ++e) {
            const auto* sprite = elements.IsValid(e) ? dynamic_cast<OModel::sSpriteData*>(elements[e]) : nullptr;
            if (!sprite) continue;
            if (sprite->Sprite->GetProto()->ImageIdx == OResourceManager::G()->GetDummyImageIdx()) return false;
            pictured = true;
        }
        return pictured;
    }
    static std::vector<std::string> GardenItems() {
        return {"apple", "mushroom", "rose", "leaf", "chestnut", "umbrella", "owl"};
    }
    // The text of the slot's tooltip, "" without one.
    static std::string TooltipOf(const OWidget& slot) {
        for (const auto& [widget, tooltip] : GameWindow()->TooltipManager->Tooltips)
            if (widget == &slot && !tooltip->TextWidgetBox.Rows.empty()) return tooltip->TextWidgetBox.Rows[0].Text;
        return "";
    }
};

TEST_F(DemoScenes, TheAtticListsEightNamesAndTheCheatLeavesTheRedOnes) {
    EnterAttic();
    OGameManager* game = OGameManager::G();
    EXPECT_EQ(game->GameMode, OGameManager::GAME_MODE_HOG);
    OHOGManager* scenes = OHOGManager::G();
    ASSERT_EQ(Listed().size(), 8u);
    EXPECT_EQ(scenes->GetNumRemainingItemNames(), 10);
    for (const auto& [slot, name] : Listed()) {
        EXPECT_EQ(scenes->GetItemName(slot), name) << "prototypes are named as the items";
        EXPECT_NE(std::string(OMessageResources::G()->GetMessageText(name.c_str())), name) << "a text for " << name;
        if (!scenes->IsRedItem(name)) {
            EXPECT_EQ(Attic(name)->GetState(), ENTITY_STATE_CLICKABLE) << name;
        }
    }

    OSettings::G()->KeyboardShortcutsEnabled = true;
    game->GetActiveView()->OnKeyDown(ENGINE_KEY_SPACE);
    ASSERT_EQ(Listed().size(), 2u);
    OEntity* drawer = Attic("attic_drawer");
    EXPECT_EQ(drawer->GetState(), ENTITY_STATE_ACTUATION) << "a red item listed, the drawer opens";
    for (const auto& [slot, name] : Listed()) {
        EXPECT_TRUE(scenes->IsRedItem(name)) << name;
        EXPECT_EQ(Attic(name)->GetState(), ENTITY_STATE_NOT_CLICKABLE) << name << " is in the closed drawer";
    }
    drawer->OnMouseDown(drawer->GetPos());
    for (const auto& [slot, name] : Listed()) {
        EXPECT_EQ(Attic(name)->GetState(), ENTITY_STATE_CLICKABLE) << "the drawer gave " << name;
        EXPECT_FALSE(Attic(name)->Hidden);
    }
    EXPECT_FALSE(drawer->Visible);
    EXPECT_EQ(drawer->GetState(), ENTITY_STATE_NOT_CLICKABLE);
    EXPECT_EQ(Attic("attic_coin")->GetState(), ENTITY_STATE_NOT_CLICKABLE) << "two names are left";
}

// The hint on a listed red item marks the closed drawer that holds it; once
// the drawer is open, the item itself.
TEST_F(DemoScenes, TheRedItemHintMarksTheClosedDrawerThenTheItem) {
    EnterAttic();
    OSettings::G()->KeyboardShortcutsEnabled = true;
    OGameManager::G()->GetActiveView()->OnKeyDown(ENGINE_KEY_SPACE);
    ASSERT_EQ(Listed().size(), 2u) << "the red ones";
    const auto [slot, red] = *Listed().begin();
    gametest::RecordHintMarks();
    auto hint = [&] {
        OHintManager::G()->MakeHintReady();
        Frame();
        OHOGManager::G()->ShowHint(slot);
        return gametest::TakeHintMarks();
    };
    EXPECT_EQ(hint(), "attic_drawer;");
    EXPECT_FALSE(OVariables::G()->ScriptVariables.RedItemHintGood) << "cleared after the mark";
    EXPECT_EQ(OHintManager::G()->RechargePercent, 0.0f) << "spent";

    OEntity* drawer = Attic("attic_drawer");
    drawer->OnMouseDown(drawer->GetPos());
    EXPECT_EQ(hint(), red + ";");
    EXPECT_TRUE(setup.log.Warnings().empty()) << setup.log.Text();
}

TEST_F(DemoScenes, SaveAndContinueKeepTheList) {
    EnterAttic();
    OHOGManager* scenes = OHOGManager::G();
    scenes->OnItemEntityClickedTimerFinished(Listed().begin()->second);
    const std::map<int32_t, std::string> listed = Listed();
    const auto waiting = scenes->GetHOGData()->NotAppearedItemNames;
    ASSERT_TRUE(SaveLeaveAndContinue(Playing));
    EXPECT_EQ(OGameManager::G()->DialogSmall, nullptr) << "no notice of a damaged save";
    EXPECT_STREQ(OGameManager::G()->GetLogic()->GetActiveWorldID(), "attic");
    EXPECT_EQ(OGameManager::G()->GameMode, OGameManager::GAME_MODE_HOG);
    scenes = OHOGManager::G();
    EXPECT_FALSE(scenes->Changed) << "the HUD refilled the list as the scene showed";
    EXPECT_EQ(Listed(), listed);
    EXPECT_EQ(scenes->GetHOGData()->NotAppearedItemNames, waiting);
}

// Each item used on its own place leaves the bar and is drawn there; the
// emptied bar leaves the coin, whose pick-up ends the scene.
TEST_F(DemoScenes, TheShelfIsEmptiedIntoItsPlacesAndLeavesTheCoin) {
    Enter("shelf", "cellar_cabinet");
    EXPECT_EQ(OGameManager::G()->GameMode, OGameManager::GAME_MODE_REVERSE_HO);
    OReverseHOBar* bar = OReverseHOManager::G()->GetInventoryData();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->Items.size(), 9u);
    EXPECT_EQ(bar->Items[0]->Name, "shelf_anchor");
    // The HUD shows eight of them by name and scrolls to the ninth and back.
    OGuiCenter& centre = Centre();
    ASSERT_TRUE(FramesUntil([&] { return centre.ReverseHOItemButtons.size() == 8u; }));
    EXPECT_EQ(TooltipOf(*centre.ReverseHOItemButtons[0]), "Anchor");
    EXPECT_FALSE(centre.ReverseLeftButton.IsEnabled());
    EXPECT_TRUE(centre.ReverseRightButton.IsEnabled());
    centre.OnEvent(&centre.ReverseRightButton, WIDGET_EVENT_BUTTON_UP, 0);
    Frame();
    EXPECT_EQ(TooltipOf(*centre.ReverseHOItemButtons[7]), "Crystal Ball");
    EXPECT_FALSE(centre.ReverseRightButton.IsEnabled());
    centre.OnEvent(&centre.ReverseLeftButton, WIDGET_EVENT_BUTTON_UP, 0);
    Frame();
    EXPECT_EQ(TooltipOf(*centre.ReverseHOItemButtons[0]), "Anchor");
    bar->PickUpItemToMouse(0);
    In("shelf", "shelf_place_compass")->OnMouseUp(OVector2(300, 300));
    EXPECT_EQ(bar->Items.size(), 9u) << "the wrong place gives it back";
    while (!bar->Items.empty()) {
        const std::string name = bar->Items[0]->Name;
        bar->PickUpItemToMouse(0);
        In("shelf", "shelf_place_" + name.substr(6))->OnMouseUp(OVector2(300, 300));
        ASSERT_FALSE(bar->FindItem(name)) << name;
        EXPECT_TRUE(In("shelf", name)->Visible);
    }
    ExpectEndLinesClear(centre.ReverseFinalItem, centre.ReverseFinalItemTexts);
    OEntity* coin = In("shelf", "shelf_coin");
    EXPECT_EQ(coin->GetState(), ENTITY_STATE_PICKUP_TO_INVENTORY);
    coin->OnMouseDown(OVector2(680, 900));
    EXPECT_EQ(OReverseHOManager::G()->GetInventoryData(), nullptr);
    EXPECT_EQ(OGameManager::G()->GameMode, OGameManager::GAME_MODE_ADVENTURE);
    EXPECT_TRUE(OInventory::G()->HasItem("shelf_coin"));
}

// Each object found flies into its silhouette and is delivered on its bed;
// the next waiting object shows; the filled garden leaves the coin.
TEST_F(DemoScenes, TheGardensSilhouettesFillAndLeaveTheCoin) {
    Enter("garden", "garden_gate");
    EXPECT_EQ(OGameManager::G()->GameMode, OGameManager::GAME_MODE_SPIRIT_HO);
    OSpiritHOBar* bar = OSpiritHOManager::G()->GetInventoryData();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->Items.size(), 7u);
    // The HUD shows the first five silhouettes by name.
    OGuiCenter& centre = Centre();
    ASSERT_TRUE(FramesUntil([&] { return centre.SpiritHOItemButtons.size() == 5u; }));
    EXPECT_EQ(TooltipOf(*centre.SpiritHOItemButtons[0]), "Apple");
    EXPECT_TRUE(centre.SpiritHOItemButtons[0]->IsChecked()) << "a silhouette";
    EXPECT_EQ(In("garden", "garden_apple")->GetState(), ENTITY_STATE_PICKUP_TO_SPIRIT_HO);
    EXPECT_EQ(In("garden", "garden_owl")->GetState(), ENTITY_STATE_NOT_CLICKABLE) << "still waiting";
    while (bar->GetNumRemainingItems() > 0) {
        size_t position = 0;
        while (!bar->Item(position).Remaining) ++position;
        const std::string found = bar->Item(position).Name;
        In("garden", found)->OnMouseDown(In("garden", found)->GetPos());
        bar->Item(position).T = 1.0f, bar->Item(position).Shade = false;
        ASSERT_TRUE(bar->HasItem(found)) << found;
        bar->PickUpItemToMouse(static_cast<int32_t>(position));
        In("garden", "garden_bed_" + found.substr(7))->OnMouseUp(OVector2(100, 900));
        ASSERT_FALSE(bar->HasItem(found)) << found;
    }
    EXPECT_EQ(In("garden", "garden_owl"), nullptr) << "found and picked up";
    ExpectEndLinesClear(centre.SpiritFinalItem, centre.SpiritFinalItemTexts);
    OEntity* coin = In("garden", "garden_coin");
    EXPECT_EQ(coin->GetState(), ENTITY_STATE_PICKUP_TO_INVENTORY);
    coin->OnMouseDown(OVector2(700, 700));
    EXPECT_EQ(OSpiritHOManager::G()->GetInventoryData(), nullptr);
    EXPECT_TRUE(OInventory::G()->HasItem("garden_coin"));
}

// Each bed takes only its own object: another flies back to its slot with
// the wrong-item message; its own grows there, the bare bed giving way to
// the planted one.
TEST_F(DemoScenes, TheGardensBedsTakeOnlyTheirOwnObjectAndShowItPlanted) {
    FindTheGardensShownObjects();
    ASSERT_TRUE(FramesUntil(AllShownObjectsLanded));
    Frame();
    OSpiritHOBar* bar = OSpiritHOManager::G()->GetInventoryData();
    ASSERT_EQ(bar->Item(0).Name, "garden_apple");
    for (const std::string& item : GardenItems()) {
        OEntity* planted = In("garden", "garden_bed_" + item + "_planted");
        ASSERT_NE(planted, nullptr) << item;
        EXPECT_FALSE(planted->Visible) << item << " is not planted yet";
    }

    OEntity* roseBed = In("garden", "garden_bed_rose");
    Drag(Centre().SpiritHOItemButtons[0]->GetAbsoluteCenterPos(), OnScreen(roseBed->GetPos()));
    const auto& messages = OGameManager::G()->MessageQueue.Messages;
    ASSERT_EQ(messages.size(), 1u) << "the wrong-item message";
    EXPECT_TRUE(messages[0].MainMessage.starts_with("actuation_wrong_item_")) << messages[0].MainMessage;
    EXPECT_EQ(bar->MouseItem->Name, "");
    EXPECT_TRUE(bar->HasItem("garden_apple"));
    EXPECT_LT(bar->Item(0).T, 1.0f) << "flying back to its slot";
    EXPECT_TRUE(roseBed->Visible);
    EXPECT_EQ(roseBed->GetState(), ENTITY_STATE_ACTUATION);
    ASSERT_TRUE(FramesUntil([&] { return bar->Item(0).T >= 1.0f; }));
    Frame();

    OEntity* appleBed = In("garden", "garden_bed_apple");
    Drag(Centre().SpiritHOItemButtons[0]->GetAbsoluteCenterPos(), OnScreen(appleBed->GetPos()));
    EXPECT_FALSE(bar->HasItem("garden_apple"));
    EXPECT_EQ(appleBed->GetState(), ENTITY_STATE_NOT_CLICKABLE);
    OEntity* planted = In("garden", "garden_bed_apple_planted");
    ASSERT_TRUE(FramesUntil([&] { return !appleBed->Visible && planted->Visible; }));
    EXPECT_TRUE(ShowsItsPicture(planted));
    EXPECT_FALSE(In("garden", "garden_bed_rose_planted")->Visible);
    EXPECT_TRUE(setup.log.Warnings().empty()) << setup.log.Text();
}

// The hint asked while the found objects still fly finds nothing and stays
// ready; once they lie in the bar it marks a bed that takes one of them, in
// sight: no bubble or bar lies over any bed. The chest's tutorial bubble is
// still open from the shore.
TEST_F(DemoScenes, TheGardensHintMarksABedForAnObjectInTheBar) {
    FindTheGardensShownObjects();
    OHintManager* hints = OHintManager::G();
    gametest::RecordHintMarks();
    OWoodenButton& hint = OGameManager::G()->GetActiveView()->GuiPanels->GuiRight.HintButton;
    ASSERT_FALSE(AllShownObjectsLanded());
    ClickOn(&hint);
    EXPECT_EQ(gametest::TakeHintMarks(), "") << "nothing to show";
    EXPECT_EQ(hints->RechargePercent, 100.0f) << "not spent";
    EXPECT_TRUE(hints->IsHintReady());

    ASSERT_TRUE(FramesUntil(AllShownObjectsLanded));
    ClickOn(&hint);
    const std::string marked = gametest::TakeHintMarks();
    ASSERT_TRUE(marked.starts_with("garden_bed_")) << marked;
    EXPECT_TRUE(OSpiritHOManager::G()->GetInventoryData()->HasItem("garden_" + marked.substr(11, marked.size() - 12)))
        << marked;
    EXPECT_EQ(hints->RechargePercent, 0.0f) << "spent";

    // The middle of each bed, where its mark's ring stands, lies under no
    // widget: its hint point and the ground 32 round it.
    EXPECT_TRUE(OGameManager::G()->CustomBubbles.empty()) << "the shore's tutorial bubble stays on the shore";
    OGameView* view = OGameManager::G()->GetActiveView();
    for (const std::string& item : GardenItems()) {
        OEntity* bed = In("garden", "garden_bed_" + item);
        for (const OVector2 step : {OVector2(0, 0), OVector2(-32, 0), OVector2(32, 0), OVector2(0, -32), OVector2(0, 32)}) {
            Pointer(ENGINE_EVENT_MOUSE_MOVE, OnScreen(bed->GetPos()) + step);
            EXPECT_EQ(gEngine->GetMainMessageWindow()->MouseOverWidget, view) << item << "'s bed is covered";
            if (step == OVector2(0, 0)) {
                EXPECT_TRUE(view->MouseOverEntityID == bed->EntityID) << item;
            }
        }
    }
}

// The HUD's list follows the attic: each name in its black or red entry, a
// found name fading out with its sparkle while the next name fades in, the
// counter falling, and the coin's two lines once every name is found.
TEST_F(DemoScenes, TheHudListsTheAtticAndFadesTheFoundNames) {
    EnterAttic();
    OGuiCenter& centre = Centre();
    ASSERT_TRUE(FramesUntil([&] { return centre.HOGList.GetPos().y == 0.0f; }));
    OHOGManager* scenes = OHOGManager::G();
    // Each name in its slot's red entry when red, else in the black one,
    // the other entry hidden.
    const auto expectEntries = [&] {
        for (const auto& [slot, name] : Listed()) {
            const bool red = scenes->IsRedItem(name);
            EXPECT_EQ(centre.HOGRedEntries[slot].IsVisible(), red) << name;
            EXPECT_EQ(centre.HOGBlackEntries[slot].IsVisible(), !red) << name;
            const OHOGItemButton& entry = red ? centre.HOGRedEntries[slot] : centre.HOGBlackEntries[slot];
            ASSERT_TRUE(entry.NormalParts.at(0)->Text) << name;
            EXPECT_EQ(entry.NormalParts[0]->Text->MessageID, scenes->GetItemName(slot)) << name;
        }
    };
    expectEntries();
    EXPECT_EQ(centre.HOGItemNumber.Text->Text, "10");

    int32_t slot = -1;
    std::string found;
    for (const auto& [listedSlot, name] : Listed())
        if (slot < 0 && !scenes->IsRedItem(name)) slot = listedSlot, found = name;
    ASSERT_GE(slot, 0);
    Attic(found)->OnMouseDown(Attic(found)->GetPos());
    Frame();
    EXPECT_EQ(centre.HOGBlackEntries[slot].FadeData.FadeState, OWidget::FADE_STATE_OUT);
    EXPECT_FLOAT_EQ(centre.HOGBlackEntries[slot].FadeData.FadeTime, 0.8f);
    EXPECT_TRUE(centre.HOGBlackFoundEffects[slot].Effect->GetInternalEffectIdx().IsValid());
    EXPECT_TRUE(centre.HOGBlackEntries[slot].IsVisible()) << "the name stays while it fades";
    // The next waiting name takes the slot once the find is done.
    ASSERT_TRUE(FramesUntil([&] { return Listed()[slot] != found; }));
    Frame();
    const bool red = scenes->IsRedItem(Listed()[slot]);
    const OHOGItemButton& next = red ? centre.HOGRedEntries[slot] : centre.HOGBlackEntries[slot];
    EXPECT_TRUE(next.IsVisible());
    EXPECT_FLOAT_EQ(next.FadeData.FadeTime, 0.6f);
    EXPECT_TRUE((red ? centre.HOGRedNewEffects : centre.HOGBlackNewEffects)[slot].Effect->GetInternalEffectIdx().IsValid());
    EXPECT_EQ(centre.HOGItemNumber.Text->Text, "9");

    // Every other name found, the red ones from the drawer last.
    OSettings::G()->KeyboardShortcutsEnabled = true;
    OGameManager::G()->GetActiveView()->OnKeyDown(ENGINE_KEY_SPACE);
    Frame();
    ASSERT_EQ(Listed().size(), 2u) << "the red ones";
    expectEntries();
    OEntity* drawer = Attic("attic_drawer");
    drawer->OnMouseDown(drawer->GetPos());
    for (const auto& [redSlot, name] : Listed()) Attic(name)->OnMouseDown(Attic(name)->GetPos());
    ASSERT_TRUE(FramesUntil([&] { return scenes->GetNumRemainingItemNames() == 0 && !centre.HOGItemNumber.IsVisible(); }));
    EXPECT_TRUE(centre.HOGFinalItem.IsVisible());
    ASSERT_NE(centre.HOGFinalItemTexts[1], nullptr);
    EXPECT_EQ(centre.HOGFinalItemTexts[0]->Text->Text, "Everything is found.");
    EXPECT_EQ(centre.HOGFinalItemTexts[1]->Text->Text, "Now pick up the coin.");
    ExpectEndLinesClear(centre.HOGFinalItem, centre.HOGFinalItemTexts);
}


}  // namespace
