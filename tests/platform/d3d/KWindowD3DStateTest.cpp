// What the Direct3D windows' state operations send to the device, read from
// the recording null device and from the device's own matrices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3d/KPixelShaderD3D.h"
#include "platform/d3d/KWindowD3D.h"
#include "tests/support/D3DSeams.h"
#include "tests/support/LogCapture.h"

namespace {

using testsupport::D3DCalls;

struct Ndc {
    float x, y;
};

// Where a game point lands in normalised device coordinates: vertices carry
// (x, -y), then view and projection.
Ndc Place(d3d::Device9* device, float gameX, float gameY) {
    d3d::Matrix view, projection;
    device->GetTransform(d3d::TS_VIEW, &view);
    device->GetTransform(d3d::TS_PROJECTION, &projection);
    float p[4] = {gameX, -gameY, 0, 1}, v[4] = {}, c[4] = {};
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k) v[j] += p[k] * view.m[k][j];
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k) c[j] += v[k] * projection.m[k][j];
    return Ndc{c[0] / c[3], c[1] / c[3]};
}

class KWindowD3DStateTest : public ::testing::Test {
protected:
    template <typename Window>
    void Open(Window& window, bool windowed, const d3d::FaultPlan& plan = d3d::FaultPlan{}) {
        testsupport::D3DFaults faults(plan);
        window.setAspectCorrection(true);
        ASSERT_TRUE(window.openGameWindow(1366, 854, 32, windowed, "state test", 0));
        Calls.Clear();
    }

    testsupport::NullD3DBackend Null;
    testsupport::LogCapture Log;
    D3DCalls Calls;
};

TEST_F(KWindowD3DStateTest, ViewTransformSendsProjectionViewWorldAndClear) {
    KWindowD3D9 window;
    Open(window, true);
    window.setClearColor(0.2f, 0.4f, 0.6f, 1);
    window.setViewTransform(0, 0, 0, 1, true);
    ASSERT_EQ(Calls.Calls.size(), 4u);
    EXPECT_EQ(Calls.Calls[0], "SetTransform(3, [0.00146413 0 0 0 | 0 0.00234192 0 0 | 0 0 1 0 | 0 0 -0 1])");
    EXPECT_EQ(Calls.Calls[1], "SetTransform(2, [1 0 0 0 | 0 1 0 0 | 0 0 1 0 | -683 427 0 1])");
    EXPECT_EQ(Calls.Calls[2], "SetTransform(256, [1 0 0 0 | 0 1 0 0 | 0 0 1 0 | 0 0 0 1])");
    EXPECT_EQ(Calls.Calls[3], "Clear(1, 0xFF336699, 1)");

    struct Case {
        const char* name;
        float angle, zoom, gameX, gameY, ndcX, ndcY;
    };
    const Case cases[] = {
        {"top left", 0, 1, 0, 0, -1, 1},
        {"upside down: top left to bottom right", 180, 1, 0, 0, 1, -1},
        {"upside down: centre stays", 180, 1, 683, 427, 0, 0},
        {"zoom 2: the central half fills the view", 0, 2, 341.5f, 213.5f, -1, 1},
    };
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
    ASSERT_EQ(window.getActualWidth(), 1727);
    ASSERT_EQ(window.layout().offsetX, 96);
    window.setClipRegion(false, 0, 0, 10, 10);
    EXPECT_TRUE(Calls.Calls.empty()) << "no clip was active";

    window.setClipRegion(true, 100, 50, 300, 150);
    EXPECT_EQ(Calls.Starting("SetViewport"), std::vector<std::string>{"SetViewport(222, 63, 253, 126, 0, 1)"});
    EXPECT_EQ(Calls.Starting("SetTransform(3"),
              std::vector<std::string>{"SetTransform(3, [0.01 0 0 0 | 0 0.02 0 0 | 0 0 1 0 | 0 0 -0 1])"});
    Calls.Clear();
    window.setClipRegion(true, -10, -10, 5000, 5000);
    EXPECT_EQ(Calls.Starting("SetViewport"), std::vector<std::string>{"SetViewport(96, 0, 1727, 1080, 0, 1)"});
    Calls.Clear();
    window.setClipRegion(false, 0, 0, 0, 0);
    EXPECT_EQ(Calls.Starting("SetViewport"), std::vector<std::string>{"SetViewport(96, 0, 1727, 1080, 0, 1)"});
    // In the scene the viewport changes between EndScene and BeginScene.
    EXPECT_EQ(Calls.Calls.front(), "EndScene()");
}

TEST_F(KWindowD3DStateTest, OutOfRangeKindsAndLightsSendNothing) {
    KWindowD3D9 window;
    Open(window, true);
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    KLight light;
    window.set3DMatrix(3, m);
    window.setLight(8, &light);
    window.setLight(-1, &light);
    EXPECT_TRUE(Calls.Calls.empty());
    window.setLight(3, nullptr);
    EXPECT_EQ(Calls.Calls, std::vector<std::string>{"LightEnable(3, 0)"});
    Calls.Clear();
    window.set3DMatrix(0, m);
    EXPECT_EQ(Calls.Calls, std::vector<std::string>{"SetTransform(3, [1 0 0 0 | 0 1 0 0 | 0 0 1 0 | -0.5 0.5 0 1])"});
}

TEST_F(KWindowD3DStateTest, ShadersAreReleasedAndRecreatedOverAReset) {
    KWindowD3D9 window;
    Open(window, true);
    const std::vector<uint32_t> tokens = KPixelShaderD3D9::pack("MOV result.color, fragment.color;");
    KPixelShaderD3D9* shader = KPixelShaderD3D9::create(tokens.data(), tokens.size());
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(Calls.Starting("CreatePixelShader").size(), 1u);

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
    EXPECT_EQ(Calls.Calls, (std::vector<std::string>{"SetPixelShader(shader)", "SetPixelShaderConstantF(2, 1)"}));
    delete shader;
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
    EXPECT_TRUE(Log.Contains("D3D8: CreatePixelShader returned 0x80004005, ERROR"));
    Calls.Clear();
    window.bindPixelShader(shader);
    const float value[4] = {1, 1, 1, 1};
    window.setPixelShaderConstant(0, value);
    EXPECT_TRUE(Calls.Calls.empty());
    delete shader;
}

}  // namespace
