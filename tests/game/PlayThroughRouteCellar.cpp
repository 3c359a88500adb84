#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/game/PlayThroughRoute.h"

// The route's second half: from the cellar through the shelf, the tiles, the
// map, the well and the journal to the save, the program's end through the
// main menu and the continue, and the continued game's way to the end.
namespace playthrough::route {

namespace {

constexpr char kGui[] = "gui/gui.gui";
constexpr char kShelfItems[] = "gui/shelf_items.gui";
constexpr char kInventoryItems[] = "gui/inventory_items.gui";
constexpr char kMap[] = "gui/map.gui";
constexpr char kBook[] = "gui/book.gui";
constexpr char kBubble[] = "gui/bubble.gui";
// Where the script puts the top-left corner of the chapter's end's bubble.
constexpr float kEndBubbleX = 380, kEndBubbleY = 10;
// How far right of that corner a click on the bubble's top edge lands.
constexpr float kBubbleClickRight = 200;
// A quarter of the hint's recharge shows within seconds of game time; all
// of it takes longer than the rest of the route on a loaded machine.
constexpr auto kRechargeBound = std::chrono::seconds(240);
// A point at the top of the play area, where the cellar has nothing to click.
constexpr float kAboveTheScene = 20;

// Each tile turns a quarter at a click: four clicks bring it round.
constexpr int kTurnsAround = 4;
// The hint's needle read back in tenths.
constexpr int kChargeSteps = 10;

// Where the HUD's bars show their items: the centre panel.
sRect CentrePanel(const DemoLayout& data) {
    const sPoint corner = data.HudCentrePanel();
    const sRect ground = data.Widget(kGui, "inventory_background");
    return {corner.x, corner.y, ground.w, ground.h};
}

// The coins look alike: the inventory's picture of any of them.
sPicture CoinPicture(const DemoLayout& data) {
    for (const std::string& id : data.BarItems(kInventoryItems))
        if (id.ends_with("_coin")) return data.WidgetPicture(kInventoryItems, id);
    throw std::runtime_error("no coin in " + std::string(kInventoryItems));
}

// `picture` shows in the HUD's centre panel a number of times that
// `wanted` accepts; the number goes to `count` when one is given.
Condition TimesInTheBar(PlayThroughPlayer& player, const sPicture& picture, std::function<bool(size_t)> wanted,
                        size_t* count = nullptr) {
    auto found = std::make_shared<std::vector<sPoint>>();
    Condition finding = player.Finding(picture, CentrePanel(player.Layout()), found.get());
    return [finding, found, wanted, count](const sFrame& frame) {
        finding(frame);
        if (count != nullptr) *count = found->size();
        return wanted(found->size());
    };
}

std::function<bool(size_t)> Exactly(size_t expected) {
    return [expected](size_t times) { return times == expected; };
}

sPicture HintNeedle(const DemoLayout& data) { return data.WidgetPicture(kGui, "hint_needle", data.HudRightPanel()); }
sPicture HintLight(const DemoLayout& data) {
    return data.WidgetPicture(kGui, "hint_active_light", data.HudRightPanel());
}

// The hint's charge the HUD shows, in tenths: how far the needle reaches.
int ChargeShown(PlayThroughPlayer& player, const sFrame& frame) {
    const sPicture needle = HintNeedle(player.Layout());
    const float step = needle.at.w / kChargeSteps;
    int tenths = 0;
    while (tenths < kChargeSteps &&
           player.Showing(needle, {needle.at.x + step * static_cast<float>(tenths), needle.at.y, step,
                                   needle.at.h})(frame))
        ++tenths;
    return tenths;
}

Condition ChargeBetween(PlayThroughPlayer& player, int least, int most) {
    return [&player, least, most](const sFrame& frame) {
        const int tenths = ChargeShown(player, frame);
        return tenths >= least && tenths <= most;
    };
}

}  // namespace

bool AskForAHintAndSeeItRecharge(PlayThroughPlayer& player) {
    const DemoLayout& data = player.Layout();
    if (!player.WaitFor("the hint ready", player.Showing(HintLight(data)))) return false;
    player.Click(data.Widget(kGui, "hint_button", data.HudRightPanel()).Centre());
    return player.WaitFor("the hint's needle emptied",
                          PlayThroughPlayer::All({ChargeBetween(player, 0, 1), player.NotShowing(HintLight(data))})) &&
           player.WaitFor("the hint's needle refilling", ChargeBetween(player, 2, kChargeSteps - 1));
}

bool HintRecharged(PlayThroughPlayer& player) {
    return player.WaitFor("the hint recharged",
                          PlayThroughPlayer::All({ChargeBetween(player, kChargeSteps, kChargeSteps),
                                                  player.Showing(HintLight(player.Layout()))}),
                          kRechargeBound);
}

// Each item in the bar dragged onto its own place on the shelf, where it
// then shows; the emptied bar leaves a coin, taken into the inventory.
bool EmptyTheShelf(PlayThroughPlayer& player) {
    const DemoLayout& data = player.Layout();
    size_t coins = 0;
    if (!player.WaitFor("the coins before the shelf",
                        PlayThroughPlayer::All({HudShown(player), TimesInTheBar(player, CoinPicture(data),
                                                                                [](size_t) { return true; }, &coins)})))
        return false;
    player.Click(data.Entity("cellar", "cellar_cabinet"));
    if (!player.WaitFor("the shelf", ShowsWorld(player, "shelf"))) return false;
    const sRect bar = CentrePanel(data);
    std::vector<std::string> left = data.BarItems(kShelfItems);
    while (!left.empty()) {
        std::string item;
        sPoint from;
        const auto anyInTheBar = [&](const sFrame& frame) {
            std::vector<sPoint> found;
            for (const std::string& id : left)
                if (player.Finding(data.WidgetPicture(kShelfItems, id), bar, &found)(frame)) {
                    item = id, from = found.front();
                    return true;
                }
            return false;
        };
        if (!player.WaitFor("an item in the shelf's bar", anyInTheBar)) return false;
        // "shelf_anchor" belongs on "shelf_place_anchor".
        const std::string place = "shelf_place_" + item.substr(item.find('_') + 1);
        player.Drag(from, data.Entity("shelf", place));
        if (!player.WaitFor(item + " in its place",
                            PlayThroughPlayer::All({player.Showing(data.EntityPicture("shelf", item)),
                                                    TimesInTheBar(player, data.WidgetPicture(kShelfItems, item),
                                                                  Exactly(0))})))
            return false;
        std::erase(left, item);
    }
    const sPicture coin = data.EntityPicture("shelf", "shelf_coin");
    if (!player.WaitFor("the shelf's coin", player.Showing(coin))) return false;
    // The inventory, hidden while the shelf's bar showed, comes back with the
    // coin beside those of the other scenes.
    if (!player.ClickUntilTaken("the coin in the inventory", data.Entity("shelf", "shelf_coin"), coin,
                                TimesInTheBar(player, CoinPicture(data), Exactly(coins + 1))))
        return false;
    player.Click(data.Entity("shelf", "shelf_arrow_back"));
    return player.WaitFor("the cellar again", PlayThroughPlayer::All({ShowsWorld(player, "cellar"), HudShown(player)}));
}

// Each tile clicked until it stands upright, read back from the window: the
// tile's picture turned by quarters until one matches; the last one upright
// ends the puzzle in the cellar.
bool SolveTheTiles(PlayThroughPlayer& player) {
    const DemoLayout& data = player.Layout();
    player.Click(data.Entity("cellar", "tiles_entry"));
    // The switch's fade over: a click during it goes nowhere.
    const Condition tiles =
        PlayThroughPlayer::All({PlayThroughPlayer::Steady(data.PlayArea()), ShowsWorld(player, "tiles")});
    if (!player.WaitFor("the tiles", tiles)) return false;
    const Condition cellar = ShowsWorld(player, "cellar");
    for (const std::string& tile : data.EntityIDs("tiles")) {
        if (!tile.starts_with("tile_")) continue;
        sPicture picture = data.EntityPicture("tiles", tile);
        int turns = -1;
        const auto readTurns = [&](const sFrame& frame) {
            for (turns = 0; turns < kTurnsAround; ++turns) {
                picture.quarterTurns = turns;
                if (player.Showing(picture)(frame)) return true;
            }
            turns = -1;
            return cellar(frame);
        };
        for (int clicks = 0;; ++clicks) {
            if (!player.WaitFor(tile + "'s turn", readTurns)) return false;
            if (turns <= 0) break;
            if (clicks == kTurnsAround) return false;
            player.Click(data.Entity("tiles", tile));
            picture.quarterTurns = turns;
            if (!player.WaitFor(tile + " turned", player.NotShowing(picture))) return false;
        }
    }
    return player.WaitFor("the cellar after the tiles",
                          PlayThroughPlayer::All({cellar, HudShown(player),
                                                  player.Showing(data.EntityPicture("cellar", "crystal"))}));
}

// The ability's three buttons share one picture and differ in their words
// only; the charge and the activation hide them behind their animations.
sPicture AbilityButton(const DemoLayout& data) {
    return data.WidgetPicture(kGui, "ability_charged_button", data.HudCentrePanel());
}

// The ability's button with other words on it than `before` showed: above
// and below the words as then, between them changed. The charge's and the
// activation's pictures, an item flying in and a lit or pressed look all
// change it above and below the words too. These persist where the phases
// between them may pass unseen between two looks on a busy machine.
Condition WordsChanged(PlayThroughPlayer& player, const sPicture& button, const sFrame* before) {
    const sRect at = button.at;
    const float band = at.h / 4;
    return PlayThroughPlayer::All({player.Showing(button), PlayThroughPlayer::Like(before, {at.x, at.y, at.w, band}),
                                   PlayThroughPlayer::Like(before, {at.x, at.y + at.h - band, at.w, band}),
                                   PlayThroughPlayer::Unlike(before, {at.x, at.y + band, at.w, at.h - 2 * band})});
}

bool TakeTheCrystalAndLetItCharge(PlayThroughPlayer& player) {
    const DemoLayout& data = player.Layout();
    const sPicture button = AbilityButton(data);
    const sPoint crystal = data.Entity("cellar", "crystal");
    // The pointer away from the button while its look at rest is noted.
    player.PointAt(crystal);
    sFrame atRest;
    if (!player.WaitFor("the ability's button at rest",
                        PlayThroughPlayer::All({player.Showing(button), PlayThroughPlayer::Noting(&atRest)})))
        return false;
    // A click while the tiles' message is up only dismisses it; one where
    // the crystal was does nothing. Taken, it flies into the ability's
    // button, which no longer looks as at rest.
    return player.ClickUntilTaken("the crystal taken", crystal, data.EntityPicture("cellar", "crystal"),
                                  PlayThroughPlayer::Unlike(&atRest, button.at)) &&
           player.WaitFor("the ability charged", WordsChanged(player, button, &atRest));
}

bool PressTheChargedAbilityButton(PlayThroughPlayer& player) {
    const DemoLayout& data = player.Layout();
    const sPicture button = AbilityButton(data);
    sFrame charged;
    if (!player.WaitFor("the charged button",
                        PlayThroughPlayer::All({player.Showing(button), PlayThroughPlayer::Noting(&charged)})))
        return false;
    player.Click(button.at.Centre());
    // Off the bar, so that the buttons show their resting look.
    player.PointAt({DemoLayout::kWindowWidth / 2, kAboveTheScene});
    return player.WaitFor("the ability's active button", WordsChanged(player, button, &charged));
}

bool OpenTheGlyphWall(PlayThroughPlayer& player) {
    const DemoLayout& data = player.Layout();
    player.Click(data.Entity("cellar", "glyph_wall"));
    return player.WaitFor("the glyph wall open",
                          PlayThroughPlayer::All({player.NotShowing(data.EntityPicture("cellar", "glyph_wall")),
                                                  player.Showing(data.EntityPicture("cellar", "medal_02_green"))}));
}

// The journal shows nothing of the piece's arrival: it is taken once it
// stays away.
bool TakeTheMedalPiece(PlayThroughPlayer& player) {
    const DemoLayout& data = player.Layout();
    return player.ClickUntilTaken("the medal piece taken", data.Entity("cellar", "medal_02_green"),
                                  data.EntityPicture("cellar", "medal_02_green"));
}

namespace {

// The journal opened from the HUD at a story, which shows its title and the
// medal pieces given, then closed again.
bool ReadStoryInTheJournal(PlayThroughPlayer& player, const std::string& story,
                           const std::vector<std::string>& medals) {
    const DemoLayout& data = player.Layout();
    const sPicture button = data.WidgetPicture(kGui, "book_button", data.HudCentrePanel());
    if (!player.WaitFor("the journal's button", player.Showing(button))) return false;
    player.Click(button.at.Centre());
    // The journal's pages lie out as the screens do, from above the window.
    const sPoint book = {0, -DemoLayout::kScreenTop};
    const sPicture close = data.WidgetPicture(kBook, "book_close_button", book);
    if (!player.WaitFor("the journal", player.Showing(close))) return false;
    player.Click(data.Widget(kBook, "book_" + story + "_button", book).Centre());
    std::vector<Condition> shown = {player.Showing(data.WidgetPicture(kBook, "book_" + story + "_title", book))};
    for (const std::string& medal : medals)
        shown.push_back(player.Showing(data.WidgetPicture(kBook, "book_" + story + "_medal_" + medal, book)));
    if (!player.WaitFor(story + " with its medal pieces", PlayThroughPlayer::All(shown))) return false;
    player.Click(close.at.Centre());
    return player.WaitFor("the journal closed", PlayThroughPlayer::All({HudShown(player), player.NotShowing(close)}));
}

}  // namespace

bool ReadStoryTwoInTheJournal(PlayThroughPlayer& player) {
    return ReadStoryInTheJournal(player, "story_02", {"green"});
}

namespace {

bool TravelByTheMap(PlayThroughPlayer& player, const std::string& world) {
    const DemoLayout& data = player.Layout();
    player.Click(data.Widget(kGui, "map_button", data.HudLeftPanel()).Centre());
    // A place's choice is a ring around its marker, mostly see-through:
    // the map's legend tells that the map is open.
    if (!player.WaitFor("the map", player.Showing(data.WidgetPicture(kMap, "map_legend")))) return false;
    player.Click(data.Widget(kMap, "map_select_button_" + world).Centre());
    const sPicture travel = data.WidgetPicture(kMap, "map_screen_button_" + world);
    if (!player.WaitFor("the map's way to the " + world, player.Showing(travel))) return false;
    player.Click(travel.at.Centre());
    return player.WaitFor("the " + world + " by the map",
                          PlayThroughPlayer::All({ShowsWorld(player, world.c_str()), HudShown(player)}));
}

}  // namespace

bool TravelToTheShoreByTheMap(PlayThroughPlayer& player) { return TravelByTheMap(player, "shore"); }

bool TravelToTheCellarByTheMap(PlayThroughPlayer& player) { return TravelByTheMap(player, "cellar"); }

// Every coin in the inventory dragged onto the wishing well, which takes it.
bool ThrowTheCoinsIntoTheWell(PlayThroughPlayer& player) {
    const DemoLayout& data = player.Layout();
    const sPicture coin = CoinPicture(data);
    std::vector<sPoint> coins;
    if (!player.WaitFor("the coins in the inventory", player.Finding(coin, CentrePanel(data), &coins))) return false;
    for (size_t left = coins.size(); left > 0; --left) {
        player.Drag(coins.front(), data.Entity("shore", "wishing_well"));
        // The coins left move up one slot each. One the well did not take
        // is missing from the bar only while it flies back.
        size_t shown = 0;
        if (!player.WaitFor("a coin thrown into the well",
                            PlayThroughPlayer::Lasting(TimesInTheBar(player, coin, Exactly(left - 1), &shown))))
            return false;
        if (shown > 0 && !player.WaitFor("the coins left", player.Finding(coin, CentrePanel(data), &coins)))
            return false;
    }
    return true;
}

bool ReadStoryOneInTheJournal(PlayThroughPlayer& player) {
    return ReadStoryInTheJournal(player, "story_01", {"green", "silver", "gold"});
}

bool OnTheShoreAsSaved(PlayThroughPlayer& player) {
    const DemoLayout& data = player.Layout();
    return player.WaitFor("the shore as it was saved",
                          PlayThroughPlayer::All({ShowsWorld(player, "shore"), HudShown(player),
                                                  TimesInTheBar(player, CoinPicture(data), Exactly(0)),
                                                  player.NotShowing(InFirstSlot(data, "key"))})) &&
           HintRecharged(player);
}

namespace {

constexpr char kIngameMenu[] = "gui/dialog_ingame_menu.gui";

// The bubble stands at the top, right of the notices that slide in at the
// left: its top-left corner where the script puts it.
sPicture EndBubbleCorner(PlayThroughPlayer& player) {
    return player.Layout().WidgetPicture(kBubble, "top_left", {kEndBubbleX, kEndBubbleY});
}

// Along the bubble's top edge, clear of the corner the pointer would cover.
sPoint OnTheEndBubble(const sPicture& corner) { return {corner.at.x + kBubbleClickRight, corner.at.Centre().y}; }

// The bubble standing, seen over a row of looks: by then a continued
// game's opening fade is over, and a bubble restored closing, gone within
// a fraction of a second, never gets there.
bool EndTold(PlayThroughPlayer& player, const std::string& told, const sPicture& corner) {
    return player.WaitFor(told, PlayThroughPlayer::Lasting(player.Showing(corner)));
}

// Told, the bubble is clicked, or walked away from by a click on `way`,
// until it goes: the tail of a continued game's opening fade may take a
// click.
bool EndTheChapter(PlayThroughPlayer& player, const std::string& told, const sPoint* way) {
    const sPicture corner = EndBubbleCorner(player);
    return EndTold(player, told, corner) &&
           player.ClickUntil(way ? "the end's bubble walked away from" : "the end's bubble clicked",
                             way ? *way : OnTheEndBubble(corner), player.NotShowing(corner));
}

Condition MainMenuShown(PlayThroughPlayer& player) {
    return PlayThroughPlayer::All(
        {MenuWorldShown(player), player.Showing(MenuButton(player, "main_menu_play_button"))});
}

// A chapter ended before goes back to the main menu without its news.
bool EndTheChapterAgain(PlayThroughPlayer& player, const sPoint* way) {
    return EndTheChapter(player, "the chapter's end told again", way) &&
           player.WaitFor("the main menu after the end", MainMenuShown(player));
}

// The chapter's first end: the menu tells that the extras are open; its OK
// leads to the main menu.
bool TheNewsOfTheExtrasAccepted(PlayThroughPlayer& player) {
    return PressMenuButton(player, "the menu's news of the extras", "ce_available_menu_ok_button") &&
           player.WaitFor("the main menu after the news", MainMenuShown(player));
}

sPicture IngameMenuButton(const DemoLayout& data, const char* id) {
    return data.WidgetPicture(kIngameMenu, id, data.Dialog(kIngameMenu, "dialog_menu_background"));
}

}  // namespace

// The player does not click the bubble but walks up the cellar's arrow,
// which ends the chapter all the same.
bool WalkAwayFromTheChaptersEnd(PlayThroughPlayer& player) {
    const sPoint arrow = player.Layout().Entity("cellar", "cellar_arrow_back");
    return EndTheChapter(player, "the chapter's end told", &arrow) && TheNewsOfTheExtrasAccepted(player);
}

bool ClickTheChaptersEnd(PlayThroughPlayer& player) {
    return EndTheChapter(player, "the chapter's end told", nullptr) && TheNewsOfTheExtrasAccepted(player);
}

bool ClickTheChaptersEndAgain(PlayThroughPlayer& player) { return EndTheChapterAgain(player, nullptr); }

bool WalkDownFromTheChaptersEndAgain(PlayThroughPlayer& player) {
    const sPoint door = player.Layout().Entity("shore", "cellar_door");
    return EndTheChapterAgain(player, &door);
}

// One click: `atOnce` follows the one that begins the bubble's close.
bool ClickTheChaptersEndAndAtOnce(PlayThroughPlayer& player, const std::function<void()>& atOnce) {
    const sPicture corner = EndBubbleCorner(player);
    if (!EndTold(player, "the chapter's end told", corner)) return false;
    player.Click(OnTheEndBubble(corner));
    atOnce();
    return true;
}

bool InGameMenuShown(PlayThroughPlayer& player) {
    return player.WaitFor("the in-game menu",
                          player.Showing(IngameMenuButton(player.Layout(), "dialog_menu_continue_button")));
}

bool EndTheChapterFromTheInGameMenu(PlayThroughPlayer& player) {
    if (!InGameMenuShown(player)) return false;
    player.Click(IngameMenuButton(player.Layout(), "dialog_menu_continue_button").at.Centre());
    return TheNewsOfTheExtrasAccepted(player);
}

bool QuitThroughTheMainMenu(PlayThroughPlayer& player) {
    player.SetStep("quit through the main menu");
    return PressMenuButton(player, "the main menu's exit", "main_menu_exit_button") &&
           PressMenuButton(player, "the question whether to quit", "exit_menu_exit_button") &&
           player.WaitForTheEnd("the program's end");
}

}  // namespace playthrough::route
