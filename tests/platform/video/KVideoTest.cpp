#include <gtest/gtest.h>

#include <ogg/ogg.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/KDuvo.h"
#include "platform/video/KVideo.h"
#include "tests/support/RecordingGraphic.h"
#include "tests/support/TestVideo.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/VideoFrameRecorder.h"

using namespace testsupport;

namespace {

constexpr uint32_t kDecoderWait = 20000;  // generous: only a hung decoder reaches it
constexpr uint32_t kStart = 50000;

RecordingGraphic* Graphic() { return VideoFrameRecorder::Latest(); }

class VideoTest : public TempDirTest {
protected:
    std::string Write(const std::string& name, const TestVideoSpec& spec) {
        return Temp.Write(name, MakeTestVideo(spec));
    }

    // Lets the decoder do what it can, then runs one update.
    static void Step(KVideo& video) {
        ASSERT_TRUE(video.waitForDecoderIdle(kDecoderWait));
        video.update();
    }
    // Updates until nothing more is shown at the current time.
    static void Drain(KVideo& video) {
        for (int i = 0; i < 64; ++i) {
            size_t before = Uploads();
            Step(video);
            if (Uploads() == before) return;
        }
    }

    static size_t Uploads() { return Graphic() ? Graphic()->uploads.size() : 0; }
    static std::vector<int> Shown() {
        std::vector<int> frames;
        if (!Graphic()) return frames;
        for (const auto& upload : Graphic()->uploads) {
            frames.push_back(ReadFrameNumber(upload.pixels.data(), upload.width));
        }
        return frames;
    }
    static int LastShown() {
        std::vector<int> frames = Shown();
        return frames.empty() ? -1 : frames.back();
    }

    VideoFrameRecorder Frames;
    FakeClock Clock{kStart};
    LogCapture Log;
};

TEST(KVideoPixel, ConvertsStudioRangeBt601) {
    struct Case {
        int y, cb, cr;
        int r, g, b;
    };
    const Case cases[] = {
        {16, 128, 128, 0, 0, 0},        {235, 128, 128, 255, 255, 255}, {255, 128, 128, 255, 255, 255},
        {0, 128, 128, 0, 0, 0},         {128, 128, 255, 255, 27, 130},  {100, 100, 100, 53, 131, 41},
        {81, 90, 240, 254, 0, 0},
    };
    for (const Case& c : cases) {
        uint32_t p = KVideo::convertPixel(c.y, c.cb, c.cr);
        EXPECT_EQ(Red(p), c.r) << c.y << "," << c.cb << "," << c.cr;
        EXPECT_EQ(Green(p), c.g) << c.y << "," << c.cb << "," << c.cr;
        EXPECT_EQ(Blue(p), c.b) << c.y << "," << c.cb << "," << c.cr;
        EXPECT_EQ(p >> 24, 255u);
    }
}

TEST_F(VideoTest, OpensOnlyOggExtensionsIgnoringCase) {
    std::string bytes = MakeTestVideo({});
    struct Case {
        const char* name;
        bool opens;
    };
    const Case cases[] = {{"a.OGV", true}, {"b.ogg", true}, {"c.Ogg", true}, {"d.mp4", false}, {"e", false}};
    for (const Case& c : cases) {
        KVideo video;
        EXPECT_EQ(video.open(Temp.Write(c.name, bytes).c_str(), false, false), c.opens) << c.name;
        EXPECT_EQ(video.hasVideoStream(), c.opens) << c.name;
    }
    KVideo missing;
    EXPECT_FALSE(missing.open((Temp / "missing.ogv").c_str(), false, false));
    EXPECT_FALSE(Log.Contains("KVideo"));
}

TEST_F(VideoTest, PlaysEveryFrameInTimeAndFinishes) {
    struct Case {
        bool preload, seekable, vorbis;
    };
    const Case cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true},
                          {false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "preload " << c.preload << " seekable " << c.seekable << " vorbis "
                                        << c.vorbis);
        TestVideoSpec spec;
        spec.frames = 12;
        spec.vorbis = c.vorbis;
        std::string path = Write("clip.ogv", spec);
        Clock.Set(kStart);
        KVideo video;
        ASSERT_TRUE(video.open(path.c_str(), c.preload, c.seekable));
        ASSERT_NE(Graphic(), nullptr);
        EXPECT_EQ(video.getFrameGraphic(), Graphic());
        EXPECT_EQ(Graphic()->calls, std::vector<std::string>{"setLinearFiltering 1"});
        EXPECT_EQ(video.getFrameWidth(), 64);
        EXPECT_EQ(video.getFrameHeight(), 16);
        EXPECT_FALSE(video.isFrameReady());
        for (int i = 0; i < spec.frames; ++i) {
            Clock.Set(kStart + 40 * i + 20);  // halfway through frame i at 25 fps
            Step(video);
            EXPECT_EQ(LastShown(), i);
        }
        EXPECT_TRUE(video.isFrameReady());
        EXPECT_EQ(Uploads(), static_cast<size_t>(spec.frames));
        EXPECT_EQ(Graphic()->uploads.back().width, 64);
        EXPECT_EQ(Graphic()->uploads.back().height, 16);
        Step(video);
        EXPECT_TRUE(video.isFinished());
        EXPECT_EQ(video.getLengthSeconds(), c.seekable ? 12 / 25.0 : -1.0);
        int pictures = FakeGraphic::liveCount;
        video.close();
        EXPECT_FALSE(video.hasVideoStream());
        EXPECT_EQ(video.getFrameGraphic(), nullptr);
        EXPECT_EQ(FakeGraphic::liveCount, pictures - 1);
    }
}

TEST_F(VideoTest, VorbisOnlyFileWarnsAndShowsNothing) {
    TestVideoSpec spec;
    spec.theora = false;
    spec.vorbis = true;
    std::string path = Write("sound.ogg", spec);
    KVideo video;
    EXPECT_TRUE(video.open(path.c_str(), false, true));
    EXPECT_TRUE(Log.Contains("KVideo: " + path + ": no video stream found, WARNING"));
    EXPECT_FALSE(video.hasVideoStream());
    Clock.Advance(1000);
    video.update();
    EXPECT_EQ(Graphic(), nullptr);
    EXPECT_FALSE(video.isFrameReady());
    EXPECT_FALSE(video.isFinished());
}

TEST_F(VideoTest, HeaderFailuresCloseThePlayer) {
    std::string whole = MakeTestVideo({});

    // A comment header that is not one, inside a page whose checksum is right.
    std::string corrupt = whole;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(corrupt.size()));
    std::memcpy(buffer, corrupt.data(), corrupt.size());
    ogg_sync_wrote(&sync, static_cast<long>(corrupt.size()));
    ogg_page page;
    ASSERT_EQ(ogg_sync_pageout(&sync, &page), 1);
    ASSERT_EQ(ogg_sync_pageout(&sync, &page), 1);  // the comment and setup headers
    size_t at = static_cast<size_t>(page.header - reinterpret_cast<unsigned char*>(buffer));
    page.body[1] = 'X';  // "\x81theora" becomes "\x81Xheora"
    ogg_page_checksum_set(&page);
    corrupt.replace(at, static_cast<size_t>(page.header_len), reinterpret_cast<char*>(page.header),
                    static_cast<size_t>(page.header_len));
    corrupt.replace(at + static_cast<size_t>(page.header_len), static_cast<size_t>(page.body_len),
                    reinterpret_cast<char*>(page.body), static_cast<size_t>(page.body_len));
    ogg_sync_clear(&sync);

    struct Case {
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {whole.substr(0, 200), "end of file while searching for codec headers, ERROR"},
        {corrupt, "error parsing Theora stream headers; corrupt stream?"},
    };
    for (const Case& c : cases) {
        std::string path = Temp.Write("bad.ogv", c.bytes);
        KVideo video;
        EXPECT_FALSE(video.open(path.c_str(), false, false)) << c.message;
        EXPECT_FALSE(video.hasVideoStream());
        EXPECT_TRUE(Log.Contains("KVideo: " + path + ": " + c.message)) << c.message;
    }
}

TEST_F(VideoTest, StreamedFileDeliversItsLastPartialBlock) {
    // Pages of five frames, 1024 bytes apart: the last page lies in the
    // file's last, partial block.
    TestVideoSpec spec;
    spec.frames = 30;
    spec.framesPerPage = 5;
    spec.pageAlign = 1024;
    std::string bytes = MakeTestVideo(spec);
    ASSERT_GT(bytes.size() % 4096, 1024u);
    struct Case {
        std::string bytes;
        int lastFrame;
    };
    // Cut inside the last page: the frames before it still play.
    const Case cases[] = {{bytes, 29}, {bytes.substr(0, bytes.size() - 20), 24}};
    for (const Case& c : cases) {
        std::string path = Temp.Write("cut.ogv", c.bytes);
        KVideo video;
        ASSERT_TRUE(video.open(path.c_str(), false, false));
        Clock.Set(kStart);
        for (int i = 0; i < 40 && !video.isFinished(); ++i) {
            Clock.Advance(40);
            Step(video);
        }
        EXPECT_TRUE(video.isFinished());
        std::vector<int> shown = Shown();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), c.lastFrame);
        for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], shown[i - 1] + 1);
    }
}

TEST_F(VideoTest, FrameIsDueAtItsGranuleTimeLessOneFrame) {
    TestVideoSpec spec;
    spec.frames = 30;
    std::string path = Write("due.ogv", spec);
    KVideo video;
    ASSERT_TRUE(video.open(path.c_str(), false, false));
    // Frame 24 ends at 1.0 s, so it is due at 0.96 s.
    for (uint32_t ms = 0; ms < 959; ms += 10) {
        Clock.Set(kStart + ms);
        Step(video);
    }
    Clock.Set(kStart + 959);
    Drain(video);
    EXPECT_EQ(LastShown(), 23);
    Clock.Set(kStart + 961);
    Drain(video);
    EXPECT_EQ(LastShown(), 24);
}

// The player's updates at 60 a second, as whole milliseconds just after each
// frame of a 60 frames-per-second video falls due.
uint32_t Tick60(int tick) { return kStart + static_cast<uint32_t>(tick * 1000 / 60 + 1); }

TEST_F(VideoTest, SixtyUpdatesASecondShowEachFrameTwoOrThreeTimes) {
    TestVideoSpec spec;
    spec.frames = 25;
    std::string path = Write("pace.ogv", spec);
    KVideo video;
    ASSERT_TRUE(video.open(path.c_str(), false, false));
    std::vector<int> calls;  // updates per shown frame
    for (int tick = 0; tick < 61 && !video.isFinished(); ++tick) {
        Clock.Set(Tick60(tick));
        size_t before = Uploads();
        Step(video);
        if (Uploads() > before) calls.push_back(1);
        else if (!calls.empty()) ++calls.back();
    }
    ASSERT_EQ(Uploads(), 25u);
    for (size_t i = 0; i + 1 < calls.size(); ++i) {
        EXPECT_GE(calls[i], 2) << "frame " << i;
        EXPECT_LE(calls[i], 3) << "frame " << i;
    }
}

TEST_F(VideoTest, LateFramesAreDroppedInsteadOfSlowingDown) {
    TestVideoSpec spec;
    spec.frames = 120;
    spec.fpsNumerator = 60;
    std::string path = Write("fast.ogv", spec);
    KVideo video;
    ASSERT_TRUE(video.open(path.c_str(), true, false));
    for (int tick = 0; tick < 60; ++tick) {
        Clock.Set(Tick60(tick));
        Step(video);
    }
    EXPECT_EQ(LastShown(), 59);
    // A 300 ms hitch: the frames decoded before it are shown, then the
    // decoder skips what is late and the picture runs on at full rate.
    for (int tick = 78; tick < 100; ++tick) {
        Clock.Set(Tick60(tick));
        Step(video);
    }
    std::vector<int> shown = Shown();
    EXPECT_LT(shown.size(), 100u);  // frames were lost
    EXPECT_GE(shown.back(), 99 - 9);
    for (size_t i = shown.size() - 10; i < shown.size(); ++i) EXPECT_EQ(shown[i], shown[i - 1] + 1);
}

TEST_F(VideoTest, PauseStopsThePlayClock) {
    std::string path = Write("pause.ogv", {});
    KVideo video;
    ASSERT_TRUE(video.open(path.c_str(), false, false));
    for (int i = 0; i < 10; ++i) {  // updates keep reading the clock
        Clock.Advance(100);
        Step(video);
    }
    EXPECT_DOUBLE_EQ(video.getPlayTimeSeconds(), 1.0);
    video.pause();
    Clock.Advance(5000);
    size_t before = Uploads();
    video.update();  // paused: nothing happens
    EXPECT_EQ(Uploads(), before);
    EXPECT_DOUBLE_EQ(video.getPlayTimeSeconds(), 1.0);
    video.resume();
    EXPECT_DOUBLE_EQ(video.getPlayTimeSeconds(), 1.0);
    Clock.Advance(250);
    EXPECT_DOUBLE_EQ(video.getPlayTimeSeconds(), 1.25);
}

TEST_F(VideoTest, RewindStartsOverWithTheSameTiming) {
    TestVideoSpec spec;
    spec.frames = 12;
    std::string path = Write("loop.ogv", spec);
    KVideo video;
    ASSERT_TRUE(video.open(path.c_str(), false, false));
    for (int i = 0; i < 20 && !video.isFinished(); ++i) {
        Clock.Advance(40);
        Step(video);
    }
    ASSERT_TRUE(video.isFinished());
    ASSERT_EQ(LastShown(), 11);

    video.pause();
    video.rewind();
    EXPECT_FALSE(video.isFinished());
    EXPECT_TRUE(video.isFrameReady());  // the picture keeps the last frame
    EXPECT_DOUBLE_EQ(video.getClockSeconds(), 0.0);
    Clock.Advance(3000);
    EXPECT_DOUBLE_EQ(video.getClockSeconds(), 0.0);
    video.resume();
    EXPECT_DOUBLE_EQ(video.getClockSeconds(), 0.0);

    // Frame 0 is due at once and frame 1 one frame later, as in the first run.
    size_t firstRun = Uploads();
    Drain(video);
    ASSERT_EQ(Uploads(), firstRun + 1);
    EXPECT_EQ(LastShown(), 0);
    Clock.Advance(39);
    Drain(video);
    EXPECT_EQ(LastShown(), 0);
    Clock.Advance(2);
    Drain(video);
    EXPECT_EQ(LastShown(), 1);
}

TEST_F(VideoTest, RewindWhileDecodingNeverLosesOrRepeatsASlot) {
    // A larger picture keeps the decoder busy for a while on each frame.
    TestVideoSpec spec;
    spec.frames = 40;
    spec.width = 320;
    spec.height = 240;
    std::string path = Write("busy.ogv", spec);
    KVideo video;
    ASSERT_TRUE(video.open(path.c_str(), true, false));
    // Updates wake the decoder; the rewinds land at arbitrary points of its
    // work.
    for (int round = 0; round < 300; ++round) {
        Clock.Advance(40);
        video.update();
        if (round % 3 == 2) video.rewind();
    }
    Clock.Set(kStart + 100000);
    video.rewind();
    video.getClockSeconds();  // the clock starts again here
    Clock.Advance(20);
    size_t before = Uploads();
    // Eight slots come back: frames 0..7 are shown one per update.
    for (int i = 0; i < 8; ++i) {
        Step(video);
        Clock.Advance(40);
    }
    std::vector<int> shown = Shown();
    ASSERT_EQ(shown.size(), before + 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(shown[before + static_cast<size_t>(i)], i);
}

TEST_F(VideoTest, SeeksThroughTheScannedPositions) {
    // One frame a second, two frames a page, every page at the start of its
    // own 8192 bytes: the scan finds 0 s at 0, 2 s at 8192, 4 s at 16384...
    TestVideoSpec spec;
    spec.frames = 20;
    spec.fpsNumerator = 1;
    spec.framesPerPage = 2;
    spec.pageAlign = 8192;
    spec.allKeyframes = true;
    std::string path = Write("seek.ogv", spec);
    KVideo video;
    ASSERT_TRUE(video.open(path.c_str(), false, true));
    EXPECT_DOUBLE_EQ(video.getLengthSeconds(), 20.0);
    ASSERT_TRUE(video.waitForDecoderIdle(kDecoderWait));  // frames 0..7 wait in the slots

    video.seekToTime(9999.0);  // past the end: nothing changes
    EXPECT_DOUBLE_EQ(video.getPlayTimeSeconds(), 0.0);
    video.seekToTime(2.5);  // goes on after the page that ends at 4 s
    EXPECT_DOUBLE_EQ(video.getPlayTimeSeconds(), 4.0);

    // Frames already decoded are shown as they fall due; the decoder goes on
    // with frame 4, timed as frame 4.
    Drain(video);
    std::vector<int> expected = {0, 1, 2, 3, 4};
    EXPECT_EQ(Shown(), expected);
    Clock.Advance(3000);
    Drain(video);
    expected.insert(expected.end(), {5, 6, 7, 4, 5, 6, 7});
    EXPECT_EQ(Shown(), expected);
    Clock.Advance(1000);
    Drain(video);
    expected.push_back(8);
    EXPECT_EQ(Shown(), expected);
}

TEST_F(VideoTest, ClockSkipsWholeVideoLengthsWhenNotReadForLong) {
    struct Case {
        int fps;
        int frames;
        uint32_t pause;
        double expected;
    };
    const Case cases[] = {
        {25, 10, 1000, 0.280},    // nine frames decoded: 0.36 s; 1000 ms skips two of them
        {2000, 1, 100, 0.100},  // the longest frame time is below 1 ms: nothing to skip by
    };
    for (const Case& c : cases) {
        TestVideoSpec spec;
        spec.fpsNumerator = c.fps;
        spec.frames = c.frames;
        std::string path = Write("wrap.ogv", spec);
        Clock.Set(kStart);
        KVideo video;
        ASSERT_TRUE(video.open(path.c_str(), false, false));
        Step(video);
        // The shown frame's slot is refilled: wait for that too, so the
        // longest frame time no longer moves.
        ASSERT_TRUE(video.waitForDecoderIdle(kDecoderWait));
        Clock.Advance(c.pause);
        EXPECT_NEAR(video.getClockSeconds(), c.expected, 1e-9) << c.fps;
    }
}

TEST_F(VideoTest, PictureSizeOffsetAndChromaFollowTheStream) {
    // Quadrants of different chroma: blue-difference by column, red-
    // difference by row. Sampling chroma at half the position would read the
    // left or top quadrant's colour for the whole picture.
    struct Case {
        int pixelFormat;
        int width, height, offsetX, offsetY;
    };
    const Case cases[] = {
        {0, 32, 16, 0, 0}, {2, 32, 16, 0, 0}, {3, 32, 16, 0, 0}, {0, 33, 17, 8, 6}, {3, 33, 17, 8, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.pixelFormat << " size " << c.width << "x" << c.height);
        TestVideoSpec spec;
        spec.frames = 1;
        spec.pixelFormat = c.pixelFormat;
        spec.width = c.width;
        spec.height = c.height;
        spec.offsetX = c.offsetX;
        spec.offsetY = c.offsetY;
        auto cb = [](int x) { return static_cast<uint8_t>(x < 16 ? 60 : 196); };
        auto cr = [](int y) { return static_cast<uint8_t>(y < 8 ? 60 : 196); };
        spec.pixel = [&](int, int x, int y) { return YCbCr{128, cb(x), cr(y)}; };
        std::string path = Write("shape.ogv", spec);
        VideoFrameRecorder::Forget();
        KVideo video;
        ASSERT_TRUE(video.open(path.c_str(), false, false));
        bool cropped = c.width % 16 != 0 || c.height % 16 != 0;
        std::string line = "KVideo: " + path + ": frame content is " + std::to_string(c.width) + "x" +
                           std::to_string(c.height) + " with offset (" + std::to_string(c.offsetX) + "," +
                           std::to_string(c.offsetY) + ").";
        EXPECT_EQ(Log.Contains(line), cropped);
        Step(video);
        ASSERT_EQ(Uploads(), 1u);
        const auto& upload = Graphic()->uploads[0];
        ASSERT_EQ(upload.width, c.width);
        ASSERT_EQ(upload.height, c.height);
        // Away from the quadrant edges, where lossy coding rings.
        const int xs[] = {2, 12, 20, c.width - 1};
        const int ys[] = {1, 5, 11, c.height - 1};
        for (int y : ys) {
            for (int x : xs) {
                uint32_t expected = KVideo::convertPixel(128, cb(x), cr(y));
                uint32_t got = upload.pixels[static_cast<size_t>(y * c.width + x)];
                EXPECT_NEAR(Red(got), Red(expected), 12) << x << "," << y;
                EXPECT_NEAR(Green(got), Green(expected), 12) << x << "," << y;
                EXPECT_NEAR(Blue(got), Blue(expected), 12) << x << "," << y;
            }
        }
    }
}

TEST_F(VideoTest, NoPictureForTheRendererFailsTheOpen) {
    std::string path = Write("nopic.ogv", {});
    KDuvo::rendererKind = 2;
    KVideo video;
    EXPECT_FALSE(video.open(path.c_str(), false, false));
    EXPECT_FALSE(video.hasVideoStream());
    video.update();
    KDuvo::rendererKind = K_RENDERER_OPENGL;
}

TEST_F(VideoTest, EveryVideoIsListedWhileItLives) {
    int32_t before = KVideo::list.count;
    {
        KVideo a, b;
        EXPECT_EQ(KVideo::list.count, before + 2);
        EXPECT_EQ(KVideo::list.last, &b);
    }
    EXPECT_EQ(KVideo::list.count, before);
}

}  // namespace
