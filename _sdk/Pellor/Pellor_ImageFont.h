#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "_sdk/Pellor/Pellor_DescParser.h"
#include "engine/core/OIdx.h"

class KGraphic;

// Layered bitmap fonts: a descriptor (FontData) names layers of 256 cells cut
// from one font picture; an ImageFont picks the layers active for its point
// size and tags and lays text out glyph by glyph, each layer stacked by its
// draw order.
namespace Sorvik {

// A colour of four 0-255 channels (channels may leave that range until they
// are drawn).
struct Color {
    int r = 0, g = 0, b = 0, a = 0;

    // 0xAARRGGBB; a value without an alpha byte is opaque.
    static Color FromInt(int value);
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// One character cell of a layer.
struct LayerChar {
    int rectX = 0, rectY = 0, rectWidth = 0, rectHeight = 0;  // in the font picture
    int offsetX = 0, offsetY = 0;
    std::array<int8_t, 256> kerning{};  // by the following (mapped) character
    int width = 0;                      // the advance
    int order = 0;                      // draw order
    // The part of the cell worth drawing, relative to the cell; a negative
    // width: the whole cell (see FontData::FindInk).
    Rect ink{0, 0, -1, -1};
};

class FontData;

struct FontLayer {
    FontData* owner = nullptr;
    std::vector<std::string> requiredTags;
    std::vector<std::string> excludedTags;
    std::array<LayerChar, 256> cells{};
    Color colorMult{255, 255, 255, 255};
    Color colorAdd{0, 0, 0, 0};
    int drawMode = -1;  // kept, never used in drawing
    int offsetX = 0, offsetY = 0;
    int spacing = 0;
    int minPointSize = -1;
    int maxPointSize = -1;  // -1: no limit
    int pointSize = 0;      // 0: any
    int ascent = 0;
    int ascentPadding = 0;
    int height = 0;  // 0: the default height
    int defaultHeight = 0;
    int lineSpacingOffset = 0;
    int baseOrder = 0;
};

// The parsed descriptor of one font, shared by every font made from it.
class FontData : public DescParser {
public:
    FontData();
    ~FontData() override;

    // Logs the text as one warning, naming the file and, while a statement
    // is parsed, its line and text. Always false.
    bool Error(const std::string& text) override;
    bool HandleCommand(const ListDataElement& statement) override;

    // False only when already loaded; a failed parse is logged and leaves
    // the descriptor not loaded.
    bool LoadDescriptor(const char* fileName);
    // LoadDescriptor over a text in memory, `fileName` naming it in messages.
    bool LoadDescriptorText(const char* fileName, const char* text, size_t size);

    bool FindLayer(const DataElement& element, FontLayer*& layer);
    bool ResolveColor(const DataElement& element, Color& color);

    bool IsLoaded() const { return Loaded; }
    int GetDefaultPointSize() const { return DefaultPointSize; }
    uint8_t MapChar(int c) const { return CharMap[static_cast<uint8_t>(c)]; }
    const std::vector<std::unique_ptr<FontLayer>>& GetLayers() const { return Layers; }
    const FontLayer* GetLayer(const std::string& name) const;
    // Narrows every cell of every layer to the part of the picture that can
    // show: the box around its pixels that are not fully transparent, grown
    // by one pixel so that filtering between pixels stays inside it. Beyond
    // the box every pixel a draw samples is fully transparent. Cells not
    // wholly inside the picture stay whole.
    void FindInk(const uint32_t* pixels, int width, int height);

    // The fonts holding this descriptor.
    int refCount = 0;

    // The descriptor file last loaded.
    const std::string& GetFileName() const { return FileName; }

private:
    using Command = bool (FontData::*)(const ListDataElement&);
    struct CommandInfo {
        const char* name;
        size_t elements;
        Command run;
    };
    static const CommandInfo kCommands[];

    void SetFile(const char* fileName);
    bool InvalidParameter();
    bool ParseIntParameter(const DataElement& element, int& value);
    bool SingleText(const DataElement& element, std::string& text);
    bool ResolveChars(const DataElement& element, std::vector<std::string>& chars);
    bool AddLayer(const std::string& name, std::unique_ptr<FontLayer> layer);
    // The layer named by the statement's second element; raises the
    // messages itself.
    bool LayerParameter(const ListDataElement& statement, FontLayer*& layer);
    bool IntLayerSetting(const ListDataElement& statement, int FontLayer::*field);
    // A command pairing a list of characters with a list of ints, applied
    // item by item.
    bool CharIntSetting(const ListDataElement& statement, int LayerChar::*field);

    bool CmdDefine(const ListDataElement& statement);
    bool CmdCreateHorzSpanRectList(const ListDataElement& statement);
    bool CmdSetDefaultPointSize(const ListDataElement& statement);
    bool CmdSetCharMap(const ListDataElement& statement);
    bool CmdCreateLayer(const ListDataElement& statement);
    bool CmdCreateLayerFrom(const ListDataElement& statement);
    bool CmdLayerRequireTags(const ListDataElement& statement);
    bool CmdLayerExcludeTags(const ListDataElement& statement);
    bool CmdLayerPointRange(const ListDataElement& statement);
    bool CmdLayerSetPointSize(const ListDataElement& statement);
    bool CmdLayerSetHeight(const ListDataElement& statement);
    bool CmdLayerSetImage(const ListDataElement& statement);
    bool CmdLayerSetDrawMode(const ListDataElement& statement);
    bool CmdLayerSetColorMult(const ListDataElement& statement);
    bool CmdLayerSetColorAdd(const ListDataElement& statement);
    bool CmdLayerSetAscent(const ListDataElement& statement);
    bool CmdLayerSetAscentPadding(const ListDataElement& statement);
    bool CmdLayerSetLineSpacingOffset(const ListDataElement& statement);
    bool CmdLayerSetOffset(const ListDataElement& statement);
    bool CmdLayerSetCharWidths(const ListDataElement& statement);
    bool CmdLayerSetSpacing(const ListDataElement& statement);
    bool CmdLayerSetImageMap(const ListDataElement& statement);
    bool CmdLayerSetCharOffsets(const ListDataElement& statement);
    bool CmdLayerSetKerningPairs(const ListDataElement& statement);
    bool CmdLayerSetBaseOrder(const ListDataElement& statement);
    bool CmdLayerSetCharOrders(const ListDataElement& statement);
    bool TagCommand(const ListDataElement& statement, std::vector<std::string> FontLayer::*tags);
    bool ColorCommand(const ListDataElement& statement, Color FontLayer::*color);

    bool Loaded = false;
    int DefaultPointSize = 0;
    std::array<uint8_t, 256> CharMap{};
    std::vector<std::unique_ptr<FontLayer>> Layers;
    std::map<std::string, FontLayer*> LayerNames;
    std::string FileName;
    std::string ErrorPrefix;
};

class Font {
public:
    virtual ~Font() = default;
    virtual int GetAscentMetric() { return Ascent; }
    virtual int GetAscentPaddingMetric() { return AscentPadding; }
    virtual int GetDescentMetric();
    virtual int GetHeightMetric() { return Height; }
    virtual int GetLineSpacingOffsetMetric() { return LineSpacingOffset; }
    virtual int GetLineStep();
    virtual int MeasureText(const std::u16string& text) { return 0; }
    virtual int MeasureChar(char16_t c);
    virtual int MeasureCharForward(char16_t c) { return MeasureChar(c); }
    virtual void RenderText(KGraphic* target, int x, int y, const std::u16string& text, const Color& color,
                            const Rect* clip) {}
    virtual Font* Clone() = 0;

protected:
    Font() = default;
    Font(const Font&) = default;

    int Ascent = 0;
    int AscentPadding = 0;
    int Height = 0;
    int LineSpacingOffset = 0;
};

// A layer active in a font, with its own copy of the cell rectangles.
struct ActiveFontLayer {
    virtual ~ActiveFontLayer() = default;
    const FontLayer* layer = nullptr;
    std::array<Rect, 256> cells{};
    std::array<Rect, 256> ink{};  // the drawn part of each cell, in the picture
};

// One collected glyph, chained into the bucket of its draw order.
struct GlyphDraw {
    int x = 0, y = 0;
    int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
    Rect ink;  // the part of the source drawn, in the picture
    int drawMode = 0;
    int r = 0, g = 0, b = 0, a = 0;
    GlyphDraw* next = nullptr;
};

// The collection area shared by every image font: a fixed pool of records
// sorted into one bucket per draw order, so laying out allocates nothing.
constexpr int kGlyphPoolSize = 4096;
constexpr int kGlyphBucketCount = 256;
// The first record of a bucket of the last layout (lower buckets draw first).
const GlyphDraw* FirstGlyphDraw(int bucket);
int GlyphDrawCount();

class ImageFont : public Font {
public:
    // Loads the descriptor file (through the resource layer).
    explicit ImageFont(const char* descriptorFile);
    // A font over a descriptor the caller made and loaded; the font holds it
    // from now on.
    explicit ImageFont(FontData* descriptor);
    ~ImageFont() override;
    ImageFont& operator=(const ImageFont&) = delete;

    int MeasureText(const std::u16string& text) override;
    int MeasureChar(char16_t c) override;
    void RenderText(KGraphic* target, int x, int y, const std::u16string& text, const Color& color,
                    const Rect* clip) override;
    Font* Clone() override;

    virtual void GenerateActiveFontLayers();
    virtual void CollectGlyphDraws(KGraphic* target, int x, int y, const std::u16string& text, const Color& color,
                                   const Rect* clip, std::vector<Rect>* rects, int* width);
    virtual int MeasureCharPlain(int c);
    virtual int MeasureCharKerned(int c, int previous);
    virtual void SetPointSize(int pointSize);
    virtual int GetPointSize() { return PointSize; }
    virtual void SetScale(double scale);
    virtual int GetDefaultPointSize();
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    virtual bool HasTag(const std::string& tag);
    virtual std::string GetDefineString(const std::string& name);
    virtual void EnsureActiveLayers();

    const FontData& GetFontData() const { return *Data; }
    // FontData::FindInk over the font's picture; the layers follow.
    void FindInk(const uint32_t* pixels, int width, int height);
    size_t GetActiveLayerCount() const { return ActiveLayers.size(); }

private:
    ImageFont(const ImageFont& other);
    void Activate(const FontLayer& layer);

    FontData* Data;
    int PointSize = 0;
    std::vector<std::string> Tags;
    double Scale = 1.0;
    bool LayersValid = false;
    std::vector<ActiveFontLayer> ActiveLayers;
};

// Lays the text out with the font (bytes widened one to one) and draws every
// glyph inside one batch, in draw order, each with its colour; r, g, b and a
// are 0 to 1. The image is the resource manager's at that index, taken anew
// for each use, so a font holds an index rather than a pointer that could
// outlive the picture; an index that is not an image is fatal.
void DrawStringWithImage(const std::string& text, ImageFont& font, OIdx imageIdx, int x, int y, float r, float g,
                         float b, float a);

}  // namespace Sorvik
