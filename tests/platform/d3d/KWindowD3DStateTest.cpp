// What the Direct3D windows' state operations send to the device, read from
// the recording null device and from the device's own matrices.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/d3d/KPixelShaderD3D.h"
#include "platform/d3d/KWindowD3D.h"
#include "tests/support/D3DSeams.h"
#include "tests/support/LogCapture.h"

namespace {

using testsupport::D3DCalls;

// A position after the divide by w; the cases below expect the game's top left corner at (-1, 1).
struct Ndc {
    float x, y;
};

// Where a game point lands in normalised device coordinates: vertices carry
// (x, -y), then view and projection.
Ndc Place(d3d::Device9* device, float gameX, float gameY) {
    // Reads back the matrices the window last set, so these checks use the device's state rather
    // than the recorded call strings.
    d3d::Matrix view, projection;
    device->GetTransform(d3d::TS_VIEW, &view);
    device->GetTransform(d3d::TS_PROJECTION, &projection);
    // p is the point in homogeneous form with w = 1; v and c start at zero because the loops add
    // into them.
    float p[4] = {gameX, -gameY, 0, 1}, v[4] = {}, c[4] = {};
    // Row vector times matrix: v[j] is the sum over k of p[k]·view.m[k][j], so a translation sits
    // in the matrix's last row.
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k) v[j] += p[k] * view.m[k][j];
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k) c[j] += v[k] * projection.m[k][j];
    // Example: game (0, 0) under view translation (-683, 427) and scales 2/1366 and 2/854 with w =
    // 1 lands at (-1, 1).
    return Ndc{c[0] / c[3], c[1] / c[3]};
}

class KWindowD3DStateTest : public ::testing::Test {
protected:
    // ASSERT inside this void helper returns from Open only, so after a failed open the calling
    // test carries on.
    template <typename Window>
    void Open(Window& window, bool windowed, const d3d::FaultPlan& plan = d3d::FaultPlan{}) {
        // The fault plan applies only while the window opens and ends with this scope.
        testsupport::D3DFaults faults(plan);
        // Set before opening, so the letterboxed layout the clip test relies on exists once
        // openGameWindow returns.
        window.setAspectCorrection(true);
        ASSERT_TRUE(window.openGameWindow(1366, 854, 32, windowed, "state test", 0));
        // Drops the creation calls, so each test sees only what its own operations send.
        Calls.Clear();
    }

    // Declared first, so it is constructed before and destroyed after the log capture and the call
    // recorder.
    testsupport::NullD3DBackend Null;
    testsupport::LogCapture Log;
    D3DCalls Calls;
};

TEST_F(KWindowD3DStateTest, ViewTransformSendsProjectionViewWorldAndClear) {
    KWindowD3D9 window;
    Open(window, true);
    window.setClearColor(0.2f, 0.4f, 0.6f, 1);
    window.setViewTransform(0, 0, 0, 1, true);
    // The projection, view and world transforms, then the clear, in that order.
    ASSERT_EQ(Calls.Calls.size(), 4u);
    // The scales 2/1366 = 0.00146413 and 2/854 = 0.00234192 map the 1366x854 game area onto -1..1.
    EXPECT_EQ(Calls.Calls[0], "SetTransform(3, [0.00146413 0 0 0 | 0 0.00234192 0 0 | 0 0 1 0 | 0 0 -0 1])");
    // Moving by half the game size puts the centre at the origin; it is +427 because vertices
    // carry minus y.
    EXPECT_EQ(Calls.Calls[1], "SetTransform(2, [1 0 0 0 | 0 1 0 0 | 0 0 1 0 | -683 427 0 1])");
    EXPECT_EQ(Calls.Calls[2], "SetTransform(256, [1 0 0 0 | 0 1 0 0 | 0 0 1 0 | 0 0 0 1])");
    // The colour is packed ARGB: 0.2·255 = 51 = 0x33, 0.4 gives 0x66, 0.6 gives 0x99 and alpha 1
    // gives 0xFF.
    EXPECT_EQ(Calls.Calls[3], "Clear(1, 0xFF336699, 1)");

    struct Case {
        const char* name;
        float angle, zoom, gameX, gameY, ndcX, ndcY;
    };
    // With zoom 2 the visible area is halved, so the quarter point (341.5, 213.5) becomes the top
    // left corner.
    const Case cases[] = {
        {"top left", 0, 1, 0, 0, -1, 1},
        {"upside down: top left to bottom right", 180, 1, 0, 0, 1, -1},
        {"upside down: centre stays", 180, 1, 683, 427, 0, 0},
        {"zoom 2: the central half fills the view", 0, 2, 341.5f, 213.5f, -1, 1},
    };
    // Each case is judged through the device's matrices, not through the recorded strings.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.setViewTransform(0, 0, c.angle, c.zoom, false);
        const Ndc at = Place(window.device(), c.gameX, c.gameY);
        EXPECT_NEAR(at.x, c.ndcX, 1e-5);
        EXPECT_NEAR(at.y, c.ndcY, 1e-5);
    }
}

TEST_F(KWindowD3DStateTest, ClipRegionMapsOntoTheLetterboxedBackBuffer) {
    KWindowD3D9 window;
    Open(window, false);
    // The scale is 1080/854 = 1.264637, so the width is 1366·1.264637 ≈ 1727 and the offset is
    // (1920 − 1727)/2 = 96.
    ASSERT_EQ(window.getActualWidth(), 1727);
    ASSERT_EQ(window.layout().offsetX, 96);
    // Turning off a clip that was never on sends no call.
    window.setClipRegion(false, 0, 0, 10, 10);
    EXPECT_TRUE(Calls.Calls.empty()) << "no clip was active";

    // The arguments are two corners. x is 96 + 100·1.264637 ≈ 222, y is 50·1.264637 ≈ 63, the
    // width is 200·1.264637 ≈ 253 and the height is 100·1.264637 ≈ 126.
    window.setClipRegion(true, 100, 50, 300, 150);
    EXPECT_EQ(Calls.Starting("SetViewport"), std::vector<std::string>{"SetViewport(222, 63, 253, 126, 0, 1)"});
    // The projection spans only the clipped area: 2/200 = 0.01 and 2/100 = 0.02.
    EXPECT_EQ(Calls.Starting("SetTransform(3"),
              std::vector<std::string>{"SetTransform(3, [0.01 0 0 0 | 0 0.02 0 0 | 0 0 1 0 | 0 0 -0 1])"});
    Calls.Clear();
    // A region larger than the game area is clamped to the letterboxed area.
    window.setClipRegion(true, -10, -10, 5000, 5000);
    EXPECT_EQ(Calls.Starting("SetViewport"), std::vector<std::string>{"SetViewport(96, 0, 1727, 1080, 0, 1)"});
    Calls.Clear();
    // Turning the clip off restores the full letterboxed viewport.
    window.setClipRegion(false, 0, 0, 0, 0);
    EXPECT_EQ(Calls.Starting("SetViewport"), std::vector<std::string>{"SetViewport(96, 0, 1727, 1080, 0, 1)"});
    // In the scene the viewport changes between EndScene and BeginScene.
    EXPECT_EQ(Calls.Calls.front(), "EndScene()");
}

// A world matrix replaces the base of the view: a game point drawn under it
// lands where the matrix moves it, inside a clip region as well; the
// projection stays as it was.
TEST_F(KWindowD3DStateTest, WorldMatrixMovesTheViewWithAndWithoutAClip) {
    KWindowD3D9 window;
    Open(window, true);
    // Doubled, then moved 20 right and 10 down (vertices carry minus y).
    const float doubledAndMoved[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 20, -10, 0, 1};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    struct Point {
        float x, y;
    };
    // Game points under the matrix and where the matrix takes them.
    const Point drawn[] = {{50, 20}, {140, 70}, {0, 0}};
    // Each moved point is (2x + 20, 2y + 10): (50, 20) gives (120, 50) and (140, 70) gives (300,
    // 150).
    const Point moved[] = {{120, 50}, {300, 150}, {20, 10}};
    for (bool clip : {false, true}) {
        SCOPED_TRACE(clip ? "clipped" : "whole view");
        // Resets the view on each pass, removing the previous pass's world matrix before the
        // expected places are measured.
        window.setViewTransform(0, 0, 0, 1, false);
        if (clip) window.setClipRegion(true, 100, 50, 300, 150);
        std::vector<Ndc> expected;
        // The expected places are taken under the plain view, before any world matrix is set.
        for (const Point& p : moved) expected.push_back(Place(window.device(), p.x, p.y));
        const Ndc origin = Place(window.device(), 0, 0);
        Calls.Clear();
        // The identity matrix must leave the origin where the plain view put it.
        window.setWorldMatrix(identity);
        const Ndc same = Place(window.device(), 0, 0);
        EXPECT_NEAR(same.x, origin.x, 1e-5);
        EXPECT_NEAR(same.y, origin.y, 1e-5);
        window.setWorldMatrix(doubledAndMoved);
        for (size_t i = 0; i < std::size(drawn); ++i) {
            const Ndc at = Place(window.device(), drawn[i].x, drawn[i].y);
            EXPECT_NEAR(at.x, expected[i].x, 1e-5) << i;
            EXPECT_NEAR(at.y, expected[i].y, 1e-5) << i;
        }
        // Only the two setWorldMatrix calls follow the clear. Even while clipped, neither touches
        // the projection or the viewport.
        EXPECT_EQ(Calls.Starting("SetTransform(2").size(), 2u);
        EXPECT_TRUE(Calls.Starting("SetTransform(3").empty()) << "the projection stays";
        EXPECT_TRUE(Calls.Starting("SetViewport").empty());
    }
}

// Diffuse must be the asked colour, ambient and specular white, the emissive components must add
// to zero and the power must be zero.
void ExpectMaterial(const d3d::Material& m, float r, float g, float b, float a) {
    const float diffuse[4] = {m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a};
    const float wanted[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(diffuse[i], wanted[i]) << "diffuse " << i;
    for (const d3d::ColorValue& white : {m.ambient, m.specular}) {
        EXPECT_FLOAT_EQ(white.r, 1);
        EXPECT_FLOAT_EQ(white.g, 1);
        EXPECT_FLOAT_EQ(white.b, 1);
        EXPECT_FLOAT_EQ(white.a, 1);
    }
    EXPECT_FLOAT_EQ(m.emissive.r + m.emissive.g + m.emissive.b + m.emissive.a, 0);
    EXPECT_FLOAT_EQ(m.power, 0);
}

// A 3D block turns the depth test on with the culling asked for, the
// ambient light and the material colour set what lit vertices are drawn
// with, and its end puts the 2D states back.
TEST_F(KWindowD3DStateTest, ThreeDBlockSetsDepthCullingLightAndMaterialAndItsEndGoesBackTo2D) {
    // The mirror backend keeps each render state and the material as last set, so the test reads
    // the resulting state rather than call order.
    d3d::SetBackendFactory(testsupport::StateMirrorBackend::Make);
    KWindowD3D9 window;
    Open(window, true);
    const testsupport::StateMirrorBackend::Mirror& drawn = testsupport::StateMirrorBackend::State();
    // Looks up a render state in the mirror by its index.
    const auto state = [&drawn](d3d::DWORD s) { return drawn.renderStates[s]; };
    struct Case {
        int cullMode;
        bool clearDepth, depthWrite;
        d3d::DWORD cull;
    };
    // Cull modes 0 and 3 both give no culling, 1 gives clockwise and 2 counter-clockwise.
    const Case cases[] = {{0, false, true, d3d::CULL_NONE},
                          {1, true, false, d3d::CULL_CW},
                          {2, false, false, d3d::CULL_CCW},
                          {3, true, true, d3d::CULL_NONE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cullMode);
        Calls.Clear();
        window.begin3D(c.clearDepth, c.depthWrite, c.cullMode);
        EXPECT_EQ(state(d3d::RS_ZENABLE), 1u);
        EXPECT_EQ(state(d3d::RS_ZWRITEENABLE), c.depthWrite ? 1u : 0u);
        EXPECT_EQ(state(d3d::RS_CULLMODE), c.cull);
        // A depth clear to 1 is sent only when clearDepth is asked for.
        EXPECT_EQ(Calls.Starting("Clear("),
                  c.clearDepth ? std::vector<std::string>{"Clear(2, 0x00000000, 1)"} : std::vector<std::string>{});

        window.setMaterialColor(0.5f, 0.25f, 1, 0.75f);
        ExpectMaterial(drawn.material, 0.5f, 0.25f, 1, 0.75f);
        // Setting the ambient light turns lighting on and resets the material to white, so a
        // material colour must be set again after it.
        window.setAmbientLight(0.2f, 0.4f, 0.6f, 1);
        EXPECT_EQ(state(d3d::RS_LIGHTING), 1u);
        // Packed the same way as the clear colour: 0.2, 0.4, 0.6 and 1 give 0xFF336699.
        EXPECT_EQ(state(d3d::RS_AMBIENT), 0xFF336699u);
        ExpectMaterial(drawn.material, 1, 1, 1, 1);
        window.setMaterialColor(0.5f, 0.25f, 1, 0.75f);
        ExpectMaterial(drawn.material, 0.5f, 0.25f, 1, 0.75f);

        // Ending the block sets depth, depth writes, lighting and ambient back to zero, turns
        // culling off and makes the material white again.
        window.end3D();
        for (d3d::DWORD off : {d3d::RS_ZENABLE, d3d::RS_ZWRITEENABLE, d3d::RS_LIGHTING, d3d::RS_AMBIENT})
            EXPECT_EQ(state(off), 0u) << off;
        EXPECT_EQ(state(d3d::RS_CULLMODE), d3d::CULL_NONE);
        ExpectMaterial(drawn.material, 1, 1, 1, 1);
    }
}

TEST_F(KWindowD3DStateTest, OutOfRangeKindsAndLightsSendNothing) {
    KWindowD3D9 window;
    Open(window, true);
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    KLight light;
    // Matrix kind 3 and light indices 8 and -1 fall outside the accepted ranges and send nothing.
    window.set3DMatrix(3, m);
    window.setLight(8, &light);
    window.setLight(-1, &light);
    EXPECT_TRUE(Calls.Calls.empty());
    // A null light disables that index instead of being ignored.
    window.setLight(3, nullptr);
    EXPECT_EQ(Calls.Calls, std::vector<std::string>{"LightEnable(3, 0)"});
    Calls.Clear();
    window.set3DMatrix(0, m);
    // Kind 0 goes to the projection, with -0.5 and 0.5 added to the translation row of the given
    // identity.
    EXPECT_EQ(Calls.Calls, std::vector<std::string>{"SetTransform(3, [1 0 0 0 | 0 1 0 0 | 0 0 1 0 | -0.5 0.5 0 1])"});
}

TEST_F(KWindowD3DStateTest, ShadersAreReleasedAndRecreatedOverAReset) {
    KWindowD3D9 window;
    Open(window, true);
    // The assembly text is packed into tokens, which create hands to the device.
    const std::vector<uint32_t> tokens = KPixelShaderD3D9::pack("MOV result.color, fragment.color;");
    KPixelShaderD3D9* shader = KPixelShaderD3D9::create(tokens.data(), tokens.size());
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(Calls.Starting("CreatePixelShader").size(), 1u);

    // Releasing drops the device shader but keeps the object, so the same pointer works again
    // after recreateAll.
    KPixelShaderD3D9::releaseAll();
    Calls.Clear();
    window.bindPixelShader(shader);
    EXPECT_TRUE(Calls.Calls.empty()) << "a released shader binds nothing";
    window.bindPixelShader(nullptr);
    EXPECT_EQ(Calls.Calls, std::vector<std::string>{"SetPixelShader(none)"});

    EXPECT_EQ(window.device()->Reset(&KWindowD3D9::presentParameters), d3d::OK);
    KPixelShaderD3D9::recreateAll();
    Calls.Clear();
    window.bindPixelShader(shader);
    const float value[4] = {0.5f, 1, 1, 1};
    window.setPixelShaderConstant(2, value);
    // Register 2, with a count of one four-float vector.
    EXPECT_EQ(Calls.Calls, (std::vector<std::string>{"SetPixelShader(shader)", "SetPixelShaderConstantF(2, 1)"}));
    delete shader;
    // Deleting the only shader empties the static list.
    EXPECT_EQ(KPixelShaderD3D9::list().count, 0);
}

TEST_F(KWindowD3DStateTest, FailedShaderCreationIsLoggedAndDirect3D8PassesNoConstants) {
    d3d::FaultPlan plan;
    plan.shaderCreationFails = true;
    KWindowD3D window;
    Open(window, true, plan);
    const std::vector<uint32_t> tokens = KPixelShaderD3D::pack("MOV result.color, fragment.color;");
    KPixelShaderD3D* shader = KPixelShaderD3D::create(tokens.data(), tokens.size());
    ASSERT_NE(shader, nullptr) << "the shader keeps its tokens for a later try";
    // 0x80004005 is the standard E_FAIL result; the line carries the Direct3D 8 prefix.
    EXPECT_TRUE(Log.Contains("D3D8: CreatePixelShader returned 0x80004005, ERROR"));
    Calls.Clear();
    window.bindPixelShader(shader);
    const float value[4] = {1, 1, 1, 1};
    window.setPixelShaderConstant(0, value);
    // Under Direct3D 8 neither the failed shader nor the constant reaches the device.
    EXPECT_TRUE(Calls.Calls.empty());
    delete shader;
}

}  // namespace
