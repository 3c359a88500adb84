// The demo showcase model on a real window, drawn through a scene and a
// viewport and read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/_include/IEngine.h"
#include "engine/_include/IModel.h"
#include "engine/_include/IModelProto.h"
#include "engine/_include/IRenderTarget.h"
#include "engine/_include/IScene.h"
#include "engine/_include/IViewPort.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "platform/KDuvo.h"
#include "platform/KWindow.h"
#include "platform/image/KImage.h"
#include "platform/os/Window.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/DemoEngine.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
// A quarter level above 128: the OpenGL window rounds the clear colour to the
// nearest level and the Direct3D ones cut it down, and both land on 128.
constexpr float kGrey = 128.25f / 255;
constexpr uint32_t kGreyPixel = 0x808080u;

std::vector<uint32_t> ReadBackBuffer() { return testsupport::ReadBackBuffer(kWidth, kHeight); }

struct sBox {
    int left = kWidth, top = kHeight, right = -1, bottom = -1;  // inclusive
    bool operator==(const sBox&) const = default;
};

std::ostream& operator<<(std::ostream& out, const sBox& box) {
    return out << "(" << box.left << ", " << box.top << ") - (" << box.right << ", " << box.bottom << ")";
}

// The opaque pixels of a demo picture, in its own coordinates.
sBox OpaqueBox(const char* relative) {
    const std::string png = testsupport::ReadFile(std::string(PROJECT_SOURCE_DIR) + "/demo/data/" + relative);
    KImage picture;
    sBox box;
    if (!KImage::decodeFromMemory(K_IMAGE_FORMAT_PNG, reinterpret_cast<const uint8_t*>(png.data()),
                                  static_cast<uint32_t>(png.size()), &picture))
        return box;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.pixels[size_t(y) * picture.width + x] >> 24 == 0xFF) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// One pixel of a demo picture as 0xRRGGBB.
uint32_t PictureColour(const char* relative, int x, int y) {
    const std::string png = testsupport::ReadFile(std::string(PROJECT_SOURCE_DIR) + "/demo/data/" + relative);
    KImage picture;
    if (!KImage::decodeFromMemory(K_IMAGE_FORMAT_PNG, reinterpret_cast<const uint8_t*>(png.data()),
                                  static_cast<uint32_t>(png.size()), &picture))
        return 0;
    // Red, green, blue, alpha in memory.
    const uint32_t pixel = picture.pixels[size_t(y) * picture.width + x];
    return (pixel & 0xFFu) << 16 | (pixel & 0xFF00u) | (pixel >> 16 & 0xFFu);
}

class ModelPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::StartDemoEngine(kWidth, kHeight);
        ASSERT_NE(gEngine, nullptr) << "run under xvfb-run";
        gEngine->LoadModelProto(ProtoIdx, "demo_showcase", false);
        ASSERT_TRUE(ProtoIdx.IsValid());
        Scene = gEngine->CreateScene();
        Model = Scene->CreateModel(ProtoIdx, 1);
        Target = gEngine->GetMainRenderTarget();
        View = Target->CreateViewPort(0, 0, kWidth, kHeight);
        View->SetBounds(0, 0, kWidth, kHeight);
    }
    void TearDown() override {
        if (gEngine) {
            Target->DeleteViewPort(View);
            Scene->DeleteModel(Model);
            gEngine->DeleteScene(Scene);
            gEngine->ReleaseModelProto(ProtoIdx);
        }
        testsupport::StopDemoEngine();
    }

    int32_t Idx(const char* id) { return gEngine->GetModelProto(ProtoIdx)->GetElementIdx(id); }
    // A grey frame with the scene drawn over it.
    std::vector<uint32_t> Draw() {
        KWindow* window = OGraphicsEngine::G()->Window;
        window->setClearColor(kGrey, kGrey, kGrey, 1);
        window->setViewTransform(0, 0, 0, 1, true);
        View->Render(Scene);
        return ReadBackBuffer();
    }
    static sBox Inked(const std::vector<uint32_t>& pixels) {
        sBox box;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (pixels[size_t(y) * kWidth + x] != kGreyPixel) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x);
                    box.bottom = std::max(box.bottom, y);
                }
        return box;
    }

    testsupport::LogCapture log;
    OIdx ProtoIdx;
    IScene* Scene = nullptr;
    IModel* Model = nullptr;
    IRenderTarget* Target = nullptr;
    IViewPort* View = nullptr;
};

TEST_F(ModelPixelTest, ThePivotLandsOnTheModelPosition) {
    // The "body" sprite stands at (0, 0) in the model file; the pivot node
    // at (16, 32) is what the model position names.
    const OVector2 pivot = Model->GetPivot();
    ASSERT_EQ(pivot, OVector2(16, 32));
    Model->SetActive(Idx("body"), true);
    Model->SetPos(200, 150);
    const sBox opaque = OpaqueBox("images/showcase_sprite.png");
    ASSERT_GE(opaque.right, opaque.left);

    const sBox inked = Inked(Draw());
    EXPECT_EQ(inked, (sBox{200 - 16 + opaque.left, 150 - 32 + opaque.top, 200 - 16 + opaque.right,
                           150 - 32 + opaque.bottom}));
}

TEST_F(ModelPixelTest, TheLightsTakeTheNextColourAfterAQuarterSecondOfTicks) {
    // Four frames a second at 60 ticks a second: each tick moves a
    // fifteenth of a frame, so the 15th tick ends the red frame (give or
    // take a float's rounding) and the 16th shows green.
    Model->SetActive(Idx("lights"), true);
    Model->SetPos(200, 150);
    const int x = 200 - 16 + 80 + 8, y = 150 - 32 + 40 + 8;  // the middle of the frame
    const auto colourAt = [&] { return Draw()[size_t(y) * kWidth + x]; };
    const uint32_t red = PictureColour("images/showcase_frame_red.png", 8, 8);
    const uint32_t green = PictureColour("images/showcase_frame_green.png", 8, 8);
    ASSERT_NE(red, green);

    EXPECT_EQ(colourAt(), red);
    for (uint64_t tick = 0; tick < 14; ++tick) Model->Tick(tick, 60);
    EXPECT_EQ(colourAt(), red);
    Model->Tick(14, 60);
    Model->Tick(15, 60);
    EXPECT_EQ(colourAt(), green);
}

TEST_F(ModelPixelTest, TheVideoShowsItsBarsAtTheElementsPlace) {
    // "screen" stands at (0, 110) in the model, so at the model position
    // minus the pivot plus that; 160 x 90, added at 80 % over the grey.
    const int32_t screen = Idx("screen");
    Model->SetActive(screen, true);
    Model->SetPos(200, 150);
    ASSERT_EQ(Model->GetWidth(screen), 160.0f);
    ASSERT_EQ(Model->GetHeight(screen), 90.0f);
    Model->PlayVideo(screen);
    const int left = 200 - 16, top = 150 - 32 + 110;

    const std::vector<uint32_t> pixels = Draw();
    const auto at = [&](int x, int y) { return pixels[size_t(y) * kWidth + x]; };
    // The first frames: white, yellow ... black bars, 20 pixels each.
    const int middle = top + 45;
    EXPECT_EQ(at(left + 10, middle), 0xFFFFFFu) << "white over grey saturates";
    const uint32_t yellow = at(left + 30, middle);
    EXPECT_EQ(yellow >> 8, 0xFFFFu) << std::hex << yellow;
    EXPECT_LT(yellow & 0xFFu, 0xA0u) << std::hex << yellow;
    EXPECT_EQ(at(left + 150, middle), kGreyPixel) << "black adds nothing";
    EXPECT_EQ(at(left - 1, middle), kGreyPixel);

    const sBox inked = Inked(pixels);
    EXPECT_EQ(inked.left, left);
    EXPECT_EQ(inked.top, top);
    EXPECT_EQ(inked.bottom, top + 89);
    EXPECT_LT(inked.right, left + 160);
}

}  // namespace
