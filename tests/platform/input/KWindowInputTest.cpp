#include <png.h>

#include "tests/platform/input/WindowFixture.h"

using KWindowInputTest = WindowFixture;

TEST_F(KWindowInputTest, VirtualKeysMapToTheGamesKeyNumbers) {
    // Runs of consecutive virtual-key codes and the game's number of the
    // first; every other code names no key.
    struct Run {
        int virtualKey;
        int key;
        int count;
    };
    const Run kRuns[] = {
        {0x25, 0, 1},    // left
        {0x26, 1, 1},    // up
        {0x28, 2, 1},    // down
        {0x27, 3, 1},    // right
        {0x20, 4, 1},    // space
        {0x10, 6, 1},    // Shift: 5 and 6 both name it, the later wins
        {0x0D, 7, 1},    // Return
        {0x11, 9, 1},    // Control: 8 and 9 both name it
        {0x70, 10, 12},  // F1 to F12
        {0x08, 22, 1},   // Backspace
        {0x09, 23, 1},   // Tab
        {0x1B, 24, 1},   // Escape
        {'A', 25, 26},
        {'0', 51, 10},
        {0x60, 61, 10},  // keypad digits
        {0x6A, 71, 2},   // keypad * +
        {0x6D, 73, 3},   // keypad - . /
        {0x0C, 76, 1},   // Clear
        {0x12, 77, 1},   // Alt
        {0x5B, 78, 2},   // left and right system keys
        {0x90, 80, 2},   // Num Lock, Scroll Lock
        {0xBA, 82, 7},   // ; = , - . / `
        {0xDB, 89, 4},   // [ \ ] '
        {0x23, 93, 2},   // End, Home
        {0x2E, 95, 1},   // Delete
        {0x2D, 96, 1},   // Insert
        {0x2C, 97, 1},   // Print Screen
        {0x21, 98, 2},   // Page Up, Page Down
    };
    int expected[256];
    for (int& key : expected) key = K_NO_KEY;
    for (const Run& run : kRuns)
        for (int i = 0; i < run.count; ++i) expected[run.virtualKey + i] = run.key + i;
    for (int code = 0; code < 256; ++code) EXPECT_EQ(KWindowInput::translateKey(code), expected[code]) << code;
    // Out-of-range codes never index the map.
    EXPECT_EQ(KWindowInput::translateKey(256), K_NO_KEY);
    EXPECT_EQ(KWindowInput::translateKey(-1), K_NO_KEY);
}

TEST_F(KWindowInputTest, MouseMappingBetweenClientAndGame) {
    EXPECT_FALSE(KWindowInput::setMouseMapping(0, 0, 1.0f, 1.0f));  // identity after attach
    EXPECT_TRUE(KWindowInput::setMouseMapping(96, 0, 1366.0f / 1727.0f, 854.0f / 1080.0f));
    EXPECT_FALSE(KWindowInput::setMouseMapping(96, 0, 1366.0f / 1727.0f, 854.0f / 1080.0f));

    system.cursorX = 95;  // left of the game area
    system.cursorY = 1079;
    EXPECT_EQ(KWindowInput::getMouseX(), 0);    // (-1 * scale) truncates toward zero
    EXPECT_EQ(KWindowInput::getCursorX(), 0);   // (-0.5 * scale) likewise
    EXPECT_EQ(KWindowInput::getMouseY(), 853);  // 1079 * 0.7907
    EXPECT_EQ(KWindowInput::getCursorY(), 853);

    KWindowInput::warpMouse(683, 427);
    EXPECT_EQ(system.calls.back(), "warp 959 540");  // 683 / scale + 96, 427 / scale
    EXPECT_EQ(KWindowInput::getCursorX(), 683);
}

TEST_F(KWindowInputTest, NothingWithoutAWindow) {
    system.cursorX = 100;
    KWindowInput::detachWindow();
    EXPECT_EQ(KWindowInput::getMouseX(), 0);
    EXPECT_EQ(KWindowInput::getCursorX(), 0);
    KWindowInput::warpMouse(5, 5);
    KWindowInput::drawSoftwareCursor();
    EXPECT_TRUE(system.calls.empty());
    EXPECT_EQ(KWindowInput::cursorGraphic, nullptr);
}

TEST_F(KWindowInputTest, CursorPictureIsMadeForTheCurrentRenderer) {
    auto* cursor = static_cast<testsupport::FakeGraphic*>(KWindowInput::cursorGraphic);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->calls, (std::vector<std::string>{"setLinearFiltering 1",
                                                       "loadPictureFromPtr .png " +
                                                           std::to_string(KWindowInput::cursorPngSize) +
                                                           " 1 1 0 0 null"}));
    // A new attach replaces the picture; a renderer without classes leaves none.
    const int live = testsupport::FakeGraphic::liveCount;
    KWindowInput::attachWindow(&window);
    EXPECT_EQ(testsupport::FakeGraphic::liveCount, live);
    KDuvo::rendererKind = K_RENDERER_DIRECT3D9;
    KWindowInput::attachWindow(&window);
    EXPECT_EQ(KWindowInput::cursorGraphic, nullptr);
    EXPECT_EQ(testsupport::FakeGraphic::liveCount, live - 1);
    KWindowInput::drawSoftwareCursor();  // nothing to draw
}

TEST_F(KWindowInputTest, SoftwareCursorDrawsWithItsTipOnTheCursor) {
    system.cursorX = 10;
    system.cursorY = 20;
    KWindowInput::drawSoftwareCursor();
    EXPECT_EQ(window.calls, std::vector<std::string>{"resetViewTransform"});
    auto* cursor = static_cast<testsupport::FakeGraphic*>(KWindowInput::cursorGraphic);
    EXPECT_EQ(cursor->calls.back(), "blitRegionBlended 0 0 16 23 9 19 0 0");

    system.cursorX = 32768;  // passed in 16 bits
    KWindowInput::drawSoftwareCursor();
    EXPECT_EQ(cursor->calls.back(), "blitRegionBlended 0 0 16 23 32767 19 0 0");
}

TEST(KWindowInputCursor, StoredPictureIsAnArrowWithItsTipAtOneOne) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, KWindowInput::cursorPng, KWindowInput::cursorPngSize));
    EXPECT_EQ(image.width, 16u);
    EXPECT_EQ(image.height, 23u);
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_ALPHA);
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    auto pixel = [&](int x, int y) { return &pixels[(y * 16 + x) * 4]; };

    EXPECT_EQ(pixel(0, 0)[3], 0);  // transparent ground
    EXPECT_EQ(pixel(2, 1)[3], 0);
    EXPECT_EQ(pixel(1, 0)[3], 0);
    EXPECT_EQ(pixel(1, 1)[3], 255);  // the tip, dark
    EXPECT_LT(pixel(1, 1)[0], 64);
    EXPECT_EQ(pixel(3, 6)[3], 255);  // inside, light
    EXPECT_GT(pixel(3, 6)[0], 192);
    // Every light pixel is enclosed by opaque pixels (the outline).
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 16; ++x)
            if (pixel(x, y)[0] > 192 && pixel(x, y)[3] == 255) {
                ASSERT_TRUE(x > 0 && x < 15 && y > 0 && y < 22);
                EXPECT_EQ(pixel(x - 1, y)[3], 255);
                EXPECT_EQ(pixel(x + 1, y)[3], 255);
                EXPECT_EQ(pixel(x, y - 1)[3], 255);
                EXPECT_EQ(pixel(x, y + 1)[3], 255);
            }
}
