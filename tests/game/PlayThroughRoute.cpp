#include "tests/game/PlayThroughRoute.h"

#include <chrono>
#include <string>

namespace playthrough::route {

namespace {

constexpr auto kMonologueBound = std::chrono::seconds(180);
// How long a drag may take to show its effect before it is tried again,
// and how often.
constexpr auto kDragBound = std::chrono::seconds(20);
constexpr int kDragAttempts = 3;
constexpr float kHudTopEdge = 10;

}  // namespace

Condition ShowsWorld(PlayThroughPlayer& player, const char* world) {
    return player.Showing(player.Layout().WorldPicture(world), player.Layout().PlayArea());
}

Condition MenuWorldShown(PlayThroughPlayer& player) {
    return player.Showing(player.Layout().WorldPicture("menu"), {0, 300, 900, 500});
}

// The centre bar's ground along its top edge, above its slots, buttons and
// texts, which cover ever more of the rest.
Condition HudShown(PlayThroughPlayer& player) {
    const DemoLayout& data = player.Layout();
    const sPicture ground = data.WidgetPicture("gui/gui.gui", "inventory_background", data.HudCentrePanel());
    return player.Showing(ground, {ground.at.x, ground.at.y, ground.at.w, kHudTopEdge});
}

sPicture InInventorySlot(const DemoLayout& data, int slot, const char* item) {
    const sRect at = data.InventorySlot(slot, item);
    return data.WidgetPicture("gui/inventory_items.gui", item, {at.x, at.y});
}

sPicture InFirstSlot(const DemoLayout& data, const char* item) { return InInventorySlot(data, 0, item); }

// A picture can go by between two looks at a large window on a loaded
// machine: the menu coming instead counts too.
bool ReachMenu(PlayThroughPlayer& player) {
    const DemoLayout& data = player.Layout();
    const Condition menu = MenuWorldShown(player);
    for (const char* id : {"splash_1", "splash_2"}) {
        const Condition splash =
            player.Showing(data.WidgetPicture("splash_widescreens.xml", id, {0, -DemoLayout::kScreenTop}));
        bool splashShown = false;
        if (!player.WaitFor(std::string("splash picture ") + id, [&](const sFrame& frame) {
                splashShown = splash(frame);
                return splashShown || menu(frame);
            }))
            return false;
        if (!splashShown) break;
        player.Click({DemoLayout::kWindowWidth / 2, DemoLayout::kWindowHeight / 2});
    }
    return player.WaitFor("the main menu", menu);
}

// Drawn on the menu's view, which reaches above the window.
sPicture MenuButton(PlayThroughPlayer& player, const char* id) {
    return player.Layout().WidgetPicture("gui/mainmenu.gui", id, {0, -DemoLayout::kScreenTop});
}

bool PressMenuButton(PlayThroughPlayer& player, const char* what, const char* id) {
    const sPicture button = MenuButton(player, id);
    if (!player.WaitFor(what, player.Showing(button))) return false;
    player.Click(button.at.Centre());
    return true;
}

// A first start asks for the player's name: its OK button waits disabled
// until a name is typed, and makes the profile.
bool EnterTheName(PlayThroughPlayer& player) {
    const DemoLayout& data = player.Layout();
    const sPicture disabled =
        data.WidgetPicture("gui/mainmenu.gui", "new_profile_menu_ok_button", {0, -DemoLayout::kScreenTop}, "disabled");
    if (!player.WaitFor("the name screen", player.Showing(disabled))) return false;
    player.SetStep("the name typed");
    if (!player.Type(kProfileName)) return false;
    return PressMenuButton(player, "the name screen's OK taking the name", "new_profile_menu_ok_button");
}

// A new game asks for the difficulty, casual checked.
bool StartNewGame(PlayThroughPlayer& player) {
    player.SetStep("new game from the menu");
    return EnterTheName(player) && PressMenuButton(player, "the main menu's play", "main_menu_play_button") &&
           PressMenuButton(player, "the difficulty screen's OK", "difficulty_menu_ok_button");
}

bool ContinueGame(PlayThroughPlayer& player) {
    player.SetStep("continue from the menu");
    return PressMenuButton(player, "the main menu's play", "main_menu_play_button") &&
           PressMenuButton(player, "the continue button", "play_continue_menu_continue_button");
}

bool SkipIntroToTheShore(PlayThroughPlayer& player) {
    const sPicture skip =
        player.Layout().WidgetPicture("gui/cutscene.gui", "skip_button", {0, -DemoLayout::kScreenTop});
    if (!player.WaitFor("the intro's skip button", player.Showing(skip))) return false;
    player.Click(skip.at.Centre());
    return player.WaitFor("the shore", ShowsWorld(player, "shore"));
}

bool TakeTheKey(PlayThroughPlayer& player) {
    const DemoLayout& data = player.Layout();
    // The greeting at the bottom goes at a click and lets the HUD show; a
    // click on the key while it is up only dismisses it.
    const sPoint key = data.Entity("shore", "key");
    player.Click(key);
    if (!player.WaitFor("the greeting gone", HudShown(player))) return false;
    player.Click(key);
    return player.WaitFor("the key in the inventory",
                          PlayThroughPlayer::All({player.Showing(InFirstSlot(data, "key")),
                                                  player.NotShowing(data.EntityPicture("shore", "key"))}));
}

bool OpenTheCellarDoorWithTheKey(PlayThroughPlayer& player) {
    const DemoLayout& data = player.Layout();
    const auto opened = PlayThroughPlayer::All({ShowsWorld(player, "shore"), HudShown(player),
                                                player.Showing(data.EntityPicture("shore", "cellar_door", "open")),
                                                player.NotShowing(data.EntityPicture("shore", "cellar_door")),
                                                player.NotShowing(InFirstSlot(data, "key"))});
    // A drag the game missed leaves the key in its slot and the door shut:
    // a player drags it again.
    const auto keyStillInItsSlot = PlayThroughPlayer::All(
        {player.Showing(InFirstSlot(data, "key")), player.Showing(data.EntityPicture("shore", "cellar_door"))});
    for (int attempt = 0; attempt < kDragAttempts; ++attempt) {
        player.Drag(data.InventorySlot(0, "key").Centre(), data.Entity("shore", "cellar_door"));
        if (player.WaitFor("the door opened by the key", opened, kDragBound)) return true;
        if (!player.WaitFor("the key back in its slot after a missed drag", keyStillInItsSlot,
                            std::chrono::seconds(0)))
            return player.WaitFor("the door opened by the key", opened);
    }
    return false;
}

bool WalkIntoTheCellar(PlayThroughPlayer& player) {
    player.Click(player.Layout().Entity("shore", "cellar_door"));
    // The first visit's monologue covers part of the cellar until it ends,
    // in game time: on a loaded machine that takes a while longer.
    return player.WaitFor("the cellar after the first visit's monologue",
                          PlayThroughPlayer::All({ShowsWorld(player, "cellar"), HudShown(player)}), kMonologueBound);
}

bool SaveAndLeaveToTheMainMenu(PlayThroughPlayer& player) {
    const DemoLayout& data = player.Layout();
    player.Click(data.Widget("gui/gui.gui", "menu_button", data.HudLeftPanel()).Centre());
    const sPicture exit = data.WidgetPicture("gui/dialog_ingame_menu.gui", "dialog_menu_exit_button",
                                             data.Dialog("gui/dialog_ingame_menu.gui", "dialog_menu_background"));
    if (!player.WaitFor("the in-game menu", player.Showing(exit))) return false;
    player.Click(exit.at.Centre());
    const sPicture yes = data.WidgetPicture("gui/dialog.gui", "dialog_small_yes_button",
                                            data.Dialog("gui/dialog.gui", "dialog_small_background"));
    if (!player.WaitFor("the question whether to leave", player.Showing(yes))) return false;
    player.Click(yes.at.Centre());
    return player.WaitFor("the main menu after game play", MenuWorldShown(player));
}

// The extras' play lies where the main menu's extras were clicked: the
// pointer moves off it so that it shows its resting look, told from the
// closed one above and below its long words.
bool PlayTheBonusChapter(PlayThroughPlayer& player) {
    player.SetStep("the bonus chapter from the extras");
    if (!PressMenuButton(player, "the main menu's extras", "main_menu_extras_button")) return false;
    player.PointAt({0, DemoLayout::kWindowHeight / 2});
    const sPicture play = MenuButton(player, "extras_menu_play_button");
    const sRect at = play.at;
    const float band = at.h / 4;
    if (!player.WaitFor("the extras' play, open",
                        PlayThroughPlayer::All({player.Showing(play, {at.x, at.y, at.w, band}),
                                                player.Showing(play, {at.x, at.y + at.h - band, at.w, band})})))
        return false;
    player.Click(at.Centre());
    return PressMenuButton(player, "the bonus chapter's difficulty", "difficulty_menu_ok_button") &&
           player.WaitFor("the lighthouse",
                          PlayThroughPlayer::All({ShowsWorld(player, "lighthouse"), HudShown(player)}));
}

// The bonus chapter's map marks the lighthouse, where the player stands;
// its close button leads back to the lighthouse.
bool OpenAndCloseTheBonusChaptersMap(PlayThroughPlayer& player) {
    const DemoLayout& data = player.Layout();
    constexpr char kMap[] = "gui/map_ce.gui";
    player.Click(data.Widget("gui/gui.gui", "map_button", data.HudLeftPanel()).Centre());
    const Condition open =
        PlayThroughPlayer::All({player.Showing(data.WidgetPicture(kMap, "map_legend")),
                                player.Showing(data.WidgetPicture(kMap, "map_you_are_here_lighthouse"))});
    if (!player.WaitFor("the bonus chapter's map at the lighthouse", open)) return false;
    player.Click(data.Widget(kMap, "map_close_button").Centre());
    return player.WaitFor("the lighthouse after the map",
                          PlayThroughPlayer::All({ShowsWorld(player, "lighthouse"), HudShown(player)}));
}

const std::vector<Step>& NewGameToTheSave() {
    static const std::vector<Step> steps = {
        ReachMenu, StartNewGame, SkipIntroToTheShore, TakeTheKey, OpenAndCloseTheChest, DragTheDriftwood,
        EnterTheAttic, FindTheAtticsItems, LeaveTheAttic, EnterTheGarden, FillTheGardensSilhouettes, LeaveTheGarden,
        OpenTheCellarDoorWithTheKey, WalkIntoTheCellar,
        // The hint's recharge runs on while the shelf and the tiles are played.
        AskForAHintAndSeeItRecharge, EmptyTheShelf, SolveTheTiles, TravelToTheShoreByTheMap,
        ThrowTheCoinsIntoTheWell, ReadStoryOneInTheJournal, HintRecharged, SaveAndLeaveToTheMainMenu,
        QuitThroughTheMainMenu};
    return steps;
}

const std::vector<Step>& ContinueFromTheSave() {
    static const std::vector<Step> steps = {ReachMenu, ContinueGame, OnTheShoreAsSaved, ReadStoryOneInTheJournal,
                                            SaveAndLeaveToTheMainMenu};
    return steps;
}

const std::vector<Step>& ContinueToTheEnd() {
    static const std::vector<Step> steps = {
        ContinueGame, OnTheShoreAsSaved, TravelToTheCellarByTheMap, TakeTheCrystalAndLetItCharge,
        PressTheChargedAbilityButton, OpenTheGlyphWall, TakeTheMedalPiece, WalkAwayFromTheChaptersEnd, PlayTheBonusChapter,
        OpenAndCloseTheBonusChaptersMap, SaveAndLeaveToTheMainMenu, QuitThroughTheMainMenu};
    return steps;
}

}  // namespace playthrough::route
