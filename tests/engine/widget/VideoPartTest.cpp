/*
 * Checks the video parts of OPicture and OButton against a generated test video. The fixture
 * writes a 64 x 48 video of 40 frames at 20 frames a second, plus a GUI definition with a video
 * picture, a sprite picture and a button whose over look is a video, then creates the video
 * system. The destructor frees the widgets before deleting that system. Tests step a fake clock
 * through Run and compare a video's playing time, read from the video system, within one 50 ms
 * step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/modelparts/OVideo.h"
#include "engine/core/modelparts/OVideoProto.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/video/OVideoSystem.h"
#include "engine/widget/OButton.h"
#include "engine/widget/OPicture.h"
#include "platform/video/KVideo.h"
#include "tests/engine/widget/WidgetLayoutFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/TestVideo.h"
#include "tests/support/VideoSleeps.h"

namespace {

constexpr uint32_t kDecoderWait = 20000;  // only a hung decoder reaches it
// At 20 frames a second, each 50 ms step spans one frame.
constexpr uint32_t kStepMs = 50;

// A 64 x 48 video, opened from the home folder, as a picture (offset (4, 6),
// blit (100, 200)) and as the over look of a button at (300, 300).
const char* const kVideos =
    "<video id=\"clip\" file=\"data/videos/clip.ogv\" autoplay=\"0\" loop=\"1\" preload=\"0\" seekable=\"1\" "
    "offset_x=\"4\" offset_y=\"6\" blit_x=\"100\" blit_y=\"200\"/>"
    "<sprite id=\"still\" image=\"images/s.png\" w=\"10\" h=\"10\"/>"
    "<button id=\"b\"><parameters blit_x=\"300\" blit_y=\"300\" type=\"rect\" rect_width=\"64\" "
    "rect_height=\"48\"/><data>"
    "<sprite id=\"normal\" image=\"images/b.png\" w=\"64\" h=\"48\"/>"
    "<video id=\"over\" file=\"data/videos/clip.ogv\" autoplay=\"0\" loop=\"1\" preload=\"0\" seekable=\"1\" "
    "offset_x=\"0\" offset_y=\"0\"/>"
    "</data></button>";

class VideoPartTest : public widget_test::WidgetLayoutFixture {
protected:
    VideoPartTest() {
        testsupport::TestVideoSpec spec;
        spec.width = 64;
        spec.height = 48;
        spec.fpsNumerator = 20;
        spec.frames = 40;
        spec.framesPerPage = 1;
        Data.Write("videos/clip.ogv", testsupport::MakeTestVideo(spec));
        WriteGui(kVideos);
        OVideoSystem::New()->Created = true;
    }
    ~VideoPartTest() override {
        // The videos go before their system.
        Widgets.clear();
        OVideoSystem::Delete();
    }

    template <typename W>
    W* Own(W* widget) {
        // Widgets owns every widget made here, so the destructor can free them before the video
        // system.
        Widgets.emplace_back(widget);
        return widget;
    }
    OPicture* Picture(const char* id, const char* modifiedImageFile = nullptr) {
        auto* picture = Own(new OPicture());
        picture->Create(Panel, Gui(), nullptr, id, modifiedImageFile);
        return picture;
    }
    // Draws on in 50 ms steps, each after the decoders have caught up: a
    // clock left unread for longer than the video decoded so far skips ahead.
    static void Run(OWidget* widget, uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += kStepMs) {
            testsupport::FakeClock::Advance(kStepMs);
            // Waits for each open decoder before drawing. A decoder still busy after kDecoderWait
            // fails the test.
            for (KVideo* decoder : KVideo::list) ASSERT_TRUE(decoder->waitForDecoderIdle(kDecoderWait));
            widget->Render();
        }
    }
    static float LifeTime(const OVideo* video) {
        // Returns the playing time, in seconds, of the video system's entry for this video.
        return OVideoSystem::G()->GetInternalVideoLifeTime(video->GetInternalVideoIdx());
    }

    testsupport::FakeClock Clock{50000};
    testsupport::VideoSleeps Sleeps;
    std::vector<std::unique_ptr<OWidget>> Widgets;
};

TEST_F(VideoPartTest, AVideoPictureCoversTheVideoAndRestartsOnPlayVideo) {
    OPicture* picture = Picture("clip");
    OVideo* video = picture->PicturePart->Video;
    ASSERT_NE(video, nullptr);
    // The position is blit plus offset, (100 + 4, 200 + 6), and the size is the video's 64 x 48.
    EXPECT_EQ(picture->Pos, OVector2(104, 206));
    EXPECT_EQ(picture->Width, 64);
    EXPECT_EQ(picture->Height, 48);
    EXPECT_EQ(picture->GetOffsetPos(), OVector2(4, 6));
    EXPECT_FALSE(picture->IsEnabled());
    EXPECT_FALSE(video->IsPlaying()) << "the owner starts the video";

    picture->SetPos(500, 400);
    picture->PlayVideo();
    ASSERT_TRUE(video->IsPlaying());
    ASSERT_TRUE(video->GetInternalVideoIdx().IsValid());
    Run(picture, 500);
    // The offset is subtracted from the corner: 500 - 4 = 496 and 400 - 6 = 394.
    EXPECT_EQ(video->Pos, OVector2(496, 394)) << "the video's origin sits the offset before the corner";
    // Ten 50 ms steps give about 0.5 s, and the 0.051 tolerance allows one step either way.
    EXPECT_NEAR(LifeTime(video), 0.5f, 0.051f);

    // From the beginning again, with the same video.
    picture->PlayVideo();
    EXPECT_TRUE(video->IsPlaying());
    // Restarting reuses the existing internal video rather than opening a second one.
    EXPECT_EQ(OVideoSystem::G()->GetNumInternalVideos(), 1);
    EXPECT_NEAR(LifeTime(video), 0.0f, 0.001f);
    Run(picture, 200);
    EXPECT_NEAR(LifeTime(video), 0.2f, 0.051f);

    // The widget's alpha reaches the video.
    picture->FadeData.Alpha = 0.5f;
    picture->Render();
    ASSERT_NE(video->GetBlitExParameters(), nullptr);
    EXPECT_FLOAT_EQ(video->GetBlitExParameters()->Alpha, 0.5f);
}

TEST_F(VideoPartTest, PlayVideoOnAnotherPartOnlyWarns) {
    OPicture* still = Picture("still");
    // Nothing about videos is logged before the call, so the line found afterwards comes from
    // PlayVideo.
    ASSERT_FALSE(Log.Contains("Video"));
    still->PlayVideo();
    EXPECT_TRUE(Log.Contains("Video"));
    EXPECT_EQ(OVideoSystem::G()->GetNumInternalVideos(), 0);
}

TEST_F(VideoPartTest, AButtonsVideoLookPlaysFromItsBeginningOnEachChange) {
    auto* button = Own(new OButton());
    button->Create(Panel, Gui(), nullptr, "b");
    // The button's data holds one video, used for its over look.
    ASSERT_EQ(button->OverParts.size(), 1u);
    OVideo* video = button->OverParts[0]->Video;
    ASSERT_NE(video, nullptr);
    Run(button, 200);

    // (310, 310) lies inside the 64 x 48 button at (300, 300), so the button switches to its over
    // look.
    Window.Move(310, 310);
    ASSERT_TRUE(video->IsPlaying());
    EXPECT_NEAR(LifeTime(video), 0.0f, 0.001f) << "the look changed";
    Run(button, 300);
    // With zero offsets, the video sits at the button's blit position.
    EXPECT_EQ(video->Pos, OVector2(300, 300));
    EXPECT_NEAR(LifeTime(video), 0.3f, 0.051f);

    // Pressing changes the look again, and the video restarts.
    Window.Down();
    EXPECT_NEAR(LifeTime(video), 0.0f, 0.001f) << "pressing restarted it";
    button->Tick(1, 60);
    Window.Up();
}

TEST_F(VideoPartTest, TheDemoVideosOpenFromTheHomeFolder) {
    // Reads the project's own demo data instead of the fixture's files. The expected position and
    // size come from the demo's widget definitions.
    OFileSystem::Reset();
    OFileSystem::SetHomePath(std::string(PROJECT_SOURCE_DIR) + "/demo/");
    OFileSystem::AddDataDirectory("data");
    OXmlData* gui = OXmlDataCache::G()->Load("gui/widgets.gui", true, "gui", true);
    ASSERT_NE(gui, nullptr);

    auto* picture = Own(new OPicture());
    picture->Create(Panel, gui, nullptr, "demo_picture_video", nullptr);
    EXPECT_EQ(picture->Pos, OVector2(420, 180));
    EXPECT_EQ(picture->Width, 160);
    EXPECT_EQ(picture->Height, 90);

    auto* button = Own(new OButton());
    button->Create(Panel, gui, nullptr, "demo_video_button");
    ASSERT_EQ(button->OverParts.size(), 1u);
    ASSERT_NE(button->OverParts[0]->Video, nullptr);
    // Hovering the demo button opens its over video, which then has a valid index.
    Window.Move(470, 50);
    EXPECT_TRUE(button->OverParts[0]->Video->GetInternalVideoIdx().IsValid());
    OXmlDataCache::G()->Release(gui);
}

using VideoPartDeathTest = VideoPartTest;

TEST_F(VideoPartDeathTest, AVideoTakesNoOtherImage) {
    // A video picture given a replacement image file panics on that check.
    EXPECT_PANIC(Picture("clip", "images/other.png"), "!modifiedImageFile");
}

}  // namespace
