#include "engine/graphics/OGlyphAtlas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A page whose pixels are their own positions (page number in the top byte),
// so every copied pixel tells where it came from.
struct sTestPage {
    std::vector<uint32_t> pixels;
    OGlyphAtlas::sPage page;
    sTestPage(uint32_t number, int width, int height, int textureWidth, int textureHeight) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(number << 24 | uint32_t(y) << 8 | uint32_t(x));
        page = {pixels.data(), width, height, textureWidth, textureHeight};
    }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * page.width + x]; }
};

TEST(OGlyphAtlasTest, PagesStandBelowEachOtherWithWhatTheirTexturesHeldAround) {
    // The first page fills its texture's width (sampling clamps right of it)
    // but not its height; the second fills its height, not its width.
    const sTestPage first(1, 4, 3, 4, 4), second(2, 2, 4, 4, 4);
    int width = 0, height = 0;
    std::vector<int> tops;
    const std::vector<uint32_t> atlas = OGlyphAtlas::Compose({first.page, second.page}, &width, &height, &tops);
    ASSERT_EQ(width, 5);
    ASSERT_EQ(height, 3 + 1 + 1 + 4 + 1);
    ASSERT_EQ(tops, (std::vector<int>{0, 5}));
    auto at = [&](int x, int y) { return atlas[size_t(y) * width + x]; };

    struct Case {
        int x, y;
        uint32_t want;
        const char* what;
    };
    const Case cases[] = {
        {0, 0, first.At(0, 0), "first page in place"},
        {3, 2, first.At(3, 2), "first page's last pixel"},
        {4, 1, first.At(3, 1), "right of a page as wide as its texture: its edge"},
        {2, 3, 0, "below a page shorter than its texture: nothing"},
        {4, 3, 0, "the corner below it: nothing"},
        {1, 4, second.At(1, 0), "above a later page: its first row, as sampling clamps"},
        {1, 5, second.At(1, 0), "second page in place"},
        {1, 8, second.At(1, 3), "second page's last row"},
        {2, 6, 0, "right of a page narrower than its texture: nothing"},
        {0, 9, second.At(0, 3), "below a page as high as its texture: its last row"},
        {3, 9, 0, "that row right of the page: nothing"},
    };
    for (const Case& c : cases) EXPECT_EQ(at(c.x, c.y), c.want) << c.what;
}

// Pages as wide as their textures and as the merged picture, which is no
// higher than wide: its own edge clamps as theirs did, so no column is added.
TEST(OGlyphAtlasTest, PagesFillingAPowerOfTwoWidthNeedNoColumnBesideThem) {
    const sTestPage first(1, 8, 3, 8, 4), second(2, 8, 2, 8, 2);
    struct Case {
        std::vector<OGlyphAtlas::sPage> pages;
        int width;
        const char* what;
    };
    const sTestPage narrow(3, 4, 2, 8, 2), tall(4, 8, 8, 8, 8);
    const Case cases[] = {
        {{first.page, second.page}, 8, "both fill the width"},
        {{first.page, narrow.page}, 9, "one narrower than its texture"},
        {{first.page, tall.page}, 9, "merged higher than wide: a square texture would go on"},
    };
    for (const Case& c : cases) {
        int width = 0, height = 0;
        std::vector<int> tops;
        OGlyphAtlas::Compose(c.pages, &width, &height, &tops);
        EXPECT_EQ(width, c.width) << c.what;
    }
}

}  // namespace
