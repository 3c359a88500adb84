// A Direct3D 9 window drawing through OpenGL under Xvfb: pixels are read back
// through the device after the flip (Mesa's software renderer keeps the back
// buffer as it was shown).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/d3d/KPixelShaderD3D.h"
#include "platform/d3d/KWindowD3D.h"

namespace {

constexpr int kWidth = 64, kHeight = 32;

struct SceneVertex {
    float x, y, z;
    d3d::DWORD color;
    float u, v;
};

// The back buffer as 0xAARRGGBB words, rows from the top.
std::vector<uint32_t> ReadBackBuffer(d3d::Device9* device) {
    d3d::Surface* back = nullptr;
    d3d::Texture* copy = nullptr;
    d3d::Surface* level = nullptr;
    device->GetBackBuffer(0, 0, d3d::BACKBUFFER_TYPE_MONO, &back);
    device->CreateTexture(kWidth, kHeight, 1, 0, d3d::FMT_X8R8G8B8, d3d::POOL_SYSTEMMEM, &copy, nullptr);
    copy->GetSurfaceLevel(0, &level);
    EXPECT_EQ(device->GetRenderTargetData(back, level), d3d::OK);
    d3d::LockedRect locked;
    copy->LockRect(0, &locked, nullptr, d3d::LOCK_READONLY);
    std::vector<uint32_t> pixels(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(&pixels[y * kWidth], static_cast<uint8_t*>(locked.bits) + y * locked.pitch, kWidth * 4);
    copy->UnlockRect(0);
    level->Release();
    copy->Release();
    back->Release();
    return pixels;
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
