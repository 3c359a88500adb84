// One frame that mixes every way the game draws pictures (blended blits at
// several opacities, rotated and zoomed, opaque and tinted blits, untextured
// rectangles and batches with per-vertex and uniform colours) compared pixel
// for pixel with the committed reference "mixed-frame.png". It guards the
// drawing paths against changes in output while they are tuned for speed.
//
// Rasterisation differs between drivers, so the comparison runs only on
// Mesa's software renderer (llvmpipe), the one the reference was drawn with.
// GAME_RECORD_REFERENCE=1 writes a new reference instead of comparing.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gl/KBatchGL.h"
#include "platform/image/KImage.h"
#include "tests/platform/gl/DrawFixture.h"

namespace {

constexpr int kAreaWidth = 320, kAreaHeight = 200;
const std::string kReference = std::string(TEST_SOURCE_DIR) + "/platform/gl/mixed-frame.png";

using MixedFrameTest = DrawFixture;

// Colour from position, alpha falling off towards the rim, so that filtering
// and blending both show in the result.
uint32_t Sprite(int x, int y) {
    const float dx = x - 31.5f, dy = y - 31.5f;
    const float d = std::sqrt(dx * dx + dy * dy) / 32.0f;
    const uint32_t alpha = d >= 1 ? 0 : static_cast<uint32_t>((1 - d) * 255);
    return Rgba(x * 4, y * 4, 0x80 | (x + y), alpha);
}

void DrawBlits(KGraphicGL& sprite, KGraphicGL& solid) {
    const float opacities[] = {1, 0.8f, 0.55f, 0.3f, 0.1f};
    const float angles[] = {0, 17.5f, 45, 200, -73};
    const float zooms[] = {1, 0.5f, 1.25f, 0.75f, 1.6f};
    for (int i = 0; i < 5; ++i)
        sprite.blitRegionBlendedTransformedF(0, 0, 64, 64, 4 + i * 58.3f, 6 + i * 3.7f, angles[i], zooms[i],
                                             opacities[i], i == 3, i == 4, i == 2 ? 5.f : 0.f, 0);
    sprite.blitRegionBlended(8, 8, 56, 40, 10, 80, false, false);
    sprite.blitRegion(0, 0, 64, 64, 70, 78, false, true);
    solid.fillRectangle(140, 70, 190, 110, 0.2f, 0.9f, 0.3f, 0.6f);
    sprite.setModulateColor(1, 0.5f, 0.25f, 0.9f);
    sprite.blitRegionBlendedTransformedF(0, 0, 64, 64, 150, 74, 30, 1, 0.7f, false, false, 0, 0);
    sprite.blitRegion(16, 16, 48, 48, 220, 80, false, false);
    sprite.setModulateColor(1, 1, 1, 1);
    sprite.blitRegionScaledXY(0, 0, 64, 64, 250, 70, 12, 1.1f, 0.6f, 0.85f, false, false, 0, 0);
    sprite.blitRegionStretched(0, 0, 64, 64, 10, 150, 90, 190, 0.65f, -8, true, false, 0, 0);
}

void DrawBatch(KBatchGL& batch, KGraphicGL& sprite, KGraphicGL& solid) {
    batch.beginBatch(&sprite);
    for (int i = 0; i < 6; ++i)
        batch.addRegionTransformed(0, 0, 64, 64, 100 + i * 33.1f, 125 + (i % 2) * 9.4f, i * 37.f, 0.4f + 0.15f * i,
                                   1 - 0.13f * i, i == 1, i == 2, 0, 0);
    batch.endBatch();
    // Per-vertex colours on an untextured picture.
    batch.beginBatch(&solid);
    batch.addColoredRect(290, 120, 315, 145, 1, 0, 0, 0.8f);
    batch.addColoredRect(290, 150, 315, 175, 0, 0.6f, 1, 0.5f);
    batch.addTintedTriangle(0, 0, 0, 0, 0, 0, 250, 180, 0, 1, 1, 0.2f, 0.2f, 300, 198, 0, 1, 0.2f, 1, 0.2f, 270, 150,
                            0, 1, 0.2f, 0.2f, 1);
    batch.endBatch();
    // One colour for the whole flush.
    batch.beginBatch(&sprite);
    for (int i = 0; i < 3; ++i) batch.addRegion(0, 0, 32, 32, 110 + i * 40.f, 165, false, false);
    batch.endBatch();
}

// The top-left corner of the frame, where everything is drawn.
Frame Crop(const Frame& all) {
    Frame area;
    area.width = kAreaWidth;
    area.height = kAreaHeight;
    for (int y = 0; y < kAreaHeight; ++y)
        for (int x = 0; x < kAreaWidth; ++x) area.pixels.push_back(all.at(x, y));
    return area;
}

bool Record(const Frame& area) {
    KImage image;
    image.width = area.width;
    image.height = area.height;
    image.pixels = KImage::allocatePixels(area.width, area.height);
    std::memcpy(image.pixels, area.pixels.data(), area.pixels.size() * sizeof(uint32_t));
    uint8_t* bytes = nullptr;
    int32_t size = 0;
    const bool encoded = KImage::encodeToMemory(K_IMAGE_FORMAT_PNG, &bytes, &size, &image);
    if (encoded) std::ofstream(kReference, std::ios::binary).write(reinterpret_cast<char*>(bytes), size);
    delete[] bytes;
    return encoded;
}

bool LoadReference(KImage* image) {
    std::ifstream in(kReference, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    return !bytes.empty() && KImage::decodeFromMemory(K_IMAGE_FORMAT_PNG, reinterpret_cast<const uint8_t*>(bytes.data()),
                                                      static_cast<uint32_t>(bytes.size()), image);
}

}  // namespace

TEST_F(MixedFrameTest, DrawsTheReferenceFramePixelForPixel) {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (renderer == nullptr || std::strstr(renderer, "llvmpipe") == nullptr)
        GTEST_SKIP() << "the reference frame was drawn by Mesa's llvmpipe; this renderer is "
                     << (renderer ? renderer : "unknown");

    Clear(0.15f, 0.2f, 0.25f);
    auto sprite = Picture(64, 64, Sprite);
    sprite->setLinearFiltering(true);
    auto solid = Picture(4, 4, [](int, int) { return Rgba(255, 255, 255); });
    KBatchGL batch;
    batch.allocateQuads(100);

    DrawBlits(*sprite, *solid);
    DrawBatch(batch, *sprite, *solid);
    // Immediate drawing again after the batch had the arrays.
    sprite->blitRegionBlendedTransformedF(0, 0, 64, 64, 200, 20, 60, 0.9f, 0.45f, false, false, 0, 0);
    const Frame area = Crop(Read());

    const char* record = std::getenv("GAME_RECORD_REFERENCE");
    if (record != nullptr && std::strcmp(record, "1") == 0) {
        ASSERT_TRUE(Record(area));
        GTEST_SKIP() << "wrote " << kReference;
    }
    KImage reference;
    ASSERT_TRUE(LoadReference(&reference)) << kReference;
    ASSERT_EQ(reference.width, kAreaWidth);
    ASSERT_EQ(reference.height, kAreaHeight);
    int wrong = 0;
    for (int y = 0; y < kAreaHeight; ++y)
        for (int x = 0; x < kAreaWidth; ++x) {
            const uint32_t want = Opaque(reference.pixels[size_t(y) * kAreaWidth + x]);
            const uint32_t got = area.pixels[size_t(y) * kAreaWidth + x];
            if (got != want && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << got << " instead of " << want;
        }
    EXPECT_EQ(wrong, 0);
}
