#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "_sdk/luakit/State.h"
#include "engine/graphics/EngineEvent.h"
#include "engine/widget/OFadeWidget.h"
#include "engine/widget/OTextWidget.h"
#include "game/bubble/OCustomBubble.h"
#include "game/dialog/ODialogBook.h"
#include "game/dialog/ODialogIngameMenu.h"
#include "game/dialog/ODialogMap.h"
#include "game/dialog/ODialogSmall.h"
#include "game/dialog/ODialogStrategyGuide.h"
#include "game/dialog/ODialogTrophy.h"
#include "game/gui/GameEvent.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/hud/OGuiPanels.h"
#include "game/hud/OSlipperWidgetsPanel.h"
#include "game/main/OProfile.h"
#include "game/main/OSettings.h"
#include "game/menu/MenuScreens.h"
#include "game/play/OGameManager.h"
#include "game/play/OHintManager.h"
#include "game/play/ability/OAbility.h"
#include "game/play/book/OBookManager.h"
#include "game/play/hog/OHOGManager.h"
#include "game/play/hog/OReverseHOManager.h"
#include "game/play/hog/OSpiritHOManager.h"
#include "game/play/items/OInventory.h"
#include "game/script/OScriptSystem.h"
#include "game/view/OGameView.h"
#include "game/world/OGameLogic.h"
#include "game/world/OWorld.h"
#include "tests/game/DemoGame.h"
#include "tests/game/ShownScreen.h"
#include "tests/game/main/DemoHintMarks.h"
#include "tests/game/main/SavedProgress.h"
#include "tests/game/play/OpenDialogs.h"

namespace {

using ::testing::AnyOf;

// The demo's chapter played through with the real modules and data: the
// player's presses go to the entities as the view hands them on, the hint
// button is pressed at each stage as the HUD does, and the game is saved
// and continued between the stages.
class DemoChapter : public gametest::DemoGame {
protected:
    static bool Playing() {
        return OGameManager::Exists() && OGameManager::G()->Created && !OLoadingScreenSmall::Exists() &&
               !OGameManager::G()->FadeWidget;
    }
    static OGameLogic* Logic() { return OGameManager::G()->GetLogic(); }
    static std::string Active() {
        OGameLogic* logic = Logic();
        return logic->GetActiveNook() ? logic->GetActiveNookID() : logic->GetActiveWorldID();
    }
    static OEntity* In(const char* world, const std::string& id) {
        return Logic()->GetWorld(world)->GetEntity(id.c_str());
    }
    bool ArriveIn(const std::string& location) {
        return FramesUntil([&] { return Playing() && Active() == location; });
    }
    // A press and release on the entity where it stands; one picked up is
    // deleted only after the frame.
    static void Press(const char* world, const std::string& id) {
        OEntity* entity = In(world, id);
        ASSERT_NE(entity, nullptr) << id;
        entity->OnMouseDown(entity->GetPos());
        entity->OnMouseUp(entity->GetPos());
    }
    // The inventory's item taken to the mouse and released on the entity.
    static void UseItemOn(const std::string& item, const char* world, const std::string& id) {
        OInventory* inventory = OInventory::G();
        int32_t index = 0;
        while (index < static_cast<int32_t>(inventory->Items.size()) && inventory->Items[index]->Name != item) ++index;
        ASSERT_LT(index, static_cast<int32_t>(inventory->Items.size())) << item;
        inventory->ScrollOffset = 0;
        inventory->PickUpItemToMouse(index);
        OEntity* target = In(world, id);
        target->OnMouseUp(target->GetPos());
    }
    // The hint button once it has filled, pressed as `press` does: the
    // entities it marked.
    std::string HintPress(const std::function<void()>& press = [] { OHintManager::G()->UseAdventureHint(); }) {
        OHintManager::G()->MakeHintReady();
        Frame();
        gametest::TakeHintMarks();
        press();
        return gametest::TakeHintMarks();
    }
    void SaveAndContinue() {
        ASSERT_TRUE(SaveLeaveAndContinue(Playing));
        gametest::RecordHintMarks();
    }
    void NewGame() {
        ReachMenu();
        PressPlay();
        ASSERT_TRUE(FramesUntil(Playing));
        gametest::RecordHintMarks();
    }

    // The shore: the pick-ups, the journal in the chest and the key on the door.
    void PlayTheShore() {
        EXPECT_THAT(HintPress(), AnyOf("key;", "shore_chest;", "driftwood;"));
        // Moved once, the driftwood settles; the view ends drags.
        Press("shore", "driftwood");
        OGameManager::G()->GetActiveView()->OnMouseUp(MOUSE_BUTTON_LEFT, 600, 700);
        EXPECT_EQ(In("shore", "driftwood")->GetState(), ENTITY_STATE_NOT_CLICKABLE);
        Press("shore", "key");
        ASSERT_TRUE(OInventory::G()->HasItem("key"));
        EXPECT_EQ(HintPress(), "shore_chest;") << "the journal is left to pick up";

        Press("shore", "shore_chest");
        ASSERT_TRUE(ArriveIn("chest"));
        EXPECT_EQ(HintPress(), "journal;");
        Press("chest", "journal");
        Press("chest", "chest_lid");
        ASSERT_TRUE(ArriveIn("shore"));
        EXPECT_EQ(HintPress(), "cellar_door;") << "the key fits";
        UseItemOn("key", "shore", "cellar_door");
        EXPECT_FALSE(OInventory::G()->HasItem("key"));
    }

    // Each trophy's count as its explanation shows it: the medal pieces by
    // their names, the others by their counter.
    static std::map<std::string, int32_t> TrophyCounts() {
        std::map<std::string, int32_t> counts;
        for (const auto& [name, trophy] : OProfile::G()->TrophiesData.Trophies)
            counts[name] = name == "dragon_collector" ? static_cast<int32_t>(trophy.Strings.size()) : trophy.Value;
        return counts;
    }

    // Slot to name of the attic's list.
    static std::map<int32_t, std::string> Listed() {
        std::map<int32_t, std::string> listed;
        for (const auto& [slot, name] : OHOGManager::G()->GetHOGData()->AppearedItemNames)
            if (!name.empty()) listed[slot] = name;
        return listed;
    }
    // A list hint as the HUD's button asks for it: the last item's once the
    // list is empty.
    std::string ListHintPress() {
        return HintPress([] {
            if (OHOGManager::G()->GetNumRemainingItemNames() == 0)
                OHOGManager::G()->ShowLastItemHint();
            else
                OHOGManager::G()->ShowRandomHint();
        });
    }
    // Long enough for a found object to fade and its slot to be refilled.
    void Wait(int frames = 90) {
        for (int i = 0; i < frames; ++i) Frame();
    }

    // The attic up the hatch: the list found, the red items from the
    // drawer, the coin last.
    void PlayTheAttic() {
        EXPECT_THAT(HintPress(), AnyOf("attic_hatch;", "garden_gate;")) << "the scenes are what is left";
        Press("shore", "attic_hatch");
        ASSERT_TRUE(ArriveIn("attic"));
        OHOGManager* list = OHOGManager::G();
        const std::string marked = ListHintPress();
        bool listedMark = false;
        for (const auto& [slot, name] : Listed())
            listedMark |= marked == (list->IsRedItem(name) ? "attic_drawer" : name) + ";";
        EXPECT_TRUE(listedMark) << marked;
        for (int round = 0; round < 10 && Listed().size() > 2; ++round) {
            for (const auto& [slot, name] : Listed())
                if (!list->IsRedItem(name)) Press("attic", name);
            Wait();
        }
        ASSERT_EQ(Listed().size(), 2u) << "the red items are left";
        EXPECT_EQ(ListHintPress(), "attic_drawer;");
        Press("attic", "attic_drawer");
        for (const auto& [slot, name] : Listed()) Press("attic", name);
        Wait();
        EXPECT_EQ(ListHintPress(), "attic_coin;");
        Press("attic", "attic_coin");
        EXPECT_TRUE(OInventory::G()->HasItem("attic_coin"));
        EXPECT_EQ(OGameManager::G()->GameMode, OGameManager::GAME_MODE_ADVENTURE);
        Press("attic", "attic_arrow_back");
        ASSERT_TRUE(ArriveIn("shore"));
    }

    // The garden behind the gate: each object found into its silhouette and
    // delivered on its bed.
    void PlayTheGarden() {
        Press("shore", "garden_gate");
        ASSERT_TRUE(ArriveIn("garden"));
        OSpiritHOBar* bar = OSpiritHOManager::G()->GetInventoryData();
        ASSERT_NE(bar, nullptr);
        const std::string marked = HintPress([] { OHintManager::G()->UseSpiritHOHint(); });
        EXPECT_TRUE(marked.starts_with("garden_") && In("garden", marked.substr(0, marked.size() - 1))->GetState() ==
                                                         ENTITY_STATE_PICKUP_TO_SPIRIT_HO)
            << marked;
        while (bar->GetNumRemainingItems() > 0) {
            size_t position = 0;
            while (!bar->Item(position).Remaining) ++position;
            const std::string found = bar->Item(position).Name;
            Press("garden", found);
            // The flight moves along the HUD bar's flying button: landed here.
            bar->Item(position).T = 1.0f, bar->Item(position).Shade = false;
            bar->PickUpItemToMouse(static_cast<int32_t>(position));
            OEntity* bed = In("garden", "garden_bed_" + found.substr(7));
            bed->OnMouseUp(bed->GetPos());
            ASSERT_FALSE(bar->HasItem(found)) << found;
        }
        Press("garden", "garden_coin");
        EXPECT_TRUE(OInventory::G()->HasItem("garden_coin"));
        Press("garden", "garden_arrow_back");
        ASSERT_TRUE(ArriveIn("shore"));
    }

    // Down the open door to the cellar, whose first look is a monologue.
    void GoToTheCellar() {
        Press("shore", "cellar_door");
        ASSERT_TRUE(ArriveIn("cellar"));
        ASSERT_TRUE(FramesUntil([] { return OGameManager::G()->GameMode == OGameManager::GAME_MODE_ADVENTURE; }));
    }

    // The shelf in the cellar's cabinet: each item used on its own place.
    void PlayTheShelf() {
        Press("cellar", "cellar_cabinet");
        ASSERT_TRUE(ArriveIn("shelf"));
        OReverseHOBar* bar = OReverseHOManager::G()->GetInventoryData();
        ASSERT_NE(bar, nullptr);
        EXPECT_THAT(HintPress([] { OHintManager::G()->UseReverseHOHint(); }),
                    ::testing::MatchesRegex("shelf_place_[a-z_]+;"));
        while (!bar->Items.empty()) {
            const std::string name = bar->Items[0]->Name;
            bar->PickUpItemToMouse(0);
            OEntity* place = In("shelf", "shelf_place_" + name.substr(6));
            place->OnMouseUp(place->GetPos());
            ASSERT_FALSE(bar->FindItem(name)) << name;
        }
        Press("shelf", "shelf_coin");
        EXPECT_TRUE(OInventory::G()->HasItem("shelf_coin"));
        Press("shelf", "shelf_arrow_back");
        ASSERT_TRUE(ArriveIn("cellar"));
    }

    // The three coins into the wishing well complete the first medal.
    void PlayTheWell() {
        Press("cellar", "cellar_arrow_back");
        ASSERT_TRUE(ArriveIn("shore"));
        EXPECT_EQ(HintPress(), "wishing_well;") << "the coins fit";
        for (const char* coin : {"attic_coin", "shelf_coin", "garden_coin"}) UseItemOn(coin, "shore", "wishing_well");
        EXPECT_TRUE(OInventory::G()->Items.empty());
        EXPECT_TRUE(OBookManager::G()->MedalComplete[0]);
    }

    // The journal opened from the HUD's book button, as a player opens it,
    // and turned to story 2: the piece from behind the glyph wall is there.
    void ReadStoryTwo() {
        OGuiCenter& centre = OGameManager::G()->GetActiveView()->GuiPanels->GuiCenter;
        ASSERT_TRUE(FramesUntil([&] { return centre.BookButton.IsVisible() && centre.BookButton.IsEnabled(); }));
        ClickOn(&centre.BookButton);
        auto shown = [] {
            ODialogBook* book = OGameManager::G()->DialogBook;
            return book && book->IsVisible() && book->CloseButton.IsEnabled();
        };
        ASSERT_TRUE(FramesUntil(shown));
        ClickOn(OGameManager::G()->DialogBook->StoryButtons[1].get());
        ASSERT_TRUE(FramesUntil([&] { return shown() && OGameManager::G()->DialogBook->StoryButtons[1]->IsChecked(); }));
        ODialogBook* book = OGameManager::G()->DialogBook;
        ASSERT_NE(book->TextBox, nullptr);
        ASSERT_FALSE(book->TextBox->Rows.empty());
        EXPECT_EQ(book->TextBox->Rows[0].Text, "1 of 3");
        EXPECT_NE(book->Medals[0].GetMessageWindow(), nullptr) << "the green piece";
        EXPECT_EQ(book->Medals[1].GetMessageWindow(), nullptr);
        // The count stands centred under the row of the medal and its two
        // empty places, all of a width.
        const float middle =
            (book->Medals[0].GetAbsoluteCenterPos().x + book->MedalSlots[2].GetAbsoluteCenterPos().x) / 2.0f;
        EXPECT_NEAR(book->TextBox->RowWidgets[0]->GetAbsoluteCenterPos().x, middle, 0.5f);
        ClickOn(&book->CloseButton);
        ASSERT_TRUE(FramesUntil([] { return OGameManager::G()->DialogBook == nullptr; }));
    }

    // The tiles solved give the crystal, whose ability opens the glyph wall.
    void PlayTheGlyphWall() {
        GoToTheCellar();
        EXPECT_EQ(HintPress(), "tiles_entry;") << "the shelf is done";
        Press("cellar", "tiles_entry");
        ASSERT_TRUE(ArriveIn("tiles"));
        for (const auto& [tile, turns] : {std::pair{"tile_1", 3}, {"tile_2", 2}, {"tile_3", 1}, {"tile_4", 3}})
            for (int i = 0; i < turns; ++i) Press("tiles", tile);
        ASSERT_TRUE(ArriveIn("cellar"));
        EXPECT_EQ(HintPress(), "crystal;");
        Press("cellar", "crystal");
        OAbility* ability = OAbility::G();
        ASSERT_TRUE(ability->HasItem("crystal"));
        EXPECT_EQ(HintPress(), "glyph_wall;") << "the ability holds what opens it";
        ability->StartCharge(60);
        ASSERT_TRUE(FramesUntil([&] { return ability->IsCharged(); }));
        ability->OnAbilityChargedButtonPressed();
        ASSERT_TRUE(FramesUntil([&] { return ability->IsActivated(); }));
        EXPECT_FALSE(ability->HasItem("crystal"));
        EXPECT_EQ(HintPress(), "glyph_wall;") << "the active ability opens it";
        Press("cellar", "glyph_wall");
        EXPECT_FALSE(ability->HasItem("crystal"));
        EXPECT_EQ(HintPress(), "medal_02_green;");
        Press("cellar", "medal_02_green");
        EXPECT_FALSE(OBookManager::G()->MedalLocked[1]);
        ReadStoryTwo();
        // Nothing is left anywhere: the way back blinks.
        EXPECT_EQ(HintPress(), "cellar_arrow_back;");
        EXPECT_EQ(OGameManager::G()->MessageQueue.Messages.back().MainMessage, OHintManager::kNothingToDo);
    }
};

// Every picture, font, sound and video a screen shows is there by its first
// frame: the walks into the cellar and the tiles load nothing after their
// first frame, nor does the ability over the HUD, and the dialogs, whose
// pictures and fonts come with the game, load nothing at all.
TEST_F(DemoChapter, NothingLoadsAfterAScreensFirstFrame) {
    gametest::ScreenLoads loads;
    AfterFrame = [&loads] { loads.Note(gametest::ShownScreen()); };
    NewGame();
    PlayTheShore();
    GoToTheCellar();
    OGameManager* game = OGameManager::G();
    // A dialog opens on its event, is used once it has faded in, and closes
    // through its own button.
    auto openAndClose = [&](const char* name, int32_t event, auto open, auto use, auto button) {
        const uint64_t before = OResourceManager::GetLoadCount();
        game->OnEvent(nullptr, nullptr, event, 0);
        ASSERT_TRUE(FramesUntil([&] { return open() != nullptr; })) << name;
        Wait(60);
        use(open());
        ClickOn(button(open()));
        ASSERT_TRUE(FramesUntil([&] { return open() == nullptr && Playing(); })) << name;
        EXPECT_EQ(OResourceManager::GetLoadCount(), before) << name << " loaded "
                                                            << OResourceManager::GetLastLoadedFile();
    };
    auto nothing = [](auto*) {};
    openAndClose(
        "the map", GAME_EVENT_MAP_OPEN, [game] { return game->DialogMap; },
        [this](ODialogMap*) { Click(940, 330); },  // the cellar's place: its travel button shows
        [](ODialogMap* map) { return &map->CloseButton; });
    openAndClose(
        "the journal", GAME_EVENT_BOOK_OPEN, [game] { return game->DialogBook; }, nothing,
        [](ODialogBook* book) { return &book->CloseButton; });
    openAndClose(
        "the guide", GAME_EVENT_GUIDE_OPEN, [game] { return game->DialogStrategyGuide; },
        [this, game](ODialogStrategyGuide* guide) {
            // On to the page with a picture, and its large view.
            ClickOn(&guide->ForthButton);
            Frame();
            ClickOn(game->DialogStrategyGuide->Thumbnails.at(0)->Button.get());
            Frame();
        },
        [](ODialogStrategyGuide* guide) { return &guide->CloseButton; });
    openAndClose(
        "the achievements", GAME_EVENT_TROPHIES_OPEN, [game] { return game->DialogTrophy; }, nothing,
        [](ODialogTrophy* trophies) { return &trophies->CloseButton; });
    openAndClose(
        "the in-game menu", GAME_EVENT_INGAME_MENU_OPEN, [game] { return game->DialogIngameMenu; }, nothing,
        [](ODialogIngameMenu* menu) { return &menu->ContinueButton; });
    OScriptSystem::G()->CallEventFunction("OnObjectClicked_tiles_entry");
    ASSERT_TRUE(ArriveIn("tiles"));
    Wait();
    // Solved, the tiles lead back to the crystal, whose ability charges,
    // activates and is used over the HUD's button.
    OScriptSystem::G()->CallEventFunction("TilesSolved");
    ASSERT_TRUE(ArriveIn("cellar"));
    Press("cellar", "crystal");
    OAbility* ability = OAbility::G();
    ability->StartCharge(60);
    ASSERT_TRUE(FramesUntil([&] { return ability->IsCharged(); }));
    ability->OnAbilityChargedButtonPressed();
    ASSERT_TRUE(FramesUntil([&] { return ability->IsActivated(); }));
    Press("cellar", "glyph_wall");
    ASSERT_TRUE(FramesUntil([&] { return ability->MusicSheetClearTimer.IsNotValid(); }));
    Wait();
    ExpectNoLoadsAfterFirstFrames(loads);
}

// The trophies' counters after each stage, as their texts on the
// achievements page tell them: items used from the inventory, hints taken and
// medal pieces collected count; arriving in a location does not, only
// closing the map does (it stays shut on this way).
TEST_F(DemoChapter, FromTheShoreToTheGlyphWallWithAHintAtEachStage) {
    using Trophies = std::map<std::string, int32_t>;
    const auto counted = [](int32_t used, int32_t hints, int32_t pieces) {
        return Trophies{{"gatherer", std::min(used, 1)}, {"never_boring", std::min(used, 3)},
                        {"smart_adventurer", std::min(hints, 3)}, {"cartographer_guru", 0},
                        {"dragon_collector", pieces}, {"musician_ace", 0}};
    };
    const struct {
        const char* stage;
        std::function<void()> play;
        bool saveAfter;
        Trophies trophies;
    } kStages[] = {
        {"new game", [this] { NewGame(); }, false, counted(0, 0, 0)},
        {"shore", [this] { PlayTheShore(); }, true, counted(1, 4, 0)},
        {"attic", [this] { PlayTheAttic(); }, true, counted(1, 6, 0)},
        {"garden", [this] { PlayTheGarden(); }, false, counted(1, 7, 0)},
        {"cellar", [this] { GoToTheCellar(); }, false, counted(1, 7, 0)},
        {"shelf", [this] { PlayTheShelf(); }, true, counted(1, 8, 0)},
        {"well", [this] { PlayTheWell(); }, true, counted(4, 9, 3)},
        {"glyph wall", [this] { PlayTheGlyphWall(); }, false, counted(4, 13, 3)},
    };
    for (const auto& stage : kStages) {
        SCOPED_TRACE(stage.stage);
        stage.play();
        if (HasFatalFailure()) return;
        EXPECT_EQ(TrophyCounts(), stage.trophies);
        if (stage.saveAfter) SaveAndContinue();
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(setup.log.Warnings().empty()) << setup.log.Text();
}

}  // namespace

namespace {

// The chapter's end: story 1 whole in the journal and story 2's first piece
// found, in either order. The pieces come as the chapter gives them
// (the coins thrown into the well, the piece picked up behind the glyph
// wall); the scenes that give the coins are left out.
class DemoChapterEnd : public DemoChapter {
protected:
    void Run(const char* code) { ASSERT_EQ(OScriptSystem::G()->GetLuaState()->runString(code), 0) << code; }
    // A new game with the journal taken from the chest, on the shore, the
    // greeting clicked away.
    void NewGameWithTheJournal() {
        NewGame();
        ClickAtTheTop();
        ASSERT_TRUE(FramesUntil([] { return !OGameManager::G()->FixedBubbleFromScript; }));
        Run("OnObjectClicked_shore_chest()");
        ASSERT_TRUE(ArriveIn("chest"));
        Press("chest", "journal");
        Press("chest", "chest_lid");
        ASSERT_TRUE(ArriveIn("shore"));
    }
    // The three coins, as the scenes leave them, thrown into the well.
    void CompleteStoryOne() {
        ASSERT_EQ(Active(), "shore");
        Run("_AddInventoryItem('attic_coin', 0, 0) _AddInventoryItem('shelf_coin', 0, 0) "
            "_AddInventoryItem('garden_coin', 0, 0)");
        for (const char* coin : {"attic_coin", "shelf_coin", "garden_coin"}) {
            EXPECT_FALSE(EndTold()) << "before " << coin;
            UseItemOn(coin, "shore", "wishing_well");
        }
        EXPECT_TRUE(OBookManager::G()->MedalComplete[0]);
    }
    // Down the open door; the glyph wall opened as the ability does it; the
    // piece picked up; back up to the shore.
    void FindStoryTwosPiece() {
        Run("f.key = true OpenCellarDoor() OnObjectClicked_cellar_door()");
        ASSERT_TRUE(ArriveIn("cellar"));
        Run("_SetEntityVisible('cellar', 'medal_02_green', true) "
            "_SetEntityState('cellar', 'medal_02_green', 'pickup_to_book')");
        EXPECT_FALSE(EndTold());
        Press("cellar", "medal_02_green");
        EXPECT_FALSE(OBookManager::G()->MedalLocked[1]);
    }
    void BackToTheShore() {
        Press("cellar", "cellar_arrow_back");
        ASSERT_TRUE(ArriveIn("shore"));
    }
    // The bubble that tells the end, at the top; null when there is none.
    static OCustomBubble* EndBubble() { return CustomBubble("chapter_complete"); }
    static bool EndTold() { return EndBubble() != nullptr; }
    // The notices that the last piece slides in at the left, where they
    // stand once in, are clear of the end's bubble.
    void ExpectTheNoticesClearOfTheEnd() {
        const auto notices = [] {
            std::vector<OSlipperWidget*> shown;
            for (const auto& slipper : OSlipperWidgetsPanel::G()->SlipperWidgets)
                if (slipper) shown.push_back(slipper.get());
            return shown;
        };
        ASSERT_TRUE(FramesUntil([&] { return !notices().empty(); }, 120)) << "the last piece's notice";
        ASSERT_TRUE(EndTold());
        OCustomBubble* bubble = EndBubble();
        OVector2 at;
        bubble->GetAbsolutePos(at.x, at.y);
        for (OSlipperWidget* notice : notices()) {
            // In its place once slid in: its slot's height, x from kShownX.
            float left = 0.0f, top = 0.0f;
            notice->GetAbsolutePos(left, top);
            left = OSlipperWidget::kShownX;
            const bool apart = at.x >= left + notice->GetWidth() || at.x + bubble->GetWidth() <= left ||
                               at.y >= top + notice->GetHeight() || at.y + bubble->GetHeight() <= top;
            EXPECT_TRUE(apart) << "the bubble at " << at.x << ", " << at.y << " (" << bubble->GetWidth() << " x "
                               << bubble->GetHeight() << ") covers the notice at " << left << ", " << top << " ("
                               << notice->GetWidth() << " x " << notice->GetHeight() << ")";
        }
    }
    // A click on the bubble at the top, where the scenes have nothing to click.
    static void ClickAtTheTop() { Click(683, 20); }
    // The end told where the player stands when the last piece comes: on the
    // shore (story 1 completed last) or in the cellar (story 2's piece).
    void TellTheEndOnTheShore() {
        FindStoryTwosPiece();
        BackToTheShore();
        CompleteStoryOne();
    }
    void TellTheEndInTheCellar() {
        CompleteStoryOne();
        FindStoryTwosPiece();
    }
    // The HUD's map opened, the cellar's place on the chart chosen and the
    // travel button pressed.
    void TravelOnTheMapToTheCellar() {
        OGameManager* game = OGameManager::G();
        ASSERT_TRUE(HudLeftPanelIn());
        Click(90, 730);
        ASSERT_NE(game->DialogMap, nullptr);
        ASSERT_TRUE(FramesUntil([game] { return game->DialogMap->Ready; }, 60));
        Click(640, 720);
        ASSERT_EQ(game->DialogMap->TargetWorldID, "cellar");
        Click(1140, 695);
    }
    // Menu, Main Menu, Yes: game play saves and leaves.
    void LeaveByTheMenu() {
        OGameManager* game = OGameManager::G();
        ASSERT_TRUE(HudLeftPanelIn());
        ClickOn(&game->GetActiveView()->GuiPanels->GuiLeft.MenuButton);
        ASSERT_TRUE(FramesUntil([game] { return Shown(game->DialogIngameMenu); }, 60));
        ClickOn(&game->DialogIngameMenu->ExitButton);
        ASSERT_TRUE(FramesUntil([game] { return Shown(game->DialogSmall); }, 60));
        ClickOn(&game->DialogSmall->FirstButton);  // yes
    }
    // A way out of the location the end was told in, taken while its bubble
    // shows.
    struct sWayAway {
        const char* way;
        bool onTheShore;
        std::function<void()> take;
    };
    // Each way ends the chapter as a click on the bubble does; the extras
    // then play the bonus chapter.
    void WalkAwayFromTheEndByEach(const std::vector<sWayAway>& ways) {
        for (const sWayAway& way : ways) {
            SCOPED_TRACE(way.way);
            Afresh();
            NewGameWithTheJournal();
            if (way.onTheShore)
                TellTheEndOnTheShore();
            else
                TellTheEndInTheCellar();
            if (HasFatalFailure()) return;
            ASSERT_TRUE(EndTold());
            way.take();
            if (HasFatalFailure()) return;
            ASSERT_NO_FATAL_FAILURE(ExpectTheEnd());
        }
        ExpectTheExtrasPlayTheBonusChapter();
        EXPECT_TRUE(setup.log.Warnings().empty()) << setup.log.Text();
    }
    static bool Leaving() {
        const OFadeWidget* fade = OGameManager::Exists() ? OGameManager::G()->FadeWidget : nullptr;
        return fade && fade->FadeInParam == OGameManager::FADE_MODE_LEAVE_GAME_FINISHED;
    }
    // Game play fades out; the menu announces the extras, its OK leads to
    // the main menu.
    void ExpectTheEnd() {
        ASSERT_TRUE(FramesUntil([] { return Leaving() || !OGameManager::Exists(); }));
        EXPECT_TRUE(Leaving()) << "the fade out";
        ASSERT_TRUE(FramesUntil([] { return OMenuModule::Exists() && !MenuView()->FadeWidget; }));
        EXPECT_TRUE(OProfile::G()->StoryProgress.StoryFinished);
        EXPECT_TRUE(testsupport::SavedProgress().StoryFinished);
        OCEAvailableMenu* announced = MenuView()->CEAvailableMenu;
        ASSERT_NE(announced, nullptr);
        ASSERT_FALSE(announced->Text.Rows.empty());
        EXPECT_EQ(announced->Text.Rows[0].Text, "You have completed the main story!");
        ClickOn(&announced->OkButton);
        ASSERT_NE(MenuView()->MainMenu, nullptr);
    }
    // From the main menu after the end: the extras' pictures come with the
    // menu, and their Play opens the bonus chapter.
    void ExpectTheExtrasPlayTheBonusChapter() {
        const uint64_t loaded = OResourceManager::GetLoadCount();
        ClickOn(&MenuView()->MainMenu->ExtrasButton);
        ASSERT_NE(MenuView()->CEExtrasMenu, nullptr);
        EXPECT_EQ(OResourceManager::GetLoadCount(), loaded) << OResourceManager::GetLastLoadedFile();
        ASSERT_TRUE(MenuView()->CEExtrasMenu->PlayButton.Enabled);
        ClickOn(&MenuView()->CEExtrasMenu->PlayButton);
        ASSERT_NE(MenuView()->DifficultyMenu, nullptr);
        ClickOn(&MenuView()->DifficultyMenu->OkButton);
        ASSERT_TRUE(FramesUntil([] { return OGameManager::Exists() && Playing() && Active() == "lighthouse"; }));
        EXPECT_EQ(OGameManager::G()->GetMapID(), "demo_ce");
    }
    // The profile's files gone, as on a machine the game never ran on.
    void Afresh() {
        OGame::Delete();
        for (const auto& entry : std::filesystem::directory_iterator(User.Path()))
            std::filesystem::remove_all(entry.path());
    }
};

// Whichever comes last tells the end in a bubble; clicked away, it ends
// game play as finished, and the extras then play the bonus chapter.
TEST_F(DemoChapterEnd, WhicheverStoryComesLastTheChapterEndsAndTheBonusChapterOpens) {
    const struct {
        const char* last;
        std::function<void()> play;
    } kOrders[] = {
        {"story 2's piece found last", [this] { TellTheEndInTheCellar(); }},
        {"story 1 completed last", [this] { TellTheEndOnTheShore(); }},
    };
    for (const auto& order : kOrders) {
        SCOPED_TRACE(order.last);
        Afresh();
        NewGameWithTheJournal();
        order.play();
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(ExpectTheNoticesClearOfTheEnd());
        // A while on: the end waits for the player.
        for (int i = 0; i < 180; ++i) Frame();
        ASSERT_TRUE(OGameManager::Exists());
        EXPECT_FALSE(Leaving());
        EXPECT_FALSE(OProfile::G()->StoryProgress.StoryFinished);
        // The end is asked for once: the script's every second goes on
        // while game play fades out.
        Run("exitAsked = 0 local exit = _ExitFromScriptGameFinished "
            "_ExitFromScriptGameFinished = function() exitAsked = exitAsked + 1 exit() end");
        ClickAtTheTop();
        ASSERT_TRUE(FramesUntil(Leaving));
        for (int second = 0; second < 3; ++second) OScriptSystem::G()->CallEventFunction("OnEverySecond");
        Run("assert(exitAsked == 1)");
        ASSERT_NO_FATAL_FAILURE(ExpectTheEnd());
    }
    ExpectTheExtrasPlayTheBonusChapter();
    EXPECT_TRUE(setup.log.Warnings().empty()) << setup.log.Text();
}

// The journal opened over the end plays its story to the player: the end
// waits while it is open, whether the bubble is still up or was clicked
// away just before it opened.
TEST_F(DemoChapterEnd, TheJournalOpenedAtTheEndIsNotCutOff) {
    for (const bool clickedAway : {false, true}) {
        SCOPED_TRACE(clickedAway ? "the bubble clicked away" : "the bubble up");
        Afresh();
        NewGameWithTheJournal();
        TellTheEndOnTheShore();
        ASSERT_TRUE(EndTold());
        OGameManager* game = OGameManager::G();
        if (clickedAway) {
            // The bubble fades before it closes: the journal comes first.
            ClickAtTheTop();
            game->OnEvent(nullptr, nullptr, GAME_EVENT_BOOK_OPEN, 0);
        } else {
            OGuiCenter& centre = game->GetActiveView()->GuiPanels->GuiCenter;
            ASSERT_TRUE(FramesUntil([&] { return centre.BookButton.IsVisible() && centre.BookButton.IsEnabled(); }));
            ClickOn(&centre.BookButton);
        }
        ASSERT_NE(game->DialogBook, nullptr);
        EXPECT_TRUE(game->DialogBook->CoverOpening) << "story 1's cover opens onto its video";
        for (int i = 0; i < 600; ++i) Frame();
        ASSERT_TRUE(OGameManager::Exists());
        EXPECT_NE(game->DialogBook, nullptr);
        EXPECT_FALSE(Leaving());
        EXPECT_EQ(EndTold(), !clickedAway);
        ASSERT_TRUE(FramesUntil([&] { return game->DialogBook->CloseButton.IsEnabled(); }));
        ClickOn(&game->DialogBook->CloseButton);
        ASSERT_TRUE(FramesUntil([&] { return game->DialogBook == nullptr; }));
        if (!clickedAway) {
            for (int i = 0; i < 120; ++i) Frame();
            EXPECT_TRUE(EndTold()) << "the journal's button did not take the bubble away";
            EXPECT_FALSE(Leaving());
            ClickAtTheTop();
        }
        ASSERT_NO_FATAL_FAILURE(ExpectTheEnd());
    }
    EXPECT_TRUE(setup.log.Warnings().empty()) << setup.log.Text();
}

// A game saved between story 2's piece and the third coin comes to the end
// once continued; one saved while the end is told, before the player read
// it, tells it again. Either ends as before.
TEST_F(DemoChapterEnd, AGameSavedOnTheWayOrWhileTheEndIsToldEndsWhenContinued) {
    const auto saveAndContinue = [this] {
        ASSERT_TRUE(SaveLeaveAndContinue([] { return Playing() && Active() == "shore"; }));
    };
    for (const bool whileTold : {false, true}) {
        SCOPED_TRACE(whileTold ? "saved while the end is told" : "saved before the third coin");
        Afresh();
        NewGameWithTheJournal();
        FindStoryTwosPiece();
        BackToTheShore();
        if (!whileTold) {
            ASSERT_NO_FATAL_FAILURE(saveAndContinue());
        }
        CompleteStoryOne();
        ASSERT_TRUE(EndTold());
        if (whileTold) {
            ASSERT_NO_FATAL_FAILURE(saveAndContinue());
            ASSERT_TRUE(FramesUntil(EndTold, 2 * OModule::kTickFps));
        }
        EXPECT_FALSE(Leaving());
        ClickAtTheTop();
        ASSERT_NO_FATAL_FAILURE(ExpectTheEnd());
    }
    EXPECT_TRUE(setup.log.Warnings().empty()) << setup.log.Text();
}

// Walked away from instead of clicked, the end's bubble ends the chapter
// all the same, by every way off the shore: down the cellar door, by the
// map, into the attic or the garden.
TEST_F(DemoChapterEnd, WalkingOffTheShoreWhileTheEndIsToldEndsTheChapter) {
    WalkAwayFromTheEndByEach({
        {"the cellar door", true, [] { Press("shore", "cellar_door"); }},
        {"the map's travel", true, [this] { TravelOnTheMapToTheCellar(); }},
        {"the attic's hatch", true, [] { Press("shore", "attic_hatch"); }},
        {"the garden's gate", true, [] { Press("shore", "garden_gate"); }},
    });
}

// And every way out of the cellar: its arrow back, the cabinet's shelf and
// the tiles.
TEST_F(DemoChapterEnd, WalkingOutOfTheCellarWhileTheEndIsToldEndsTheChapter) {
    WalkAwayFromTheEndByEach({
        {"the arrow back", false, [] { Press("cellar", "cellar_arrow_back"); }},
        {"the cabinet", false, [] { Press("cellar", "cellar_cabinet"); }},
        {"the tiles", false, [] { Press("cellar", "tiles_entry"); }},
    });
}

// A press on the HUD's Menu or Guide taken before game play begins to leave
// at the end and released after, once the bubble has been clicked away or
// once the map's travel has reached the cellar: the release opens nothing,
// and the chapter ends as a click does.
TEST_F(DemoChapterEnd, MenuOrGuideHeldAcrossTheStartOfTheEndOpensNothing) {
    const struct {
        const char* button;
        OButton& (*get)(OGameView::sGuiPanels&);
    } kButtons[] = {
        {"Menu", [](OGameView::sGuiPanels& hud) -> OButton& { return hud.GuiLeft.MenuButton; }},
        {"Guide", [](OGameView::sGuiPanels& hud) -> OButton& { return hud.GuiRight.StrategyGuideButton; }},
    };
    const struct {
        const char* after;
        std::function<void()> lead;
    } kStarts[] = {
        {"the bubble's click", [] { ClickAtTheTop(); }},
        {"the map's travel to the cellar",
         [this] {
             TravelOnTheMapToTheCellar();
             ASSERT_TRUE(ArriveIn("cellar"));
         }},
    };
    for (const auto& start : kStarts) {
        for (const auto& held : kButtons) {
            SCOPED_TRACE(testing::Message() << held.button << " held after " << start.after);
            Afresh();
            NewGameWithTheJournal();
            TellTheEndOnTheShore();
            ASSERT_TRUE(EndTold());
            ASSERT_TRUE(HudLeftPanelIn());
            start.lead();
            if (HasFatalFailure()) return;
            ASSERT_FALSE(Leaving());
            OGameManager* game = OGameManager::G();
            OButton& button = held.get(*game->GetActiveView()->GuiPanels);
            PressOn(&button);
            ASSERT_TRUE(FramesUntil(Leaving, 3 * OModule::kTickFps));
            ReleaseOn(&button);
            EXPECT_EQ(testsupport::OpenDialogs(*game), "");
            EXPECT_EQ(game->Pause, 1) << "the leave's pause alone";
            ASSERT_NO_FATAL_FAILURE(ExpectTheEnd());
        }
    }
    ExpectTheExtrasPlayTheBonusChapter();
    EXPECT_TRUE(setup.log.Warnings().empty()) << setup.log.Text();
}

// The menu's way out while the end is told leaves to the menu, the end
// unread; continued, the end is told again, and walked away from it ends
// the chapter.
TEST_F(DemoChapterEnd, LeftByTheMenuWhileTheEndIsToldTheContinuedGameEndsWhenWalkedAwayFrom) {
    Afresh();
    NewGameWithTheJournal();
    TellTheEndOnTheShore();
    ASSERT_TRUE(EndTold());
    ASSERT_NO_FATAL_FAILURE(LeaveByTheMenu());
    ASSERT_TRUE(FramesUntil([] { return OMenuModule::Exists() && !MenuView()->FadeWidget; }));
    EXPECT_FALSE(OProfile::G()->StoryProgress.StoryFinished);
    EXPECT_EQ(MenuView()->CEAvailableMenu, nullptr);
    ASSERT_NE(MenuView()->MainMenu, nullptr);
    PressPlayAndContinue();
    ASSERT_TRUE(FramesUntil([] { return Playing() && Active() == "shore"; }));
    ASSERT_TRUE(FramesUntil(EndTold, 2 * OModule::kTickFps));
    EXPECT_FALSE(Leaving());
    Press("shore", "cellar_door");
    ASSERT_NO_FATAL_FAILURE(ExpectTheEnd());
    EXPECT_TRUE(setup.log.Warnings().empty()) << setup.log.Text();
}

}  // namespace
