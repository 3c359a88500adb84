#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/KTextFace.h"

class KGraphic;

// The glyph pages of a bitmap font merged into one picture at load, so that
// a text draws through one batch however its glyphs spread over the pages.
//
// Pages stand one below the other, each followed by a gutter row and column
// (and, below the first, preceded by one) holding what the page's own
// texture gave beyond its edge: its edge pixels where the texture ended
// there and sampling clamps, nothing where the texture went on. A glyph
// drawn between pixels reads its neighbours as it did from its own page.
// The column is left out where the merged picture's own edge clamps alike.
class OGlyphAtlas {
public:
    OGlyphAtlas();
    ~OGlyphAtlas();
    OGlyphAtlas(const OGlyphAtlas&) = delete;
    OGlyphAtlas& operator=(const OGlyphAtlas&) = delete;

    // A decoded page: pixels as the decoder gives them (rows top to bottom),
    // and the size of the texture the renderer made for it.
    struct sPage {
        const uint32_t* pixels = nullptr;
        int width = 0, height = 0;
        int textureWidth = 0, textureHeight = 0;
    };

    // Lays the pages out; tops[i] is the row of page i's first row.
    static std::vector<uint32_t> Compose(const std::vector<sPage>& pages, int* width, int* height,
                                         std::vector<int>* tops);

    // Reads the files of the given pages again and makes the merged picture
    // (through the current renderer, sampled as the engine's pictures are).
    // False, with nothing made, for fewer than two pages, a file that no
    // longer decodes to its picture's size, pages that differ in
    // transparency, or a picture wider or higher than maxSide.
    bool Build(const std::array<KGraphic*, KTEXT_MAXPAGES>& pages,
               const std::array<std::string, KTEXT_MAXPAGES>& files, int maxSide);

    KGraphic* GetPicture() const { return Picture.get(); }
    // The row where a merged page starts in the picture.
    int GetTop(int page) const { return Tops[static_cast<size_t>(page)]; }

private:
    std::unique_ptr<KGraphic> Picture;
    std::array<int, KTEXT_MAXPAGES> Tops{};
};
