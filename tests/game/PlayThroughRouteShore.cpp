#include <algorithm>
#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "tests/game/PlayThroughRoute.h"

namespace playthrough::route {

namespace {

constexpr char kGardenBar[] = "gui/garden_items.gui";
// The attic's drawer hides the list's red items until it is opened; the
// coin can be taken once the list is empty.
constexpr char kAtticDrawer[] = "attic_drawer";
constexpr char kAtticCoin[] = "attic_coin";
constexpr char kGardenCoin[] = "garden_coin";
// The inventory holds the key, then the coins in the order they came.
constexpr int kAtticCoinSlot = 1, kGardenCoinSlot = 2;
// The attic's rounds end at each find and each change of the list, a few
// after a while without either: its ten names take far fewer.
constexpr int kAtticRounds = 40;
constexpr auto kPatience = std::chrono::seconds(3);
// Time enough for a taken coin to fly into the inventory and the scene's
// list to give way to it.
constexpr auto kCoinFlight = std::chrono::seconds(10);
// A change of the list shows at a few of these points at least.
constexpr int kChangeSamplesAcross = 48, kChangeSamplesDown = 12;

// Clicks `entity` of `world` until it is taken: its picture there gone and
// `arrived` showing it where it went.
bool ClickAway(PlayThroughPlayer& player, const std::string& what, const char* world, const std::string& entity,
               const Condition& arrived) {
    const DemoLayout& data = player.Layout();
    return player.ClickUntilTaken(what, data.Entity(world, entity), data.EntityPicture(world, entity), arrived);
}

bool ClickInto(PlayThroughPlayer& player, const char* world, const char* entity, const char* into) {
    player.Click(player.Layout().Entity(world, entity));
    return player.WaitFor(std::string("the ") + into + " through the " + world + "'s " + entity,
                          PlayThroughPlayer::All({ShowsWorld(player, into), HudShown(player)}));
}

}  // namespace

bool OpenAndCloseTheChest(PlayThroughPlayer& player) {
    const DemoLayout& data = player.Layout();
    // The lid and the journal cover too much of the chest's inside for it
    // to count as shown; the lid tells the close-up.
    const sPicture closeUp = data.EntityPicture("chest", "chest_lid");
    player.Click(data.Entity("shore", "shore_chest"));
    if (!player.WaitFor(
            "the chest's close-up",
            PlayThroughPlayer::All({player.Showing(closeUp), player.Showing(data.EntityPicture("chest", "journal"))})))
        return false;
    // The journal becomes the HUD's journal button.
    const sPicture book = data.WidgetPicture("gui/gui.gui", "book_button", data.HudCentrePanel());
    if (!ClickAway(player, "the journal taken from the chest", "chest", "journal",
                   PlayThroughPlayer::All({player.Showing(closeUp), player.Showing(book)})))
        return false;
    player.Click(data.Entity("chest", "chest_lid"));
    return player.WaitFor("the close-up closed by its lid",
                          PlayThroughPlayer::All({player.NotShowing(closeUp), ShowsWorld(player, "shore")}));
}

bool DragTheDriftwood(PlayThroughPlayer& player) {
    const DemoLayout& data = player.Layout();
    const sPicture before = data.EntityPicture("shore", "driftwood");
    const sPoint from = data.Entity("shore", "driftwood");
    // Half its length further along the sand, where the key lay.
    const float shift = before.at.w / 2;
    player.Drag(from, {from.x - shift, from.y});
    sPicture after = before;
    after.at.x -= shift;
    // The part of its old place the log no longer covers shows the sand.
    const sRect left{after.at.x + after.at.w, before.at.y, shift, before.at.h};
    return player.WaitFor("the driftwood where it was dropped",
                          PlayThroughPlayer::All({player.Showing(after), player.NotShowing(before, left)}));
}

bool EnterTheAttic(PlayThroughPlayer& player) { return ClickInto(player, "shore", "attic_hatch", "attic"); }

namespace {

// A window area read at a grid of points, to tell when it changes.
std::vector<uint32_t> Samples(const sFrame& frame, sRect area) {
    std::vector<uint32_t> samples;
    const float scaleX = static_cast<float>(frame.width) / DemoLayout::kWindowWidth;
    const float scaleY = static_cast<float>(frame.height) / DemoLayout::kWindowHeight;
    for (int row = 0; row < kChangeSamplesDown; ++row)
        for (int column = 0; column < kChangeSamplesAcross; ++column) {
            const int x = static_cast<int>(scaleX * (area.x + area.w * (column + 0.5f) / kChangeSamplesAcross));
            const int y = static_cast<int>(scaleY * (area.y + area.h * (row + 0.5f) / kChangeSamplesDown));
            samples.push_back(
                x < frame.width && y < frame.height
                    ? frame.pixels[static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(x)]
                    : 0);
        }
    return samples;
}

bool Differ(const std::vector<uint32_t>& before, const std::vector<uint32_t>& now) {
    size_t changed = 0;
    for (size_t i = 0; i < before.size() && i < now.size(); ++i)
        if (before[i] != now[i]) ++changed;
    return changed > before.size() / 50;
}

}  // namespace

// A player reads the names off the list. Here every object that may be
// listed is clicked in each round where it shows, with the drawer and the
// coin: the listed ones and the opened drawer fade, the others only take
// the click. A round ends when one of them goes or the list changes (a
// found name goes, a new one comes), and, as a player clicks again when
// nothing happened, after a while without either: the coin can be taken
// only a moment after the last name went. A look without an object only
// ends a round: a lightning flash or a glint star hides one for a look, and
// it is clicked again once it shows; one found shows no more.
bool FindTheAtticsItems(PlayThroughPlayer& player) {
    const DemoLayout& data = player.Layout();
    std::vector<std::string> objects = data.HiddenObjects("attic");
    objects.push_back(kAtticDrawer);
    objects.push_back(kAtticCoin);
    std::vector<sPicture> pictures;
    for (const std::string& id : objects) pictures.push_back(data.EntityPicture("attic", id));
    const sRect list = data.Widget("gui/gui.gui", "hog_background", data.HudCentrePanel());
    const sPicture coin = data.EntityPicture("attic", kAtticCoin);
    const Condition coinTaken = player.Taken(coin, player.Showing(InInventorySlot(data, kAtticCoinSlot, kAtticCoin)));
    for (int round = 0; round < kAtticRounds; ++round) {
        // Red items wait unseen in the closed drawer.
        std::vector<size_t> clicked;
        std::vector<uint32_t> listed;
        bool taken = false;
        if (!player.WaitFor("a look at the attic", [&](const sFrame& frame) {
                for (size_t i = 0; i < objects.size(); ++i)
                    if (player.Showing(pictures[i])(frame)) clicked.push_back(i);
                listed = Samples(frame, list);
                taken = coinTaken(frame);
                return true;
            }))
            return false;
        // A round may end on another item's going before the coin clicked
        // with it has flown: the coin then shows in the inventory.
        if (taken) return player.WaitFor("the attic's coin in the inventory", HudShown(player));
        for (const size_t i : clicked) player.Click(data.Entity("attic", objects[i]));
        bool coinGone = false;
        player.WaitFor(
            "one of the attic's clicked items found",
            [&](const sFrame& frame) {
                bool gone = false;
                for (const size_t i : clicked)
                    if (!player.Showing(pictures[i])(frame)) {
                        gone = true;
                        coinGone = coinGone || objects[i] == kAtticCoin;
                    }
                return gone || Differ(listed, Samples(frame, list));
            },
            kPatience);
        // A coin clicked before it could be taken stays, whatever hid it
        // for a look: the next round clicks it again.
        if (coinGone && player.WaitFor("the attic's coin in the inventory",
                                       PlayThroughPlayer::All({HudShown(player), coinTaken}), kCoinFlight))
            return true;
    }
    player.SetStep("the attic's list never emptied");
    return false;
}

bool LeaveTheAttic(PlayThroughPlayer& player) { return ClickInto(player, "attic", "attic_arrow_back", "shore"); }

bool EnterTheGarden(PlayThroughPlayer& player) { return ClickInto(player, "shore", "garden_gate", "garden"); }

// The bar shows its first items' silhouettes; a delivered item's slot
// takes the first of those waiting. The objects whose silhouettes show are
// found together and fly into their slots at once, then each is dragged
// onto its bed.
bool FillTheGardensSilhouettes(PlayThroughPlayer& player) {
    const DemoLayout& data = player.Layout();
    const std::vector<std::string> items = data.BarItems(kGardenBar);
    const size_t shown = std::min(items.size(), static_cast<size_t>(DemoLayout::SpiritSlots()));
    std::vector<std::string> slots(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(shown));
    std::deque<std::string> waiting(items.begin() + static_cast<std::ptrdiff_t>(shown), items.end());
    const auto object = [&](size_t slot, const std::string& item) {
        return data.WidgetPicture(kGardenBar, item, data.SpiritSlot(static_cast<int>(slot)));
    };
    while (std::any_of(slots.begin(), slots.end(), [](const std::string& item) { return !item.empty(); })) {
        std::vector<std::pair<size_t, std::string>> batch;
        std::vector<Condition> silhouettes, arrived;
        for (size_t slot = 0; slot < slots.size(); ++slot) {
            if (slots[slot].empty()) continue;
            batch.emplace_back(slot, slots[slot]);
            silhouettes.push_back(player.Showing(
                data.WidgetPicture(kGardenBar, slots[slot], data.SpiritSlot(static_cast<int>(slot)), "pressed")));
            arrived.push_back(player.Showing(object(slot, slots[slot])));
            arrived.push_back(player.NotShowing(data.EntityPicture("garden", slots[slot])));
        }
        if (!player.WaitFor("the garden's silhouettes", PlayThroughPlayer::All(silhouettes))) return false;
        for (const auto& [slot, item] : batch) player.Click(data.Entity("garden", item));
        if (!player.WaitFor("the garden's objects found into their slots", PlayThroughPlayer::All(arrived)))
            return false;
        for (const auto& [slot, item] : batch) {
            const std::string bed = "garden_bed_" + item.substr(item.find('_') + 1);
            player.Drag(data.Widget(kGardenBar, item, data.SpiritSlot(static_cast<int>(slot))).Centre(),
                        data.Entity("garden", bed));
            // Delivered, it grows on its bed: a drag the game missed
            // leaves the slot empty only while the object flies back.
            if (!player.WaitFor(item + " delivered on its bed",
                                PlayThroughPlayer::All({player.NotShowing(object(slot, item)),
                                                        player.Showing(data.EntityPicture("garden", bed + "_planted"))})))
                return false;
            slots[slot] = waiting.empty() ? "" : waiting.front();
            if (!waiting.empty()) waiting.pop_front();
        }
    }
    const sPicture coin = data.EntityPicture("garden", kGardenCoin);
    if (!player.WaitFor("the filled garden's coin", player.Showing(coin))) return false;
    return ClickAway(player, "the garden's coin in the inventory", "garden", kGardenCoin,
                     PlayThroughPlayer::All(
                         {HudShown(player), player.Showing(InInventorySlot(data, kGardenCoinSlot, kGardenCoin))}));
}

bool LeaveTheGarden(PlayThroughPlayer& player) { return ClickInto(player, "garden", "garden_arrow_back", "shore"); }

}  // namespace playthrough::route
