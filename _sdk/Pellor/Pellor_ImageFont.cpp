// The layered image font: active layers, metrics, measuring and layout.
#include "_sdk/Pellor/Pellor_ImageFont.h"

#include <algorithm>
#include <limits>

#include "_sdk/Pellor/Pellor_Saturate.h"
#include "engine/main/Logger/ILogger.h"

namespace Sorvik {

namespace {

// Orders -128..127 get a bucket each; anything beyond shares the end ones.
constexpr int kBucketOfOrderZero = 128;

// A chain through GlyphDraw::next; holding the last record lets appends run in constant time while
// keeping insertion order.
struct GlyphBucket {
    GlyphDraw* first = nullptr;
    GlyphDraw* last = nullptr;
};

// The process-wide collection area; valid until the next layout.
GlyphDraw gGlyphPool[kGlyphPoolSize];
// Indexed by the draw order plus 128, clamped to the 0 to 255 range.
GlyphBucket gGlyphBuckets[kGlyphBucketCount];
// The next free pool index, which is also the number of records made by the last layout.
int gGlyphsUsed = 0;

// Only empties the chains and rewinds the pool; pointers from the previous layout go stale.
void ClearGlyphArea() {
    for (GlyphBucket& bucket : gGlyphBuckets) bucket = GlyphBucket{};
    gGlyphsUsed = 0;
}

// Returns null once all kGlyphPoolSize records are used. Appending at the tail keeps glyphs of
// equal order in layout order, and next is reset because pool records are reused.
GlyphDraw* TakeGlyphDraw(int bucket) {
    if (gGlyphsUsed >= kGlyphPoolSize) return nullptr;
    GlyphDraw* glyph = &gGlyphPool[gGlyphsUsed++];
    glyph->next = nullptr;
    GlyphBucket& chain = gGlyphBuckets[bucket];
    if (chain.last) {
        chain.last->next = glyph;
    } else {
        chain.first = glyph;
    }
    chain.last = glyph;
    return glyph;
}

// addend + multiplier * colour / 255, never above 255.
int Channel(int add, int mult, int colour) {
    // Computed in 64 bits so the product cannot overflow, and capped only from above. Add 0, mult
    // 255, colour 200 gives 200; add 100 with the same gives 300, capped to 255; mult 128, colour
    // 255 gives 128.
    return std::min(255, SaturateToInt(int64_t{add} + int64_t{mult} * colour / 255));
}

bool Contains(const std::vector<std::string>& tags, const std::string& tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

}  // namespace

const GlyphDraw* FirstGlyphDraw(int bucket) {
    // Any bucket outside the range yields null instead of an out-of-bounds read.
    if (bucket < 0 || bucket >= kGlyphBucketCount) return nullptr;
    return gGlyphBuckets[bucket].first;
}

int GlyphDrawCount() { return gGlyphsUsed; }

// Computed in 64 bits and saturated, so extreme metrics cannot overflow.
int Font::GetDescentMetric() { return SaturateToInt(int64_t{Height} - Ascent); }

int Font::GetLineStep() { return SaturateToInt(int64_t{Height} + LineSpacingOffset); }

int Font::MeasureChar(char16_t c) { return MeasureText(std::u16string(1, c)); }

ImageFont::ImageFont(const char* descriptorFile) : Data(new FontData) {
    // The count is taken before loading; the last font to release the descriptor deletes it.
    ++Data->refCount;
    // A failed load is logged by the descriptor and leaves it empty.
    Data->LoadDescriptor(descriptorFile);
    PointSize = Data->GetDefaultPointSize();
    // With nothing loaded this returns early, leaving no active layers.
    GenerateActiveFontLayers();
    LayersValid = true;
}

ImageFont::ImageFont(FontData* descriptor) : Data(descriptor) {
    ++Data->refCount;
    PointSize = Data->GetDefaultPointSize();
    GenerateActiveFontLayers();
    LayersValid = true;
}

// The copy shares the descriptor and takes its own copies of the tags and active layers; Clone is
// built on it.
ImageFont::ImageFont(const ImageFont& other)
    : Font(other),
      Data(other.Data),
      PointSize(other.PointSize),
      Tags(other.Tags),
      Scale(other.Scale),
      LayersValid(other.LayersValid),
      ActiveLayers(other.ActiveLayers) {
    ++Data->refCount;
}

ImageFont::~ImageFont() {
    // The last font holding the descriptor deletes it.
    if (--Data->refCount == 0) delete Data;
}

Font* ImageFont::Clone() { return new ImageFont(*this); }

void ImageFont::GenerateActiveFontLayers() {
    if (!Data->IsLoaded()) return;
    ActiveLayers.clear();
    Ascent = AscentPadding = Height = LineSpacingOffset = 0;
    bool first = true;
    for (const auto& layer : Data->GetLayers()) {
        // A layer is active when minPointSize ≤ PointSize ≤ maxPointSize (with -1 as no maximum),
        // every required tag is set, and no set tag is excluded. For example, a 10 to 20 range at
        // size 12 with required BOLD is active under tags {BOLD}. It becomes inactive if SHADOW is
        // also set and excluded.
        if (PointSize < layer->minPointSize) continue;
        if (layer->maxPointSize != -1 && layer->maxPointSize < PointSize) continue;
        bool active = true;
        for (const std::string& tag : layer->requiredTags) active = active && Contains(Tags, tag);
        for (const std::string& tag : Tags) active = active && !Contains(layer->excludedTags, tag);
        if (!active) continue;

        Activate(*layer);
        // Ascent and Height take the maximum over active layers, with a height of 0 falling back
        // to defaultHeight. AscentPadding takes the minimum and LineSpacingOffset the maximum. The
        // first layer seeds both, because starting from the reset 0 would skew the minimum.
        Ascent = std::max(Ascent, layer->ascent);
        Height = std::max(Height, layer->height != 0 ? layer->height : layer->defaultHeight);
        AscentPadding = first ? layer->ascentPadding : std::min(AscentPadding, layer->ascentPadding);
        LineSpacingOffset = first ? layer->lineSpacingOffset : std::max(LineSpacingOffset, layer->lineSpacingOffset);
        first = false;
    }
}

void ImageFont::Activate(const FontLayer& layer) {
    // Layers are drawn at the size they were made for; scaling was never
    // supported, so the descriptor has to match the font.
    if (Scale != 1.0 || (layer.pointSize != 0 && layer.pointSize != PointSize)) {
        O_DATA_FAULT(Data->GetFileName().c_str(), "");
        O_PANIC("Invalid font settings in the font txt file, LayerSetPointSize yyyy xx should be equal to "
                "SetDefaultPointSize xx");
    }
    // Stores a pointer into the descriptor's layer list, so the descriptor must outlive this font.
    ActiveFontLayer& active = ActiveLayers.emplace_back();
    active.layer = &layer;
    // A negative ink width means the whole cell. Otherwise the ink offset is added to the cell
    // origin: a cell at (32, 0) with ink (2, 1, 5, 8) draws (34, 1, 5, 8).
    for (int i = 0; i < 256; ++i) {
        const LayerChar& cell = layer.cells[i];
        active.cells[i] = Rect{cell.rectX, cell.rectY, cell.rectWidth, cell.rectHeight};
        active.ink[i] = cell.ink.width < 0 ? active.cells[i]
                                           : Rect{cell.rectX + cell.ink.x, cell.rectY + cell.ink.y, cell.ink.width,
                                                  cell.ink.height};
    }
}

// Setters only clear LayersValid; the layers are rebuilt here on the next measure or layout.
void ImageFont::EnsureActiveLayers() {
    if (LayersValid) return;
    GenerateActiveFontLayers();
    LayersValid = true;
}

int ImageFont::MeasureCharPlain(int c) { return MeasureCharKerned(c, 0); }

// Characters pass through CharMap by their low byte. The result is the widest active layer's cell
// width, plus, when a previous character is given, that character's kerning toward this one and
// the layer spacing. A previous value of 0, or one mapping to 0, adds no kerning; with no active
// layers the result is 0.
int ImageFont::MeasureCharKerned(int c, int previous) {
    EnsureActiveLayers();
    const uint8_t mapped = Data->MapChar(c);
    const uint8_t before = previous == 0 ? 0 : Data->MapChar(previous);
    int64_t widest = 0;
    for (const ActiveFontLayer& active : ActiveLayers) {
        const FontLayer& layer = *active.layer;
        int64_t advance = layer.cells[mapped].width;
        if (before != 0) advance += int64_t{layer.cells[before].kerning[mapped]} + layer.spacing;
        widest = std::max(widest, advance);
    }
    return SaturateToInt(widest);
}

// Summed in 64 bits and then saturated. "AV" measures width(V) + kerning[A][V] + spacing on top of
// width(A).
int ImageFont::MeasureText(const std::u16string& text) {
    int64_t width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        width += MeasureCharKerned(text[i], i == 0 ? 0 : text[i - 1]);
    }
    return SaturateToInt(width);
}

int ImageFont::MeasureChar(char16_t c) { return MeasureText(std::u16string(1, c)); }

void ImageFont::RenderText(KGraphic* target, int x, int y, const std::u16string& text, const Color& color,
                           const Rect* clip) {
    // Only fills the shared glyph area; nothing is drawn here.
    CollectGlyphDraws(target, x, y, text, color, clip, nullptr, nullptr);
}

void ImageFont::CollectGlyphDraws(KGraphic* target, int x, int y, const std::u16string& text, const Color& color,
                                  const Rect* clip, std::vector<Rect>* rects, int* width) {
    // Cleared first, so no records from an earlier layout survive, even when nothing is loaded.
    ClearGlyphArea();
    if (rects) rects->clear();
    if (!Data->IsLoaded()) {
        if (width) *width = 0;
        return;
    }
    EnsureActiveLayers();
    int64_t pen = x;
    bool poolFull = false;
    for (size_t i = 0; i < text.size() && !poolFull; ++i) {
        const uint8_t c = Data->MapChar(text[i]);
        // The following character supplies the kerning; the last character has none.
        const uint8_t next = i + 1 < text.size() ? Data->MapChar(text[i + 1]) : 0;
        int64_t right = pen;
        // Each active layer adds one record per character. The pen moves to the furthest layer's
        // end, so advances of 10 and 12 move it by 12.
        for (const ActiveFontLayer& active : ActiveLayers) {
            const FontLayer& layer = *active.layer;
            const LayerChar& cell = layer.cells[c];
            const Rect& source = active.cells[c];
            const int drawX = SaturateToInt(pen + cell.offsetX + layer.offsetX);
            const int drawY = SaturateToInt(int64_t{y} + cell.offsetY + layer.offsetY);
            int64_t advance = cell.width;
            if (next != 0) advance += int64_t{cell.kerning[next]} + layer.spacing;
            // For example, order 2 with base order -5 lands in bucket 125, and order 300 lands in
            // the last bucket, 255.
            const int64_t order = int64_t{cell.order} + layer.baseOrder + kBucketOfOrderZero;
            const int bucket = static_cast<int>(std::clamp<int64_t>(order, 0, kGlyphBucketCount - 1));

            // The pool is full: the rest of the text is dropped.
            GlyphDraw* glyph = TakeGlyphDraw(bucket);
            // Layers already recorded for this character stay collected, but the pen does not
            // advance past it, so the width leaves it out.
            if (!glyph) {
                poolFull = true;
                break;
            }
            glyph->x = drawX;
            glyph->y = drawY;
            glyph->sourceX = source.x;
            glyph->sourceY = source.y;
            glyph->sourceWidth = source.width;
            glyph->sourceHeight = source.height;
            glyph->ink = active.ink[c];
            glyph->drawMode = layer.drawMode;
            glyph->r = Channel(layer.colorAdd.r, layer.colorMult.r, color.r);
            glyph->g = Channel(layer.colorAdd.g, layer.colorMult.g, color.g);
            glyph->b = Channel(layer.colorAdd.b, layer.colorMult.b, color.b);
            glyph->a = Channel(layer.colorAdd.a, layer.colorMult.a, color.a);
            // The rectangle uses the draw position and the whole source size, not the ink.
            if (rects) rects->push_back(Rect{drawX, drawY, source.width, source.height});
            right = std::max(right, pen + advance);
        }
        pen = right;
    }
    if (width) *width = SaturateToInt(pen - x);
}

void ImageFont::FindInk(const uint32_t* pixels, int width, int height) {
    Data->FindInk(pixels, width, height);
    // The ink lives in the shared descriptor; this font rebuilds its own copies on its next use.
    LayersValid = false;
}

void ImageFont::SetPointSize(int pointSize) {
    // Takes effect at the next measure or layout, through EnsureActiveLayers.
    PointSize = pointSize;
    LayersValid = false;
}

void ImageFont::SetScale(double scale) {
    Scale = scale;
    LayersValid = false;
}

int ImageFont::GetDefaultPointSize() { return Data->GetDefaultPointSize(); }

bool ImageFont::AddTag(const std::string& tag) {
    if (HasTag(tag)) return false;
    // Tags are stored upper-cased, so matching ignores ASCII case, and a duplicate is rejected
    // above.
    Tags.push_back(ToUpperText(tag));
    LayersValid = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag) {
    auto found = std::find(Tags.begin(), Tags.end(), ToUpperText(tag));
    if (found == Tags.end()) return false;
    Tags.erase(found);
    LayersValid = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag) { return Contains(Tags, ToUpperText(tag)); }

std::string ImageFont::GetDefineString(const std::string& name) {
    const DataElement* value = Data->GetDefine(name);
    // A missing name gives an empty string; a list is written as in ElementToText.
    return value ? DescParser::ElementToText(*value) : std::string();
}

}  // namespace Sorvik
