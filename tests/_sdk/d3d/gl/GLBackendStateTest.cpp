// The OpenGL side alone on a real window (Xvfb, Mesa's software renderer):
// what it sent to GL for one back buffer or target must not stand for
// another after a Reset or a change of target.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "_sdk/d3d/Backend.h"
#include "platform/os/GLWindow.h"

namespace {

using namespace d3d;

constexpr uint32_t kWidth = 32, kWindowHeight = 16;
constexpr DWORD kClear = 0xFF000000u, kShape = 0xFFE0702Cu;

struct ScreenVertex {
    float x, y, z, rhw;
    DWORD color;
    float u, v;
};

struct Box {
    uint32_t left, top, right, bottom;
    bool Holds(uint32_t x, uint32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// A shape that shows whether it is upside down: a wide bar on top of a
// narrow stem. One copy is wound clockwise on the screen, one counter-
// clockwise `kMirror` pixels to the right: with culling on, one shows.
constexpr Box kBar{2, 1, 12, 3}, kStem{2, 3, 5, 10};
constexpr uint32_t kMirror = 16;
enum Copies { kClockwise = 1, kCounterClockwise = 2, kBoth = 3 };

class GLBackendStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(os::GLWindow::ChoosePixelFormat(32));
        ASSERT_TRUE(Window.Create("backend test", os::ScreenRect{0, 0, kWidth, kWindowHeight}, false));
    }
    void TearDown() override {
        Gl.reset();
        Window.Destroy();
    }

    static PresentParameters Parameters(uint32_t height) {
        PresentParameters p;
        p.backBufferWidth = kWidth;
        p.backBufferHeight = height;
        p.backBufferFormat = FMT_X8R8G8B8;
        p.windowed = true;
        p.presentationInterval = PRESENT_INTERVAL_IMMEDIATE;
        return p;
    }
    // A new backend on the window, drawing the vertices' colour as it
    // stands.
    void Attach(uint32_t height) {
        Gl = MakeBackend();
        ASSERT_TRUE(Gl->attach(Window.Handle(), Parameters(height)));
        Gl->setStageState(0, TSS_COLOROP, TOP_SELECTARG2);
        Gl->setStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
        Gl->setStageState(1, TSS_COLOROP, TOP_DISABLE);
    }

    static DrawBatch Shape() {
        DrawBatch batch;
        batch.fvf = FVF_SCREEN;
        batch.stride = sizeof(ScreenVertex);
        for (const uint32_t dx : {0u, kMirror}) {
            for (const Box& box : {kBar, kStem}) {
                const auto x1 = float(box.left + dx) - 0.5f, x2 = float(box.right + dx) - 0.5f;
                const auto y1 = float(box.top) - 0.5f, y2 = float(box.bottom) - 0.5f;
                const ScreenVertex corners[4] = {{x1, y1, 0, 1, kShape, 0, 0},
                                                 {x2, y1, 0, 1, kShape, 0, 0},
                                                 {x1, y2, 0, 1, kShape, 0, 0},
                                                 {x2, y2, 0, 1, kShape, 0, 0}};
                const auto first = static_cast<uint32_t>(batch.vertices.size() / sizeof(ScreenVertex));
                const auto* bytes = reinterpret_cast<const uint8_t*>(corners);
                batch.vertices.insert(batch.vertices.end(), bytes, bytes + sizeof(corners));
                // Top left, top right, bottom left runs clockwise on the screen.
                const std::initializer_list<uint32_t> clockwise = {0, 1, 2, 2, 1, 3};
                const std::initializer_list<uint32_t> counter = {0, 2, 1, 2, 3, 1};
                for (uint32_t corner : dx == 0 ? clockwise : counter) batch.indices.push_back(first + corner);
            }
        }
        return batch;
    }

    // The top `height` rows of the target (0: the back buffer): '#' for the
    // shape's colour, '.' for the clear colour and '?' for anything else.
    std::string Picture(uint32_t target, uint32_t height) {
        std::vector<uint32_t> pixels(kWidth * height);
        const TextureImage out{FMT_A8R8G8B8, kWidth, height, static_cast<int32_t>(kWidth * 4),
                               reinterpret_cast<const uint8_t*>(pixels.data())};
        EXPECT_TRUE(Gl->readPixels(target, 0, 0, out));
        std::string picture;
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < kWidth; ++x) {
                const uint32_t p = pixels[y * kWidth + x];
                picture += p == kShape ? '#' : p == kClear ? '.' : '?';
            }
            picture += '\n';
        }
        return picture;
    }
    // The copies of the shape as Picture shows them, cut below row `shown`.
    static std::string Expected(uint32_t height, uint32_t shown, int copies) {
        const auto holds = [](uint32_t x, uint32_t y) { return kBar.Holds(x, y) || kStem.Holds(x, y); };
        std::string picture;
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < kWidth; ++x) {
                const bool drawn = ((copies & kClockwise) && holds(x, y)) ||
                                   ((copies & kCounterClockwise) && x >= kMirror && holds(x - kMirror, y));
                picture += y < shown && drawn ? '#' : '.';
            }
            picture += '\n';
        }
        return picture;
    }

    os::GLWindow Window;
    std::unique_ptr<Backend> Gl;
};

// After a Reset to another height the projection and the viewport are made
// for the new back buffer, though the caller set nothing again.
TEST_F(GLBackendStateTest, AResetToAnotherHeightDrawsAsAFreshBackend) {
    const Viewport viewport{0, 0, kWidth, 8, 0, 1};
    const struct {
        uint32_t before, after;
    } kCases[] = {{16, 8}, {8, 16}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.before) + " to " + std::to_string(c.after));
        Attach(c.after);
        Gl->setViewport(viewport);
        Gl->clear(CLEAR_TARGET, kClear, 1);
        Gl->draw(Shape());
        // Rows below the viewport keep what was there before the Reset.
        const std::string fresh = Picture(0, viewport.height);
        EXPECT_EQ(fresh, Expected(viewport.height, viewport.height, kBoth));

        Attach(c.before);
        Gl->setViewport(viewport);
        Gl->clear(CLEAR_TARGET, kClear, 1);
        Gl->draw(Shape());
        ASSERT_TRUE(Gl->reset(Parameters(c.after)));
        Gl->clear(CLEAR_TARGET, kClear, 1);
        Gl->draw(Shape());
        EXPECT_EQ(Picture(0, viewport.height), fresh);
    }
}

// A texture target keeps its first row at GL's row 0, the back buffer at
// the top: the viewport, the projection and the culled winding each turn
// over with the target. Whichever winding is culled, the same copy of the
// shape shows in both targets, the right way up.
TEST_F(GLBackendStateTest, SwitchingTargetsSendsTheViewportMatricesAndStatesAgain) {
    const Viewport whole{0, 0, kWidth, kWindowHeight, 0, 1};
    // Short of the targets' height, so that a scissor kept from the other
    // target would cut the shape's top.
    const Viewport upper{0, 0, kWidth, 12, 0, 1};
    const std::string kOneCopy[] = {Expected(kWindowHeight, kWindowHeight, kClockwise),
                                    Expected(kWindowHeight, kWindowHeight, kCounterClockwise)};
    for (const bool textureFirst : {true, false}) {
        SCOPED_TRACE(textureFirst ? "texture, then back buffer" : "back buffer, then texture");
        Attach(kWindowHeight);
        const uint32_t texture = Gl->createTexture(FMT_A8R8G8B8, kWidth, kWindowHeight, 1, true);
        ASSERT_NE(texture, 0u);
        Gl->setRenderState(RS_CULLMODE, CULL_CCW);
        Gl->setViewport(whole);
        Gl->setRenderTarget(texture);
        Gl->clear(CLEAR_TARGET, kClear, 1);
        Gl->setRenderTarget(0);
        Gl->clear(CLEAR_TARGET, kClear, 1);
        Gl->setViewport(upper);
        // The second draw follows the switch with nothing else between.
        const uint32_t order[2] = {textureFirst ? texture : 0, textureFirst ? 0 : texture};
        std::string first;
        for (const uint32_t target : order) {
            Gl->setRenderTarget(target);
            Gl->draw(Shape());
            const std::string picture = Picture(target, kWindowHeight);
            if (first.empty()) {
                first = picture;
                EXPECT_TRUE(picture == kOneCopy[0] || picture == kOneCopy[1]) << picture;
            } else {
                EXPECT_EQ(picture, first) << (target != 0 ? "texture" : "back buffer");
            }
        }
        Gl->setRenderTarget(0);
        Gl->deleteTexture(texture);
    }
}

}  // namespace
