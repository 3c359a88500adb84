#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/KImage.h"
#include "tests/game/PlayThroughPlayer.h"
#include "tests/support/TempDir.h"

namespace {

using playthrough::DemoLayout;
using playthrough::PlayThroughPlayer;
using playthrough::sFrame;
using playthrough::sPicture;
using playthrough::sPoint;
using playthrough::sRect;

constexpr int kSide = 40;

// A square picture whose quarters each have their own colour (0xRRGGBB):
// every quarter turn of it looks different.
uint32_t QuarterColour(int x, int y) {
    static const uint32_t kColours[2][2] = {{0xC02020, 0x20C020}, {0x2020C0, 0xC0C020}};
    return kColours[y < kSide / 2][x < kSide / 2];
}

// The player's looks at a frame drawn here, the picture read from a data
// folder of its own; no display is needed for them.
class PlayThroughPlayerLooks : public testsupport::TempDirTest {
protected:
    PlayThroughPlayerLooks() {
        KImage image;
        image.width = image.height = kSide;
        image.pixels = KImage::allocatePixels(kSide, kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const uint32_t rgb = QuarterColour(x, y);
                image.pixels[y * kSide + x] = 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16);
            }
        uint8_t* bytes = nullptr;
        int32_t size = 0;
        KImage::encodeToMemory(K_IMAGE_FORMAT_PNG, &bytes, &size, &image);
        Temp.Write("home/data/quarters.png",
                   std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)));
        delete[] bytes;
        Frame.width = static_cast<int>(DemoLayout::kWindowWidth);
        Frame.height = static_cast<int>(DemoLayout::kWindowHeight);
        Frame.pixels.assign(static_cast<size_t>(Frame.width) * static_cast<size_t>(Frame.height), 0);
    }

    // The picture drawn with its top left corner at (left, top), turned
    // clockwise by `turns` quarters.
    void Draw(int left, int top, int turns) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                int sx = x, sy = y;
                for (int turn = 0; turn < turns; ++turn) {
                    const int was = sx;
                    sx = sy;
                    sy = kSide - 1 - was;
                }
                Frame.pixels[static_cast<size_t>((top + y) * Frame.width + left + x)] = QuarterColour(sx, sy);
            }
    }
    static sPicture At(float left, float top, int turns = 0) {
        sPicture picture;
        picture.file = "quarters.png";
        picture.at = {left, top, kSide, kSide};
        picture.quarterTurns = turns;
        return picture;
    }

    PlayThroughPlayer Player{Temp.Path() / "home", Temp.Path() / "game.log", ":-1"};
    sFrame Frame;
};

TEST_F(PlayThroughPlayerLooks, ATurnedPictureShowsOnlyAtItsOwnTurn) {
    for (int drawn = 0; drawn < 4; ++drawn) {
        Draw(100, 200, drawn);
        for (int looked = 0; looked < 4; ++looked)
            EXPECT_EQ(Player.Showing(At(100, 200, looked))(Frame), looked == drawn)
                << "drawn " << drawn << " looked " << looked;
    }
}

TEST_F(PlayThroughPlayerLooks, FindingGivesTheMiddleOfEachPlaceInTheAreaLeftToRight) {
    Draw(700, 310, 0);
    Draw(400, 300, 0);
    Draw(1000, 100, 0);  // outside the area
    std::vector<sPoint> found;
    ASSERT_TRUE(Player.Finding(At(0, 0), {0, 290, DemoLayout::kWindowWidth, 70}, &found)(Frame));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NEAR(found[0].x, 420, 4);
    EXPECT_NEAR(found[0].y, 320, 4);
    EXPECT_NEAR(found[1].x, 720, 4);
    EXPECT_NEAR(found[1].y, 330, 4);
    EXPECT_FALSE(Player.Finding(At(0, 0), {0, 500, DemoLayout::kWindowWidth, 100}, &found)(Frame));
    EXPECT_TRUE(found.empty());
}

// A look kept tells a button whose words changed (its middle, not above or
// below it), and two looks in a row tell a fade from a screen at rest.
TEST_F(PlayThroughPlayerLooks, ALookKeptTellsWhatChangedSinceAndWhetherTheScreenRests) {
    Draw(100, 200, 0);
    const sRect whole = {100, 200, kSide, kSide}, top = {100, 200, kSide, kSide / 4};
    const sRect middle = {100, 210, kSide, kSide / 2};
    sFrame noted;
    ASSERT_TRUE(PlayThroughPlayer::Noting(&noted)(Frame));
    EXPECT_TRUE(PlayThroughPlayer::Like(&noted, whole)(Frame));
    EXPECT_FALSE(PlayThroughPlayer::Unlike(&noted, whole)(Frame));
    // Other words: three rows of white in the middle.
    for (int y = 218; y < 221; ++y)
        for (int x = 110; x < 130; ++x) Frame.pixels[static_cast<size_t>(y * Frame.width + x)] = 0xFFFFFF;
    EXPECT_TRUE(PlayThroughPlayer::Like(&noted, top)(Frame));
    EXPECT_TRUE(PlayThroughPlayer::Unlike(&noted, middle)(Frame));
    sFrame wider = Frame;
    wider.width += 1;
    wider.pixels.resize(static_cast<size_t>(wider.width) * static_cast<size_t>(wider.height));
    EXPECT_FALSE(PlayThroughPlayer::Like(&noted, top)(wider));

    const PlayThroughPlayer::Condition steady = PlayThroughPlayer::Steady(whole);
    EXPECT_FALSE(steady(Frame)) << "no look before it";
    EXPECT_TRUE(steady(Frame));
    // The last steps of a fade from black: every colour a little darker.
    sFrame darker = Frame;
    for (uint32_t& rgb : darker.pixels)
        rgb = ((rgb >> 16 & 0xFF) * 19 / 20) << 16 | ((rgb >> 8 & 0xFF) * 19 / 20) << 8 | (rgb & 0xFF) * 19 / 20;
    EXPECT_FALSE(steady(darker));
    EXPECT_TRUE(steady(darker));
}

// A lightning flash or a glint star hides a picture for a few looks: it
// counts as taken once it shows where the taking puts it, or, without such
// a place, once it has stayed away over Lasting's looks; a look with it
// starts the count again.
TEST_F(PlayThroughPlayerLooks, APictureHiddenForAFewLooksIsNotTaken) {
    const sFrame away = Frame;
    Draw(100, 200, 0);
    const sFrame there = Frame;
    Frame = away;
    Draw(500, 300, 0);
    const sFrame arrived = Frame;
    constexpr int kLooks = PlayThroughPlayer::kLastingLooks;

    const PlayThroughPlayer::Condition taken = Player.Taken(At(100, 200));
    for (int look = 1; look < kLooks; ++look) EXPECT_FALSE(taken(away)) << "look " << look;
    EXPECT_FALSE(taken(there)) << "back after the flash";
    for (int look = 1; look < kLooks; ++look) EXPECT_FALSE(taken(away)) << "look " << look << " after it";
    EXPECT_TRUE(taken(away));
    EXPECT_TRUE(taken(arrived)) << "still away";

    const PlayThroughPlayer::Condition landed = Player.Taken(At(100, 200), Player.Showing(At(500, 300)));
    EXPECT_FALSE(landed(there));
    EXPECT_FALSE(landed(away)) << "on its way";
    EXPECT_TRUE(landed(arrived));
    EXPECT_FALSE(landed(there)) << "back where it stood";
}

}  // namespace
