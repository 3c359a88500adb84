/*
 * Checks the texture size and target KGraphicGL picks for a picture or a splice, by calling its
 * static size functions with no GL context. Each case gives a size, whether rectangle textures are
 * allowed and, for whole pictures, mipmapping, and expects width, height and GL target.
 */
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include "platform/gl/KGraphicGL.h"

namespace {

using Size = KGraphicGL::TextureSize;
// Both targets are kept as uint32_t so they fit straight into the expected TextureSize values.
constexpr uint32_t k2D = GL_TEXTURE_2D, kRect = GL_TEXTURE_RECTANGLE_ARB;

}  // namespace

TEST(KGraphicGLTextureSize, WholePicture) {
    struct Case {
        int width, height;
        bool rectangles, mipmapping;
        Size expected;
    };
    // For example, 1366 x 854 fits a 2048 x 1024 rectangle texture; without rectangles it gets a
    // square 2048 x 2048 GL_TEXTURE_2D.
    const Case cases[] = {
        {1366, 854, true, false, {2048, 1024, kRect}},
        {1366, 854, false, false, {2048, 2048, k2D}},
        {100, 100, true, true, {128, 128, k2D}},
        {100, 30, true, true, {128, 128, k2D}},  // mipmaps need a square
        {200, 200, true, false, {256, 256, k2D}},
        {5, 3, true, false, {8, 4, kRect}},      // no minimum size
        {1, 1, false, false, {1, 1, k2D}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KGraphicGL::pictureTextureSize(c.width, c.height, c.rectangles, c.mipmapping), c.expected)
            << c.width << "x" << c.height << " rect " << c.rectangles << " mip " << c.mipmapping;
}

TEST(KGraphicGLTextureSize, SplicedTexturesAreAtLeast64) {
    struct Case {
        int needWidth, needHeight;
        bool rectangles;
        Size expected;
    };
    // Splices round up to at least 64: a 10 x 10 piece still gets 64 x 64, while 300 x 100 with
    // rectangles gets 512 x 128.
    const Case cases[] = {
        {10, 10, true, {64, 64, k2D}},      {10, 10, false, {64, 64, k2D}},
        {300, 100, true, {512, 128, kRect}}, {300, 100, false, {512, 512, k2D}},
        {512, 481, true, {512, 512, k2D}},  {129, 481, false, {512, 512, k2D}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KGraphicGL::spliceTextureSize(c.needWidth, c.needHeight, c.rectangles), c.expected)
            << c.needWidth << "x" << c.needHeight << " rect " << c.rectangles;
}
