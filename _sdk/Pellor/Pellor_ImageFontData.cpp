// The font descriptor: its commands, its layers and its error messages.
#include <algorithm>
#include <limits>

#include "_sdk/Pellor/Pellor_ImageFont.h"
#include "_sdk/Pellor/Pellor_Saturate.h"
#include "engine/main/Logger/ILogger.h"

namespace Sorvik {

namespace {

// The cast does not check IsList, so callers must already know the element is a single value
// rather than a list.
const SingleDataElement& AsSingle(const DataElement& element) {
    return static_cast<const SingleDataElement&>(element);
}

// There is no bounds check here. Each Cmd handler relies on HandleCommand having matched the
// statement's element count to its table entry before the handler runs.
const DataElement& Param(const ListDataElement& statement, size_t index) {
    return *statement.Elements[index];
}

// Items of a character list name one byte each.
bool IsChar(const std::string& text) { return text.size() == 1; }

// Going through uint8_t makes characters above 127 index entries 128 to 255 instead of negative
// positions.
uint8_t Byte(char c) { return static_cast<uint8_t>(c); }

}  // namespace

// Reads the int as 0xAARRGGBB. For example, 0xFF8000 gives r=255, g=128, b=0, a=255, and
// 0x80FF8000 gives a=128. A negative int such as -1 has its top byte set, so every channel is 255.
Color Color::FromInt(int value) {
    const auto bits = static_cast<uint32_t>(value);
    Color color;
    color.r = static_cast<int>((bits >> 16) & 0xFF);
    color.g = static_cast<int>((bits >> 8) & 0xFF);
    color.b = static_cast<int>(bits & 0xFF);
    // Values below 0x1000000 have no alpha byte and are made opaque. As a result, an explicit
    // alpha of 0x00 reads the same as no alpha.
    color.a = bits < 0x1000000u ? 255 : static_cast<int>(bits >> 24);
    return color;
}

// In the order the descriptor's commands are matched.
const FontData::CommandInfo FontData::kCommands[] = {
    {"Define", 3, &FontData::CmdDefine},
    {"CreateHorzSpanRectList", 4, &FontData::CmdCreateHorzSpanRectList},
    {"SetDefaultPointSize", 2, &FontData::CmdSetDefaultPointSize},
    {"SetCharMap", 3, &FontData::CmdSetCharMap},
    {"CreateLayer", 2, &FontData::CmdCreateLayer},
    {"CreateLayerFrom", 3, &FontData::CmdCreateLayerFrom},
    {"LayerRequireTags", 3, &FontData::CmdLayerRequireTags},
    {"LayerExcludeTags", 3, &FontData::CmdLayerExcludeTags},
    {"LayerPointRange", 4, &FontData::CmdLayerPointRange},
    {"LayerSetPointSize", 3, &FontData::CmdLayerSetPointSize},
    {"LayerSetHeight", 3, &FontData::CmdLayerSetHeight},
    {"LayerSetImage", 3, &FontData::CmdLayerSetImage},
    {"LayerSetDrawMode", 3, &FontData::CmdLayerSetDrawMode},
    {"LayerSetColorMult", 3, &FontData::CmdLayerSetColorMult},
    {"LayerSetColorAdd", 3, &FontData::CmdLayerSetColorAdd},
    {"LayerSetAscent", 3, &FontData::CmdLayerSetAscent},
    {"LayerSetAscentPadding", 3, &FontData::CmdLayerSetAscentPadding},
    {"LayerSetLineSpacingOffset", 3, &FontData::CmdLayerSetLineSpacingOffset},
    {"LayerSetOffset", 3, &FontData::CmdLayerSetOffset},
    {"LayerSetCharWidths", 4, &FontData::CmdLayerSetCharWidths},
    {"LayerSetSpacing", 3, &FontData::CmdLayerSetSpacing},
    {"LayerSetImageMap", 4, &FontData::CmdLayerSetImageMap},
    {"LayerSetCharOffsets", 4, &FontData::CmdLayerSetCharOffsets},
    {"LayerSetKerningPairs", 4, &FontData::CmdLayerSetKerningPairs},
    {"LayerSetBaseOrder", 3, &FontData::CmdLayerSetBaseOrder},
    {"LayerSetCharOrders", 4, &FontData::CmdLayerSetCharOrders},
};

// CharMap starts as the identity, so any byte that no SetCharMap statement names maps to itself.
FontData::FontData() {
    for (int i = 0; i < 256; ++i) CharMap[i] = static_cast<uint8_t>(i);
}

FontData::~FontData() = default;

// ErrorPrefix is built once per file here and then prefixed to every message that Error logs.
void FontData::SetFile(const char* fileName) {
    FileName = fileName;
    ErrorPrefix = "Font Descriptor Error in " + FileName + "\r\n";
}

// Returns false only when a descriptor is already loaded. Whether loading succeeded is recorded in
// Loaded, not in the return value, so a failed load returns true and leaves Loaded false, which
// lets a later call try again.
bool FontData::LoadDescriptor(const char* fileName) {
    if (Loaded) return false;
    SetFile(fileName);
    Loaded = LoadDescriptorFromDuvoResource(fileName);
    return true;
}

// Same contract as LoadDescriptor, but it parses text the caller supplies.
bool FontData::LoadDescriptorText(const char* fileName, const char* text, size_t size) {
    if (Loaded) return false;
    SetFile(fileName);
    Loaded = ParseDescriptorText(text, size);
    return true;
}

bool FontData::Error(const std::string& text) {
    std::string message = ErrorPrefix + text;
    if (GetStatementLine() != 0) {
        message += " on Line " + FormatText("%d:\r\n\r\n", GetStatementLine()) + GetStatementText();
    }
    O_WARNING("%s", message.c_str());
    return false;
}

// Layer names are stored upper-cased, so the lookup ignores case. Returns nullptr for an unknown
// name.
const FontLayer* FontData::GetLayer(const std::string& name) const {
    auto found = LayerNames.find(ToUpperText(name));
    return found == LayerNames.end() ? nullptr : found->second;
}

namespace {

// The box of the cell's pixels with some opacity, grown by kInkMargin and
// kept inside the cell, relative to the cell; width 0 when the cell is
// wholly transparent.
constexpr int kInkMargin = 1;

// Alpha is the top byte of each pixel. Example: in a 10x10 cell with opaque pixels at x 3..5 and y
// 2..7, the margin grows the box to x 2..6 and y 1..8, which returns Rect{2,1,5,8}.
Rect FindCellInk(const LayerChar& cell, const uint32_t* pixels, int width) {
    // left and top start past the last column and row so the first inked pixel replaces them.
    // right = -1 marks "nothing found" for the check after the loop.
    int left = cell.rectWidth, top = cell.rectHeight, right = -1, bottom = -1;
    for (int y = 0; y < cell.rectHeight; ++y) {
        // The offset is computed in size_t so large sheets do not overflow int. FindInk has
        // already checked that the cell lies inside the image.
        const uint32_t* row = pixels + size_t(cell.rectY + y) * size_t(width) + size_t(cell.rectX);
        for (int x = 0; x < cell.rectWidth; ++x) {
            if (row[x] >> 24 == 0) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return Rect{0, 0, 0, 0};
    // The margin never pushes the box outside the cell.
    left = std::max(0, left - kInkMargin), top = std::max(0, top - kInkMargin);
    right = std::min(cell.rectWidth - 1, right + kInkMargin);
    bottom = std::min(cell.rectHeight - 1, bottom + kInkMargin);
    return Rect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

// Must run after the image maps are set, with pixels holding width*height 32-bit values. Cells
// whose rectangle has no area or does not lie wholly inside the image get ink {0,0,-1,-1}, which
// differs from the {0,0,0,0} given to a fully transparent cell.
void FontData::FindInk(const uint32_t* pixels, int width, int height) {
    for (const auto& layer : Layers)
        for (LayerChar& cell : layer->cells) {
            // The sums are taken in 64 bits. For example, rectX 2147483000 plus width 1000
            // compares as a large number and the cell counts as outside, instead of the int sum
            // wrapping.
            const bool inside = cell.rectX >= 0 && cell.rectY >= 0 && cell.rectWidth > 0 && cell.rectHeight > 0 &&
                                int64_t{cell.rectX} + cell.rectWidth <= width &&
                                int64_t{cell.rectY} + cell.rectHeight <= height;
            cell.ink = inside ? FindCellInk(cell, pixels, width) : Rect{0, 0, -1, -1};
        }
}

// Expects at least one element, with the command word as a single. Names are compared
// case-insensitively in table order. The element count includes the command word, so "Define" with
// 3 takes two parameters. Once a name matches, a wrong count is an error and no later entry is
// tried.
bool FontData::HandleCommand(const ListDataElement& statement) {
    const std::string word = ToUpperText(AsSingle(Param(statement, 0)).Text);
    for (const CommandInfo& command : kCommands) {
        if (ToUpperText(command.name) != word) continue;
        if (statement.Elements.size() != command.elements) return Error("Invalid Number of Parameters");
        // The handler runs through a member-function pointer and may use Param indexes up to
        // elements - 1.
        return (this->*command.run)(statement);
    }
    return Error("Unknown Command");
}

// A list element fails without logging anything. An unknown name logs "Undefined Layer". Through
// LayerParameter the failure then also logs the invalid-parameter message, so an unknown layer
// produces two warnings.
bool FontData::FindLayer(const DataElement& element, FontLayer*& layer) {
    if (element.IsList) return false;
    auto found = LayerNames.find(ToUpperText(AsSingle(element).Text));
    if (found == LayerNames.end()) return Error("Undefined Layer");
    layer = found->second;
    return true;
}

// A single value goes through Color::FromInt. A list must resolve to exactly four doubles, and
// each is multiplied by 255 and truncated. For example, {1, 0.5, 0, 1} gives 255, 127, 0, 255.
// Channels above 1 are not capped at 255 here, so 2.0 gives 510.
bool FontData::ResolveColor(const DataElement& element, Color& color) {
    if (!element.IsList) {
        int value = 0;
        if (!ParseInt(AsSingle(element).Text, &value)) return false;
        color = Color::FromInt(value);
        return true;
    }
    std::vector<double> channels;
    if (!ResolveDoubleList(element, channels) || channels.size() != 4) return false;
    color = Color{SaturateToInt(channels[0] * 255.0), SaturateToInt(channels[1] * 255.0),
                  SaturateToInt(channels[2] * 255.0), SaturateToInt(channels[3] * 255.0)};
    return true;
}

// Logs and returns false, like Error.
bool FontData::InvalidParameter() { return Error("Invalid Paramater Type"); }

// Fails without logging for a list or for text ParseInt rejects; the caller reports the error.
bool FontData::ParseIntParameter(const DataElement& element, int& value) {
    return !element.IsList && ParseInt(AsSingle(element).Text, &value);
}

// Takes the element's text exactly as written, with no resolving step.
bool FontData::SingleText(const DataElement& element, std::string& text) {
    if (element.IsList) return false;
    text = AsSingle(element).Text;
    return true;
}

// Items may be any length here; call sites check each item with IsChar.
bool FontData::ResolveChars(const DataElement& element, std::vector<std::string>& chars) {
    return ResolveTextList(element, chars);
}

// The layer is always the statement's second element.
bool FontData::LayerParameter(const ListDataElement& statement, FontLayer*& layer) {
    return FindLayer(Param(statement, 1), layer) || InvalidParameter();
}

// Always returns true, even for a duplicate name. Layers owns every layer, and LayerNames holds
// non-owning pointers under upper-cased keys.
bool FontData::AddLayer(const std::string& name, std::unique_ptr<FontLayer> layer) {
    layer->owner = this;
    FontLayer* added = layer.get();
    Layers.push_back(std::move(layer));
    // The new layer stays in the creation order even when its name is taken;
    // the name keeps its first layer and loading goes on.
    if (!LayerNames.emplace(ToUpperText(name), added).second) Error("Layer Already Exists");
    return true;
}

// Serves every command shaped as command, layer, integer, writing the integer into the given
// FontLayer field.
bool FontData::IntLayerSetting(const ListDataElement& statement, int FontLayer::*field) {
    FontLayer* layer = nullptr;
    if (!LayerParameter(statement, layer)) return false;
    int value = 0;
    if (!ParseIntParameter(Param(statement, 2), value)) return InvalidParameter();
    layer->*field = value;
    return true;
}

// Shape: command, layer, character list, integer list of equal length. Example: {"A","B"} with
// {5,6} sets cell 'A' to 5 and cell 'B' to 6. A bad item stops the loop, but the items before it
// are already written.
bool FontData::CharIntSetting(const ListDataElement& statement, int LayerChar::*field) {
    FontLayer* layer = nullptr;
    if (!LayerParameter(statement, layer)) return false;
    std::vector<std::string> chars;
    std::vector<int> values;
    if (!ResolveChars(Param(statement, 2), chars) || !ResolveIntList(Param(statement, 3), values)) {
        return InvalidParameter();
    }
    if (chars.size() != values.size()) return Error("List Size Mismatch");
    for (size_t i = 0; i < chars.size(); ++i) {
        if (!IsChar(chars[i])) return InvalidParameter();
        layer->cells[Byte(chars[i][0])].*field = values[i];
    }
    return true;
}

// Tags are upper-cased and appended. Repeated commands add to the list, and duplicates are kept.
bool FontData::TagCommand(const ListDataElement& statement, std::vector<std::string> FontLayer::*tags) {
    FontLayer* layer = nullptr;
    if (!LayerParameter(statement, layer)) return false;
    std::vector<std::string> names;
    if (!ResolveTextList(Param(statement, 2), names)) return InvalidParameter();
    for (const std::string& name : names) (layer->*tags).push_back(ToUpperText(name));
    return true;
}

// Both colour commands share this. The layer's colour changes only after the value has fully
// resolved.
bool FontData::ColorCommand(const ListDataElement& statement, Color FontLayer::*color) {
    FontLayer* layer = nullptr;
    if (!LayerParameter(statement, layer)) return false;
    Color value;
    if (!ResolveColor(Param(statement, 2), value)) return InvalidParameter();
    layer->*color = value;
    return true;
}

// BindDefine receives the name element and the value element unresolved.
bool FontData::CmdDefine(const ListDataElement& statement) {
    return BindDefine(Param(statement, 1), Param(statement, 2)) || InvalidParameter();
}

// Lays rectangles left to right from a start rectangle, all sharing its y and height, with one
// rectangle per width. Example: {10,20,99,16} with widths {4,6,5} gives {10,20,4,16}, {14,20,6,16}
// and {20,20,5,16}. The numbers are stored as text so later statements can resolve the define like
// a written list.
bool FontData::CmdCreateHorzSpanRectList(const ListDataElement& statement) {
    std::string name;
    std::vector<int> rect;
    std::vector<int> widths;
    if (!SingleText(Param(statement, 1), name) || !ResolveIntList(Param(statement, 2), rect) ||
        rect.size() != 4 || !ResolveIntList(Param(statement, 3), widths)) {
        return InvalidParameter();
    }
    // The list itself and five elements per rectangle.
    if (!CheckValueLimits(2, 1 + widths.size() * 5)) return false;
    auto spans = std::make_unique<ListDataElement>();
    // x runs in 64 bits and saturates when stored. For example, x 2147483640 plus width 10 is
    // stored as INT_MAX rather than wrapping.
    int64_t x = rect[0];
    for (int width : widths) {
        auto span = std::make_unique<ListDataElement>();
        for (int value : {SaturateToInt(x), rect[1], width, rect[3]}) {
            span->Elements.push_back(std::make_unique<SingleDataElement>(FormatText("%d", value)));
        }
        spans->Elements.push_back(std::move(span));
        x += width;
    }
    // The define takes ownership of the list, and later statements can refer to it by name.
    SetDefine(name, std::move(spans));
    return true;
}

// DefaultPointSize is written directly.
bool FontData::CmdSetDefaultPointSize(const ListDataElement& statement) {
    return ParseIntParameter(Param(statement, 1), DefaultPointSize) || InvalidParameter();
}

// Lists are paired by position, and later pairs override earlier ones. For example, {"a","b"} with
// {"A","B"} maps 'a' to 'A' and 'b' to 'B'. A bad item stops the loop, but the pairs before it are
// already applied.
bool FontData::CmdSetCharMap(const ListDataElement& statement) {
    std::vector<std::string> from;
    std::vector<std::string> to;
    if (!ResolveChars(Param(statement, 1), from) || !ResolveChars(Param(statement, 2), to)) {
        return InvalidParameter();
    }
    if (from.size() != to.size()) return Error("List Size Mismatch");
    for (size_t i = 0; i < from.size(); ++i) {
        if (!IsChar(from[i]) || !IsChar(to[i])) return InvalidParameter();
        CharMap[Byte(from[i][0])] = Byte(to[i][0]);
    }
    return true;
}

// The new layer starts from FontLayer's default state.
bool FontData::CmdCreateLayer(const ListDataElement& statement) {
    std::string name;
    if (!SingleText(Param(statement, 1), name)) return InvalidParameter();
    return AddLayer(name, std::make_unique<FontLayer>());
}

// Copy-constructs the source layer as it is at this statement, cells and tags included. Later
// changes to the source do not reach the copy, and AddLayer resets its owner.
bool FontData::CmdCreateLayerFrom(const ListDataElement& statement) {
    std::string name;
    if (!SingleText(Param(statement, 1), name)) return InvalidParameter();
    FontLayer* source = nullptr;
    if (!FindLayer(Param(statement, 2), source)) return InvalidParameter();
    return AddLayer(name, std::make_unique<FontLayer>(*source));
}

bool FontData::CmdLayerRequireTags(const ListDataElement& statement) {
    return TagCommand(statement, &FontLayer::requiredTags);
}

bool FontData::CmdLayerExcludeTags(const ListDataElement& statement) {
    return TagCommand(statement, &FontLayer::excludedTags);
}

// Both numbers must parse before either is stored, so a bad maximum leaves the layer unchanged.
bool FontData::CmdLayerPointRange(const ListDataElement& statement) {
    FontLayer* layer = nullptr;
    if (!LayerParameter(statement, layer)) return false;
    int minimum = 0, maximum = 0;
    if (!ParseIntParameter(Param(statement, 2), minimum) || !ParseIntParameter(Param(statement, 3), maximum)) {
        return InvalidParameter();
    }
    layer->minPointSize = minimum;
    layer->maxPointSize = maximum;
    return true;
}

bool FontData::CmdLayerSetPointSize(const ListDataElement& statement) {
    return IntLayerSetting(statement, &FontLayer::pointSize);
}

bool FontData::CmdLayerSetHeight(const ListDataElement& statement) {
    return IntLayerSetting(statement, &FontLayer::height);
}

bool FontData::CmdLayerSetImage(const ListDataElement& statement) {
    // Every layer draws from the one picture the font is drawn with; the
    // file only has to resolve.
    FontLayer* layer = nullptr;
    // Looking up the layer still reports an undefined name.
    if (!LayerParameter(statement, layer)) return false;
    std::string file;
    return ResolveText(Param(statement, 2), file) || InvalidParameter();
}

// Only 0 and 1 are accepted; any other number is an invalid parameter.
bool FontData::CmdLayerSetDrawMode(const ListDataElement& statement) {
    FontLayer* layer = nullptr;
    if (!LayerParameter(statement, layer)) return false;
    int mode = 0;
    if (!ParseIntParameter(Param(statement, 2), mode) || (mode != 0 && mode != 1)) return InvalidParameter();
    layer->drawMode = mode;
    return true;
}

bool FontData::CmdLayerSetColorMult(const ListDataElement& statement) {
    return ColorCommand(statement, &FontLayer::colorMult);
}

bool FontData::CmdLayerSetColorAdd(const ListDataElement& statement) {
    return ColorCommand(statement, &FontLayer::colorAdd);
}

bool FontData::CmdLayerSetAscent(const ListDataElement& statement) {
    return IntLayerSetting(statement, &FontLayer::ascent);
}

bool FontData::CmdLayerSetAscentPadding(const ListDataElement& statement) {
    return IntLayerSetting(statement, &FontLayer::ascentPadding);
}

bool FontData::CmdLayerSetLineSpacingOffset(const ListDataElement& statement) {
    return IntLayerSetting(statement, &FontLayer::lineSpacingOffset);
}

// The list must hold exactly two integers, x then y.
bool FontData::CmdLayerSetOffset(const ListDataElement& statement) {
    FontLayer* layer = nullptr;
    if (!LayerParameter(statement, layer)) return false;
    std::vector<int> offset;
    if (!ResolveIntList(Param(statement, 2), offset) || offset.size() != 2) return InvalidParameter();
    layer->offsetX = offset[0];
    layer->offsetY = offset[1];
    return true;
}

bool FontData::CmdLayerSetCharWidths(const ListDataElement& statement) {
    return CharIntSetting(statement, &LayerChar::width);
}

bool FontData::CmdLayerSetSpacing(const ListDataElement& statement) {
    return IntLayerSetting(statement, &FontLayer::spacing);
}

// Each character is paired with a four-integer rectangle in a list the same length as the
// character list. A list from CreateHorzSpanRectList fits here. defaultHeight is then recomputed
// from every cell, so it only reflects offsets set before this statement, because
// LayerSetCharOffsets does not recompute it.
bool FontData::CmdLayerSetImageMap(const ListDataElement& statement) {
    FontLayer* layer = nullptr;
    if (!LayerParameter(statement, layer)) return false;
    std::vector<std::string> chars;
    ListDataElement rects;
    if (!ResolveChars(Param(statement, 2), chars) || !ResolveAsList(Param(statement, 3), rects)) {
        return InvalidParameter();
    }
    if (chars.size() != rects.Elements.size()) return Error("List Size Mismatch");
    for (size_t i = 0; i < chars.size(); ++i) {
        std::vector<int> rect;
        if (!IsChar(chars[i]) || !ResolveIntList(*rects.Elements[i], rect) || rect.size() != 4) {
            return InvalidParameter();
        }
        LayerChar& cell = layer->cells[Byte(chars[i][0])];
        cell.rectX = rect[0];
        cell.rectY = rect[1];
        cell.rectWidth = rect[2];
        cell.rectHeight = rect[3];
    }
    // defaultHeight is the largest rectHeight + offsetY over all cells. For example, cells of 16
    // with offset -2 and 20 with offset 0 give 20. The sums are taken in 64 bits and saturated.
    int64_t tallest = std::numeric_limits<int64_t>::min();
    for (const LayerChar& cell : layer->cells) {
        tallest = std::max(tallest, int64_t{cell.rectHeight} + cell.offsetY);
    }
    layer->defaultHeight = SaturateToInt(tallest);
    return true;
}

// Each character is paired with an {x, y} list. A bad item stops the loop after earlier cells are
// already written.
bool FontData::CmdLayerSetCharOffsets(const ListDataElement& statement) {
    FontLayer* layer = nullptr;
    if (!LayerParameter(statement, layer)) return false;
    std::vector<std::string> chars;
    ListDataElement offsets;
    if (!ResolveChars(Param(statement, 2), chars) || !ResolveAsList(Param(statement, 3), offsets)) {
        return InvalidParameter();
    }
    if (chars.size() != offsets.Elements.size()) return Error("List Size Mismatch");
    for (size_t i = 0; i < chars.size(); ++i) {
        std::vector<int> offset;
        if (!IsChar(chars[i]) || !ResolveIntList(*offsets.Elements[i], offset) || offset.size() != 2) {
            return InvalidParameter();
        }
        LayerChar& cell = layer->cells[Byte(chars[i][0])];
        cell.offsetX = offset[0];
        cell.offsetY = offset[1];
    }
    return true;
}

// Each pair is two bytes. "AV" with -2 stores -2 in cell 'A''s kerning entry for 'V'.
bool FontData::CmdLayerSetKerningPairs(const ListDataElement& statement) {
    FontLayer* layer = nullptr;
    if (!LayerParameter(statement, layer)) return false;
    std::vector<std::string> pairs;
    std::vector<int> amounts;
    if (!ResolveTextList(Param(statement, 2), pairs) || !ResolveIntList(Param(statement, 3), amounts)) {
        return InvalidParameter();
    }
    if (pairs.size() != amounts.size()) return Error("List Size Mismatch");
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].size() != 2) return InvalidParameter();
        // Kerning is kept in 8 bits: 200 becomes -56.
        layer->cells[Byte(pairs[i][0])].kerning[Byte(pairs[i][1])] = static_cast<int8_t>(amounts[i]);
    }
    return true;
}

// Layer-wide draw order. Per-character orders come from LayerSetCharOrders.
bool FontData::CmdLayerSetBaseOrder(const ListDataElement& statement) {
    return IntLayerSetting(statement, &FontLayer::baseOrder);
}

// Shape and partial-write behaviour are as in CharIntSetting, applied to each cell's order.
bool FontData::CmdLayerSetCharOrders(const ListDataElement& statement) {
    return CharIntSetting(statement, &LayerChar::order);
}

}  // namespace Sorvik
