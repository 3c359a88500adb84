// The Direct3D windows over the recording null device: creation steps,
// format choices, minimums, logs and the layout of the game area.
#include "platform/d3d/KWindowD3D.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/KDuvo.h"
#include "platform/resource/KMiscTools.h"
#include "tests/support/D3DSeams.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/LogCapture.h"

namespace {

using testsupport::D3DCalls;
using testsupport::D3DFaults;
using testsupport::LogCapture;

// A picture whose render target works or not, as the test says.
class ProbeGraphic : public testsupport::FakeGraphic {
public:
    // Shared by every ProbeGraphic; each ProbeGraphicMaker sets it before the window creates
    // pictures.
    static bool targetsWork;
    // Ignores the size and format arguments and answers with the shared flag.
    bool createRenderTarget(int, int, int, bool, bool) override { return targetsWork; }
};
bool ProbeGraphic::targetsWork = true;

// Scope guard: forces the Direct3D 9 renderer and makes it build ProbeGraphic; on destruction it
// removes the makers and restores the renderer kind, but leaves targetsWork as last set.
class ProbeGraphicMaker {
public:
    explicit ProbeGraphicMaker(bool targetsWork) : OldKind(KDuvo::rendererKind) {
        ProbeGraphic::targetsWork = targetsWork;
        KDuvo::rendererKind = K_RENDERER_DIRECT3D9;
        KDuvo::setMakers(K_RENDERER_DIRECT3D9, [] { return static_cast<KGraphic*>(new ProbeGraphic); }, nullptr);
    }
    ~ProbeGraphicMaker() {
        KDuvo::setMakers(K_RENDERER_DIRECT3D9, nullptr, nullptr);
        KDuvo::rendererKind = OldKind;
    }

private:
    int32_t OldKind;
};

struct LayoutCase {
    const char* name;
    int desktopW, desktopH;
    bool fullScreen, aspectCorrection;
    int actualW, actualH, offsetX, offsetY, backW, backH;
    float scale;  // both axes; 0: see the stretch case
    bool letterboxed, aspectCorrected;
};

TEST(KWindowD3DLayout, ComputeActualWindowPlacesTheGameOnTheDesktop) {
    // A narrow desktop gives scale 1280/1366, height 854·0.937 ≈ 800 and offsetY (1024 − 800)/2 =
    // 112. A desktop at least twice as wide as it is high keeps the game size unscaled.
    const LayoutCase cases[] = {
        {"widescreen", 1920, 1080, true, true, 1727, 1080, 96, 0, 1920, 1080, 1.264637f, true, true},
        {"just wider", 1680, 1050, true, true, 1679, 1050, 0, 0, 1680, 1050, 1050.0f / 854, true, true},
        {"narrow", 1280, 1024, true, true, 1280, 800, 0, 112, 1280, 1024, 1280.0f / 1366, true, false},
        {"aspect 2 or more", 3840, 1080, true, true, 1366, 854, 0, 0, 1366, 854, 1, false, false},
        {"stretched", 1920, 1080, true, false, 1920, 1080, 0, 0, 1920, 1080, 0, true, true},
        {"windowed", 1920, 1080, false, true, 1366, 854, 0, 0, 1366, 854, 1, false, false},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        KWindowD3D9 window;
        window.fullScreen = c.fullScreen;
        window.setAspectCorrection(c.aspectCorrection);
        // These start as the game size; computeActualWindow writes the back buffer size over them.
        int backW = 1366, backH = 854;
        window.computeActualWindow(c.desktopW, c.desktopH, &backW, &backH);
        const KGLLayout& l = window.layout();
        EXPECT_EQ(l.actualWidth, c.actualW);
        EXPECT_EQ(l.actualHeight, c.actualH);
        EXPECT_EQ(l.offsetX, c.offsetX);
        EXPECT_EQ(l.offsetY, c.offsetY);
        EXPECT_EQ(backW, c.backW);
        EXPECT_EQ(backH, c.backH);
        // A zero scale marks the stretched case, where each axis has its own ratio.
        EXPECT_FLOAT_EQ(l.scaleX, c.scale != 0 ? c.scale : 1920.0f / 1366);
        EXPECT_FLOAT_EQ(l.scaleY, c.scale != 0 ? c.scale : 1080.0f / 854);
        EXPECT_EQ(l.mapped, c.letterboxed);
        EXPECT_EQ(window.isAspectCorrected(), c.aspectCorrected);
        // Only the very wide desktop is expected to log its dimensions.
        if (std::string(c.name) == "aspect 2 or more") {
            EXPECT_TRUE(log.Contains("D3D9: desktop dimensions are 3840x1080: 4:3 screen")) << log.Text();
        }
    }
}

TEST(KD3DTraits, PresentationRulesOfEachVersion) {
    struct Case {
        const char* name;
        int version;
        bool fullScreen;
        int maxFrameRate;
        d3d::DWORD swapEffect, flags, interval;
    };
    // The Direct3D 9 cases carry no flags, and rate -1 gives an immediate interval. Direct3D 8
    // always has a lockable back buffer here. Windowed takes the default interval, full screen at
    // 60 copies with interval one, and full screen at -1 discards immediately.
    const Case cases[] = {
        {"9 windowed", 9, false, 0, d3d::SWAPEFFECT_DISCARD, 0, d3d::PRESENT_INTERVAL_ONE},
        {"9 without sync", 9, false, -1, d3d::SWAPEFFECT_DISCARD, 0, d3d::PRESENT_INTERVAL_IMMEDIATE},
        {"8 windowed", 8, false, -1, d3d::SWAPEFFECT_DISCARD, d3d::PRESENTFLAG_LOCKABLE_BACKBUFFER,
         d3d::PRESENT_INTERVAL_DEFAULT},
        {"8 full screen", 8, true, 60, d3d::SWAPEFFECT_COPY, d3d::PRESENTFLAG_LOCKABLE_BACKBUFFER,
         d3d::PRESENT_INTERVAL_ONE},
        {"8 full screen without sync", 8, true, -1, d3d::SWAPEFFECT_DISCARD, d3d::PRESENTFLAG_LOCKABLE_BACKBUFFER,
         d3d::PRESENT_INTERVAL_IMMEDIATE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d3d::PresentParameters p;
        if (c.version == 9) KD3D9Traits::fillPresentation(p, c.fullScreen, c.maxFrameRate);
        else KD3D8Traits::fillPresentation(p, c.fullScreen, c.maxFrameRate);
        EXPECT_EQ(p.swapEffect, c.swapEffect);
        EXPECT_EQ(p.flags, c.flags);
        EXPECT_EQ(p.presentationInterval, c.interval);
        EXPECT_EQ(p.windowed, !c.fullScreen);
    }
}

class KWindowD3DTest : public ::testing::Test {
protected:
    template <typename Window>
    bool Open(Window& window, const d3d::FaultPlan& plan, bool windowed = true, int depth = 32,
              int width = 320, int height = 200) {
        // The fault plan holds only during the open.
        D3DFaults faults(plan);
        return window.openGameWindow(width, height, depth, windowed, "test", 0);
    }
    // Keeps the format checks whose middle arguments are ", 0, 1, ", which these tests treat as
    // back-buffer checks.
    std::vector<std::string> BackBufferChecks() const {
        std::vector<std::string> checks;
        for (const std::string& call : Calls.Starting("CheckDeviceFormat("))
            if (call.find(", 0, 1, ") != std::string::npos) checks.push_back(call);
        return checks;
    }

    testsupport::NullD3DBackend Null;
    LogCapture Log;
    D3DCalls Calls;
};

TEST_F(KWindowD3DTest, BackBufferFormatFollowsTheRequestedDepthAndTheProfile) {
    struct Case {
        const char* name;
        d3d::CapsProfile profile;
        bool refused;
        int depth;
        std::vector<std::string> checks;
        int colorDepth;
    };
    // A requested depth of 16 checks one format only. The 16-bit profile tries three formats in
    // turn and ends at 16 bits. When every check is refused the window still opens at 16 bits,
    // with X1R5G5B5 used unchecked.
    const Case cases[] = {
        {"32 bits", d3d::CapsProfile::Full, false, 32, {"CheckDeviceFormat(22, 0, 1, 22)"}, 32},
        {"16 bits never tries 32", d3d::CapsProfile::Full, false, 16, {"CheckDeviceFormat(23, 0, 1, 23)"}, 16},
        {"16-bit adapter",
         d3d::CapsProfile::Bits16,
         false,
         32,
         {"CheckDeviceFormat(22, 0, 1, 22)", "CheckDeviceFormat(20, 0, 1, 20)", "CheckDeviceFormat(23, 0, 1, 23)"},
         16},
        {"all refused: X1R5G5B5 unchecked",
         d3d::CapsProfile::Full,
         true,
         16,
         {"CheckDeviceFormat(23, 0, 1, 23)"},
         16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls.Clear();
        d3d::FaultPlan plan;
        plan.profile = c.profile;
        plan.displayFormatsRefused = c.refused;
        KWindowD3D9 window;
        window.setAspectCorrection(true);
        ASSERT_TRUE(Open(window, plan, false, c.depth));
        EXPECT_EQ(BackBufferChecks(), c.checks);
        EXPECT_EQ(window.getColorDepth(), c.colorDepth);
        if (c.refused) {
            EXPECT_EQ(KWindowD3D9::presentParameters.backBufferFormat, d3d::FMT_X1R5G5B5);
        }
    }
}

TEST_F(KWindowD3DTest, MissingRuntimeFailsWithoutCleanup) {
    KWindowD3D window;
    d3d::FaultPlan plan;
    plan.runtimeMissing = true;
    // Failing to load the runtime ends the open before anything exists, so no cleanup line is
    // logged and no window handle is left.
    EXPECT_FALSE(Open(window, plan));
    EXPECT_TRUE(Log.Contains("D3D8: couldn't open d3d8.dll, ERROR"));
    EXPECT_FALSE(Log.Contains("cleaned up"));
    EXPECT_EQ(window.getHwnd(), nullptr);
}

TEST_F(KWindowD3DTest, VertexProcessingFallsBackToSoftware) {
    struct Case {
        const char* name;
        bool hardwareRefused;
        const char* adapter;
        std::vector<std::string> creations;
        const char* line;
    };
    // Hardware vertex processing is tried first, and a refusal creates the device again for
    // software. The listed adapter name goes straight to software.
    const Case cases[] = {
        {"hardware", false, nullptr, {"CreateDevice(0x40)"}, "D3D9: display adapter uses hardware vertex processing"},
        {"hardware refused",
         true,
         nullptr,
         {"CreateDevice(0x40)", "CreateDevice(0x20)"},
         "D3D9: display adapter uses software vertex processing"},
        {"known adapter",
         false,
         "Mobile Intel(R) 965 Express Chipset Family",
         {"CreateDevice(0x20)"},
         "D3D9: display adapter uses software vertex processing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls.Clear();
        d3d::FaultPlan plan;
        plan.hardwareRefused = c.hardwareRefused;
        plan.adapterDescription = c.adapter;
        KWindowD3D9 window;
        ASSERT_TRUE(Open(window, plan));
        EXPECT_EQ(Calls.Starting("CreateDevice("), c.creations);
        EXPECT_TRUE(Log.Contains(c.line));
    }
}

TEST_F(KWindowD3DTest, EachMinimumFailsTheCreation) {
    struct Case {
        const char* name;
        d3d::FaultPlan plan;
        int flags;
        bool targetsWork;
        const char* line;
    };
    // small shrinks the texture caps; budget reports 2 MB, half of the 4 MB asked for below.
    d3d::FaultPlan small, budget;
    small.profile = d3d::CapsProfile::SmallTextures;
    budget.videoMemoryBytes = 2u * 1024u * 1024u;
    const Case cases[] = {
        {"textures", small, 0, true, "D3D9: minimum requirement of 512x512 textures not met, ERROR"},
        {"video memory", budget, 0, true, "D3D9: minimum requirement of 4 MB of VRAM not met, ERROR"},
        {"render targets", d3d::FaultPlan{}, KWindow::kRequireRenderTargets, false,
         "D3D9: minimum requirement of render targets support not met, ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case installs its own maker and restores the renderer when the iteration ends.
        ProbeGraphicMaker maker(c.targetsWork);
        KWindowD3D9 window;
        // Asks for 512x512 textures and 4 MB of video memory; render targets are required only
        // where the flags carry that bit.
        window.setMinimumRequirements(512, 4 * 1024 * 1024, c.flags);
        EXPECT_FALSE(Open(window, c.plan));
        EXPECT_TRUE(Log.Contains(c.line)) << Log.Text();
        // A failed minimum leaves no device and clears the static device window.
        EXPECT_EQ(window.device(), nullptr) << "torn down";
        EXPECT_EQ(KWindowD3D9::deviceWindow, nullptr);
    }
    // The passing run probes render targets with a picture that supports them.
    ProbeGraphicMaker maker(true);
    KWindowD3D9 window;
    window.setMinimumRequirements(512, 4 * 1024 * 1024, KWindow::kRequireRenderTargets);
    EXPECT_TRUE(Open(window, d3d::FaultPlan{}));
    EXPECT_TRUE(Log.Contains("D3D9: render targets are supported"));
}

// The memory log keeps only the first 8192 bytes that the process wrote: of
// the window's lines, those that still fit, in order.
TEST_F(KWindowD3DTest, EveryLineGoesToBothLogsAndTargetsAreProbedAsTargets) {
    size_t start = 0;
    // Notes how much the memory log already holds, so that only this test's bytes are compared.
    KMiscTools::getMemoryLog(&start);
    {
        // Scoped so that its destructor runs and logs the cleanup line before the checks.
        KWindowD3D window;
        ASSERT_TRUE(Open(window, d3d::FaultPlan{}));
        EXPECT_TRUE(window.textureSupported(3));
        EXPECT_FALSE(window.renderTargetSupported(3));
    }
    for (const char* expected : {"D3D8: creating 320x200 game window (windowed mode)", "D3D8: device created successfully",
                                 "D3D8: A4R4G4B4 textures are supported", "D3D8: A4R4G4B4 render targets are NOT supported",
                                 "D3D8: game window successfully created, actual size is 320x200", "D3D8: cleaned up"})
        EXPECT_TRUE(Log.Contains(expected)) << expected;
    std::string written;
    // Rebuilds each captured line in the memory log's form: a fixed time prefix and a newline.
    for (const std::string& line : Log.Lines()) written += "12:34:56: " + line + "\n";
    size_t length = 0;
    const char* text = KMiscTools::getMemoryLog(&length);
    const std::string kept(text + start, length - start);
    // Example: if start were 8000, at most 192 bytes of the window's lines would be kept.
    EXPECT_EQ(kept.size(), std::min<size_t>(written.size(), 8192 - start));
    EXPECT_EQ(kept, written.substr(0, kept.size()));
}

TEST_F(KWindowD3DTest, TitleIsDecodedAndCutAndAdapterNameFitsItsBuffer) {
    std::string title;
    // 300 two-byte characters, 600 bytes in all.
    for (int i = 0; i < 300; ++i) title += "\xC3\xA9";  // U+00E9 as UTF-8
    KWindowD3D9 window;
    d3d::FaultPlan plan;
    plan.adapterDescription = "Adapter";
    D3DFaults faults(plan);
    ASSERT_TRUE(window.openGameWindow(320, 200, 32, true, title.c_str(), 0));
    std::string expected;
    for (int i = 0; i < 255; ++i) expected += "\xC3\xA9";
    // The title is cut to 255 characters, not bytes, so no character is split.
    EXPECT_EQ(SDL_GetWindowTitle(window.getHwnd()), expected);

    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // A size of 0 writes nothing, not even a terminator.
    window.getAdapterName(buffer, 0);
    EXPECT_EQ(buffer[0], 'x') << "nothing written for no room";
    window.getAdapterName(buffer, 5);
    // A size of 5 holds four characters plus the terminator.
    EXPECT_STREQ(buffer, "Adap");
}

}  // namespace
