// A Direct3D 9 window drawing through OpenGL under Xvfb: pixels are read back
// through the device after the flip (Mesa's software renderer keeps the back
// buffer as it was shown).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/d3d/KPixelShaderD3D.h"
#include "platform/d3d/KWindowD3D.h"
#include "tests/platform/d3d/D3DReadBack.h"

namespace {

constexpr int kWidth = 64, kHeight = 32;

struct SceneVertex {
    float x, y, z;
    d3d::DWORD color;
    float u, v;
};

std::vector<uint32_t> ReadBackBuffer(d3d::Device9* device) {
    return testsupport::ReadD3DBackBuffer(device, kWidth, kHeight);
}

TEST(KWindowD3DDrawTest, ClearsPresentsAndDrawsThroughAShader) {
    KWindowD3D9 window;
    ASSERT_TRUE(window.openGameWindow(kWidth, kHeight, 32, true, "draw test", 0));
    window.setClearColor(0.2f, 0.4f, 0.6f, 1);
    window.setViewTransform(0, 0, 0, 1, true);
    window.flipBackBuffer(false);
    for (uint32_t pixel : ReadBackBuffer(window.device())) ASSERT_EQ(pixel, 0xFF336699u);

    // A white quad over the left half, its colour multiplied by the shader's
    // constant: red halved.
    const std::vector<uint32_t> tokens = KPixelShaderD3D9::pack(
        "TEMP r0;\nMOV r0, fragment.color;\nMUL result.color, r0, program.local[0];");
    KPixelShaderD3D9* shader = KPixelShaderD3D9::create(tokens.data(), tokens.size());
    ASSERT_NE(shader, nullptr);
    const float half[4] = {0.5f, 1, 1, 1};
    window.bindPixelShader(shader);
    window.setPixelShaderConstant(0, half);
    d3d::Device9* device = window.device();
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, d3d::TSS_COLOROP, d3d::TOP_SELECTARG2);
    device->SetFVF(d3d::FVF_COLORED);
    const float h = kHeight;
    const SceneVertex quad[4] = {{-0.5f, 0.5f, 0, 0xFFFFFFFFu, 0, 0},
                                 {31.5f, 0.5f, 0, 0xFFFFFFFFu, 1, 0},
                                 {-0.5f, -(h - 0.5f), 0, 0xFFFFFFFFu, 0, 1},
                                 {31.5f, -(h - 0.5f), 0, 0xFFFFFFFFu, 1, 1}};
    device->DrawPrimitiveUP(d3d::PT_TRIANGLESTRIP, 2, quad, sizeof(SceneVertex));
    window.flipBackBuffer(false);
    const std::vector<uint32_t> pixels = ReadBackBuffer(device);
    EXPECT_EQ(pixels[5 * kWidth + 0], 0xFF7FFFFFu);
    EXPECT_EQ(pixels[5 * kWidth + 31], 0xFF7FFFFFu);
    EXPECT_EQ(pixels[5 * kWidth + 32], 0xFF336699u) << "the quad ends on a pixel border";
    window.bindPixelShader(nullptr);
    delete shader;
}

}  // namespace
