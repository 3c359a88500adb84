// One frame that mixes every way the game draws pictures (blended blits at
// several opacities, rotated and zoomed, opaque and tinted blits, untextured
// rectangles and batches with per-vertex and uniform colours) compared pixel
// for pixel with the committed reference "mixed-frame.png", and one of
// particle effects through the particle kit's device, overlapping each other
// and blits of the same and other pictures in several blend modes, compared
// with "mixed-effects-frame.png". They guard the drawing paths against
// changes in output while they are tuned for speed.
// The comparison runs only on Mesa's software renderer (llvmpipe).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "_sdk/particles/common/CGraphics_Duvo.h"
#include "_sdk/particles/common/CTexture_Duvo.h"
#include "_sdk/particles/common/CVertexBuffer_Duvo.h"
#include "platform/gl/KBatchGL.h"
#include "platform/text/KTrueText.h"
#include "tests/platform/gl/DrawFixture.h"
#include "tests/support/ReferenceFrame.h"

namespace {

constexpr int kAreaWidth = 320, kAreaHeight = 200;
const std::string kFolder = std::string(TEST_SOURCE_DIR) + "/platform/gl/";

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

// The top-left area of the window against the reference `name`, or written
// as the new reference under GAME_RECORD_REFERENCE=1.
void CompareWithReference(const Frame& area, const char* name) {
    std::vector<uint32_t> rgb;
    for (uint32_t pixel : area.pixels) rgb.push_back((pixel & 0xFF) << 16 | (pixel & 0xFF00) | (pixel >> 16 & 0xFF));
    std::string report;
    const int wrong = testsupport::CompareWithReferenceFile(rgb, area.width, area.height, kFolder + name, &report);
    if (testsupport::RecordingReferences()) GTEST_SKIP() << "wrote " << kFolder + name;
    EXPECT_EQ(wrong, 0) << report;
}

// Particle quads as the kit writes them (28-byte vertices, the colour in
// the first), `count` from `first` in a row of sizes, each with its colour.
struct sParticles {
    ParticleKit::CGraphics_Duvo device;
    std::unique_ptr<ParticleKit::CVertexBuffer_Duvo> buffer;
    std::unique_ptr<ParticleKit::CTexture_Duvo> texture;

    explicit sParticles(const std::vector<uint32_t>& pixels) {
        ParticleKit::KitGraphics::IVertexBuffer* made = nullptr;
        device.CreateVertexBuffer(&made, 4 * 64, 28, 0, 0);
        buffer.reset(static_cast<ParticleKit::CVertexBuffer_Duvo*>(made));
        ParticleKit::KitGraphics::CBitmap bitmap(pixels.data(), 64, 64, 0);
        texture = std::make_unique<ParticleKit::CTexture_Duvo>(&device, bitmap);
        device.SetTexture(0, texture.get());
    }
    // A row of `count` squares from (x, y), growing, each tinted in turn.
    void Draw(float x, float y, int count, int32_t source, int32_t destination) {
        const uint32_t colors[] = {0xFFFF8040u, 0xC040FF80u, 0x808080FFu, 0xE0FFFFFFu};
        auto* data = static_cast<uint8_t*>(buffer->GetData());
        for (int q = 0; q < count; ++q) {
            const float size = 14 + 5.0f * float(q % 4), left = x + 17.5f * float(q), top = y + 3.25f * float(q % 3);
            const float corners[4][4] = {{left, top, 0, 0},
                                         {left + size, top, 1, 0},
                                         {left + size, top + size, 1, 1},
                                         {left, top + size, 0, 1}};
            for (int k = 0; k < 4; ++k) {
                uint8_t* vertex = data + (size_t(q) * 4 + size_t(k)) * 28;
                std::memcpy(vertex, &corners[k][0], 4);
                std::memcpy(vertex + 4, &corners[k][1], 4);
                std::memcpy(vertex + 16, &colors[q % 4], 4);
                std::memcpy(vertex + 20, &corners[k][2], 4);
                std::memcpy(vertex + 24, &corners[k][3], 4);
            }
        }
        device.SetBlendFactors(source, destination);
        device.DrawQuads(buffer.get(), 0, count, 0);
    }
};

}  // namespace

TEST_F(MixedFrameTest, DrawsTheReferenceFramePixelForPixel) {
    if (!testsupport::OnReferenceRenderer()) GTEST_SKIP() << "the reference frame was drawn by Mesa's llvmpipe";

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
    CompareWithReference(Crop(Read()), "mixed-frame.png");
}

// Emitters of one picture and blend, then blits of that picture and of
// another in other blends between and over them, a blend change, an
// untextured fill and a batch; texts of one face in several colours, sizes
// and blends over them and over each other: every draw lands in its own
// place in the order given.
TEST_F(MixedFrameTest, ParticlesAndTextsAmongBlitsDrawTheReferenceFrame) {
    if (!testsupport::OnReferenceRenderer()) GTEST_SKIP() << "the reference frame was drawn by Mesa's llvmpipe";

    Clear(0.1f, 0.12f, 0.2f);
    std::vector<uint32_t> glow(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) glow[size_t(y) * 64 + x] = Sprite(x, y);
    auto sprite = Picture(64, 64, Sprite);
    sprite->setLinearFiltering(true);
    auto solid = Picture(4, 4, [](int, int) { return Rgba(255, 255, 255); });
    sParticles effects(glow);
    KGraphic& particle = *effects.texture->GetPicture();

    sprite->blitRegionBlendedF(0, 0, 64, 64, 10, 10, false, false);
    effects.Draw(20, 20, 9, K_BLEND_SRC_ALPHA, K_BLEND_ONE);   // two emitters, additive
    effects.Draw(30, 34, 7, K_BLEND_SRC_ALPHA, K_BLEND_ONE);
    // The texture and blend bound before the particles, over them.
    sprite->blitRegionBlendedF(0, 0, 64, 64, 70, 25, false, false);
    // The particles' own picture blitted over them in its normal blend.
    particle.setBlendFactors(K_BLEND_SRC_ALPHA, K_BLEND_ONE_MINUS_SRC_ALPHA);
    particle.setModulateColor(1, 1, 1, 1);
    particle.blitRegionBlendedTransformedF(0, 0, 64, 64, 60, 15, 25, 0.8f, 0.7f, false, false, 0, 0);
    effects.Draw(40, 60, 8, K_BLEND_SRC_ALPHA, K_BLEND_ONE);
    sprite->blitRegionBlendedTransformedF(0, 0, 64, 64, 120, 40, -30, 1.1f, 0.6f, false, false, 0, 0);
    effects.Draw(100, 50, 6, K_BLEND_SRC_ALPHA, K_BLEND_ONE_MINUS_SRC_ALPHA);  // a blend change
    effects.Draw(110, 70, 6, K_BLEND_SRC_ALPHA, K_BLEND_ONE);
    solid->fillRectangle(150, 60, 200, 100, 0.9f, 0.2f, 0.3f, 0.5f);
    effects.Draw(160, 80, 5, K_BLEND_SRC_ALPHA, K_BLEND_ONE);
    KBatchGL batch;
    batch.allocateQuads(20);
    batch.beginBatch(sprite.get());
    for (int i = 0; i < 4; ++i) batch.addRegionTransformed(0, 0, 64, 64, 170 + i * 25.f, 110, i * 30.f, 0.6f, 0.8f,
                                                           false, false, 0, 0);
    batch.endBatch();
    effects.Draw(180, 120, 9, K_BLEND_SRC_ALPHA, K_BLEND_ONE);
    effects.Draw(20, 140, 9, K_BLEND_ONE, K_BLEND_ONE_MINUS_SRC_ALPHA);

    KTrueText face("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(face.setPixelSize(18));
    face.setTextColor(1, 0.9f, 0.3f, 1);
    face.drawTextF("Lantern glow", 150, 140, 0, 1, -1);
    face.setTextColor(0.3f, 0.8f, 1, 0.7f);
    face.drawTextF("over the shore", 160, 150, 0, 1, -1);
    sprite->blitRegionBlendedF(0, 0, 64, 64, 230, 130, false, false);
    face.setTextBlendMode(0);  // additive
    face.setTextColor(1, 0.4f, 0.6f, 0.9f);
    face.drawTextF("Wk 42", 240, 160, 1.5f, 1.4f, -1);
    face.setTextBlendMode(1);
    effects.Draw(150, 165, 6, K_BLEND_SRC_ALPHA, K_BLEND_ONE);
    face.setTextColor(1, 1, 1, 0.8f);
    face.drawTextF("end", 170, 175, 0, 1, -1);
    CompareWithReference(Crop(Read()), "mixed-effects-frame.png");
}
