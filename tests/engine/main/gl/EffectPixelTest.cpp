// The demo's sparkle through the engine's particle device on a real window:
// it lights the pixels around its position while it runs, and once it has
// ended (without loop) it is gone and draws nothing.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/_include/CreateEngine.h"
#include "engine/_include/IEffectSystem.h"
#include "engine/_include/IEngine.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/modelparts/OEffect.h"
#include "engine/core/modelparts/OEffectProto.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/main/OEngine.h"
#include "platform/KDuvo.h"
#include "platform/KWindow.h"
#include "platform/os/Window.h"
#include "platform/resource/KResource.h"
#include "tests/support/BackBuffer.h"
#include "tests/support/EngineTestSetup.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kX = 320, kY = 240;  // where the sparkle plays
constexpr uint32_t kTicksPerSecond = 60;

// Pixels of the back buffer within `radius` of (kX, kY) that are not black.
int LitAround(int radius) {
    const std::vector<uint32_t> pixels = testsupport::ReadBackBuffer(kWidth, kHeight);
    int lit = 0;
    for (int y = kY - radius; y < kY + radius; ++y)
        for (int x = kX - radius; x < kX + radius; ++x) {
            const uint32_t pixel = pixels[size_t(y) * kWidth + x];
            if (testsupport::Red(pixel) > 8 || testsupport::Green(pixel) > 8 || testsupport::Blue(pixel) > 8) ++lit;
        }
    return lit;
}

class EffectPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("GAME_ASSUME_FOREGROUND", "1", 1);
        OFileSystem::Reset();
        OFileSystem::SetHomePath(PROJECT_SOURCE_DIR "/demo");
        OFileSystem::AddDataDirectory("data");
        KResource::cleanup();
        OMessageResources::New();
        CreateEngine(testsupport::EngineTestSetup::Params(sEngineParams::RENDERER_OPENGL, kWidth, kHeight));
        ASSERT_NE(gEngine, nullptr) << "run under xvfb-run";
    }
    void TearDown() override {
        OEngine::Delete();
        OMessageResources::Delete();
        KResource::cleanup();
        OFileSystem::Reset();
        KDuvo::rendererKind = K_RENDERER_OPENGL;
        KWindow::cursorHidden = false;
        os::ShowSystemCursor();
    }
    // Clears the back buffer and draws the effect if it runs.
    int Draw(const OEffect& effect) {
        OGraphicsEngine::G()->Window->setViewTransform(0, 0, 0, 1, true);
        if (effect.GetInternalEffectIdx().IsValid())
            gEngine->GetEffectSystem()->Render(effect.GetInternalEffectIdx(), OVector2());
        return LitAround(80);
    }

    testsupport::LogCapture log;
};

TEST_F(EffectPixelTest, TheSparkleLightsItsPlaceAndLeavesItClearOnceOver) {
    TiXmlDocument document;
    document.Parse("<effect id=\"glitter\" filename=\"sparkle\" autoplay=\"true\" loop=\"false\" "
                   "offset_x=\"320\" offset_y=\"240\"/>");
    {
        OEffectProto proto;
        proto.Create(OXmlDataElement("models/test.model", document.RootElement()));
        ASSERT_TRUE(proto.InternalEffectProtoIdx.IsValid()) << log.Text();
        OEffect effect(&proto);
        EXPECT_EQ(Draw(effect), 0);
        uint64_t tick = 1;
        for (; tick <= 30; ++tick) effect.Tick(tick, kTicksPerSecond);
        EXPECT_GT(Draw(effect), 200);
        // 1.5 s of sparks and at most 0.8 s of life: the once-a-second check
        // removes it well before 5 s.
        for (; tick <= 5 * kTicksPerSecond && effect.GetInternalEffectIdx().IsValid(); ++tick)
            effect.Tick(tick, kTicksPerSecond);
        EXPECT_FALSE(effect.GetInternalEffectIdx().IsValid());
        EXPECT_TRUE(effect.IsFinished());
        EXPECT_EQ(Draw(effect), 0);
    }
    EXPECT_FALSE(log.Contains("WARNING")) << log.Text();
}

}  // namespace
