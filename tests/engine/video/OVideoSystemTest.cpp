/*
 * Tests the video system on generated Ogg videos in a temporary home folder: a 64 x 48, 2 s
 * picture video, one with sound only, and one with garbage data. Frame pictures come from a
 * registered maker that records uploads and draw calls, time comes from a fake clock, and a sleep
 * counter shows when the system waits for a frame. Load and Start hand back the index the system
 * writes out. Step waits for every decoder to go idle before updating an instance, and Play
 * repeats this in 50 ms clock steps. Tests then read frame numbers back from the uploaded pixels,
 * compare draw calls, and count log lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/video/OVideoSystem.h"
#include "platform/KDuvo.h"
#include "platform/video/KVideo.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingGraphic.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestVideo.h"
#include "tests/support/VideoSleeps.h"

using namespace testsupport;

namespace {

constexpr uint32_t kDecoderWait = 20000;  // only a hung decoder reaches it
// NaN marks a case whose answer is not checked, tested with isnan because NaN never compares
// equal.
constexpr float kNoAnswer = NAN;          // the operation answers nothing
constexpr uint32_t kStepMs = 50;

std::vector<RecordingGraphic*> gFrames;  // every frame picture made, owned by its player

// Registered as the OpenGL picture maker. Each picture is remembered so tests can inspect the
// latest one, while the player that asked for it owns it.
KGraphic* MakeFrame() {
    gFrames.push_back(new RecordingGraphic);
    return gFrames.back();
}

// Counts are cumulative over the whole log, so tests compare before-and-after counts.
size_t CountLines(const LogCapture& log, const std::string& text) {
    size_t count = 0;
    for (const std::string& line : log.Lines()) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// The video system with a home folder of generated videos (64 x 48, 25 fps,
// 2 s: the frame number drawn in binary) and recording frame pictures.
class OVideoSystemTest : public TempDirTest {
protected:
    OVideoSystemTest() {
        // Pointers left from the previous test belong to players already gone, so the list starts
        // empty.
        gFrames.clear();
        KDuvo::rendererKind = K_RENDERER_OPENGL;
        KDuvo::setMakers(K_RENDERER_OPENGL, MakeFrame, nullptr);
        OFileSystem::Reset();
        OFileSystem::SetHomePath(Temp.Path().string());
        TestVideoSpec spec = Spec();
        Temp.Write("videos/a.ogv", MakeTestVideo(spec));
        // The second file has a sound stream and no picture stream. The third has the same shape
        // but garbage data.
        spec.theora = false;
        spec.vorbis = true;
        Temp.Write("videos/sound_only.ogv", MakeTestVideo(spec));
        Temp.Write("videos/bad.ogv", MakeVideoWithGarbageData(Spec()));
        System = OVideoSystem::New();
        // The system is marked created without running Create. A test that clears the flag shows
        // loads then fail.
        System->Created = true;
    }
    ~OVideoSystemTest() override {
        // The system goes first, while the picture maker is still registered and the file system
        // still points at the files.
        OVideoSystem::Delete();
        OFileSystem::Reset();
        KDuvo::setMakers(K_RENDERER_OPENGL, nullptr, nullptr);
    }

    static TestVideoSpec Spec() {
        TestVideoSpec spec;
        spec.width = 64;
        spec.height = 48;
        // 50 frames at the generator's 25 fps gives the 2 s length tests expect.
        spec.frames = 50;
        return spec;
    }

    // Returns -1 when the load fails, as the missing-file and not-created tests show.
    OIdx Load(const char* file, bool seekable = false, bool loop = false, bool reuse = false) {
        OInternalVideoProto::sVideoParameters parameters;
        parameters.Seekable = seekable;
        parameters.Loop = loop;
        OIdx idx;
        System->LoadInternalVideoProto(idx, file, parameters, reuse);
        return idx;
    }
    OIdx Start(OIdx proto) {
        OIdx idx;
        System->StartInternalVideo(idx, proto);
        return idx;
    }
    // Lets every decoder do what it can, then updates the instance.
    void Step(OIdx video) {
        // Fails the test if a decoder is still busy after kDecoderWait. Updating only after all
        // decoders idle makes the frame shown depend on the clock alone.
        for (KVideo* decoder : KVideo::list) ASSERT_TRUE(decoder->waitForDecoderIdle(kDecoderWait));
        System->Update(video);
    }
    // Plays on in 50 ms steps: a clock left unread for longer than the video
    // decoded so far would skip ahead.
    void Play(std::initializer_list<OIdx> videos, uint32_t ms) {
        // For ms = 500 this makes ten steps of 50 ms, each advancing the clock before the updates.
        for (uint32_t t = 0; t < ms; t += kStepMs) {
            Clock.Advance(kStepMs);
            for (OIdx video : videos) Step(video);
        }
    }
    static std::vector<int> Shown(const RecordingGraphic& frame) {
        std::vector<int> numbers;
        // One number per upload, in upload order, so a looping video shows a drop where it
        // wrapped.
        for (const auto& upload : frame.uploads) numbers.push_back(ReadFrameNumber(upload.pixels.data(), upload.width));
        return numbers;
    }
    static std::vector<std::string> Draws(RecordingGraphic& frame) {
        std::vector<std::string> draws;
        for (const std::string& call : frame.calls) {
            // The rfind with position 0 tests for a prefix. Filtering calls are dropped, and the
            // record is cleared so each call sees only new draws.
            if (call.rfind("setLinearFiltering", 0) != 0) draws.push_back(call);
        }
        frame.calls.clear();
        return draws;
    }

    FakeClock Clock{50000};
    LogCapture Log;
    VideoSleeps Sleeps;
    OVideoSystem* System = nullptr;
};

TEST_F(OVideoSystemTest, IndexChecksWarnSkipAndAnswer) {
    const OIdx proto = Load("videos/a.ogv");
    const OIdx video = Start(proto);
    const OIdx missingProto = 7, missingVideo = 7;
    struct Case {
        const char* name;
        bool protoIndex;
        std::function<float(OVideoSystem*, OIdx)> call;
        float negativeAnswer;
        float missingAnswer;
    };
    // Declared here so the BlitEx lambda can capture it. That capture is why BlitEx cannot go
    // through quiet, which takes a plain function pointer.
    IImage::sBlitExParameters parameters;
    // An operation that answers nothing, as a case.
    auto quiet = [](void (*call)(OVideoSystem*, OIdx)) {
        return [call](OVideoSystem* s, OIdx i) {
            call(s, i);
            return kNoAnswer;
        };
    };
    const Case cases[] = {
        {"Pause", false, quiet([](OVideoSystem* s, OIdx i) { s->PauseInternalVideo(i); }), kNoAnswer, kNoAnswer},
        {"Continue", false, quiet([](OVideoSystem* s, OIdx i) { s->ContinueInternalVideo(i); }), kNoAnswer, kNoAnswer},
        {"SetBlend", false, quiet([](OVideoSystem* s, OIdx i) { s->SetBlend(i, 4, 1); }), kNoAnswer, kNoAnswer},
        {"Update", false, quiet([](OVideoSystem* s, OIdx i) { s->Update(i); }), kNoAnswer, kNoAnswer},
        {"Blit", false, quiet([](OVideoSystem* s, OIdx i) { s->Blit(i, {}); }), kNoAnswer, kNoAnswer},
        {"BlitEx", false,
         [&](OVideoSystem* s, OIdx i) {
             s->BlitEx(i, {}, parameters);
             return kNoAnswer;
         },
         kNoAnswer, kNoAnswer},
        {"SetPosition", false, quiet([](OVideoSystem* s, OIdx i) { s->SetPosition(i, 1, 2); }), kNoAnswer, kNoAnswer},
        {"IsFinished", false, [](OVideoSystem* s, OIdx i) { return s->IsInternalVideoFinished(i) ? 1.0f : 0.0f; }, 1,
         1},
        {"SetLifeTime", false, quiet([](OVideoSystem* s, OIdx i) { s->SetInternalVideoLifeTime(i, 1); }), kNoAnswer,
         kNoAnswer},
        {"GetLifeTime", false, [](OVideoSystem* s, OIdx i) { return s->GetInternalVideoLifeTime(i); }, 1, 0},
        {"GetLength", true, [](OVideoSystem* s, OIdx i) { return s->GetLengthInSec(i); }, -1, -1},
        {"GetHeight", true, [](OVideoSystem* s, OIdx i) { return s->GetHeight(i); }, -1, -1},
        {"GetWidth", true, [](OVideoSystem* s, OIdx i) { return s->GetWidth(i); }, -1, -1},
        {"Start", true,
         [](OVideoSystem* s, OIdx i) {
             // The out index starts at 3, and only the returned value is checked here, -1 for both
             // bad protos.
             OIdx out = 3;
             return static_cast<float>(int32_t(s->StartInternalVideo(out, i)));
         },
         -1, -1},
    };
    for (const Case& c : cases) {
        const char* negativeText = c.protoIndex ? "Not valid protoIdx" : "Not valid videoIdx";
        const std::string missingText =
            c.protoIndex ? "ProtoIdx: '7' is valid, but it is missing from InternalVideoProtoCollection."
                         : "VideoIdx: '7' is valid, but it is missing from InternalVideoCollection.";
        const size_t negativeBefore = CountLines(Log, negativeText);
        const size_t missingBefore = CountLines(Log, missingText);
        // Each case is called with -1 and with 7, an index never handed out. Each call must add
        // exactly one line of its matching warning.
        const float negative = c.call(System, -1);
        const float missing = c.call(System, c.protoIndex ? missingProto : missingVideo);
        EXPECT_EQ(CountLines(Log, negativeText), negativeBefore + 1) << c.name;
        EXPECT_EQ(CountLines(Log, missingText), missingBefore + 1) << c.name;
        if (!std::isnan(c.negativeAnswer)) {
            EXPECT_EQ(negative, c.negativeAnswer) << c.name;
        }
        if (!std::isnan(c.missingAnswer)) {
            EXPECT_EQ(missing, c.missingAnswer) << c.name;
        }
    }
    // None of the failing calls may add an instance or sleep while waiting for a frame.
    EXPECT_EQ(System->GetNumInternalVideos(), 1);
    EXPECT_EQ(Sleeps.Count(), 0);

    // Release and delete: -1 quietly, a missing entry with a warning; both
    // reset the index.
    OIdx none = -1, gone = 7, goneVideo = 7;
    System->ReleaseInternalVideoProto(none);
    System->DeleteInternalVideo(none);
    // Only the 14 cases logged "Not valid". Release and delete with -1 add nothing.
    EXPECT_EQ(CountLines(Log, "Not valid"), 14u);
    System->ReleaseInternalVideoProto(gone);
    System->DeleteInternalVideo(goneVideo);
    EXPECT_EQ(int32_t(gone), -1);
    EXPECT_EQ(int32_t(goneVideo), -1);
    // The 14 cases plus the two missing entries give 16. Both missing calls still reset their
    // index to -1.
    EXPECT_EQ(CountLines(Log, "is valid, but it is missing"), 16u);

    // Copies are needed because delete and release reset their argument, and video and proto are
    // const.
    OIdx running = video, loaded = proto;
    System->DeleteInternalVideo(running);
    System->ReleaseInternalVideoProto(loaded);
    EXPECT_EQ(System->GetNumInternalVideoProtos(), 0);
}

TEST_F(OVideoSystemTest, LoadsOnceUnlessReusedAndFreesAtTheLastRelease) {
    OIdx first = Load("videos/a.ogv", false, false, true);
    // A reuse load matches the path regardless of case and shares the slot. A load without reuse
    // opens a second player.
    OIdx shared = Load("VIDEOS/A.OGV", false, false, true);
    OIdx apart = Load("videos/a.ogv");
    EXPECT_EQ(int32_t(shared), int32_t(first));
    EXPECT_NE(int32_t(apart), int32_t(first));
    EXPECT_EQ(KVideo::list.count, 2);
    // A fresh player stays paused until an instance of its proto starts.
    EXPECT_TRUE(KVideo::list.first->isPaused());  // until an instance starts

    // Releasing a shared slot only drops a reference: both protos remain until first, the last
    // holder, is released.
    System->ReleaseInternalVideoProto(shared);
    EXPECT_EQ(int32_t(shared), -1);
    EXPECT_EQ(System->GetNumInternalVideoProtos(), 2);
    System->ReleaseInternalVideoProto(first);
    EXPECT_EQ(System->GetNumInternalVideoProtos(), 1);
    EXPECT_EQ(KVideo::list.count, 1);

    EXPECT_EQ(int32_t(Load("videos/missing.ogv")), -1);
    EXPECT_TRUE(Log.Contains("Error during video file loading: 'videos/missing.ogv'"));
    // With the created flag cleared, loading fails and no proto is added.
    System->Created = false;
    EXPECT_EQ(int32_t(Load("videos/a.ogv")), -1);
    EXPECT_EQ(System->GetNumInternalVideoProtos(), 1);
    // The system frees what is left when it goes.
}

// A video read from its file counts as a load for the resource manager; a
// shared one is not read again.
TEST_F(OVideoSystemTest, AFileReadCountsAsALoadAndASharedOneDoesNot) {
    // The load count is read first, since other tests may already have raised it.
    const uint64_t start = OResourceManager::GetLoadCount();
    OIdx first = Load("videos/a.ogv", false, false, true);
    EXPECT_EQ(OResourceManager::GetLoadCount(), start + 1);
    EXPECT_EQ(OResourceManager::GetLastLoadedFile(), "videos/a.ogv");
    OIdx shared = Load("VIDEOS/A.OGV", false, false, true);
    EXPECT_EQ(OResourceManager::GetLoadCount(), start + 1);
    System->ReleaseInternalVideoProto(shared);
    System->ReleaseInternalVideoProto(first);
}

TEST_F(OVideoSystemTest, SizesComeFromTheStretchRectOrTheFrame) {
    struct Case {
        float stretch[4];
        float width, height;
    };
    // A nonzero third or fourth StretchRect value replaces the frame's width or height. Zero keeps
    // the frame's size.
    const Case cases[] = {
        {{0, 0, 0, 0}, 64, 48},
        {{0, 0, 100, 30}, 100, 30},
        {{0, 0, 0, 30}, 64, 30},  // each size on its own
    };
    for (const Case& c : cases) {
        OInternalVideoProto::sVideoParameters parameters;
        std::copy(c.stretch, c.stretch + 4, parameters.StretchRect);
        OIdx idx;
        System->LoadInternalVideoProto(idx, "videos/a.ogv", parameters, false);
        EXPECT_EQ(System->GetWidth(idx), c.width);
        EXPECT_EQ(System->GetHeight(idx), c.height);
        System->ReleaseInternalVideoProto(idx);
    }

    OIdx seekable = Load("videos/a.ogv", true);
    // Only a seekable load knows its length, here about 2 s. A plain load answers 0 and logs that
    // seeking is needed.
    EXPECT_NEAR(System->GetLengthInSec(seekable), 2.0f, 0.05f);
    EXPECT_FALSE(Log.Contains("seekable parameter"));
    OIdx plain = Load("videos/a.ogv");
    EXPECT_EQ(System->GetLengthInSec(plain), 0.0f);
    EXPECT_TRUE(Log.Contains("Video file must be opened with seekable parameter to use this feature!"));
}

TEST_F(OVideoSystemTest, BlitDrawsTheFrameStretchedAndBlitExTakesAngleOpacityFlipsAndCentre) {
    struct Case {
        float stretch[4];
        bool extended;
        const char* draw;
    };
    // The draw maps the whole 64 x 48 frame to a box at (10, 20). Its far corner is position plus
    // size, so 10 + 64 = 74 and 20 + 48 = 68, or 138 and 116 for a 128 x 96 stretch.
    const Case cases[] = {
        {{0, 0, 0, 0}, false, "blitRegionStretched 0 0 64 48 10 20 74 68 1 0 0 0 0 0"},
        {{0, 0, 128, 96}, false, "blitRegionStretched 0 0 64 48 10 20 138 116 1 0 0 0 0 0"},
        {{0, 0, 0, 96}, false, "blitRegionStretched 0 0 64 48 10 20 74 68 1 0 0 0 0 0"},  // width 0: frame size
        {{0, 0, 0, 0}, true, "blitRegionStretched 0 0 64 48 10 20 74 68 0.5 -30 1 0 3 -4"},
    };
    IImage::sBlitExParameters parameters;
    parameters.Angle = 30;
    parameters.Alpha = 0.5f;
    parameters.FlipX = true;
    parameters.Zoom = 3;  // not used
    parameters.ScaleX = 2;
    parameters.CenterPosDelta = {3, -4};
    for (const Case& c : cases) {
        OInternalVideoProto::sVideoParameters videoParameters;
        std::copy(c.stretch, c.stretch + 4, videoParameters.StretchRect);
        OIdx proto, video;
        System->LoadInternalVideoProto(proto, "videos/a.ogv", videoParameters, false);
        System->StartInternalVideo(video, proto);
        if (c.extended) System->BlitEx(video, {10, 20}, parameters);
        else System->Blit(video, {10, 20});
        // gFrames.back() is the picture of the player loaded in this round.
        EXPECT_EQ(Draws(*gFrames.back()), std::vector<std::string>{c.draw}) << c.draw;
        System->SetBlend(video, 11, -1);  // out of range: additive
        System->SetBlend(video, 2, 0);
        EXPECT_EQ(Draws(*gFrames.back()), (std::vector<std::string>{"setBlendFactors 4 1", "setBlendFactors 2 0"}));
        System->DeleteInternalVideo(video);
        System->ReleaseInternalVideoProto(proto);
    }
}

TEST_F(OVideoSystemTest, InstancesOfOneFileShareTheDecoder) {
    const OIdx proto = Load("videos/a.ogv", true);
    OIdx first = Start(proto), second = Start(proto);
    // Blit waits until the shared decoder has a first frame, so the play time that follows starts
    // from it.
    System->Blit(second, {});  // waits for the first frame
    Play({first}, 500);
    // Only first is updated, yet second reports the same time, because both read one decoder.
    EXPECT_FLOAT_EQ(System->GetInternalVideoLifeTime(second), 0.5f);

    System->PauseInternalVideo(first);  // both pause
    Play({second}, 500);
    // Pausing one instance pauses the shared decoder, so the time stays at 0.5.
    EXPECT_FLOAT_EQ(System->GetInternalVideoLifeTime(second), 0.5f);
    System->ContinueInternalVideo(first);
    Play({second}, 250);
    EXPECT_FLOAT_EQ(System->GetInternalVideoLifeTime(second), 0.75f);

    System->PauseAllInternalVideos();
    System->ContinueInternalVideo(second);  // still held by the pause of all
    Play({second}, 250);
    // The pause of all outlasts continuing a single instance, so the time stays at 0.75.
    EXPECT_FLOAT_EQ(System->GetInternalVideoLifeTime(second), 0.75f);
    System->ContinueAllInternalVideos();

    System->DeleteInternalVideo(first);  // rewinds the file for the other
    EXPECT_EQ(int32_t(first), -1);
    // Removing first rewinds the shared file, so second's time falls back to 0.
    EXPECT_FLOAT_EQ(System->GetInternalVideoLifeTime(second), 0.0f);
    EXPECT_FALSE(System->IsInternalVideoFinished(second));

    // Two loads of one file play apart.
    const OIdx other = Load("videos/a.ogv", true);
    // A second load of the same file gets its own decoder, so pausing third does not hold second.
    OIdx third = Start(other);
    System->Blit(third, {});
    System->ContinueInternalVideo(second);
    System->PauseInternalVideo(third);
    Play({second, third}, 400);
    EXPECT_FLOAT_EQ(System->GetInternalVideoLifeTime(second), 0.4f);
    EXPECT_FLOAT_EQ(System->GetInternalVideoLifeTime(third), 0.0f);
    System->DeleteAllInternalVideos();
    EXPECT_EQ(System->GetNumInternalVideos(), 0);
}

TEST_F(OVideoSystemTest, ALoopStartsOverOnTheUpdateThatSeesItsEnd) {
    const OIdx looped = Load("videos/a.ogv", false, true);
    OIdx video = Start(looped);
    RecordingGraphic& frame = *gFrames.back();
    // Sixty 50 ms ticks cover three seconds, more than the 2 s file, and the looped video must
    // never count as finished.
    for (int tick = 0; tick < 60; ++tick) {  // three seconds
        Play({video}, kStepMs);
        EXPECT_FALSE(System->IsInternalVideoFinished(video)) << tick;
    }
    std::vector<int> shown = Shown(frame);
    ASSERT_FALSE(shown.empty());
    // The first place the shown frame number falls marks the wrap. It must fall from frame 40 or
    // later to frame 2 or earlier.
    auto wrap = std::adjacent_find(shown.begin(), shown.end(), [](int a, int b) { return b < a; });
    ASSERT_NE(wrap, shown.end());
    EXPECT_GE(*wrap, 40);
    EXPECT_LE(*(wrap + 1), 2);

    const OIdx once = Load("videos/a.ogv");
    OIdx plain = Start(once);
    // Without looping, three seconds run past the end, and the video counts as finished.
    Play({plain}, 3000);
    EXPECT_TRUE(System->IsInternalVideoFinished(plain));
    System->DeleteAllInternalVideos();
}

TEST_F(OVideoSystemTest, AFileWithoutPicturesLoadsDrawsNothingAndNeverWaits) {
    const OIdx proto = Load("videos/sound_only.ogv");
    ASSERT_NE(int32_t(proto), -1);
    // A file with no picture stream still loads, with a logged note and sizes of 0.
    EXPECT_TRUE(Log.Contains("no video stream found"));
    EXPECT_EQ(System->GetWidth(proto), 0.0f);
    EXPECT_EQ(System->GetHeight(proto), 0.0f);
    OIdx video = Start(proto);
    System->Update(video);
    System->Blit(video, {});
    System->BlitEx(video, {}, {});
    System->SetBlend(video, 4, 1);
    // No frame picture is ever made, and nothing waits for one.
    EXPECT_TRUE(gFrames.empty());
    EXPECT_EQ(Sleeps.Count(), 0);
    System->DeleteInternalVideo(video);
}

TEST_F(OVideoSystemTest, AStreamWithoutFramesEndsTheWaitOnceAndIsNotWaitedForAgain) {
    const OIdx proto = Load("videos/bad.ogv");
    OIdx video = Start(proto);
    System->Blit(video, {});
    // The first Blit sleeps while waiting, at least once and at most 200 times, then gives up with
    // a single warning.
    EXPECT_GT(Sleeps.Count(), 0);
    EXPECT_LE(Sleeps.Count(), 200);
    EXPECT_EQ(CountLines(Log, "Video 'videos/bad.ogv' gives no frame"), 1u);
    Sleeps.Reset();
    System->Blit(video, {});
    System->SetBlend(video, 4, 1);
    System->BlitEx(video, {}, {});
    // Once a file is known to give no frame, later calls neither wait nor warn, and nothing is
    // drawn.
    EXPECT_EQ(Sleeps.Count(), 0);
    EXPECT_EQ(CountLines(Log, "gives no frame"), 1u);
    EXPECT_EQ(Draws(*gFrames.back()), std::vector<std::string>{});

    // A looping one starts over whenever it finishes: the wait ends when it
    // catches the end, or after a second of sleeps.
    OInternalVideoProto::sVideoParameters parameters;
    parameters.Loop = true;
    OIdx loopProto, loopVideo;
    System->LoadInternalVideoProto(loopProto, "videos/bad.ogv", parameters, false);
    System->StartInternalVideo(loopVideo, loopProto);
    Sleeps.Reset();
    System->Blit(loopVideo, {});
    EXPECT_GT(Sleeps.Count(), 0);
    EXPECT_LE(Sleeps.Count(), 200);
    // The looping load is a separate proto of the same file, so it warns once more for a total of
    // 2.
    EXPECT_EQ(CountLines(Log, "gives no frame"), 2u);  // once per file
    System->DeleteAllInternalVideos();
}

TEST_F(OVideoSystemTest, APausedVideoWithoutAFrameIsNotWaitedFor) {
    const OIdx proto = Load("videos/a.ogv");
    OIdx video = Start(proto);
    System->PauseInternalVideo(video);
    // A paused video with no frame yet is not waited for and logs no warning.
    System->Blit(video, {});
    EXPECT_EQ(Sleeps.Count(), 0);
    EXPECT_FALSE(Log.Contains("gives no frame"));
    System->ContinueInternalVideo(video);
    System->Blit(video, {});
    // After continuing, the Blit waits for a frame and draws it once.
    EXPECT_EQ(Draws(*gFrames.back()).size(), 1u);
    System->DeleteInternalVideo(video);
}

TEST_F(OVideoSystemTest, DeletionFreesEveryFileAndClosesEveryPlayer) {
    Load("videos/a.ogv");
    Load("videos/a.ogv", true);
    // The stray player is opened outside the system to check how deletion treats players the
    // system did not load.
    KVideo stray;  // a player the system did not make
    ASSERT_TRUE(stray.open(OFileSystem::MakeHomePath("videos/a.ogv", true), false, false));
    OVideoSystem::Delete();
    // After deletion only the stray player remains listed, and it no longer has a video stream.
    EXPECT_EQ(KVideo::list.count, 1);
    EXPECT_FALSE(stray.hasVideoStream());
}

TEST_F(OVideoSystemTest, TheDemoLoopIsFourSecondsOfBarsUnderItsFrameNumber) {
    OFileSystem::SetHomePath(std::string(PROJECT_SOURCE_DIR) + "/demo");
    const OIdx proto = Load("data/videos/demo_loop.ogv", true, true);
    ASSERT_NE(int32_t(proto), -1);
    EXPECT_EQ(System->GetWidth(proto), 160.0f);
    EXPECT_EQ(System->GetHeight(proto), 90.0f);
    // The demo file is seekable, so its length is known, about 4 s.
    EXPECT_NEAR(System->GetLengthInSec(proto), 4.0f, 0.07f);
    OIdx video = Start(proto);
    System->Blit(video, {});
    const RecordingGraphic::Upload& first = gFrames.back()->uploads.at(0);
    // Compares the three low bytes of two pixels, each allowed to differ by up to 40.
    auto near = [](uint32_t pixel, uint32_t expected) {
        for (int shift = 0; shift < 24; shift += 8) {
            if (std::abs(int((pixel >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 40) return false;
        }
        return true;
    };
    // Frame 0: the bars stand at their start; the number box is black.
    EXPECT_TRUE(near(first.pixels[50 * 160 + 30], KVideo::convertPixel(210, 16, 146)));   // yellow
    EXPECT_TRUE(near(first.pixels[50 * 160 + 110], KVideo::convertPixel(81, 90, 240)));  // red
    EXPECT_TRUE(near(first.pixels[1 * 160 + 1], KVideo::convertPixel(16, 128, 128)));    // black
    System->DeleteInternalVideo(video);
}

}  // namespace
