// Drawing a laid-out string through an image of the resource manager.
#include <cstdint>

#include "_sdk/Pellor/Pellor_ImageFont.h"
#include "_sdk/Pellor/Pellor_Saturate.h"
#include "engine/_include/IImage.h"
#include "engine/core/resourcemanager/OResourceManager.h"

namespace Sorvik {

namespace {
// The collection's own index check makes a bad index fatal.
IImage& ImageAt(OIdx imageIdx) { return *OResourceManager::G()->ImageCollection[imageIdx]; }
}  // namespace

void DrawStringWithImage(const std::string& text, ImageFont& font, OIdx imageIdx, int x, int y, float r, float g,
                         float b, float a) {
    const Color color{SaturateToInt(r * 255.0), SaturateToInt(g * 255.0), SaturateToInt(b * 255.0),
                      SaturateToInt(a * 255.0)};
    font.CollectGlyphDraws(nullptr, x, y, NarrowToWide(text), color, nullptr, nullptr, nullptr);

    // Lower draw orders first, so shadows and outlines end up behind fills.
    // Where transparent pixels change nothing, only the part of each cell
    // that holds the glyph is drawn, in its place within the cell.
    const bool inkOnly = ImageAt(imageIdx).IgnoresTransparentPixels();
    ImageAt(imageIdx).BeginBatching();
    for (int bucket = 0; bucket < kGlyphBucketCount; ++bucket) {
        for (const GlyphDraw* glyph = FirstGlyphDraw(bucket); glyph; glyph = glyph->next) {
            const Rect ink = inkOnly ? glyph->ink
                                     : Rect{glyph->sourceX, glyph->sourceY, glyph->sourceWidth, glyph->sourceHeight};
            if (ink.width <= 0 || ink.height <= 0) continue;
            sColor blitColor(glyph->r / 255.0f, glyph->g / 255.0f, glyph->b / 255.0f, glyph->a / 255.0f);
            blitColor.Clamp();
            ImageAt(imageIdx).SetBlitColor(blitColor);
            const ORect source(static_cast<float>(ink.x), static_cast<float>(ink.y),
                               static_cast<float>(int64_t{ink.x} + ink.width),
                               static_cast<float>(int64_t{ink.y} + ink.height));
            const int64_t drawX = int64_t{glyph->x} + ink.x - glyph->sourceX;
            const int64_t drawY = int64_t{glyph->y} + ink.y - glyph->sourceY;
            ImageAt(imageIdx).Blit(source, OVector2(static_cast<float>(drawX), static_cast<float>(drawY)));
        }
    }
    ImageAt(imageIdx).EndBatching();
}

}  // namespace Sorvik
