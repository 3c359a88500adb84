#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/text/KText.h"
#include "tests/platform/text/RecordingGraphics.h"

namespace texttest {

// A glyph record: `advance` wide, 20 high, cut from (x, 0) of its page.
inline KTextGlyph Glyph(int code, int advance, int x = 0, int page = 0, int xOffset = 0, int yOffset = 0) {
    return KTextGlyph{code,
                      static_cast<int16_t>(x),
                      0,
                      static_cast<int16_t>(x + advance - 1),
                      19,
                      static_cast<int16_t>(advance),
                      20,
                      page,
                      xOffset,
                      yOffset};
}

// A bitmap face in which every printable ASCII character and U+4E00-U+4E03
// is 10 pixels wide and lines are 20 high, drawn through a recording batch.
// Texts are UTF-8 by default.
class FixedFaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        KText::defaultEncoding = KTEXT_ENC_UTF8;
        KText::extendedGlyphs = false;
        for (int code = 32; code < 127; ++code) Glyphs.push_back(Glyph(code, 10, (code - 32) * 10));
        for (int code = 0x4E00; code < 0x4E04; ++code) Glyphs.push_back(Glyph(code, 10));
        Glyphs.push_back(KTextGlyph{});
        Face.setPageGraphic(0, &Page);
        Face.setGlyphTable(Glyphs.data());
        Batch = Renderer.Batch();
    }
    void TearDown() override {
        KText::defaultEncoding = KTEXT_ENC_BYTE;
        KText::extendedGlyphs = false;
    }

    // The x of every quad drawn so far.
    std::vector<float> QuadXs() const {
        std::vector<float> xs;
        for (const RecordedQuad& quad : Batch->Quads) xs.push_back(quad.dx);
        return xs;
    }

    ScopedRecordingRenderer Renderer;
    RecordingBatch* Batch = nullptr;
    RecordingGraphic Page;
    std::vector<KTextGlyph> Glyphs;
    KText Face;
};

}  // namespace texttest
