// The device drawing through OpenGL on a real window (Xvfb, Mesa's software
// renderer): pixels are read back through the device before Present.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "_sdk/d3d/Device9.h"
#include "_sdk/d3d/Runtime.h"
#include "_sdk/d3d/ShaderTokens.h"
#include "platform/os/GLWindow.h"

namespace {

using namespace d3d;

// Width and height of the window and back buffer for every GLBackendTest; GLBackBufferReadTest
// opens a taller one through Open instead.
constexpr uint32_t kWidth = 32, kHeight = 16;

// Vertex passed with FVF_SCREEN: a position already in pixels with rhw 1, a packed 0xAARRGGBB
// diffuse and one texture coordinate pair. Its size is the stride given to DrawPrimitiveUP.
struct ScreenVertex {
    float x, y, z, rhw;
    DWORD color;
    float u, v;
};

// Vertex passed with FVF_COLORED: no rhw, so the position goes through the view and projection
// matrices before the diffuse and the coordinate pair are used.
struct SceneVertex {
    float x, y, z;
    DWORD color;
    float u, v;
};

// SetUp makes a fresh window, runtime and device for each test and TearDown drops them, so no
// state crosses tests. Within a test, every state set on Device stays until changed, and later
// draws inherit it.
class GLBackendTest : public ::testing::Test {
protected:
    // Open is the only place a window and device are made; a subclass overrides SetUp to ask for
    // another size.
    void SetUp() override { Open(kWidth, kHeight); }
    // A window of that size and a device on it, the back buffer the same.
    void Open(uint32_t width, uint32_t height) {
        // If either of these fails, the fatal assertion ends Open, and gtest then skips the test
        // body because SetUp failed.
        ASSERT_TRUE(os::GLWindow::ChoosePixelFormat(32));
        ASSERT_TRUE(Window.Create("device test", os::ScreenRect{0, 0, int(width), int(height)}, false));
        // Runtime of version 9; null means no device can be made.
        Runtime9 = OpenRuntime(9);
        ASSERT_NE(Runtime9, nullptr);
        PresentParameters p;
        p.backBufferWidth = width;
        p.backBufferHeight = height;
        p.backBufferFormat = FMT_X8R8G8B8;
        // One back buffer of the window's size with a discard swap. The immediate interval keeps
        // Present from waiting for the vertical retrace.
        p.backBufferCount = 1;
        p.swapEffect = SWAPEFFECT_DISCARD;
        p.windowed = true;
        p.presentationInterval = PRESENT_INTERVAL_IMMEDIATE;
        // Device is filled only on success; otherwise it stays null and TearDown skips it.
        ASSERT_EQ(Runtime9->CreateDevice(0, DEVTYPE_HAL, Window.Handle(), CREATE_HARDWARE_VERTEXPROCESSING, &p, &Device),
                  OK);
        // With lighting off, untransformed vertices keep their diffuse colour. With culling off,
        // quads of either winding show. Tests that need lighting turn it back on.
        Device->SetRenderState(RS_LIGHTING, 0);
        Device->SetRenderState(RS_CULLMODE, CULL_NONE);
    }
    // Each pointer is checked because the partial-lock test releases the device itself and sets
    // Device to null.
    void TearDown() override {
        if (Device) Device->Release();
        if (Runtime9) Runtime9->Release();
        Window.Destroy();
    }

    // The back buffer (or a target) as 0xAARRGGBB words, rows from the top.
    std::vector<uint32_t> Read(Surface* source = nullptr) {
        // from is the surface to read. With no source, the back buffer is fetched and its
        // reference is released at the end; a surface that is passed in stays the caller's.
        Surface* from = source;
        if (from == nullptr) Device->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &from);
        SurfaceDesc desc;
        // The copy takes the source's width, height and format, while the row copy below moves 4
        // bytes a pixel, so sources are expected in a 32-bit format, as every caller here passes.
        from->GetDesc(&desc);
        Texture* copy = nullptr;
        Surface* level = nullptr;
        // GetRenderTargetData copies into a system-memory surface, so the target is read through a
        // one-level POOL_SYSTEMMEM texture rather than by locking the target itself.
        EXPECT_EQ(Device->CreateTexture(desc.width, desc.height, 1, 0, desc.format, POOL_SYSTEMMEM, &copy, nullptr), OK);
        copy->GetSurfaceLevel(0, &level);
        EXPECT_EQ(Device->GetRenderTargetData(from, level), OK);
        LockedRect locked;
        copy->LockRect(0, &locked, nullptr, LOCK_READONLY);
        // Rows are copied one at a time because locked.pitch may be wider than width * 4; the
        // result is packed, with row y starting at y * width.
        std::vector<uint32_t> pixels(desc.width * desc.height);
        for (uint32_t y = 0; y < desc.height; ++y)
            std::memcpy(&pixels[y * desc.width], static_cast<uint8_t*>(locked.bits) + y * locked.pitch, desc.width * 4);
        copy->UnlockRect(0);
        level->Release();
        copy->Release();
        if (source == nullptr) from->Release();
        return pixels;
    }

    // A quad in Direct3D's screen convention: the -0.5 offset puts its
    // edges on pixel borders.
    void ScreenQuad(float x1, float y1, float x2, float y2, DWORD color) {
        // Corners in strip order: top left, top right, bottom left, bottom right. u and v run 0 to
        // 1, so a bound texture stretches over the whole quad. Example: ScreenQuad(2, 3, 6, 5)
        // puts edges at 1.5 and 5.5 across and at 2.5 and 4.5 down, covering pixel columns 2 to 5
        // and rows 3 to 4.
        const ScreenVertex quad[4] = {{x1 - 0.5f, y1 - 0.5f, 0, 1, color, 0, 0},
                                      {x2 - 0.5f, y1 - 0.5f, 0, 1, color, 1, 0},
                                      {x1 - 0.5f, y2 - 0.5f, 0, 1, color, 0, 1},
                                      {x2 - 0.5f, y2 - 0.5f, 0, 1, color, 1, 1}};
        // The FVF stays set after this call, and later DrawPrimitiveUP calls that skip SetFVF rely
        // on it.
        Device->SetFVF(FVF_SCREEN);
        ASSERT_EQ(Device->DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)), OK);
    }

    // A managed 4 x 4 texture of the format, each row's texels the row's
    // value in the format's own layout; null when it cannot be made.
    Texture* FourByFour(DWORD format, const uint32_t (&rows)[4]) {
        Texture* texture = nullptr;
        // Only a failed creation gives null; the results of the lock and unlock are not checked.
        if (Device->CreateTexture(4, 4, 1, 0, format, POOL_MANAGED, &texture, nullptr) != OK) return nullptr;
        LockedRect locked;
        texture->LockRect(0, &locked, nullptr, 0);
        // Each texel receives the first BytesPerPixel bytes of the row's uint32_t as they lie in
        // memory, so a 2- or 3-byte format takes only part of the word.
        const int bytes = BytesPerPixel(format);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * bytes, &rows[y], bytes);
        texture->UnlockRect(0);
        return texture;
    }

    os::GLWindow Window;
    // Released in TearDown after the device.
    Runtime* Runtime9 = nullptr;
    Device9* Device = nullptr;
};

// The clear colour must come back bit for bit from every pixel read before Present, and Present
// must still succeed afterwards.
TEST_F(GLBackendTest, ClearColourReadsBackExactly) {
    Device->Clear(0, nullptr, CLEAR_TARGET, 0xFF336699u, 1, 0);
    const std::vector<uint32_t> pixels = Read();
    for (uint32_t p : pixels) ASSERT_EQ(p, 0xFF336699u);
    EXPECT_EQ(Device->Present(nullptr, nullptr, nullptr, nullptr), OK);
}

TEST_F(GLBackendTest, ScreenAndTransformedQuadsFillTheSamePixels) {
    Device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1, 0);
    // Colour and alpha take the second argument, which at stage 0 is the vertex diffuse, so no
    // texture is involved.
    Device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    Device->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
    ScreenQuad(2, 3, 6, 5, 0xFFFF0000u);
    // The same kind of quad through the matrices: game units with y up,
    // a -0.5 offset, orthographic over the back buffer as the windows set it.
    Matrix projection, view;
    // Worked example with the view below: x = 10 - 0.5 = 9.5 is moved by -16 to -6.5, scaled by
    // 2/32 to -0.40625, and lands at (1 - 0.40625) * 16 = 9.5 pixels, the same border ScreenQuad
    // gives x = 10. y = -2.5 is moved by +8 to 5.5, scaled by 2/16 to 0.6875, and lands (1 -
    // 0.6875) * 8 = 2.5 rows down.
    projection.m[0][0] = 2.0f / kWidth;
    projection.m[1][1] = 2.0f / kHeight;
    view.m[3][0] = -static_cast<float>(kWidth / 2);
    view.m[3][1] = static_cast<float>(kHeight / 2);
    Device->SetTransform(TS_PROJECTION, &projection);
    Device->SetTransform(TS_VIEW, &view);
    // y is negated because scene y runs up while screen rows run down.
    const SceneVertex quad[4] = {{10 - 0.5f, -(3 - 0.5f), 0, 0xFF00FF00u, 0, 0},
                                 {14 - 0.5f, -(3 - 0.5f), 0, 0xFF00FF00u, 1, 0},
                                 {10 - 0.5f, -(5 - 0.5f), 0, 0xFF00FF00u, 0, 1},
                                 {14 - 0.5f, -(5 - 0.5f), 0, 0xFF00FF00u, 1, 1}};
    // The return of this draw is not checked; the pixels below are.
    Device->SetFVF(FVF_COLORED);
    Device->DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, quad, sizeof(SceneVertex));
    const std::vector<uint32_t> pixels = Read();
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            // Half-open boxes matching each quad's pixel columns and rows; everything else must
            // stay at the black clear.
            const bool red = x >= 2 && x < 6 && y >= 3 && y < 5;
            const bool green = x >= 10 && x < 14 && y >= 3 && y < 5;
            ASSERT_EQ(pixels[y * kWidth + x], red ? 0xFFFF0000u : green ? 0xFF00FF00u : 0xFF000000u)
                << x << ", " << y;
        }
}

TEST_F(GLBackendTest, QueuedAndUnqueuedDrawsGiveEqualPixels) {
    // drawAll runs twice. With breakQueue, dither is turned on and off after each quad, which
    // leaves the state as it was but puts a state change between every pair of quads. The pixels
    // must match either way.
    const auto drawAll = [&](bool breakQueue) {
        Device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1, 0);
        Device->SetRenderState(RS_ALPHABLENDENABLE, 1);
        Device->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
        Device->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
        // Six half-transparent quads, 6 pixels wide and starting every 3, so each overlaps the
        // next and blending makes the order visible there. Example: column 4 lies in quad 0
        // (columns 0 to 5) and quad 1 (columns 3 to 8).
        for (int i = 0; i < 6; ++i) {
            ScreenQuad(static_cast<float>(i * 3), 2, static_cast<float>(i * 3 + 6), 12, 0x80FF8040u);
            if (breakQueue) {
                Device->SetRenderState(RS_DITHERENABLE, 1);
                Device->SetRenderState(RS_DITHERENABLE, 0);
            }
        }
        return Read();
    };
    const std::vector<uint32_t> queued = drawAll(false);
    const std::vector<uint32_t> unqueued = drawAll(true);
    EXPECT_EQ(queued, unqueued);
    // Row 7, column 4 is under two blended quads, so it cannot stay black; this keeps both runs
    // from passing by drawing nothing.
    EXPECT_NE(queued[7 * kWidth + 4], 0xFF000000u) << "something was drawn";
}

// The texel 0xFFFE8040 times the constant (0.5, 1, 1, 1) halves red only: 0xFE is 254, which
// halves to 127 (0x7F), while green 0x80 and blue 0x40 stay.
TEST_F(GLBackendTest, ShaderConstantHalvesRed) {
    Texture* texture = nullptr;
    ASSERT_EQ(Device->CreateTexture(2, 2, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture, nullptr), OK);
    LockedRect locked;
    texture->LockRect(0, &locked, nullptr, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch)[x] = 0xFFFE8040u;
    texture->UnlockRect(0);
    // PackPixelShader turns the program text into the tokens CreatePixelShader takes;
    // program.local[0] is constant register 0, set below.
    const std::vector<uint32_t> tokens = PackPixelShader(
        "TEMP r0;\nTEX r0, fragment.texcoord[0], texture[0], 2D;\nMUL result.color, r0, program.local[0];");
    PixelShader* shader = nullptr;
    ASSERT_EQ(Device->CreatePixelShader(tokens.data(), &shader), OK);
    const float half[4] = {0.5f, 1, 1, 1};
    Device->SetPixelShaderConstantF(0, half, 1);
    Device->SetPixelShader(shader);
    Device->SetTexture(0, texture);
    Device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1, 0);
    // The white diffuse takes no part, because the shader reads only the texture and the constant.
    ScreenQuad(0, 0, kWidth, kHeight, 0xFFFFFFFFu);
    const std::vector<uint32_t> pixels = Read();
    EXPECT_EQ(pixels[5 * kWidth + 5], 0xFF7F8040u);
    // Shader and texture are unbound before they are released, so the device holds neither when
    // they go.
    Device->SetPixelShader(nullptr);
    Device->SetTexture(0, nullptr);
    shader->Release();
    texture->Release();
}

TEST_F(GLBackendTest, TexturesOfEveryFormatUploadTheirTexels) {
    struct Case {
        DWORD format;
        uint32_t texel;      // in the format's own layout
        uint32_t expected;   // drawn over black with blending
    };
    // Worked expectations: the X byte of 0x00445566 is ignored, giving opaque 0xFF445566. R5G6B5
    // 0xF800 is full red, and X1R5G5B5 0x001F is full blue. A1R5G5B5 0x03E0 is green with its
    // alpha bit clear, so blending leaves the black clear. A4R4G4B4 0xF0F0 is alpha 15, red 0,
    // green 15, blue 0: opaque green.
    const Case cases[] = {
        {FMT_A8R8G8B8, 0xFF112233u, 0xFF112233u}, {FMT_X8R8G8B8, 0x00445566u, 0xFF445566u},
        {FMT_R5G6B5, 0xF800u, 0xFFFF0000u},       {FMT_X1R5G5B5, 0x001Fu, 0xFF0000FFu},
        {FMT_A1R5G5B5, 0x03E0u, 0xFF000000u},     {FMT_A4R4G4B4, 0xF0F0u, 0xFF00FF00u},
        {FMT_R8G8B8, 0x00AA0000u, 0xFFAA0000u},
    };
    // Source-alpha blending makes each texel's alpha visible: alpha 0 leaves the black clear
    // colour untouched.
    Device->SetRenderState(RS_ALPHABLENDENABLE, 1);
    Device->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    Device->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    // Alpha becomes the texel's alpha times the diffuse alpha. The diffuse is opaque white, so the
    // texel alone decides.
    Device->SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    Device->SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    for (const Case& c : cases) {
        // The braced list binds to the const uint32_t (&)[4] parameter as a temporary array that
        // lasts for the call.
        Texture* texture = FourByFour(c.format, {c.texel, c.texel, c.texel, c.texel});
        ASSERT_NE(texture, nullptr);
        Device->SetTexture(0, texture);
        Device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1, 0);
        ScreenQuad(0, 0, kWidth, kHeight, 0xFFFFFFFFu);
        // Pixel (1, 1). Every texel holds the same value, so any pixel under the quad would do.
        EXPECT_EQ(Read()[kWidth + 1], c.expected) << "format " << c.format;
        Device->SetTexture(0, nullptr);
        texture->Release();
    }
}

// Each row of a level reaches its own row of the texture, whatever the
// pitch's padding and the size of a texel.
TEST_F(GLBackendTest, TextureRowsKeepTheirPlaces) {
    // The expected colour of each pixel row. The formats below encode these same colours, with
    // R5G6B5 0xFFFF being white.
    constexpr uint32_t kRows[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    struct Case {
        DWORD format;
        uint32_t texels[4];  // one per row, in the format's own layout
    };
    // At 3 and 2 bytes a texel, rows are 12 and 8 bytes long, so both the texel size and the row
    // length differ from the 4-byte case.
    const Case cases[] = {
        {FMT_A8R8G8B8, {kRows[0], kRows[1], kRows[2], kRows[3]}},
        {FMT_R8G8B8, {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu}},
        {FMT_R5G6B5, {0xF800u, 0x07E0u, 0x001Fu, 0xFFFFu}},
    };
    for (const Case& c : cases) {
        Texture* texture = FourByFour(c.format, c.texels);
        ASSERT_NE(texture, nullptr);
        Device->SetTexture(0, texture);
        Device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1, 0);
        // A 4 x 4 quad over a 4 x 4 texture maps texel rows one to one onto pixel rows 0 to 3;
        // column 2 is the one checked.
        ScreenQuad(0, 0, 4, 4, 0xFFFFFFFFu);
        const std::vector<uint32_t> pixels = Read();
        for (uint32_t y = 0; y < 4; ++y)
            EXPECT_EQ(pixels[y * kWidth + 2], kRows[y]) << "format " << c.format << ", row " << y;
        Device->SetTexture(0, nullptr);
        texture->Release();
    }
}

// An opaque source under a blend that takes it whole is drawn unblended;
// every source that lets the target through must still blend with it.
TEST_F(GLBackendTest, BlendsWhereTheSourceLetsTheTargetThrough) {
    // The colour every case clears to and draws over.
    constexpr uint32_t kTarget = 0xFF2080C0u;
    // Source over the target at alpha a (0..255), one channel at a time.
    const auto over = [](uint32_t source, uint32_t alpha) {
        uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const uint32_t s = source >> shift & 0xFF, d = kTarget >> shift & 0xFF;
            out |= ((s * alpha + d * (255 - alpha) + 127) / 255) << shift;
        }
        return out;
    };
    struct Case {
        const char* name;
        DWORD format;
        uint32_t texel;  // 0xAARRGGBB
        DWORD diffuse, factor, alphaOp, alphaArg2, destination;
        uint32_t expected;
    };
    // In "opaque but added", BLEND_ONE adds the whole target: 0x44 + 0x20 = 0x64 and 0x55 + 0x80 =
    // 0xD5, while 0x66 + 0xC0 overflows and clamps to 0xFF, giving 0xFF64D5FF. In "alpha from the
    // opaque texel alone", the diffuse's 0x80 sits in the argument that SELECTARG1 leaves out.
    const Case cases[] = {
        {"opaque texel and colour", FMT_X8R8G8B8, 0x00445566u, 0xFFFFFFFFu, 0xFFFFFFFFu, TOP_MODULATE, TA_DIFFUSE,
         BLEND_INVSRCALPHA, 0xFF445566u},
        {"alpha from the opaque texel alone", FMT_X8R8G8B8, 0x00445566u, 0x80FFFFFFu, 0xFFFFFFFFu, TOP_SELECTARG1,
         TA_DIFFUSE, BLEND_INVSRCALPHA, 0xFF445566u},
        {"translucent colour", FMT_X8R8G8B8, 0x00445566u, 0x80FFFFFFu, 0xFFFFFFFFu, TOP_MODULATE, TA_DIFFUSE,
         BLEND_INVSRCALPHA, over(0x445566u, 0x80)},
        {"translucent texel", FMT_A8R8G8B8, 0x80445566u, 0xFFFFFFFFu, 0xFFFFFFFFu, TOP_MODULATE, TA_DIFFUSE,
         BLEND_INVSRCALPHA, over(0x445566u, 0x80)},
        {"translucent texture factor", FMT_X8R8G8B8, 0x00445566u, 0xFFFFFFFFu, 0x80FFFFFFu, TOP_MODULATE, TA_TFACTOR,
         BLEND_INVSRCALPHA, over(0x445566u, 0x80)},
        {"opaque but added", FMT_X8R8G8B8, 0x00445566u, 0xFFFFFFFFu, 0xFFFFFFFFu, TOP_MODULATE, TA_DIFFUSE, BLEND_ONE,
         0xFF64D5FFu},
    };
    // SRCBLEND stays SRCALPHA in every case; only the destination factor changes per case.
    Device->SetRenderState(RS_ALPHABLENDENABLE, 1);
    Device->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    for (const Case& c : cases) {
        Texture* texture = FourByFour(c.format, {c.texel, c.texel, c.texel, c.texel});
        ASSERT_NE(texture, nullptr);
        Device->SetTexture(0, texture);
        Device->SetRenderState(RS_DESTBLEND, c.destination);
        // The texture factor reaches the result only in the case whose ALPHAARG2 is TA_TFACTOR;
        // elsewhere it is set but unused.
        Device->SetRenderState(RS_TEXTUREFACTOR, c.factor);
        Device->SetTextureStageState(0, TSS_ALPHAOP, c.alphaOp);
        Device->SetTextureStageState(0, TSS_ALPHAARG2, c.alphaArg2);
        Device->Clear(0, nullptr, CLEAR_TARGET, kTarget, 1, 0);
        ScreenQuad(0, 0, kWidth, kHeight, c.diffuse);
        // Pixel (1, 1). EXPECT_NEAR allows one step per channel, alpha included, for rounding in
        // the blend.
        const uint32_t drawn = Read()[kWidth + 1];
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR(static_cast<int>(drawn >> shift & 0xFF), static_cast<int>(c.expected >> shift & 0xFF), 1)
                << c.name << std::hex << ": drawn " << drawn << ", expected " << c.expected;
        Device->SetTexture(0, nullptr);
        texture->Release();
    }
}

TEST_F(GLBackendTest, RenderTargetKeepsItsFirstRowAtTheTop) {
    Texture* target = nullptr;
    // An 8 x 8 texture usable as a render target, in the default pool.
    ASSERT_EQ(Device->CreateTexture(8, 8, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8, POOL_DEFAULT, &target, nullptr), OK);
    Surface* level = nullptr;
    Surface* back = nullptr;
    target->GetSurfaceLevel(0, &level);
    // The back buffer, the current target, is kept so it can be set again later; the reference
    // taken here is released at the end.
    Device->GetRenderTarget(0, &back);
    ASSERT_EQ(Device->SetRenderTarget(0, level), OK);
    Device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1, 0);
    Device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    Device->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
    // Red over rows 0 and 1 of the target only.
    ScreenQuad(0, 0, 8, 2, 0xFFFF0000u);
    const std::vector<uint32_t> drawn = Read(level);
    // drawn[7 * 8] is row 7 of the 8-wide target: red at row 0 and black at row 7 show that the
    // first row stays at the top.
    EXPECT_EQ(drawn[0], 0xFFFF0000u);
    EXPECT_EQ(drawn[7 * 8], 0xFF000000u);

    // Drawn back onto the window, the top row stays on top.
    Device->SetRenderTarget(0, back);
    Device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1, 0);
    // Colour now comes from the texture; ALPHAOP keeps SELECTARG2, so alpha still comes from the
    // white diffuse.
    Device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    Device->SetTexture(0, target);
    ScreenQuad(0, 0, 8, 8, 0xFFFFFFFFu);
    const std::vector<uint32_t> shown = Read();
    EXPECT_EQ(shown[0], 0xFFFF0000u);
    // Row 7, column 0 of the back buffer, the bottom row of where the texture was drawn.
    EXPECT_EQ(shown[7 * kWidth], 0xFF000000u);
    Device->SetTexture(0, nullptr);
    back->Release();
    level->Release();
    target->Release();
}

TEST_F(GLBackendTest, DirectionalLightLightsFacesItShinesOn) {
    struct LitVertex {
        float x, y, z, nx, ny, nz, u, v;
    };
    Matrix projection;
    // These scales map -16..16 and -8..8 onto -1..1, so the quad below fills the view. No view
    // matrix is set here.
    projection.m[0][0] = 2.0f / kWidth;
    projection.m[1][1] = 2.0f / kHeight;
    Device->SetTransform(TS_PROJECTION, &projection);
    Device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    // The pixel shows the lit vertex colour and nothing else.
    Device->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    Device->SetRenderState(RS_LIGHTING, 1);
    // Ambient blue 0x40 times the material's ambient of 1 appears in both cases, lit or not.
    Device->SetRenderState(RS_AMBIENT, 0xFF000040u);
    Material material;
    material.diffuse = material.ambient = ColorValue{1, 1, 1, 1};
    Device->SetMaterial(&material);
    Light light;
    light.type = LIGHT_DIRECTIONAL;
    // A red-only light. Its direction is set per case, and SetLight inside the loop sends each
    // version.
    light.diffuse = ColorValue{1, 0, 0, 1};
    Device->LightEnable(0, true);
    Device->SetFVF(FVF_LIT);
    // A quad over the whole view facing the viewer (normal towards -z).
    const LitVertex quad[4] = {{-16, 8, 0.5f, 0, 0, -1, 0, 0},
                               {16, 8, 0.5f, 0, 0, -1, 1, 0},
                               {-16, -8, 0.5f, 0, 0, -1, 0, 1},
                               {16, -8, 0.5f, 0, 0, -1, 1, 1}};
    struct Case {
        const char* name;
        float directionZ;
        uint32_t expected;
    };
    // Shining towards +z onto a face whose normal is -z, the light hits the face head on: full red
    // plus the ambient blue gives 0xFFFF0040. Shining out, the facing term is below zero and only
    // the ambient 0xFF000040 remains.
    const Case cases[] = {{"shining into the screen", 1, 0xFFFF0040u}, {"shining out of it", -1, 0xFF000040u}};
    for (const Case& c : cases) {
        light.direction = Vector3{0, 0, c.directionZ};
        Device->SetLight(0, &light);
        Device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1, 0);
        Device->DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, quad, sizeof(LitVertex));
        // Pixel (16, 8), the centre of the back buffer.
        EXPECT_EQ(Read()[8 * kWidth + 16], c.expected) << c.name;
    }
}

TEST_F(GLBackendTest, SecondStageAlphaMasksThePicture) {
    // Fills the left two columns of a 4 x 4 texture with one value and the right two with another.
    const auto fill = [&](Texture* texture, uint32_t left, uint32_t right) {
        LockedRect locked;
        texture->LockRect(0, &locked, nullptr, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch)[x] =
                    x < 2 ? left : right;
        texture->UnlockRect(0);
    };
    Texture* picture = nullptr;
    Texture* mask = nullptr;
    ASSERT_EQ(Device->CreateTexture(4, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &picture, nullptr), OK);
    ASSERT_EQ(Device->CreateTexture(4, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &mask, nullptr), OK);
    fill(picture, 0xFFFF0000u, 0xFFFF0000u);
    // The picture is red everywhere; the mask is opaque on its left half and has alpha 0 on its
    // right.
    fill(mask, 0xFF000000u, 0x00000000u);
    // A blue clear shows through wherever the mask's alpha is 0.
    Device->Clear(0, nullptr, CLEAR_TARGET, 0xFF0000FFu, 1, 0);
    Device->SetRenderState(RS_ALPHABLENDENABLE, 1);
    Device->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    Device->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    Device->SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    Device->SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    Device->SetTexture(0, picture);
    Device->SetTexture(1, mask);
    // Stage 1 passes stage 0's colour through and multiplies the mask's alpha by the current
    // alpha, so the picture stays red but takes the mask's alpha.
    Device->SetTextureStageState(1, TSS_COLOROP, TOP_SELECTARG1);
    Device->SetTextureStageState(1, TSS_COLORARG1, TA_CURRENT);
    Device->SetTextureStageState(1, TSS_ALPHAOP, TOP_MODULATE);
    Device->SetTextureStageState(1, TSS_ALPHAARG1, TA_TEXTURE);
    Device->SetTextureStageState(1, TSS_ALPHAARG2, TA_CURRENT);
    struct MaskedVertex {
        float x, y, z;
        DWORD color;
        float u, v, mu, mv;
    };
    Matrix projection, view;
    projection.m[0][0] = 2.0f / kWidth;
    projection.m[1][1] = 2.0f / kHeight;
    view.m[3][0] = -static_cast<float>(kWidth / 2);
    view.m[3][1] = static_cast<float>(kHeight / 2);
    Device->SetTransform(TS_PROJECTION, &projection);
    Device->SetTransform(TS_VIEW, &view);
    // Worked example: x = -0.5 is moved by -16 to -16.5, scaled by 2/32 to -1.03125, and lands at
    // pixel border -0.5. y = 0.5 is moved by +8 to 8.5, scaled to 1.0625, and lands at row -0.5.
    // So the quad covers pixels 0 to 7 in both directions.
    const MaskedVertex quad[4] = {{-0.5f, 0.5f, 0, 0xFFFFFFFFu, 0, 0, 0, 0},
                                  {7.5f, 0.5f, 0, 0xFFFFFFFFu, 1, 0, 1, 0},
                                  {-0.5f, -7.5f, 0, 0xFFFFFFFFu, 0, 1, 0, 1},
                                  {7.5f, -7.5f, 0, 0xFFFFFFFFu, 1, 1, 1, 1}};
    // Each MaskedVertex carries two coordinate pairs, and both run 0 to 1 across the quad.
    Device->SetFVF(FVF_TWO_TEX);
    Device->DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, quad, sizeof(MaskedVertex));
    const std::vector<uint32_t> pixels = Read();
    // The mask's 4 texels span 8 pixels, 2 pixels each, so pixel columns 0 to 3 sample the opaque
    // half and columns 4 to 7 the clear half.
    EXPECT_EQ(pixels[2 * kWidth + 1], 0xFFFF0000u) << "under the opaque half of the mask";
    EXPECT_EQ(pixels[2 * kWidth + 6], 0xFF0000FFu) << "under the clear half";
    // Both stages are unbound before the textures are released.
    Device->SetTexture(1, nullptr);
    Device->SetTexture(0, nullptr);
    mask->Release();
    picture->Release();
}

// A back buffer tall enough for a read of its top and one of its bottom
// to take apart rows.
class GLBackBufferReadTest : public GLBackendTest {
protected:
    // A 32 x 96 window and back buffer.
    void SetUp() override { Open(kWidth, 96); }
};

// A lock of part of the back buffer reads the rows of that part, counted
// from the top.
TEST_F(GLBackBufferReadTest, APartialReadTakesTheRowsAskedFor) {
    constexpr DWORD kTop = 0xFFE0702Cu, kBottom = 0xFF1C90B4u;
    Device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    Device->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
    // Rows 0 to 47 are kTop and rows 48 to 95 are kBottom.
    ScreenQuad(0, 0, kWidth, 48, kTop);
    ScreenQuad(0, 48, kWidth, 96, kBottom);
    Surface* back = nullptr;
    ASSERT_EQ(Device->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &back), OK);
    const struct {
        const char* name;
        Rect rect;
    } kCases[] = {{"top", {0, 0, 32, 32}}, {"bottom", {0, 64, 32, 96}}, {"across the middle", {0, 32, 32, 64}}};
    for (const auto& c : kCases) {
        LockedRect locked;
        ASSERT_EQ(back->LockRect(&locked, &c.rect, LOCK_READONLY), OK) << c.name;
        for (int32_t y = c.rect.top; y < c.rect.bottom; ++y) {
            // locked.bits points at the rect's top-left pixel and rows step by pitch, so row y
            // sits (y - top) * pitch bytes in.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.bits) +
                                                                static_cast<size_t>(y - c.rect.top) * locked.pitch);
            for (int32_t x = 0; x < c.rect.right - c.rect.left; ++x)
                ASSERT_EQ(row[x], y < 48 ? kTop : kBottom) << c.name << ", row " << y << ", column " << x;
        }
        // Each lock is undone before the next one is taken.
        back->UnlockRect();
    }
    back->Release();
}

}  // namespace

namespace {

// Colours with every channel apart, so that a channel put in the wrong
// place shows.
constexpr DWORD kOrange = 0xFFE0702Cu, kTeal = 0xFF1C90B4u;

// However a draw's colours reach OpenGL (one colour, one draw per run of
// a colour, flat per primitive or interpolated), each quad shows the
// colours of its vertices.
TEST_F(GLBackendTest, EachQuadShowsItsVerticesColoursHoweverTheyAreSent) {
    Device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    Device->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
    // Quads one pixel wide over rows 0 to 8, drawn as one queued draw.
    const auto columns = [&](const std::function<DWORD(uint32_t)>& colourOf) {
        Device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1, 0);
        // 32 quads, each one pixel wide over rows 0 to 7, with no state change between them.
        for (uint32_t x = 0; x < kWidth; ++x) ScreenQuad(float(x), 0, float(x + 1), 8, colourOf(x));
        return Read();
    };
    struct Case {
        const char* name;
        std::function<DWORD(uint32_t)> colourOf;
    };
    // Runs of different lengths. For example, "short runs" uses x / 3 % 2, so columns 0 to 2 are
    // orange, 3 to 5 are teal, and so on.
    const Case cases[] = {
        {"one colour", [](uint32_t) { return kOrange; }},
        {"two long runs", [](uint32_t x) { return x < 20 ? kOrange : kTeal; }},
        {"a colour per quad", [](uint32_t x) { return x % 2 ? kTeal : kOrange; }},
        {"short runs", [](uint32_t x) { return x / 3 % 2 ? kTeal : kOrange; }},
    };
    for (const Case& c : cases) {
        const std::vector<uint32_t> pixels = columns(c.colourOf);
        for (uint32_t x = 0; x < kWidth; ++x)
            ASSERT_EQ(pixels[4 * kWidth + x], c.colourOf(x)) << c.name << ", column " << x;
        // Row 10 is below the quads, so it must keep the clear colour.
        EXPECT_EQ(pixels[10 * kWidth + 3], 0xFF000000u) << c.name;
    }

    // A quad black on the left and white on the right among one-coloured
    // ones keeps its gradient.
    Device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1, 0);
    ScreenQuad(0, 10, 8, 16, kTeal);
    // Screen pixels 8 to 31 across and rows 10 to 15, black on the left edge and white on the
    // right, beside the teal quad over pixels 0 to 7.
    const ScreenVertex gradient[4] = {{7.5f, 9.5f, 0, 1, 0xFF000000u, 0, 0},
                                      {31.5f, 9.5f, 0, 1, 0xFFFFFFFFu, 1, 0},
                                      {7.5f, 15.5f, 0, 1, 0xFF000000u, 0, 1},
                                      {31.5f, 15.5f, 0, 1, 0xFFFFFFFFu, 1, 1}};
    // No SetFVF here: the FVF_SCREEN set by ScreenQuad is still in force.
    ASSERT_EQ(Device->DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, gradient, sizeof(ScreenVertex)), OK);
    const std::vector<uint32_t> pixels = Read();
    EXPECT_EQ(pixels[12 * kWidth + 2], kTeal);
    uint32_t previous = 0;
    // Columns 9, 13, …, 29 must have rising red. Worked value: column 29 sits 21.5 of the 24
    // pixels from the black edge, about 0.9 * 255 = 228, which is above 0xC0 = 192.
    for (uint32_t x = 9; x < kWidth; x += 4) {
        const uint32_t red = pixels[12 * kWidth + x] >> 16 & 0xFF;
        EXPECT_GT(red, previous) << "column " << x;
        previous = red;
    }
    EXPECT_GT(previous, 0xC0u);
}

// Draws one after another, each with one state changed from the draw
// before: every change reaches its draw, and a texture made in between
// (perhaps under a name given back before) draws with its own texels.
TEST_F(GLBackendTest, EveryStateChangedBetweenDrawsReachesItsDraw) {
    Texture* orange = FourByFour(FMT_A8R8G8B8, {kOrange, kOrange, kOrange, kOrange});
    Texture* teal = FourByFour(FMT_A8R8G8B8, {kTeal, kTeal, kTeal, kTeal});
    ASSERT_NE(orange, nullptr);
    ASSERT_NE(teal, nullptr);
    Device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1, 0);
    Device->SetTexture(0, orange);
    // Stage states are untouched at this point, and the orange texel drawn with a white diffuse
    // comes out as the texel itself.
    ScreenQuad(0, 0, 4, 4, 0xFFFFFFFFu);
    Device->SetTexture(0, teal);
    ScreenQuad(4, 0, 8, 4, 0xFFFFFFFFu);
    // The diffuse is taken and the texture is left out.
    Device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    ScreenQuad(8, 0, 12, 4, 0xFF2040F0u);
    Device->SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    // A viewport 14 pixels wide cuts the next quad, which spans 12 to 16, after column 13.
    const Viewport left{0, 0, 14, kHeight, 0, 1};
    Device->SetViewport(&left);
    ScreenQuad(12, 0, 16, 4, 0xFFFFFFFFu);
    const Viewport whole{0, 0, kWidth, kHeight, 0, 1};
    Device->SetViewport(&whole);
    Device->SetRenderState(RS_ALPHABLENDENABLE, 1);
    Device->SetRenderState(RS_SRCBLEND, BLEND_ONE);
    Device->SetRenderState(RS_DESTBLEND, BLEND_ONE);
    // Blending ONE with ONE adds teal to teal over rows 0 and 1 of columns 4 to 7.
    ScreenQuad(4, 0, 8, 2, 0xFFFFFFFFu);  // teal added to teal
    Device->SetRenderState(RS_ALPHABLENDENABLE, 0);
    // orange is released before white is made.
    orange->Release();
    Texture* white = FourByFour(FMT_A8R8G8B8, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu});
    ASSERT_NE(white, nullptr);
    Device->SetTexture(0, white);
    ScreenQuad(16, 0, 20, 4, 0xFFFFFFFFu);
    Device->SetTexture(0, teal);
    ScreenQuad(20, 0, 24, 4, 0xFFFFFFFFu);
    const std::vector<uint32_t> pixels = Read();
    const auto at = [&pixels](uint32_t x, uint32_t y) { return pixels[y * kWidth + x]; };
    EXPECT_EQ(at(1, 3), kOrange);
    EXPECT_EQ(at(5, 3), kTeal);
    // Worked: 0x1C doubles to 0x38, while 0x90 and 0xB4 doubled pass 0xFF and clamp to it.
    EXPECT_EQ(at(5, 0), 0xFF38FFFFu) << "blended: each channel doubled, red and green saturated";
    EXPECT_EQ(at(9, 3), 0xFF2040F0u);
    EXPECT_EQ(at(13, 3), kTeal);
    EXPECT_EQ(at(14, 3), 0xFF000000u) << "outside the viewport";
    EXPECT_EQ(at(17, 3), 0xFFFFFFFFu);
    EXPECT_EQ(at(21, 3), kTeal);
    Device->SetTexture(0, nullptr);
    white->Release();
    teal->Release();
}

}  // namespace

namespace {

// Once OpenGL holds a managed texture of 8-bit channels, the device gives
// its own copy up (at the next Present or the next lock of another texture)
// and reads it back when the texture is locked again: a picture is not kept
// twice, and a lock still shows the texture as it was filled. A 16-bit
// texture keeps its copy: read back through 8 bits, a texel can come back a
// step off.
TEST_F(GLBackendTest, AManagedTexturesBytesAreGivenUpOnceUploadedAndReadBackAtItsNextLock) {
    struct Case {
        DWORD format;
        uint32_t rows[4];  // one texel value per row, in the format's own layout
        bool givenUp;
    };
    const Case cases[] = {
        {FMT_A8R8G8B8, {0xFF112233u, 0x80445566u, 0x00778899u, 0xFFAABBCCu}, true},
        {FMT_X8R8G8B8, {0xFF112233u, 0xFF445566u, 0xFF778899u, 0xFFAABBCCu}, true},
        {FMT_R8G8B8, {0xAA0000u, 0x00BB00u, 0x0000CCu, 0x123456u}, true},
        {FMT_R5G6B5, {0xF800u, 0x07E0u, 0x001Fu, 0x1234u}, false},
        {FMT_A4R4G4B4, {0xF0F0u, 0x1234u, 0x8421u, 0x0FFFu}, false},
    };
    for (const Case& c : cases) {
        Texture* texture = FourByFour(c.format, c.rows);
        ASSERT_NE(texture, nullptr);
        // Right after being filled, the device's copy is still held.
        EXPECT_FALSE(texture->bytesDropped()) << "kept while it may be filled further, format " << c.format;
        // A single Present gives up the copy for the 8-bit-channel formats only.
        ASSERT_EQ(Device->Present(nullptr, nullptr, nullptr, nullptr), OK);
        EXPECT_EQ(texture->bytesDropped(), c.givenUp) << "format " << c.format;
        LockedRect locked;
        // A read-only lock must show the bytes as FourByFour wrote them, alpha included (0x80 and
        // 0x00 in the first case).
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, LOCK_READONLY), OK);
        const int bytes = BytesPerPixel(c.format);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(std::memcmp(static_cast<const uint8_t*>(locked.bits) + y * locked.pitch + x * bytes,
                                      &c.rows[y], bytes),
                          0)
                    << "format " << c.format << ", texel " << x << ", " << y;
        texture->UnlockRect(0);
        // The texture was locked again, and after this Present its copy must still be held.
        ASSERT_EQ(Device->Present(nullptr, nullptr, nullptr, nullptr), OK);
        EXPECT_FALSE(texture->bytesDropped()) << "locked again, it changes in play: kept from then on";
        texture->Release();
    }
}

// A texture of several levels given up comes back level by level: each lock
// shows its own level's texels.
TEST_F(GLBackendTest, EachLevelOfAGivenUpTextureReadsBackItsOwnTexels) {
    // An 8 x 8 texture with 4 levels: 8, 4, 2 and 1 texels a side.
    constexpr uint32_t kLevels = 4;
    constexpr uint32_t kLevelTexels[kLevels] = {0xFF112200u, 0x80445500u, 0x00778800u, 0xFFAABB00u};
    // Blue tells the texel's place apart within its level.
    const auto texel = [&](uint32_t level, uint32_t x, uint32_t y) { return kLevelTexels[level] | x << 4 | y; };
    const auto at = [](const LockedRect& locked, uint32_t x, uint32_t y) -> uint32_t& {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch)[x];
    };
    Texture* texture = nullptr;
    ASSERT_EQ(Device->CreateTexture(8, 8, kLevels, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture, nullptr), OK);
    ASSERT_EQ(texture->GetLevelCount(), kLevels);
    LockedRect locked;
    for (uint32_t level = 0; level < kLevels; ++level) {
        ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), OK);
        // 8u >> level gives the side of each level.
        for (uint32_t y = 0; y < 8u >> level; ++y)
            for (uint32_t x = 0; x < 8u >> level; ++x) at(locked, x, y) = texel(level, x, y);
        texture->UnlockRect(level);
    }
    // One Present gives up the copy of every level.
    ASSERT_EQ(Device->Present(nullptr, nullptr, nullptr, nullptr), OK);
    ASSERT_TRUE(texture->bytesDropped());
    for (uint32_t level = 0; level < kLevels; ++level) {
        ASSERT_EQ(texture->LockRect(level, &locked, nullptr, LOCK_READONLY), OK);
        for (uint32_t y = 0; y < 8u >> level; ++y)
            for (uint32_t x = 0; x < 8u >> level; ++x)
                EXPECT_EQ(at(locked, x, y), texel(level, x, y)) << "level " << level << ", texel " << x << ", " << y;
        texture->UnlockRect(level);
    }
    texture->Release();
}

// A lock of part of a texture whose bytes were given up changes that part
// only; a texture that outlives its device with its bytes given up locks
// as blank memory.
TEST_F(GLBackendTest, APartialLockOfAGivenUpTextureKeepsTheRestOfIt) {
    constexpr uint32_t kRows[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF808080u};
    Texture* texture = FourByFour(FMT_A8R8G8B8, kRows);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(Device->Present(nullptr, nullptr, nullptr, nullptr), OK);
    ASSERT_TRUE(texture->bytesDropped());
    // Columns 2 and 3 of rows 2 and 3, right and bottom exclusive.
    const Rect corner{2, 2, 4, 4};
    LockedRect locked;
    // locked.bits points at texel (2, 2), and rows step by pitch.
    ASSERT_EQ(texture->LockRect(0, &locked, &corner, 0), OK);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, &kRows[0], 4);
    texture->UnlockRect(0);
    Device->SetTexture(0, texture);
    Device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1, 0);
    ScreenQuad(0, 0, 4, 4, 0xFFFFFFFFu);
    const std::vector<uint32_t> pixels = Read();
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(pixels[y * kWidth + x], x >= 2 && y >= 2 ? kRows[0] : kRows[y]) << "texel " << x << ", " << y;
    Device->SetTexture(0, nullptr);

    ASSERT_EQ(Device->Present(nullptr, nullptr, nullptr, nullptr), OK);
    Texture* other = FourByFour(FMT_A8R8G8B8, kRows);
    ASSERT_EQ(Device->Present(nullptr, nullptr, nullptr, nullptr), OK);
    ASSERT_TRUE(other->bytesDropped());
    // The device goes first; Device is set to null so TearDown does not release it again.
    Device->Release();
    Device = nullptr;
    // Once the device is gone, a lock of the given-up texture still succeeds, and its first texel
    // reads as zero.
    ASSERT_EQ(other->LockRect(0, &locked, nullptr, 0), OK);
    EXPECT_EQ(*static_cast<const uint32_t*>(locked.bits), 0u);
    other->UnlockRect(0);
    other->Release();
    // This texture also outlives the device and is released last.
    texture->Release();
}

}  // namespace
