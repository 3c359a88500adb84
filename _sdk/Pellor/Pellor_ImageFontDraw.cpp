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
    ImageAt(imageIdx).BeginBatching();
    for (int bucket = 0; bucket < kGlyphBucketCount; ++bucket) {
        for (const GlyphDraw* glyph = FirstGlyphDraw(bucket); glyph; glyph = glyph->next) {
            sColor blitColor(glyph->r / 255.0f, glyph->g / 255.0f, glyph->b / 255.0f, glyph->a / 255.0f);
            blitColor.Clamp();
            ImageAt(imageIdx).SetBlitColor(blitColor);
            const ORect source(static_cast<float>(glyph->sourceX), static_cast<float>(glyph->sourceY),
                               static_cast<float>(int64_t{glyph->sourceX} + glyph->sourceWidth),
                               static_cast<float>(int64_t{glyph->sourceY} + glyph->sourceHeight));
            ImageAt(imageIdx).Blit(source, OVector2(static_cast<float>(glyph->x), static_cast<float>(glyph->y)));
        }
    }
    ImageAt(imageIdx).EndBatching();
}

}  // namespace Sorvik
