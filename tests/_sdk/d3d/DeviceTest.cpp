// The device on the null backend: bytes, states, the draw queue, loss and
// the runtime's answers, without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "_sdk/d3d/Device8.h"
#include "_sdk/d3d/Device9.h"
#include "_sdk/d3d/Runtime.h"
#include "_sdk/d3d/ShaderTokens.h"
#include "tests/support/D3DSeams.h"

namespace {

using namespace d3d;

int gWindow;  // any window will do for the null backend

// Later tests rely on the 64 by 32 size: the default viewport width 64, the whole-target viewport
// and the 64 by 32 read-back textures.
PresentParameters WindowedParameters() {
    PresentParameters p;
    p.backBufferWidth = 64;
    p.backBufferHeight = 32;
    p.backBufferFormat = FMT_X8R8G8B8;
    p.backBufferCount = 1;
    p.swapEffect = SWAPEFFECT_DISCARD;
    p.windowed = true;
    p.presentationInterval = PRESENT_INTERVAL_ONE;
    return p;
}

// Pretransformed layout used with FVF_SCREEN. Four floats put the colour at byte 16, which is
// where WarmUpRecorder reads it for FVF_XYZRHW.
struct ScreenVertex {
    float x, y, z, rhw;
    DWORD color;
    float u, v;
};

class DeviceTest : public ::testing::Test {
protected:
    // Faults are installed before the runtime opens, so the plan governs both the runtime and the
    // device. Tests call Open after any SetBackendFactory, so the device gets that test's backend.
    // Null is declared before Faults, so it is built first and destroyed last.
    void Open(const FaultPlan& plan = FaultPlan{}) {
        Faults = std::make_unique<testsupport::D3DFaults>(plan);
        Runtime9 = OpenRuntime(9);
        ASSERT_NE(Runtime9, nullptr);
        PresentParameters p = WindowedParameters();
        ASSERT_EQ(Runtime9->CreateDevice(0, DEVTYPE_HAL, &gWindow, CREATE_HARDWARE_VERTEXPROCESSING, &p, &Device), OK);
    }
    // Releases the device before the runtime, each only if Open got that far; a failed ASSERT in
    // Open can leave either one null.
    void TearDown() override {
        if (Device) Device->Release();
        if (Runtime9) Runtime9->Release();
    }
    // Draws a 4 by 4 opaque red quad at x as a two-triangle strip; queued, it counts as 4 vertices
    // and 6 indices.
    void DrawQuad(float x) {
        const ScreenVertex quad[4] = {{x, 0, 0, 1, 0xFFFF0000u, 0, 0},
                                      {x + 4, 0, 0, 1, 0xFFFF0000u, 1, 0},
                                      {x, 4, 0, 1, 0xFFFF0000u, 0, 1},
                                      {x + 4, 4, 0, 1, 0xFFFF0000u, 1, 1}};
        ASSERT_EQ(Device->DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)), OK);
    }

    testsupport::NullD3DBackend Null;
    std::unique_ptr<testsupport::D3DFaults> Faults;
    Runtime* Runtime9 = nullptr;
    Device9* Device = nullptr;
};

// Unpacking wraps the program in the ARB fragment header and END, and the second token holds the
// length of that full text.
TEST(ShaderTokensTest, ProgramTextSurvivesPackingAndBrokenStreamsAreRefused) {
    const std::vector<uint32_t> tokens = PackPixelShader("MOV result.color, fragment.color;");
    EXPECT_EQ(tokens.front(), kPixelShaderVersion);
    EXPECT_EQ(tokens.back(), kShaderEndToken);
    EXPECT_EQ(PixelShaderTokenCount(tokens.data(), tokens.size()), tokens.size());
    std::string text;
    ASSERT_TRUE(UnpackPixelShader(tokens.data(), &text));
    EXPECT_EQ(text, "!!ARBfp1.0\nMOV result.color, fragment.color;\nEND");
    EXPECT_EQ(tokens[1], text.size());

    struct Case {
        const char* what;
        std::vector<uint32_t> tokens;
    };
    // Each stream differs from a good one in one place: either the version token, or a length
    // token that does not land exactly on the end token.
    const Case broken[] = {
        {"not a pixel shader version", {0xFFFE0101u, 4, 0x41414141u, kShaderEndToken}},
        {"length past the end token", {kPixelShaderVersion, 12, 0x41414141u, kShaderEndToken}},
        {"length short of the end token", {kPixelShaderVersion, 4, 0x41414141u, 0x41414141u, kShaderEndToken}},
    };
    for (const Case& c : broken) EXPECT_FALSE(UnpackPixelShader(c.tokens.data(), &text)) << c.what;
}

// A row is width × bytes per pixel, and each expected pitch is wider than that: 16 × 4 = 64 gets
// 128, 17 × 4 = 68 gets 192, and 3 × 3 = 9 gets 128.
TEST_F(DeviceTest, LocksHandOutAPitchWiderThanTheRowAndKeepTheBytes) {
    Open();
    struct Case {
        DWORD format;
        uint32_t width;
        int32_t pitch;
    };
    const Case cases[] = {{FMT_A8R8G8B8, 16, 128}, {FMT_A8R8G8B8, 17, 192}, {FMT_R5G6B5, 32, 128},
                          {FMT_R8G8B8, 3, 128},    {FMT_A4R4G4B4, 1, 128}};
    for (const Case& c : cases) {
        Texture* texture = nullptr;
        ASSERT_EQ(Device->CreateTexture(c.width, 4, 1, 0, c.format, POOL_MANAGED, &texture, nullptr), OK);
        LockedRect locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), OK);
        EXPECT_EQ(locked.pitch, c.pitch) << c.format << " x " << c.width;
        // 3 * pitch is the first byte of the last of the 4 rows. A read-only lock of just that row
        // returns a pointer to its start, where the byte must still be.
        static_cast<uint8_t*>(locked.bits)[3 * locked.pitch] = 0x5A;
        ASSERT_EQ(texture->UnlockRect(0), OK);
        const Rect lastRow{0, 3, static_cast<int32_t>(c.width), 4};
        ASSERT_EQ(texture->LockRect(0, &locked, &lastRow, LOCK_READONLY), OK);
        EXPECT_EQ(static_cast<uint8_t*>(locked.bits)[0], 0x5A);
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), ERR_INVALIDCALL) << "locked twice";
        texture->UnlockRect(0);
        texture->Release();
    }
}

// The three quads go out as one DrawBatch of 12 vertices and 18 indices, 4 and 6 per quad. The
// real render state change sends them, and Present then sends the fourth quad alone.
TEST_F(DeviceTest, DrawsWithEqualStatesGoOutAsOneIndexedDraw) {
    Open();
    testsupport::D3DCalls calls;
    Device->SetFVF(FVF_SCREEN);
    DrawQuad(0);
    DrawQuad(8);
    Device->SetRenderState(RS_ALPHABLENDENABLE, 0);  // unchanged: still queued
    DrawQuad(16);
    EXPECT_TRUE(calls.Starting("DrawBatch").empty()) << "nothing sent before a change";
    Device->SetRenderState(RS_ALPHABLENDENABLE, 1);
    DrawQuad(24);
    Device->Present(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(calls.Starting("DrawBatch"), (std::vector<std::string>{"DrawBatch(12, 18)", "DrawBatch(4, 6)"}));
}

// A triangle list's quads as the batches write them (a b c, b d c) keep
// their shared vertices once, in the same triangles; triangles that share
// nothing keep all three.
TEST_F(DeviceTest, QuadsOfATriangleListKeepTheirSharedVerticesOnce) {
    // The last batch is kept in a function-local static, so it outlives the backend the device
    // owns and can be read after Present.
    struct Keeping : NullBackend {
        static DrawBatch& Last() {
            static DrawBatch batch;
            return batch;
        }
        void draw(const DrawBatch& batch) override { Last() = batch; }
    };
    // Set before Open so that the device is built on Keeping.
    SetBackendFactory([]() -> std::unique_ptr<Backend> { return std::make_unique<Keeping>(); });
    Open();
    const auto at = [](float x, float y) { return ScreenVertex{x, y, 0, 1, 0xFFFF0000u, x / 8, y / 8}; };
    const ScreenVertex a = at(0, 0), b = at(4, 0), c = at(0, 4), d = at(4, 4);
    // Vertices b and c each appear twice, once in each half of the quad. The texture coordinates
    // x/8, y/8 give every position its own vertex, so only true repeats are merged.
    const ScreenVertex list[9] = {a, b, c, b, d, c, at(8, 0), at(12, 0), at(8, 4)};
    Device->SetFVF(FVF_SCREEN);
    ASSERT_EQ(Device->DrawPrimitiveUP(PT_TRIANGLELIST, 3, list, sizeof(ScreenVertex)), OK);
    Device->Present(nullptr, nullptr, nullptr, nullptr);
    const DrawBatch& drawn = Keeping::Last();
    // Indices 0..3 are a, b, c, d, and the lone triangle adds 4, 5, 6, so the 9 list vertices
    // become 7.
    EXPECT_EQ(drawn.indices, (std::vector<uint32_t>{0, 1, 2, 1, 3, 2, 4, 5, 6}));
    ASSERT_EQ(drawn.vertices.size(), 7 * sizeof(ScreenVertex));
    const ScreenVertex kept[7] = {a, b, c, d, list[6], list[7], list[8]};
    EXPECT_EQ(std::memcmp(drawn.vertices.data(), kept, sizeof kept), 0);
}

// Sprites each under their own world matrix still go out as one draw; a
// lit draw, which GL lights in world space, keeps the matrix for itself.
TEST_F(DeviceTest, UnlitDrawsUnderDifferentWorldMatricesGoOutAsOne) {
    // Two one-triangle draws, each under its own world shift of 10 and 20, are sent by Present as
    // one batch of 3 + 3 vertices and indices.
    Open();
    testsupport::D3DCalls calls;
    Device->SetFVF(FVF_COLORED);
    struct Vertex {
        float x, y, z;
        DWORD colour;
        float u, v;
    };
    const Vertex triangle[3] = {{0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}};
    Matrix world;
    for (float shift : {10.0f, 20.0f}) {
        world.m[3][0] = shift;
        Device->SetTransform(TS_WORLD, &world);
        Device->DrawPrimitiveUP(PT_TRIANGLELIST, 1, triangle, sizeof(Vertex));
    }
    Device->Present(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(calls.Starting("DrawBatch"), (std::vector<std::string>{"DrawBatch(6, 6)"}));

    calls.Clear();
    Device->SetFVF(FVF_LIT);
    struct LitVertex {
        float x, y, z, nx, ny, nz, u, v;
    };
    const LitVertex lit[3] = {{0, 0, 0, 0, 0, -1, 0, 0}, {1, 0, 0, 0, 0, -1, 0, 0}, {0, 1, 0, 0, 0, -1, 0, 0}};
    // The lit draw stays queued until the world matrix changes. That change alone sends it as 3
    // vertices and 3 indices, before any Present.
    Device->DrawPrimitiveUP(PT_TRIANGLELIST, 1, lit, sizeof(LitVertex));
    world.m[3][0] = 30;
    Device->SetTransform(TS_WORLD, &world);
    EXPECT_EQ(calls.Starting("DrawBatch"), (std::vector<std::string>{"DrawBatch(3, 3)"}));
}

// A buffer of 4 vertices: a strip of 2 triangles from vertex 0 uses vertices 0..3, but starting at
// vertex 1 would need vertex 4, past the end.
TEST_F(DeviceTest, LockReadBackAndStateChangesEachSendTheQueue) {
    Open();
    VertexBuffer* buffer = nullptr;
    ASSERT_EQ(Device->CreateVertexBuffer(4 * sizeof(ScreenVertex), USAGE_DYNAMIC | USAGE_WRITEONLY, FVF_SCREEN,
                                         POOL_DEFAULT, &buffer, nullptr),
              OK);
    Device->SetFVF(FVF_SCREEN);
    testsupport::D3DCalls calls;
    DrawQuad(0);
    void* data = nullptr;
    // The quad drawn just before is sent when the buffer is locked, before the caller can write
    // into it.
    ASSERT_EQ(buffer->Lock(0, 0, &data, LOCK_DISCARD), OK);
    EXPECT_EQ(calls.Starting("DrawBatch").size(), 1u) << "a lock sends the queue";
    std::memset(data, 0, 4 * sizeof(ScreenVertex));
    buffer->Unlock();
    Device->SetStreamSource(0, buffer, 0, sizeof(ScreenVertex));
    ASSERT_EQ(Device->DrawPrimitive(PT_TRIANGLESTRIP, 0, 2), OK);
    EXPECT_EQ(Device->DrawPrimitive(PT_TRIANGLESTRIP, 1, 2), ERR_INVALIDCALL) << "past the buffer";
    Surface* back = nullptr;
    Texture* copy = nullptr;
    Surface* level = nullptr;
    Device->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &back);
    ASSERT_EQ(Device->CreateTexture(64, 32, 1, 0, FMT_X8R8G8B8, POOL_SYSTEMMEM, &copy, nullptr), OK);
    copy->GetSurfaceLevel(0, &level);
    // The read-back needs the 64 by 32 back buffer to match the 64 by 32 system-memory copy. It
    // also sends the strip draw that was still queued.
    ASSERT_EQ(Device->GetRenderTargetData(back, level), OK);
    EXPECT_EQ(calls.Starting("DrawBatch").size(), 2u) << "a read-back sends the queue";
    level->Release();
    copy->Release();
    back->Release();
    buffer->Release();
}

// loseAtPresent 2 makes the second Present answer lost. With lostCalls 2, the first two
// TestCooperativeLevel calls answer lost before it turns to not reset; with 0, in a later test,
// the first one already answers not reset. A failed Reset leaves the device not reset.
TEST_F(DeviceTest, LossAnswersLostThenNotResetAndResetWantsTheDefaultPoolGone) {
    FaultPlan plan;
    plan.loseAtPresent = 2;
    plan.lostCalls = 2;
    Open(plan);
    Texture* target = nullptr;
    Texture* managed = nullptr;
    ASSERT_EQ(Device->CreateTexture(16, 16, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8, POOL_DEFAULT, &target, nullptr), OK);
    ASSERT_EQ(Device->CreateTexture(16, 16, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &managed, nullptr), OK);
    LockedRect locked;
    // Writes a byte into the managed texture so it can be checked after the reset.
    managed->LockRect(0, &locked, nullptr, 0);
    static_cast<uint8_t*>(locked.bits)[0] = 7;
    managed->UnlockRect(0);

    EXPECT_EQ(Device->Present(nullptr, nullptr, nullptr, nullptr), OK);
    EXPECT_EQ(Device->Present(nullptr, nullptr, nullptr, nullptr), ERR_DEVICELOST);
    testsupport::D3DCalls calls;
    Device->SetFVF(FVF_SCREEN);
    DrawQuad(0);
    EXPECT_EQ(Device->Present(nullptr, nullptr, nullptr, nullptr), ERR_DEVICELOST);
    EXPECT_TRUE(calls.Starting("DrawBatch").empty()) << "draws do nothing while lost";

    EXPECT_EQ(Device->TestCooperativeLevel(), ERR_DEVICELOST);
    EXPECT_EQ(Device->TestCooperativeLevel(), ERR_DEVICELOST);
    EXPECT_EQ(Device->TestCooperativeLevel(), ERR_DEVICENOTRESET);
    PresentParameters p = WindowedParameters();
    EXPECT_EQ(Device->Reset(&p), ERR_INVALIDCALL) << "a render target still lives";
    EXPECT_EQ(Device->TestCooperativeLevel(), ERR_DEVICENOTRESET);
    // Releasing the default-pool render target is what lets Reset through.
    target->Release();
    EXPECT_EQ(Device->Reset(&p), OK);
    EXPECT_EQ(Device->TestCooperativeLevel(), OK);
    EXPECT_EQ(Device->Present(nullptr, nullptr, nullptr, nullptr), OK);

    managed->LockRect(0, &locked, nullptr, LOCK_READONLY);
    EXPECT_EQ(static_cast<uint8_t*>(locked.bits)[0], 7) << "the managed pool survives";
    managed->UnlockRect(0);
    managed->Release();
}

// Releasing the caller's level and texture references does not free the target while it is
// current. Only putting the back buffer back does that, after which Reset is allowed.
TEST_F(DeviceTest, CurrentTargetKeepsItsTextureUntilTheBackBufferReturns) {
    Open();
    Texture* target = nullptr;
    Surface* level = nullptr;
    Surface* back = nullptr;
    ASSERT_EQ(Device->CreateTexture(16, 16, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8, POOL_DEFAULT, &target, nullptr), OK);
    target->GetSurfaceLevel(0, &level);
    Device->GetRenderTarget(0, &back);
    ASSERT_EQ(Device->SetRenderTarget(0, level), OK);
    level->Release();
    target->Release();
    PresentParameters p = WindowedParameters();
    EXPECT_EQ(Device->Reset(&p), ERR_INVALIDCALL) << "the device still draws into it";
    ASSERT_EQ(Device->SetRenderTarget(0, back), OK);
    back->Release();
    EXPECT_EQ(Device->Reset(&p), OK);
    Viewport viewport;
    Device->GetViewport(&viewport);
    EXPECT_EQ(viewport.width, 64u) << "the states are the defaults again";
    // x 32 plus width 33 reaches 65, past the 64-wide target, so this viewport is refused.
    const Viewport outside{32, 0, 33, 32, 0, 1};
    EXPECT_EQ(Device->SetViewport(&outside), ERR_INVALIDCALL);
}

// After a successful Reset of a lost device every state is its default
// again, on the device and in what it draws with; the same states set once
// more are sent once more.
TEST_F(DeviceTest, ResetPutsEveryStateBackAtItsDefault) {
    // StateMirrorBackend keeps the states as the backend receives them, so the test checks both
    // the device's getters and what was sent. loseAtPresent 1 with lostCalls 0 loses the first
    // Present and answers not reset at once.
    SetBackendFactory(testsupport::StateMirrorBackend::Make);
    FaultPlan plan;
    plan.loseAtPresent = 1;
    plan.lostCalls = 0;
    Open(plan);
    Texture* texture = nullptr;
    ASSERT_EQ(Device->CreateTexture(16, 16, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture, nullptr), OK);
    const std::vector<uint32_t> tokens = PackPixelShader("MOV result.color, fragment.color;");
    PixelShader* shader = nullptr;
    ASSERT_EQ(Device->CreatePixelShader(tokens.data(), &shader), OK);

    struct State {
        DWORD state, set, initial;
    };
    // Each set value differs from its initial one, so a state left unreset, or one not sent again,
    // shows up as a mismatch.
    const State renderStates[] = {{RS_ALPHABLENDENABLE, 1, 0},
                                  {RS_CULLMODE, CULL_NONE, CULL_CCW},
                                  {RS_LIGHTING, 0, 1},
                                  {RS_ZWRITEENABLE, 0, 1}};
    const State stageStates[] = {{TSS_COLOROP, TOP_SELECTARG2, TOP_MODULATE},
                                 {TSS_MAGFILTER, TEXF_LINEAR, TEXF_POINT},
                                 {TSS_ADDRESSU, TADDRESS_CLAMP, TADDRESS_WRAP}};
    Matrix moved;
    moved.m[3][0] = 5;
    // A default-built Matrix is the value every transform must hold after the reset; moved differs
    // from it only by a translation of 5.
    const Matrix identity;
    const Viewport corner{8, 4, 16, 16, 0, 1};
    // The whole 64 by 32 back buffer, which is the viewport expected after the reset.
    const Viewport whole{0, 0, 64, 32, 0, 1};
    const auto setAll = [&] {
        for (const State& r : renderStates) Device->SetRenderState(r.state, r.set);
        for (const State& t : stageStates) Device->SetTextureStageState(0, t.state, t.set);
        Device->SetTexture(0, texture);
        for (DWORD type : {TS_WORLD, TS_VIEW, TS_PROJECTION}) Device->SetTransform(type, &moved);
        Device->SetViewport(&corner);
        Device->SetPixelShader(shader);
    };
    const testsupport::StateMirrorBackend::Mirror& drawn = testsupport::StateMirrorBackend::State();
    const auto expectStates = [&](bool set) {
        for (const State& r : renderStates) {
            DWORD value = 0;
            Device->GetRenderState(r.state, &value);
            EXPECT_EQ(value, set ? r.set : r.initial) << "render state " << r.state;
            EXPECT_EQ(drawn.renderStates[r.state], set ? r.set : r.initial) << "render state " << r.state;
        }
        for (const State& t : stageStates)
            EXPECT_EQ(drawn.stageStates[0][t.state], set ? t.set : t.initial) << "stage state " << t.state;
        // After the reset no texture or shader is bound, so the mirror holds handle 0 and program
        // 0.
        EXPECT_EQ(drawn.textures[0], set ? texture->handle() : 0u);
        const Matrix& expected = set ? moved : identity;
        for (DWORD type : {TS_WORLD, TS_VIEW, TS_PROJECTION}) {
            Matrix m;
            Device->GetTransform(type, &m);
            EXPECT_EQ(std::memcmp(&m, &expected, sizeof m), 0) << "transform " << type;
            const Matrix& sent = type == TS_WORLD ? drawn.world : type == TS_VIEW ? drawn.view : drawn.projection;
            EXPECT_EQ(std::memcmp(&sent, &expected, sizeof sent), 0) << "transform " << type;
        }
        Viewport viewport;
        Device->GetViewport(&viewport);
        const Viewport& wanted = set ? corner : whole;
        EXPECT_EQ(std::memcmp(&viewport, &wanted, sizeof viewport), 0);
        EXPECT_EQ(std::memcmp(&drawn.viewport, &wanted, sizeof viewport), 0);
        EXPECT_EQ(drawn.program, set ? shader->program() : 0u);
    };
    setAll();
    {
        SCOPED_TRACE("set");
        expectStates(true);
    }
    EXPECT_EQ(Device->Present(nullptr, nullptr, nullptr, nullptr), ERR_DEVICELOST);
    EXPECT_EQ(Device->TestCooperativeLevel(), ERR_DEVICENOTRESET);
    PresentParameters p = WindowedParameters();
    ASSERT_EQ(Device->Reset(&p), OK);
    {
        SCOPED_TRACE("after the reset");
        expectStates(false);
    }
    setAll();
    {
        SCOPED_TRACE("set again");
        expectStates(true);
    }
    shader->Release();
    texture->Release();
}

// SquareOnly refuses 64 by 32 and accepts 64 by 64. The budget of 64 × 64 × 4 = 16384 bytes is
// exactly one 64 by 64 A8R8G8B8 texture, so managed textures count against it. After that texture
// even a 2 by 2 one is out of video memory, and releasing it returns the whole budget.
TEST_F(DeviceTest, ProfilesBudgetAndShaderFaultsShowInTheAnswers) {
    FaultPlan plan;
    plan.profile = CapsProfile::SquareOnly;
    plan.videoMemoryBytes = 64 * 64 * 4;
    plan.shaderCreationFails = true;
    Open(plan);
    Texture* texture = nullptr;
    EXPECT_EQ(Device->CreateTexture(64, 32, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture, nullptr), ERR_INVALIDCALL);
    ASSERT_EQ(Device->CreateTexture(64, 64, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture, nullptr), OK);
    EXPECT_EQ(Device->GetAvailableTextureMem(), 0u);
    Texture* more = nullptr;
    EXPECT_EQ(Device->CreateTexture(2, 2, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &more, nullptr), ERR_OUTOFVIDEOMEMORY);
    texture->Release();
    EXPECT_EQ(Device->GetAvailableTextureMem(), 64u * 64u * 4u);

    const std::vector<uint32_t> tokens = PackPixelShader("MOV result.color, fragment.color;");
    PixelShader* shader = nullptr;
    EXPECT_NE(Device->CreatePixelShader(tokens.data(), &shader), OK);
    // A failed shader creation leaves the out pointer null.
    EXPECT_EQ(shader, nullptr);
}

// Built with 9, the faults refuse runtime 9 while 8 still opens. Bits16 reports an R5G6B5 display
// mode, refuses an X8R8G8B8 surface, and accepts A4R4G4B4 as a plain texture but not as a render
// target. hardwareRefused turns away hardware vertex processing, and software processing is
// reported in the creation parameters.
TEST(RuntimeTest, AnswersFollowTheFaultPlan) {
    testsupport::NullD3DBackend null;
    FaultPlan plan;
    plan.profile = CapsProfile::Bits16;
    plan.hardwareRefused = true;
    testsupport::D3DFaults faults(plan, 9);
    EXPECT_EQ(OpenRuntime(9), nullptr);
    Runtime* runtime = OpenRuntime(8);
    ASSERT_NE(runtime, nullptr);
    DisplayMode mode;
    runtime->GetAdapterDisplayMode(0, &mode);
    EXPECT_EQ(mode.format, FMT_R5G6B5);
    EXPECT_NE(runtime->CheckDeviceFormat(0, DEVTYPE_HAL, FMT_X8R8G8B8, 0, RTYPE_SURFACE, FMT_X8R8G8B8), OK);
    EXPECT_EQ(runtime->CheckDeviceFormat(0, DEVTYPE_HAL, FMT_R5G6B5, 0, RTYPE_TEXTURE, FMT_A4R4G4B4), OK);
    EXPECT_NE(runtime->CheckDeviceFormat(0, DEVTYPE_HAL, FMT_R5G6B5, USAGE_RENDERTARGET, RTYPE_TEXTURE, FMT_A4R4G4B4),
              OK);

    PresentParameters p = WindowedParameters();
    p.backBufferFormat = FMT_R5G6B5;
    Device8* device = nullptr;
    EXPECT_EQ(runtime->CreateDevice(0, DEVTYPE_HAL, &gWindow, CREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
              ERR_NOTAVAILABLE);
    ASSERT_EQ(runtime->CreateDevice(0, DEVTYPE_HAL, &gWindow, CREATE_SOFTWARE_VERTEXPROCESSING, &p, &device), OK);
    CreationParameters created;
    device->GetCreationParameters(&created);
    EXPECT_EQ(created.behaviorFlags, CREATE_SOFTWARE_VERTEXPROCESSING);
    device->Release();
    runtime->Release();
}

// The variables are unset right after InstallFaultsFromEnvironment, yet runtime 9 stays disabled
// and the second Present still loses the device. No object of this test holds those faults, so the
// fault hook is set to null at the end.
TEST(FaultsTest, EnvironmentDisablesARuntimeAndLosesTheDevice) {
    testsupport::NullD3DBackend null;
    setenv("GAME_D3D_DISABLE", "9", 1);
    setenv("GAME_D3D_LOSE_DEVICE", "2", 1);
    InstallFaultsFromEnvironment();
    unsetenv("GAME_D3D_DISABLE");
    unsetenv("GAME_D3D_LOSE_DEVICE");
    EXPECT_EQ(OpenRuntime(9), nullptr);
    Runtime* runtime = OpenRuntime(8);
    ASSERT_NE(runtime, nullptr);
    PresentParameters p = WindowedParameters();
    Device8* device = nullptr;
    ASSERT_EQ(runtime->CreateDevice(0, DEVTYPE_HAL, &gWindow, CREATE_HARDWARE_VERTEXPROCESSING, &p, &device), OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), ERR_DEVICELOST);
    device->Release();
    runtime->Release();
    SetFaultHook(nullptr);
}

// On Device8, shaders are DWORD handles. Setting a deleted handle is refused and records no call,
// and SetVertexShader with an FVF code reaches the backend as SetFVF, so exactly two calls are
// recorded.
TEST(Device8Test, ShadersAreHandlesAndCopyRectsReadsTheBackBuffer) {
    testsupport::NullD3DBackend null;
    Runtime* runtime = OpenRuntime(8);
    PresentParameters p = WindowedParameters();
    Device8* device = nullptr;
    ASSERT_EQ(runtime->CreateDevice(0, DEVTYPE_HAL, &gWindow, CREATE_HARDWARE_VERTEXPROCESSING, &p, &device), OK);
    const std::vector<uint32_t> tokens = PackPixelShader("MOV result.color, fragment.color;");
    DWORD handle = 0;
    ASSERT_EQ(device->CreatePixelShader(tokens.data(), &handle), OK);
    EXPECT_NE(handle, 0u);
    testsupport::D3DCalls calls;
    EXPECT_EQ(device->SetPixelShader(handle), OK);
    EXPECT_EQ(device->SetVertexShader(FVF_COLORED), OK);
    EXPECT_EQ(device->DeletePixelShader(handle), OK);
    EXPECT_EQ(device->SetPixelShader(handle), ERR_INVALIDCALL) << "deleted";
    EXPECT_EQ(calls.Calls, (std::vector<std::string>{"SetPixelShader(shader)", "SetFVF(0x142)"}));

    Surface* back = nullptr;
    Texture* copy = nullptr;
    Surface* level = nullptr;
    device->GetBackBuffer(0, BACKBUFFER_TYPE_MONO, &back);
    device->CreateTexture(64, 32, 1, 0, FMT_X8R8G8B8, POOL_SYSTEMMEM, &copy);
    copy->GetSurfaceLevel(0, &level);
    // Null rectangle lists with a count of 0 copy the whole 64 by 32 back buffer into the
    // same-sized system-memory level.
    EXPECT_EQ(device->CopyRects(back, nullptr, 0, level, nullptr), OK);
    level->Release();
    copy->Release();
    back->Release();
    device->Release();
    runtime->Release();
}


// What a warm-up draw went out with, as a backend sees it.
struct WarmUpDraw {
    DWORD textureFormat, sourceBlend, destinationBlend;
    // opaque means every vertex alpha byte is 0xFF; perQuad means the vertices do not all share
    // one colour.
    bool opaque, perQuad;
    bool operator==(const WarmUpDraw&) const = default;
};

// Extends the state mirror with a record of every draw: the format of the texture at stage 0, the
// blend factors, and the vertex colours, each checked to be flat within its triangle.
class WarmUpRecorder : public testsupport::StateMirrorBackend {
public:
    // Function-local statics, so the records outlive the backend the device owns and can be read
    // after Present.
    static std::vector<WarmUpDraw>& Draws() {
        static std::vector<WarmUpDraw> draws;
        return draws;
    }
    // The pixels each draw could change, 0 for an unblended one.
    static std::vector<uint32_t>& Pixels() {
        static std::vector<uint32_t> pixels;
        return pixels;
    }
    // Used as the backend factory: it clears the mirror and both records, so each device starts
    // with nothing recorded.
    static std::unique_ptr<Backend> Make() {
        State() = Mirror{};
        Draws().clear();
        Pixels().clear();
        return std::make_unique<WarmUpRecorder>();
    }
    // Remembers the format of each texture handle it creates, so draw can name the format of
    // whatever is bound at stage 0.
    uint32_t createTexture(DWORD format, uint32_t w, uint32_t h, uint32_t levels, bool target) override {
        const uint32_t handle = NullBackend::createTexture(format, w, h, levels, target);
        Formats[handle] = format;
        return handle;
    }
    void draw(const DrawBatch& batch) override {
        const Mirror& s = State();
        // With blending on, the viewport's area counts as the pixels the draw could change; a 1 by
        // 1 viewport gives 1.
        Pixels().push_back(s.renderStates[RS_ALPHABLENDENABLE] ? s.viewport.width * s.viewport.height : 0);
        // The colour follows the position: four floats (16 bytes) for pretransformed vertices,
        // three (12 bytes) otherwise.
        const size_t colourAt = (batch.fvf & FVF_XYZRHW) ? 16 : 12;  // after the position
        std::vector<DWORD> colours;
        for (uint32_t index : batch.indices) {
            DWORD colour;
            std::memcpy(&colour, batch.vertices.data() + index * batch.stride + colourAt, sizeof colour);
            colours.push_back(colour);
        }
        bool opaque = true, uniform = true;
        for (size_t i = 0; i < colours.size(); ++i) {
            opaque = opaque && (colours[i] >> 24) == 0xFF;
            uniform = uniform && colours[i] == colours[0];
            // Every triangle in one colour: flat, never interpolated.
            EXPECT_EQ(colours[i], colours[i - i % 3]) << "triangle " << i / 3;
        }
        // A handle this backend did not create, such as 0 when no texture is bound, is reported as
        // FMT_UNKNOWN.
        const auto format = Formats.find(s.textures[0]);
        Draws().push_back({format == Formats.end() ? DWORD(FMT_UNKNOWN) : format->second,
                           s.renderStates[RS_SRCBLEND], s.renderStates[RS_DESTBLEND], opaque, !uniform});
    }

private:
    std::map<uint32_t, DWORD> Formats;
};

// Caller states are set unlike the warm-up's, a quad is queued, then WarmUp runs. The first
// recorded draw is the caller's quad, and the rest must equal warmUpStates in order, each blended
// into one pixel. Afterwards the backend's states must match the snapshot taken before, and a
// final quad must be recorded just like the first.
TEST_F(DeviceTest, WarmUpDrawsEachStateCombinationOnceAndPutsTheStatesBack) {
    SetBackendFactory(WarmUpRecorder::Make);
    Open();
    Texture* texture = nullptr;
    ASSERT_EQ(Device->CreateTexture(16, 16, 1, 0, FMT_R5G6B5, POOL_MANAGED, &texture, nullptr), OK);
    Texture* second = nullptr;
    ASSERT_EQ(Device->CreateTexture(16, 16, 1, 0, FMT_R5G6B5, POOL_MANAGED, &second, nullptr), OK);
    const std::vector<uint32_t> tokens = PackPixelShader("MOV result.color, fragment.color;");
    PixelShader* shader = nullptr;
    ASSERT_EQ(Device->CreatePixelShader(tokens.data(), &shader), OK);
    // The caller's states, each unlike what the warm-up draws with,
    // dithering on among them.
    Device->SetRenderState(RS_ALPHABLENDENABLE, 0);
    Device->SetRenderState(RS_SRCBLEND, BLEND_ONE);
    Device->SetRenderState(RS_DESTBLEND, BLEND_ZERO);
    Device->SetRenderState(RS_ZENABLE, 1);
    Device->SetRenderState(RS_DITHERENABLE, 1);
    Device->SetTextureStageState(0, TSS_MAGFILTER, TEXF_POINT);
    Device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    for (DWORD type : {TSS_COLORARG1, TSS_ALPHAARG1}) Device->SetTextureStageState(0, type, TA_DIFFUSE);
    for (DWORD type : {TSS_COLORARG2, TSS_ALPHAARG2}) Device->SetTextureStageState(0, type, TA_TFACTOR);
    Device->SetTextureStageState(0, TSS_TEXCOORDINDEX, 1);
    for (DWORD type : {TSS_COLOROP, TSS_ALPHAOP}) Device->SetTextureStageState(1, type, TOP_MODULATE);
    Device->SetTexture(0, texture);
    Device->SetTexture(1, second);
    Device->SetPixelShader(shader);
    const Viewport corner{8, 4, 16, 16, 0, 1};
    Device->SetViewport(&corner);
    Device->SetFVF(FVF_SCREEN);
    // Snapshot of what the backend holds before WarmUp; the viewport is compared separately,
    // against corner.
    const WarmUpRecorder::Mirror before = WarmUpRecorder::State();
    DrawQuad(0);  // queued before the warm-up: goes out first, as it was
    ASSERT_EQ(Device->WarmUp(), OK);

    std::vector<WarmUpDraw> wanted;
    // The draws must come in the same order as the combinations in warmUpStates.
    for (const auto& s : DeviceCore::warmUpStates())
        wanted.push_back({s.textureFormat, s.sourceBlend, s.destinationBlend, s.opaque, s.perQuad});
    std::vector<WarmUpDraw> drawn = WarmUpRecorder::Draws();
    ASSERT_FALSE(drawn.empty());
    // Pixels entry 0 also belongs to this quad, drawn with blending off, so the check below starts
    // at index 1.
    drawn.erase(drawn.begin());  // the caller's quad
    EXPECT_EQ(drawn, wanted);
    // Blended, into one pixel of the target.
    for (size_t i = 1; i < WarmUpRecorder::Pixels().size(); ++i) EXPECT_EQ(WarmUpRecorder::Pixels()[i], 1u) << i;
    // Every kind of picture, both blends, one colour and a colour per quad.
    const auto has = [&](auto pred) { return std::any_of(wanted.begin(), wanted.end(), pred); };
    // The draws must cover textured in both 32-bit formats, untextured (FMT_UNKNOWN), and a
    // per-quad coloured draw with destination blend ONE.
    for (DWORD format : {DWORD(FMT_UNKNOWN), DWORD(FMT_A8R8G8B8), DWORD(FMT_X8R8G8B8)})
        EXPECT_TRUE(has([&](const WarmUpDraw& d) { return d.textureFormat == format; })) << format;
    EXPECT_TRUE(has([](const WarmUpDraw& d) { return d.destinationBlend == BLEND_ONE && d.perQuad; }));

    // The backend's own states equal the snapshot, so WarmUp restores them where they are drawn
    // with, not only in the device's getters; dithering is read back from the device.
    const WarmUpRecorder::Mirror& after = WarmUpRecorder::State();
    EXPECT_EQ(after.renderStates, before.renderStates);
    EXPECT_EQ(after.stageStates, before.stageStates);
    EXPECT_EQ(after.textures, before.textures);
    EXPECT_EQ(after.program, before.program);
    EXPECT_EQ(std::memcmp(&after.viewport, &corner, sizeof corner), 0);
    DWORD dithering = 0;
    Device->GetRenderState(RS_DITHERENABLE, &dithering);
    EXPECT_EQ(dithering, 1u);
    // The caller draws on as before, with its own layout.
    DrawQuad(8);
    Device->Present(nullptr, nullptr, nullptr, nullptr);
    shader->Release();
    second->Release();
    texture->Release();
    // The count is the caller's first quad, the warm-up draws and the last quad, so wanted.size()
    // + 2. The last equals the first in texture format, blends and colour, which shows the
    // caller's states are in force again.
    ASSERT_EQ(WarmUpRecorder::Draws().size(), wanted.size() + 2);
    EXPECT_EQ(WarmUpRecorder::Draws().back(), WarmUpRecorder::Draws().front());
}

}  // namespace
