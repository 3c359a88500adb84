// The demo's story 1 video against the journal's schedule: the file is
// played through the engine's video player on a hand-driven clock, and the
// picture shown at moments of each voice-over line is read for what it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/dialog/BookEdition.h"
#include "game/dialog/ODialogBook.h"
#include "platform/video/KVideo.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestVideo.h"
#include "tests/support/VideoFrameRecorder.h"

using namespace testsupport;

namespace {

constexpr char kVideoFile[] = PROJECT_SOURCE_DIR "/demo/data/videos/book_story_01.ogv";
constexpr int32_t kTicksPerSecond = 60;
constexpr uint32_t kStart = 50000;
// Less than a frame (15 a second), so the player drops none as late.
constexpr uint32_t kClockStepMs = 50;
constexpr uint32_t kDecoderWait = 20000;  // generous: only a hung decoder reaches it

double Seconds(int32_t ticks) { return static_cast<double>(ticks) / kTicksPerSecond; }

// One picture of the video and what the story needs a player to see in it.
// Places are in the video's pixels (250 x 170).
class Picture {
public:
    explicit Picture(RecordingGraphic::Upload upload) : Frame(std::move(upload)) {}

    // The sky between the roofs and the sun: sunny and bright, or grey under
    // clouds.
    bool ClearSky() const {
        std::vector<int> lumas;
        for (int y = 17; y < 26; ++y)
            for (int x = 55; x < 80; ++x) lumas.push_back(Luma(x, y));
        std::nth_element(lumas.begin(), lumas.begin() + lumas.size() / 2, lumas.end());
        return lumas[lumas.size() / 2] > kClearSkyLuma;
    }
    // The coin's gold: warm and bright with little blue, as nothing else in
    // the square is.
    bool ShowsCoin() const {
        int gold = 0;
        for (uint32_t p : Frame.pixels) gold += Red(p) > 190 && Red(p) - Blue(p) > 110 ? 1 : 0;
        return gold >= kCoinPixels;
    }
    // Rain streaks: thin lines brighter than the sky on both sides of them.
    bool ShowsRain() const {
        int streaks = 0;
        for (int y = 0; y < 36; ++y) {
            for (int x = 2; x < Frame.width - 2; ++x)
                streaks += Luma(x, y) > std::max(Luma(x - 2, y), Luma(x + 2, y)) + kStreakContrast ? 1 : 0;
        }
        return streaks >= kRainStreakPixels;
    }
    // The water in the well: blue and light when full, the dark of a dry
    // well's depth otherwise.
    bool WellFull() const { return WaterBlueness() > kFullBlueness; }
    bool WellDry() const { return WaterBlueness() < 0; }

private:
    static constexpr int kClearSkyLuma = 160;
    static constexpr int kCoinPixels = 30;
    static constexpr int kStreakContrast = 20;
    static constexpr int kRainStreakPixels = 30;
    static constexpr int kFullBlueness = 25;

    uint32_t At(int x, int y) const { return Frame.pixels[static_cast<size_t>(y * Frame.width + x)]; }
    int Luma(int x, int y) const {
        const uint32_t p = At(x, y);
        return (299 * Red(p) + 587 * Green(p) + 114 * Blue(p)) / 1000;
    }
    // Blue above red in the middle of the water, on average.
    int WaterBlueness() const {
        int sum = 0, count = 0;
        for (int y = 119; y < 123; ++y) {
            for (int x = 112; x < 139; ++x, ++count) sum += Blue(At(x, y)) - Red(At(x, y));
        }
        return sum / count;
    }

    RecordingGraphic::Upload Frame;
};

class DemoStoryVideo : public ::testing::Test {
protected:
    // The picture shown `seconds` after the start (later than the last one
    // asked for), the clock moved there in steps as the game's frames move
    // it; only the latest picture is kept.
    Picture At(double seconds) {
        const uint32_t target = kStart + static_cast<uint32_t>(std::lround(seconds * 1000.0));
        std::vector<RecordingGraphic::Upload>& uploads = VideoFrameRecorder::Latest()->uploads;
        while (FakeClock::Now() < target) {
            FakeClock::Set(std::min(target, FakeClock::Now() + kClockStepMs));
            for (size_t shown = SIZE_MAX; shown != uploads.size();) {
                shown = uploads.size();
                EXPECT_TRUE(Video.waitForDecoderIdle(kDecoderWait));
                Video.update();
            }
            if (uploads.size() > 1) uploads.erase(uploads.begin(), uploads.end() - 1);
        }
        EXPECT_FALSE(uploads.empty());
        return Picture(uploads.back());
    }

    VideoFrameRecorder Frames;
    FakeClock Clock{kStart};
    KVideo Video;
};

TEST_F(DemoStoryVideo, LastsAsLongAsTheStoryAndItsClosingFade) {
    ASSERT_TRUE(Video.open(kVideoFile, false, true));
    const sStorySchedule& story = MainBookEdition().Schedules[0];
    const double end = Seconds(story.VideoEnd) + ODialogBook::kVideoFadeSeconds;
    // A shorter video would loop back to its dry well while the page fades.
    EXPECT_GE(Video.getLengthSeconds(), end);
    EXPECT_LT(Video.getLengthSeconds(), end + 1.0);
    EXPECT_EQ(Video.getFrameWidth(), 250);
    EXPECT_EQ(Video.getFrameHeight(), 170);
}

TEST_F(DemoStoryVideo, EachLineShowsOverThePicturesItTells) {
    enum When { kLineStart, kLineMiddle, kLineEnd };
    struct Case {
        size_t line;
        When when;
        // Unset: either. A well not full is dry.
        std::optional<bool> clearSky, coin, rain, wellFull;
    };
    // 1 "Long ago the well in the square was dry." 2 "A traveller threw in
    // her last coin and wished for rain." 3 "That night the clouds came in
    // from the sea." 4 "By morning the well was full to the brim." 5 "Ever
    // since, the town keeps a coin for the well." 6 "And the well keeps the
    // town."
    const Case cases[] = {
        {0, kLineMiddle, true, false, false, false},
        {1, kLineMiddle, true, true, false, false},
        {2, kLineStart, true, false, false, false},
        {2, kLineMiddle, false, false, false, false},
        {2, kLineEnd, false, false, false, false},
        {3, kLineMiddle, false, false, true, std::nullopt},
        {3, kLineEnd, false, false, true, true},
        {4, kLineMiddle, std::nullopt, false, false, true},
        {5, kLineMiddle, true, false, false, true},
    };
    ASSERT_TRUE(Video.open(kVideoFile, false, false));
    const sStorySchedule& story = MainBookEdition().Schedules[0];
    for (const Case& c : cases) {
        const double start = Seconds(story.VoiceOverStarts[c.line]);
        const double end = start + Seconds(story.SubtitleTicks(c.line, kTicksPerSecond));
        // A moment into the line and before its end, away from a frame's edge.
        const double seconds = c.when == kLineStart ? start + 0.1 : c.when == kLineEnd ? end - 0.1 : (start + end) / 2;
        SCOPED_TRACE(testing::Message() << "line " << c.line + 1 << " at " << seconds << " s");
        const Picture picture = At(seconds);
        if (c.clearSky) {
            EXPECT_EQ(picture.ClearSky(), *c.clearSky);
        }
        if (c.coin) {
            EXPECT_EQ(picture.ShowsCoin(), *c.coin);
        }
        if (c.rain) {
            EXPECT_EQ(picture.ShowsRain(), *c.rain);
        }
        if (c.wellFull) {
            EXPECT_TRUE(*c.wellFull ? picture.WellFull() : picture.WellDry());
        }
    }
}

}  // namespace
