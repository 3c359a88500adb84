#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Where a player finds things on the demo's screens, read from the demo's
// own data (the .gui layouts, the worlds, prototypes and models), so that a
// moved button or entity moves the click with it. Everything is in window
// pixels of the 1366 x 854 game window. A missing file or name throws
// std::runtime_error naming it.
namespace playthrough {

struct sPoint {
    float x = 0, y = 0;
};

struct sRect {
    float x = 0, y = 0, w = 0, h = 0;
    sPoint Centre() const { return {x + w / 2, y + h / 2}; }
};

// A piece of a picture file (relative to the data folder) and the window
// rectangle it is drawn at, unscaled.
struct sPicture {
    std::string file;
    float sourceX = 0, sourceY = 0;
    sRect at;
    // Turned clockwise about its middle by this many quarter turns, as an
    // entity whose direction is a multiple of 90 degrees shows it.
    int quarterTurns = 0;
};

class DemoLayout {
public:
    explicit DemoLayout(std::filesystem::path dataFolder);

    static constexpr float kWindowWidth = 1366, kWindowHeight = 854;
    // Screens that lay out a picture 1366 x 939 start this far above the
    // window (cut-scenes, book, loading screens).
    static constexpr float kScreenTop = 85;

    // A button's click rectangle (its parameters) or a sprite's place, as
    // its .gui file gives them, moved by `origin` (the top left corner of
    // the panel or view that holds it).
    sRect Widget(const std::string& gui, const std::string& id, sPoint origin = {}) const;
    // The picture a widget shows (a button's sprite of `look`, "normal" at
    // rest; a sprite itself) where it is drawn.
    sPicture WidgetPicture(const std::string& gui, const std::string& id, sPoint origin = {},
                           const std::string& look = "normal") const;

    // The point of an entity a player clicks: its model's "hint" node, else
    // the middle of its "base" sprite; shifted by the world's camera, or into
    // the close-up's square for a close-up's world.
    sPoint Entity(const std::string& world, const std::string& scriptID) const;
    // A sprite of an entity's model (its "base" by default) where it is drawn.
    sPicture EntityPicture(const std::string& world, const std::string& scriptID,
                           const std::string& sprite = "base") const;
    // The script ids of a world's entities in the order it lists them.
    std::vector<std::string> EntityIDs(const std::string& world) const;
    // The world's backdrop: the base sprite of its first entity.
    sPicture WorldPicture(const std::string& world) const;
    // The script ids of the world's hidden objects, in the world's order.
    std::vector<std::string> HiddenObjects(const std::string& world) const;
    // The items of a hidden-object bar's layout (its buttons), in order.
    std::vector<std::string> BarItems(const std::string& gui) const;

    // The top left corner of a dialog whose ground is the sprite
    // `background` of `gui`: the dialogs stand in the middle of the window.
    sPoint Dialog(const std::string& gui, const std::string& background) const;

    // The HUD of game play: the top left corners of its left and centre
    // panels once they have slid in, the window part above its panels, and
    // the click rectangle of an inventory slot (0 the leftmost) holding `item`,
    // the item's button of the inventory's layout where the HUD puts the slot.
    sPoint HudLeftPanel() const;
    sPoint HudRightPanel() const;
    sPoint HudCentrePanel() const;
    sRect PlayArea() const;
    sRect InventorySlot(int slot, const std::string& item) const;
    // The top left corner of a slot of the spirit scenes' bar, where the
    // item's button of the bar's layout stands; the bar's count of slots.
    sPoint SpiritSlot(int slot) const;
    static int SpiritSlots();

private:
    std::filesystem::path Data;
};

}  // namespace playthrough
