#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/_include/IImageFont.h"
#include "engine/core/OIdx.h"
#include "engine/core/ORefObject.h"
#include "engine/graphics/OGlyphAtlas.h"
#include "platform/text/KText.h"

class OXmlData;
class OXmlDataElement;

namespace Sorvik {
class ImageFont;
}

// A bitmap font whose glyphs lie on page images. The file's extension picks
// the format: "xml" a glyph table of our own, "fnt" the XML form of the
// common bitmap-font format (both drawn through a KText), "png" a layered
// font picture with its ".txt" descriptor beside it.
class OImageFont : public IImageFont, public ORefObject {
public:
    OImageFont();
    ~OImageFont() override;
    OImageFont(const OImageFont&) = delete;
    OImageFont& operator=(const OImageFont&) = delete;

    // Always true: every failure is fatal.
    bool Load(const char* fileName) override;
    const char* GetFileName() override { return FileName.c_str(); }
    void Draw(const char* text, const OVector2& position, float r, float g, float b, float a,
              float alphaMultiplier) override;
    int32_t GetWidth(const char* text) override;
    int32_t GetHeight() override;

    void LoadSorvikVantikFont();
    void LoadAngelCodeFont();
    void LoadPellorFont();

    std::string FileName;
    std::unique_ptr<Sorvik::ImageFont> PellorFont;  // png fonts
    OIdx ImageIdx = -1;                             // the picture of a png font
    std::unique_ptr<KText> Text;                    // xml and fnt fonts
    float Kerning = 0.0f;                           // extra advance per glyph
    float Height = 0.0f;                            // line height from the file
    std::vector<KTextGlyph> Glyphs;                 // only while loading
    std::unique_ptr<KTextGlyph[]> VantikGlyphsArray;  // handed to Text, ends with code 0
    std::array<OIdx, KTEXT_MAXPAGES> PageImageIdx;  // the pages of an xml or fnt font
    std::unique_ptr<OGlyphAtlas> Atlas;             // the pages merged, when they could be

private:
    // The manager stands its dummy picture in for a file it cannot load; a
    // font drawn from that would be garbage, so only the file's own picture
    // counts.
    static bool IsImageOf(OIdx imageIdx, const std::string& file);
    // The steps both glyph tables share: the class-wide text settings, a new
    // KText and the file; returns the loaded data (the cache's reference).
    OXmlData* BeginGlyphTable(const char* rootName);
    // One page element: its picture, held, becomes page `id` of Text.
    void LoadPage(const OXmlDataElement& pageElement, const char* fileAttribute);
    // Draws the glyphs of all pages from one merged picture when the pages
    // can be merged and every glyph's place in it fits the table.
    void MergePages();
    // Terminates the collected glyphs and hands them to Text.
    void FinishGlyphTable(OXmlData*& xmlData);
    void LoadAngelCodeInfo(OXmlData& xmlData, int32_t& padding);
    void LoadAngelCodeKernings(const OXmlDataElement& root);
};
