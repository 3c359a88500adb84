/*
 * Drives computeLayout with a table of game and desktop sizes and checks the window size, offsets,
 * display mode, scales and flags it sets, together with the log lines it writes. Each case starts
 * from a fresh layout whose mode equals the game size.
 */
#include "platform/gl/KGLLayout.h"

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

namespace {

// One row per scenario: inputs first, then the expected layout fields and the log line to look
// for.
struct LayoutCase {
    const char* name;
    int32_t gameW, gameH, desktopW, desktopH;
    bool fullScreen, aspectCorrection;
    int32_t actualW, actualH, offsetX, offsetY, modeW, modeH;
    float scaleX, scaleY;
    bool mapped, aspectFlag;
    const char* kindLine;  // null: no desktop line
};

const LayoutCase kCases[] = {
    {"windowed", 1366, 854, 1920, 1080, false, true, 1366, 854, 0, 0, 1366, 854, 1, 1, false, false, nullptr},
    {"widescreen", 1366, 854, 1920, 1080, true, true, 1727, 1080, 96, 0, 1920, 1080, 1080.f / 854, 1080.f / 854,
     true, true, "OpenGL: desktop dimensions are 1920x1080: widescreen"},
    {"narrow", 1366, 854, 1280, 1024, true, true, 1280, 800, 0, 112, 1280, 1024, 1280.f / 1366, 1280.f / 1366,
     true, false, "OpenGL: desktop dimensions are 1280x1024: narrow"},
    // A desktop of aspect 2 or more is neither: the game keeps its own mode.
    {"very wide desktop", 1366, 854, 2560, 1080, true, true, 1366, 854, 0, 0, 1366, 854, 1, 1, false, false,
     "OpenGL: desktop dimensions are 2560x1080: 4:3 screen"},
    {"same aspect", 800, 600, 1024, 768, true, true, 1024, 768, 0, 0, 1024, 768, 1.28f, 1.28f, true, true,
     "OpenGL: desktop dimensions are 1024x768: widescreen"},
    {"stretched", 1366, 854, 1920, 1080, true, false, 1920, 1080, 0, 0, 1920, 1080, 1920.f / 1366, 1080.f / 854,
     true, true, "OpenGL: actual game window: 1366 x 854"},
    {"stretched, same aspect", 800, 600, 1600, 1200, true, false, 1600, 1200, 0, 0, 1600, 1200, 2, 2, true,
     false, "OpenGL: actual game window: 800 x 600"},
};

TEST(KGLLayout, ComputeLayoutTable) {
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        KGLLayout l;
        l.gameWidth = c.gameW;
        l.gameHeight = c.gameH;
        // The mode is seeded with the game size because a mapped layout replaces it with the
        // desktop size.
        l.modeWidth = c.gameW;
        l.modeHeight = c.gameH;
        computeLayout(l, c.fullScreen, c.aspectCorrection, c.desktopW, c.desktopH, false);
        EXPECT_EQ(l.actualWidth, c.actualW);
        EXPECT_EQ(l.actualHeight, c.actualH);
        EXPECT_EQ(l.offsetX, c.offsetX);
        EXPECT_EQ(l.offsetY, c.offsetY);
        EXPECT_EQ(l.modeWidth, c.modeW);
        EXPECT_EQ(l.modeHeight, c.modeH);
        EXPECT_FLOAT_EQ(l.scaleX, c.scaleX);
        EXPECT_FLOAT_EQ(l.scaleY, c.scaleY);
        EXPECT_EQ(l.mapped, c.mapped);
        EXPECT_EQ(l.aspectCorrected, c.aspectFlag);
        // A null line demands an empty log, as in windowed mode.
        if (c.kindLine)
            EXPECT_TRUE(log.Contains(c.kindLine)) << log.Text();
        else
            EXPECT_TRUE(log.Lines().empty()) << log.Text();
    }
}

TEST(KGLLayout, LogLinesOfTheScaledLayouts) {
    testsupport::LogCapture log;
    KGLLayout l;
    l.gameWidth = l.modeWidth = 1366;
    l.gameHeight = l.modeHeight = 854;
    computeLayout(l, true, true, 1920, 1080, false);
    EXPECT_TRUE(log.Contains("OpenGL: enabling 4:3 aspect correction, actual game window resized to 1727x1080"));
    // The same layout is reused, so each call must work from the game size alone.
    computeLayout(l, true, false, 1920, 1080, false);
    EXPECT_TRUE(log.Contains("OpenGL: disabling 4:3 aspect correction, actual game window resized to 1920x1080"));
    const size_t lines = log.Lines().size();
    computeLayout(l, true, true, 1280, 1024, true);  // the test window logs nothing
    EXPECT_EQ(log.Lines().size(), lines);
    // With logging turned off the narrow desktop still yields the height of 800 from the table.
    EXPECT_EQ(l.actualHeight, 800);
}

}  // namespace
