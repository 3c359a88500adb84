/*
 * Answers DemoLayout's questions by reading the demo's XML data with TinyXML afresh on each call:
 * .gui files for widgets, .world files for entities, the prototype catalogue and prototypes for an
 * entity's model, and .model files for its sprites and hint node. Elements are found by tag and id
 * through one depth-first search, and their numeric attributes become window rectangles by adding
 * offsets to an origin. An entity's place goes world, then catalogue, then prototype, then model:
 * the world gives its place and prototype, the prototype's general element names the model, and
 * the world's origin depends on whether a maps worlds list names it as a close-up. A missing file
 * or element throws std::runtime_error naming it.
 */
#include "tests/game/PlayThroughLayout.h"

#include <tinyxml.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "game/hud/OGuiCenter.h"
#include "game/view/OGameViewNook.h"

namespace playthrough {

namespace {

// Where the HUD puts a bar's slot in its sub-panel, which has slid in to
// the centre panel's corner.
sPoint SlotCorner(sPoint panel, const OGuiCenter::sSlotRow& row, int slot) {
    // Slot n's corner lies n steps right of the row's first: with panel.x 100, row.X 20 and Step
    // 50, slot 2 starts at x 220.
    return {panel.x + row.X + row.Step * static_cast<float>(slot), panel.y + row.Y};
}

// Each call parses the file again and hands over the document, which owns every element later
// found in it; a file that is missing or does not parse throws with its path.
std::unique_ptr<TiXmlDocument> Load(const std::filesystem::path& file) {
    auto document = std::make_unique<TiXmlDocument>();
    if (!document->LoadFile(file.string().c_str())) throw std::runtime_error("cannot read " + file.string());
    return document;
}

// A missing attribute, or one that does not read as a number, gives `otherwise` (0 by default), so
// an absent offset simply adds nothing.
float Attribute(const TiXmlElement* element, const char* name, float otherwise = 0) {
    double value = otherwise;
    return element->QueryDoubleAttribute(name, &value) == TIXML_SUCCESS ? static_cast<float>(value) : otherwise;
}

// An absent attribute reads as an empty string, so callers compare and build paths without a null
// check.
std::string Text(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? value : "";
}

// The first element below `parent` (at any depth) named one of `names`
// whose "id" (or `key`) is `id`.
const TiXmlElement* Find(const TiXmlElement* parent, std::initializer_list<const char*> names, const std::string& id,
                         const char* key = "id") {
    // Depth first in document order: each child is tested before its descendants and before its
    // later siblings, so the first match in reading order wins; `parent` itself is never tested.
    for (const TiXmlElement* child = parent->FirstChildElement(); child; child = child->NextSiblingElement()) {
        for (const char* name : names)
            if (child->ValueStr() == name && Text(child, key) == id) return child;
        if (const TiXmlElement* found = Find(child, names, id, key)) return found;
    }
    return nullptr;
}

// Turns a null lookup into a runtime_error reading `what` plus " not found", the text the tests
// search for.
const TiXmlElement* Require(const TiXmlElement* element, const std::string& what) {
    if (!element) throw std::runtime_error(what + " not found");
    return element;
}

// A button's face in one of its looks ("normal", "disabled", ...): its
// last sprite of that id (a ground may lie below it).
const TiXmlElement* FaceSprite(const TiXmlElement* button, const std::string& look) {
    // Only direct sprite children of the button's first data element are looked at and the last of
    // the look wins, so a ground sprite of the same id listed before the face is passed over; null
    // when the look is absent.
    const TiXmlElement* face = nullptr;
    const TiXmlElement* data = button->FirstChildElement("data");
    for (const TiXmlElement* sprite = data ? data->FirstChildElement("sprite") : nullptr; sprite;
         sprite = sprite->NextSiblingElement("sprite"))
        if (Text(sprite, "id") == look) face = sprite;
    return face;
}

// The source corner comes from x and y; the window rectangle is `at` moved by the sprite's
// offsets, with its own w and h. quarterTurns stays 0.
sPicture SpritePicture(const TiXmlElement* sprite, sPoint at) {
    sPicture picture;
    picture.file = Text(sprite, "image");
    picture.sourceX = Attribute(sprite, "x");
    picture.sourceY = Attribute(sprite, "y");
    picture.at = {at.x + Attribute(sprite, "offset_x"), at.y + Attribute(sprite, "offset_y"), Attribute(sprite, "w"),
                  Attribute(sprite, "h")};
    return picture;
}

// Catalogue paths are written either way, some with the data folder ahead.
std::string DataPath(std::string path) {
    // E.g. "data\protos\dumb\sand.xml" becomes "protos/dumb/sand.xml": slashes turned first, then
    // a leading data/ stripped, so both catalogue styles resolve below the data folder.
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.rfind("data/", 0) == 0) path.erase(0, 5);
    return path;
}

}  // namespace

DemoLayout::DemoLayout(std::filesystem::path dataFolder) : Data(std::move(dataFolder)) {}

// A button's place comes from its parameters element alone; a sprite's from its blit plus its
// offset, e.g. blit (10, 20) and offset (2, 3) give (12, 23).
sRect DemoLayout::Widget(const std::string& gui, const std::string& id, sPoint origin) const {
    const auto document = Load(Data / gui);
    const TiXmlElement* element =
        Require(Find(document->RootElement(), {"button", "sprite", "sprite_ex"}, id), gui + " widget " + id);
    if (element->ValueStr() == "button") {
        const TiXmlElement* at = Require(element->FirstChildElement("parameters"), gui + " " + id + " parameters");
        return {origin.x + Attribute(at, "blit_x"), origin.y + Attribute(at, "blit_y"), Attribute(at, "rect_width"),
                Attribute(at, "rect_height")};
    }
    return {origin.x + Attribute(element, "blit_x") + Attribute(element, "offset_x"),
            origin.y + Attribute(element, "blit_y") + Attribute(element, "offset_y"), Attribute(element, "w"),
            Attribute(element, "h")};
}

sPicture DemoLayout::WidgetPicture(const std::string& gui, const std::string& id, sPoint origin,
                                   const std::string& look) const {
    const auto document = Load(Data / gui);
    const TiXmlElement* element =
        Require(Find(document->RootElement(), {"button", "sprite", "sprite_ex"}, id), gui + " widget " + id);
    // A sprite's picture lands where Widget puts it: SpritePicture adds the offsets, the blit is
    // added here.
    if (element->ValueStr() != "button") {
        sPicture picture = SpritePicture(element, origin);
        picture.at.x += Attribute(element, "blit_x");
        picture.at.y += Attribute(element, "blit_y");
        return picture;
    }
    // A button's face is drawn from its click rectangle's corner plus the face sprite's own
    // offsets; the look picks the source, and the place moves only by that sprite's offsets.
    const sRect rect = Widget(gui, id, origin);
    return SpritePicture(Require(FaceSprite(element, look), gui + " " + id + " " + look + " sprite"), {rect.x, rect.y});
}

namespace {

// Keeps the model document alive together with the entity's window position, since callers go on
// searching the model's elements.
struct sPlacedModel {
    std::unique_ptr<TiXmlDocument> model;
    sPoint at;  // the entity's place in the window
};

// A map's worlds lie in maps/, the menu's in the data folder itself.
std::filesystem::path WorldFile(const std::filesystem::path& data, const std::string& world) {
    // The fallback is returned without checking that it exists; Load then throws naming it.
    const std::filesystem::path map = data / "maps" / (world + ".world");
    return std::filesystem::exists(map) ? map : data / (world + ".world");
}

// A map's lists of worlds name the close-ups ("nook") of each location.
bool IsCloseUp(const std::filesystem::path& data, const std::string& world) {
    const std::filesystem::path maps = data / "maps";
    if (!std::filesystem::is_directory(maps)) return false;
    // Every *_worlds.xml under maps/ is loaded on each call; a world is a close-up when a nook
    // element at any depth of any of them carries its id.
    for (const auto& file : std::filesystem::directory_iterator(maps)) {
        const std::string name = file.path().filename().string();
        // Names shorter than the suffix are skipped first, since compare would throw for a start
        // position before the name's beginning.
        if (name.size() < 11 || name.compare(name.size() - 11, 11, "_worlds.xml") != 0) continue;
        if (Find(Load(file.path())->RootElement(), {"nook"}, world)) return true;
    }
    return false;
}

// Where a world's point (0, 0) lies in the window: a close-up's world fills
// the close-up's square; a location is seen from its camera's height, the
// game's default one where the world gives none.
sPoint WorldOrigin(const std::filesystem::path& data, const std::string& world) {
    // A close-up ignores its own parameters. Otherwise, e.g. camera_pos_y 85 gives origin (0,
    // -85), so an entity at y 500 is drawn at 415; a camera of 0, absent or negative falls back to
    // kScreenTop.
    if (IsCloseUp(data, world)) return {OGameViewNook::kPortX, OGameViewNook::kPortY};
    const auto worldFile = Load(WorldFile(data, world));
    const TiXmlElement* parameters = worldFile->RootElement()->FirstChildElement("parameters");
    const float camera = parameters ? Attribute(parameters, "camera_pos_y") : 0;
    return {0, -(camera > 0 ? camera : DemoLayout::kScreenTop)};
}

// The "general" element of an entity's prototype, found through the
// catalogue.
std::unique_ptr<TiXmlDocument> Prototype(const std::filesystem::path& data, const std::string& proto,
                                         const TiXmlElement*& general) {
    // Catalogue entries are matched by file stem with no early exit, so when two entries share a
    // stem the later one wins.
    const auto catalogue = Load(data / "protos" / "protos_ce.xml");
    std::string protoFile;
    for (const TiXmlElement* p = catalogue->RootElement()->FirstChildElement("p"); p; p = p->NextSiblingElement("p"))
        if (std::filesystem::path(DataPath(Text(p, "f"))).stem() == proto) protoFile = DataPath(Text(p, "f"));
    if (protoFile.empty()) throw std::runtime_error("prototype " + proto + " not in the catalogue");
    auto document = Load(data / protoFile);
    // `general` points into the returned document and is valid only while the caller holds it,
    // which is why callers keep `proto` in a local.
    general = Require(document->RootElement()->FirstChildElement("general"), protoFile + " general");
    return document;
}

sPlacedModel PlaceEntity(const std::filesystem::path& data, const std::string& world, const TiXmlElement* entity) {
    const sPoint origin = WorldOrigin(data, world);
    const TiXmlElement* general = nullptr;
    const auto proto = Prototype(data, Text(entity, "proto"), general);
    // The model file is named by the prototype's model attribute; the entity's x and y are added
    // to the world origin.
    return {Load(data / "models" / (Text(general, "model") + ".model")),
            {origin.x + Attribute(entity, "x"), origin.y + Attribute(entity, "y")}};
}

sPlacedModel PlaceEntity(const std::filesystem::path& data, const std::string& world, const std::string& scriptID) {
    const auto worldFile = Load(WorldFile(data, world));
    // Matched by script_id rather than id; the first such entity in document order wins.
    const TiXmlElement* entity =
        Require(Find(worldFile->RootElement(), {"entity"}, scriptID, "script_id"), world + " entity " + scriptID);
    return PlaceEntity(data, world, entity);
}

}  // namespace

sPoint DemoLayout::Entity(const std::string& world, const std::string& scriptID) const {
    const sPlacedModel placed = PlaceEntity(Data, world, scriptID);
    const TiXmlElement* root = placed.model->RootElement();
    // The hint node is searched at any depth of the model; the base sprite's centre is used only
    // without one.
    if (const TiXmlElement* hint = Find(root, {"node"}, "hint"))
        return {placed.at.x + Attribute(hint, "x"), placed.at.y + Attribute(hint, "y")};
    return SpritePicture(Require(Find(root, {"sprite", "sprite_ex"}, "base"), scriptID + " base sprite"), placed.at)
        .at.Centre();
}

sPicture DemoLayout::EntityPicture(const std::string& world, const std::string& scriptID,
                                   const std::string& sprite) const {
    const sPlacedModel placed = PlaceEntity(Data, world, scriptID);
    return SpritePicture(
        Require(Find(placed.model->RootElement(), {"sprite", "sprite_ex"}, sprite), scriptID + " sprite " + sprite),
        placed.at);
}

std::vector<std::string> DemoLayout::EntityIDs(const std::string& world) const {
    const auto worldFile = Load(WorldFile(Data, world));
    // Unlike WorldPicture and HiddenObjects, a world without an entities element throws here;
    // entities without a script_id still take their place in the list.
    const TiXmlElement* entities =
        Require(worldFile->RootElement()->FirstChildElement("entities"), world + " entities");
    std::vector<std::string> ids;
    for (const TiXmlElement* entity = entities->FirstChildElement("entity"); entity;
         entity = entity->NextSiblingElement("entity"))
        ids.push_back(Text(entity, "script_id"));
    return ids;
}

sPicture DemoLayout::WorldPicture(const std::string& world) const {
    const auto worldFile = Load(WorldFile(Data, world));
    const TiXmlElement* entities = worldFile->RootElement()->FirstChildElement("entities");
    // The first listed entity is taken as the backdrop; a world with no entity throws.
    const TiXmlElement* first =
        Require(entities ? entities->FirstChildElement("entity") : nullptr, world + " first entity");
    const sPlacedModel placed = PlaceEntity(Data, world, first);
    return SpritePicture(
        Require(Find(placed.model->RootElement(), {"sprite", "sprite_ex"}, "base"), world + " backdrop sprite"),
        placed.at);
}

std::vector<std::string> DemoLayout::HiddenObjects(const std::string& world) const {
    const auto worldFile = Load(WorldFile(Data, world));
    const TiXmlElement* entities = worldFile->RootElement()->FirstChildElement("entities");
    std::vector<std::string> found;
    // A world without entities gives an empty list; each entity's prototype is loaded, so one the
    // catalogue lacks throws.
    for (const TiXmlElement* entity = entities ? entities->FirstChildElement("entity") : nullptr; entity;
         entity = entity->NextSiblingElement("entity")) {
        const TiXmlElement* general = nullptr;
        const auto proto = Prototype(Data, Text(entity, "proto"), general);
        if (Text(general, "class") == "OHiddenObjectProto") found.push_back(Text(entity, "script_id"));
    }
    return found;
}

std::vector<std::string> DemoLayout::BarItems(const std::string& gui) const {
    const auto document = Load(Data / gui);
    std::vector<std::string> items;
    // Only buttons directly under the root count, so effects, sprites and nested buttons are
    // skipped.
    for (const TiXmlElement* button = document->RootElement()->FirstChildElement("button"); button;
         button = button->NextSiblingElement("button"))
        items.push_back(Text(button, "id"));
    return items;
}

sPoint DemoLayout::SpiritSlot(int slot) const { return SlotCorner(HudCentrePanel(), OGuiCenter::kSpiritRow, slot); }

int DemoLayout::SpiritSlots() { return OGuiCenter::kSpiritRow.Slots; }

// Centred across the window and resting on its bottom edge: a 500 x 120 bar would start at (433,
// 734).
sPoint DemoLayout::HudCentrePanel() const {
    const sRect bar = Widget("gui/gui.gui", "inventory_background");
    return {(kWindowWidth - bar.w) / 2, kWindowHeight - bar.h};
}

// E.g. a 300 x 60 ground starts at ((1366 - 300) / 2, (854 - 60) / 2) = (533, 397).
sPoint DemoLayout::Dialog(const std::string& gui, const std::string& background) const {
    const sRect ground = Widget(gui, background);
    return {(kWindowWidth - ground.w) / 2, (kWindowHeight - ground.h) / 2};
}

namespace {
// The side panels' size: their ground is the map button's first sprite.
sPoint SidePanelSize(const std::filesystem::path& data) {
    // Here the first sprite of map_button's data is the ground, unlike FaceSprite, which takes the
    // last.
    const auto document = Load(data / "gui/gui.gui");
    const TiXmlElement* button = Require(Find(document->RootElement(), {"button"}, "map_button"), "map_button");
    const TiXmlElement* sprites = Require(button->FirstChildElement("data"), "map_button data");
    const TiXmlElement* ground = Require(sprites->FirstChildElement("sprite"), "map_button ground");
    return {Attribute(ground, "w"), Attribute(ground, "h")};
}
}  // namespace

sPoint DemoLayout::HudLeftPanel() const { return {0, kWindowHeight - SidePanelSize(Data).y}; }

sPoint DemoLayout::HudRightPanel() const {
    const sPoint size = SidePanelSize(Data);
    return {kWindowWidth - size.x, kWindowHeight - size.y};
}

// The full width, from the window's top down to the side panels' top edge.
sRect DemoLayout::PlayArea() const { return {0, 0, kWindowWidth, kWindowHeight - SidePanelSize(Data).y}; }

sRect DemoLayout::InventorySlot(int slot, const std::string& item) const {
    // The item's button parameters place it inside the slot, so one item gives a different
    // rectangle in each slot.
    const sPoint corner = SlotCorner(HudCentrePanel(), OGuiCenter::kInventoryRow, slot);
    return Widget("gui/inventory_items.gui", item, corner);
}

}  // namespace playthrough
