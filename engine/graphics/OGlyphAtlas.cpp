#include "engine/graphics/OGlyphAtlas.h"

#include <algorithm>

#include "engine/graphics/OPictureFile.h"
#include "platform/KDuvo.h"
#include "platform/KGraphic.h"
#include "platform/image/KImage.h"

namespace {

// What the page's texture held at (x, y), y from -1 (above the page, where
// sampling clamps to the first row) to past the last row.
uint32_t TexelBeyond(const OGlyphAtlas::sPage& page, int x, int y) {
    if (x >= page.width) {
        if (page.width < page.textureWidth) return 0;
        x = page.width - 1;
    }
    if (y >= page.height) {
        if (page.height < page.textureHeight) return 0;
        y = page.height - 1;
    }
    return page.pixels[size_t(std::max(y, 0)) * page.width + x];
}

// A page's file decoded again; false unless it has the picture's size.
bool DecodePage(const std::string& file, KGraphic& picture, KImage* image) {
    return DecodePictureFile(file, image) && float(image->width) == picture.getWidth() &&
           float(image->height) == picture.getHeight();
}

}  // namespace

OGlyphAtlas::OGlyphAtlas() = default;
OGlyphAtlas::~OGlyphAtlas() = default;

std::vector<uint32_t> OGlyphAtlas::Compose(const std::vector<sPage>& pages, int* width, int* height,
                                           std::vector<int>* tops) {
    int widest = 0, rows = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        widest = std::max(widest, pages[i].width);
        rows += pages[i].height + (i > 0 ? 2 : 1);
    }
    // Pages as wide as their textures, all of one power-of-two width no
    // smaller than the merged height, end where the merged texture ends and
    // clamps as theirs did: they need no column beside them (and the merged
    // texture stays that wide instead of doubling).
    const bool powerOfTwo = (widest & (widest - 1)) == 0;
    bool clampsAlike = powerOfTwo && rows <= widest;
    for (const sPage& page : pages) clampsAlike = clampsAlike && page.width == widest && page.textureWidth == widest;
    *width = clampsAlike ? widest : widest + 1;
    *height = rows;
    std::vector<uint32_t> atlas(size_t(*width) * rows, 0);
    tops->clear();
    int top = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        const sPage& page = pages[i];
        // The first page's top and every page's left side are the merged
        // picture's own edges, where sampling clamps as before.
        const int first = i > 0 ? -1 : 0;
        if (i > 0) ++top;
        tops->push_back(top);
        for (int y = first; y <= page.height; ++y)
            for (int x = 0; x < *width; ++x) atlas[size_t(top + y) * *width + x] = TexelBeyond(page, x, y);
        top += page.height + 1;
    }
    return atlas;
}

bool OGlyphAtlas::Build(const std::array<KGraphic*, KTEXT_MAXPAGES>& pages,
                        const std::array<std::string, KTEXT_MAXPAGES>& files, int maxSide) {
    std::vector<std::unique_ptr<KImage>> images;
    std::vector<sPage> layout;
    std::vector<int> merged;
    for (int i = 0; i < KTEXT_MAXPAGES; ++i) {
        if (!pages[size_t(i)]) continue;
        KGraphic& picture = *pages[size_t(i)];
        images.push_back(std::make_unique<KImage>());
        KImage& image = *images.back();
        if (!DecodePage(files[size_t(i)], picture, &image) || image.alpha != images.front()->alpha) return false;
        layout.push_back({image.pixels, image.width, image.height, static_cast<int>(picture.getTextureWidth()),
                          static_cast<int>(picture.getTextureHeight())});
        merged.push_back(i);
    }
    if (layout.size() < 2) return false;
    int width = 0, height = 0;
    std::vector<int> tops;
    const std::vector<uint32_t> pixels = Compose(layout, &width, &height, &tops);
    if (width > maxSide || height > maxSide) return false;
    std::unique_ptr<KGraphic> picture(KDuvo::createKGraphic());
    if (!picture) return false;
    picture->setLinearFiltering(true);
    if (!picture->makePictureFromArray(pixels.data(), width, height, true, images.front()->alpha, false, nullptr))
        return false;
    Picture = std::move(picture);
    Tops.fill(0);
    for (size_t k = 0; k < merged.size(); ++k) Tops[size_t(merged[k])] = tops[k];
    return true;
}
