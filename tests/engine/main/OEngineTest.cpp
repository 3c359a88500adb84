/*
 * Tests OEngine as built by CreateEngine over the fakes in EngineTestSetup. The fake window's
 * recorded calls and its registered event callback drive the window tests. The tests cover the
 * message windows and render targets made from each window record, and the sub-systems created and
 * destroyed with the engine. They also cover frame order and pacing, forced full screen when the
 * window does not fit, and aspect correction. Further tests check the cursor and quit, model
 * prototypes shared by name and reference-counted by index, and the deleters. The rest cover the
 * video and effect systems when files are missing, plus the fatal cases that a death test catches.
 */
#include "engine/main/OEngine.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/_include/IEffectSystem.h"
#include "engine/_include/IImage.h"
#include "engine/_include/IModelProto.h"
#include "engine/_include/IVectorFont.h"
#include "engine/_include/IVideoSystem.h"
#include "engine/core/OFileSystem.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "_sdk/particles/CParticleLibrary.h"
#include "_sdk/particles/CVertexBuffer2Adaptor.h"
#include "_sdk/particles/common/CGraphics_Duvo.h"
#include "_sdk/particles/common/CVertexBuffer_Duvo.h"
#include "engine/core/OFileSystem.h"
#include "engine/effect/OEffectSystem.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/main/ORenderTarget.h"
#include "engine/sound/OSoundSystem.h"
#include "engine/video/OVideoSystem.h"
#include "engine/widget/OMessageWindow.h"
#include "platform/os/Window.h"
#include "tests/support/EngineTestSetup.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeParticleTextures.h"
#include "tests/support/TempDir.h"
#include "tests/support/RecordingWidget.h"
#include "tests/support/TempDir.h"
#include "tests/support/WidgetTestWindow.h"

namespace {

using testsupport::EngineTestSetup;
using testsupport::FakeWindow;

class OEngineTest : public ::testing::Test {
protected:
    // Builds the engine from the given parameters and returns the global instance, which is what
    // gEngine points to.
    OEngine* Create(const sEngineParams& params = EngineTestSetup::Params()) {
        CreateEngine(params);
        return OEngine::G();
    }
    // The graphics engine's window is the fake one the test setup installs, so the cast exposes
    // its recorded calls and flags.
    FakeWindow* Window() { return static_cast<FakeWindow*>(OGraphicsEngine::G()->Window); }
    // Hands a window event to the callback the engine registered.
    bool Deliver(int32_t type, int32_t x = 0, int32_t y = 0) {
        KWindowEvent event;
        event.type = type;
        event.x = x;
        event.y = y;
        event.button = K_BUTTON_LEFT;
        return Window()->eventCallback(&event);
    }
    // The number of message boxes shown so far.
    size_t Boxes() const { return setup.boxes.Boxes().size(); }

    EngineTestSetup setup;
};

TEST_F(OEngineTest, EveryWindowRecordGetsAShownMessageWindowAndARenderTarget) {
    OEngine* engine = Create();
    EXPECT_EQ(gEngine, engine);
    OMessageWindow* main = engine->GetMainMessageWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetMessageWindow(), main);
    EXPECT_EQ(main->Width, 1366);
    EXPECT_EQ(main->Height, 854);
    EXPECT_TRUE(main->IsVisible());
    EXPECT_TRUE(main->IsEnabled());
    auto* target = static_cast<ORenderTarget*>(engine->GetMainRenderTarget());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->MessageWindow, main);
    EXPECT_EQ(target->Width, 1366);
    EXPECT_EQ(engine->GetSecondMessageWindow(), nullptr);
    EXPECT_EQ(engine->GetSecondRenderTarget(), nullptr);

    EXPECT_TRUE(engine->GetVideoSystem()->IsCreated());
    EXPECT_TRUE(engine->GetSoundSystem()->IsCreated());
    ASSERT_EQ(setup.sound.calls.size(), 1u);  // the kit started, nothing loaded
    // rfind with position 0 tests only whether the single recorded call starts with "create 0 61".
    EXPECT_EQ(setup.sound.calls[0].rfind("create 0 61", 0), 0u);
    EXPECT_NE(engine->GetEffectSystem(), nullptr);
    // 1.7777778 is 16 / 9, which is not the main window's 1366 by 854.
    EXPECT_FLOAT_EQ(engine->GetScreenAspectRatio(), 1.7777778f);
    EXPECT_FALSE(engine->IsAlternateLayout());
    EXPECT_EQ(engine->GetEngineParams().Renderer, 3);
}

TEST_F(OEngineTest, DeleteTakesEverySystemAndClearsTheGlobal) {
    sEngineParams params = EngineTestSetup::Params();
    // The default-built record gets an 800-wide message window. The factory still shows a single
    // window made, because the record opens no window of its own.
    params.WindowParams.emplace_back();  // a second record: its own message window and target, no window
    OEngine* engine = Create(params);
    ASSERT_NE(engine->GetSecondMessageWindow(), nullptr);
    EXPECT_EQ(engine->GetSecondMessageWindow()->Width, 800);
    EXPECT_EQ(setup.factory.kinds.size(), 1u);
    // Left undeleted on purpose, so that Delete below must clear it itself.
    engine->CreateScene();  // the engine deletes scenes left behind

    OEngine::Delete();
    EXPECT_EQ(gEngine, nullptr);
    EXPECT_FALSE(OGraphicsEngine::Exists());
    EXPECT_FALSE(OVideoSystem::Exists());
    EXPECT_FALSE(OSoundSystem::Exists());
    EXPECT_FALSE(OEffectSystem::Exists());
}

TEST_F(OEngineTest, WithoutASoundDeviceTheGameGoesOnSilentAfterOneBox) {
    // Makes the fake sound kit refuse to start, so the engine logs, shows one warning box and
    // carries on.
    setup.sound.failCreate = true;
    OEngine* engine = Create();
    EXPECT_FALSE(engine->GetSoundSystem()->IsCreated());
    EXPECT_TRUE(setup.log.Contains("Couldn't start sound engine"));
    ASSERT_EQ(setup.boxes.Boxes().size(), 1u);
    EXPECT_EQ(setup.boxes.Boxes()[0].caption, EngineTestSetup::kWarningCaption);
    EXPECT_NE(gEngine, nullptr);
}

TEST_F(OEngineTest, FrameSetsTheViewUpdatesTheTreeAndFlipsInThatOrder) {
    OEngine* engine = Create();
    struct FrameWidget : testsupport::RecordingWidget {
        using RecordingWidget::RecordingWidget;
        // Records the frame time passed in, and the window calls made so far, at the moment the
        // tree is updated.
        bool Update(float frameMs) override {
            FrameTimes.push_back(frameMs);
            WindowCallsAtUpdate = static_cast<FakeWindow*>(OGraphicsEngine::G()->Window)->calls;
            return RecordingWidget::Update(frameMs);
        }
        std::vector<float> FrameTimes;
        std::vector<std::string> WindowCallsAtUpdate;
    };
    std::vector<std::string> log;
    auto* widget = new FrameWidget("child", &log);
    testsupport::WidgetTestWindow::StandInAsGameWindow(widget);
    widget->Create(engine->GetMainMessageWindow());
    Window()->calls.clear();

    engine->RenderFrame();
    // One update, lasting one frame at 60 frames per second, about 16.667 ms.
    EXPECT_EQ(widget->FrameTimes, std::vector<float>{1000.0f / 60.0f});
    // The view was already set when the tree updated, and the flip had not yet happened.
    EXPECT_EQ(widget->WindowCallsAtUpdate, std::vector<std::string>{"setViewTransform 0 0 0 1 1"});
    EXPECT_EQ(Window()->calls, (std::vector<std::string>{"setViewTransform 0 0 0 1 1", "flipBackBuffer 1"}));
    delete widget;
}

// The main loop's wait asks the window: a flip without vertical sync is paced
// by the engine, one with it is not.
TEST_F(OEngineTest, MainLoopWaitsForTheFrameTimeOnlyWithoutVerticalSync) {
    OEngine* engine = Create();
    testsupport::FakeClock clock(5000);
    // Static, because the lambda below must not capture anything in order to fit the sleep
    // function pointer.
    static std::vector<uint32_t> sleeps;
    sleeps.clear();
    const OFramePacer::SleepFunction saved = OFramePacer::sleep;
    // Each requested sleep is recorded and moves the fake clock on by that much, so the pacer sees
    // time pass.
    OFramePacer::sleep = [](uint32_t ms) {
        sleeps.push_back(ms);
        testsupport::FakeClock::Advance(ms);
    };
    for (bool sync : {true, false}) {
        Window()->verticalSync = sync;
        for (int frame = 0; frame < 3; ++frame) {
            engine->WaitForNextFrame();
            engine->RenderFrame();
            // The time each frame took beyond its own sleep.
            testsupport::FakeClock::Advance(2);
        }
    }
    OFramePacer::sleep = saved;
    // Only the unsynchronised frames asked to sleep; the three synced frames added nothing.
    EXPECT_EQ(sleeps, (std::vector<uint32_t>{14, 15}));
}

TEST_F(OEngineTest, WindowEventsReachTheMainTreeAndTheCallbackConsumesNothing) {
    OEngine* engine = Create();
    std::vector<std::string> log;
    auto* widget = new testsupport::RecordingWidget("child", &log);
    testsupport::WidgetTestWindow::StandInAsGameWindow(widget);
    widget->Create(engine->GetMainMessageWindow());
    widget->SetPosSize(0, 0, 100, 100);

    EXPECT_TRUE(Deliver(KEVENT_MOUSE_MOVE, 10, 20));
    EXPECT_TRUE(Deliver(KEVENT_MOUSE_DOWN, 10, 20));
    // The callback still returns true for a character event that reaches no widget.
    EXPECT_TRUE(Deliver(KEVENT_CHAR));  // dropped
    EXPECT_NE(std::find(log.begin(), log.end(), "child.OnMouseDown(0,10,20)"), log.end()) << testing::PrintToString(log);
    delete widget;
}

TEST_F(OEngineTest, WindowTooLargeIsForcedFullScreenOnceAndReturnsWhenItFits) {
    // The fake window reports that the window does not fit the screen.
    setup.factory.fits = false;
    OEngine* engine = Create();
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_EQ(Window()->calls.back(), "openGameWindow 1366 854 32 0 Game 0");
    // Full screen is forced for this run only; the saved window parameters still ask for a window.
    EXPECT_FALSE(engine->GetEngineParams().GetMainWindowParams().Fullscreen);
    Window()->calls.clear();

    Deliver(KEVENT_ACTIVATE);
    Deliver(KEVENT_ACTIVATE);
    // Further activations while it still does not fit show no new box and make no window calls.
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_TRUE(Window()->calls.empty());

    Window()->fits = true;
    Deliver(KEVENT_ACTIVATE);
    // Once it fits, the next activation leaves full screen and clears FullscreenForced, and later
    // activations do nothing more.
    EXPECT_EQ(Window()->calls, std::vector<std::string>{"toggleFullScreen 0"});
    EXPECT_FALSE(OGraphicsEngine::G()->FullscreenForced);
    Deliver(KEVENT_ACTIVATE);
    EXPECT_EQ(Window()->calls.size(), 1u);

    // Shrinking again forces full screen again, with a new warning.
    Window()->fits = false;
    Deliver(KEVENT_ACTIVATE);
    // Forcing happens again, with a second warning box.
    EXPECT_EQ(Boxes(), 2u);
    EXPECT_EQ(Window()->calls.back(), "toggleFullScreen 1");
    EXPECT_FALSE(engine->GetEngineParams().GetMainWindowParams().Fullscreen);
}

TEST_F(OEngineTest, AspectCorrectionEndsInFullScreenFromEitherMode) {
    for (bool startFullscreen : {false, true}) {
        SCOPED_TRACE(startFullscreen);
        OEngine* engine = Create();
        engine->SetFullscreen(startFullscreen);
        Window()->calls.clear();
        engine->SetAspectCorrection(false);
        // Aspect correction is changed in windowed mode and full screen is then entered again,
        // whichever mode the engine started in.
        EXPECT_EQ(Window()->calls, (std::vector<std::string>{"toggleFullScreen 0", "setAspectCorrection 0",
                                                             "toggleFullScreen 1"}));
        const sEngineParams::sWindowParams main = engine->GetEngineParams().GetMainWindowParams();
        EXPECT_TRUE(main.Fullscreen);
        EXPECT_FALSE(main.AspectCorrection);
        // Deleted inside the loop so that each pass creates a fresh engine.
        OEngine::Delete();
    }
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(OEngineTest, QuitShowsTheCursorAndAsksTheWindowToClose) {
    OEngine* engine = Create();
    // The engine starts with the cursor hidden. The system's flag and KWindow::cursorHidden always
    // move opposite to each other.
    EXPECT_FALSE(setup.system.cursorVisible);
    engine->SetCursorVisible(true);
    EXPECT_TRUE(setup.system.cursorVisible);
    EXPECT_FALSE(KWindow::cursorHidden);
    engine->SetCursorVisible(false);
    EXPECT_FALSE(setup.system.cursorVisible);
    EXPECT_TRUE(KWindow::cursorHidden);

    EXPECT_FALSE(engine->IsQuitRequested());
    engine->Quit();
    EXPECT_TRUE(engine->IsQuitRequested());
    // Quit shows the cursor again as well as setting the quit flag.
    EXPECT_TRUE(setup.system.cursorVisible);
    EXPECT_FALSE(KWindow::cursorHidden);
    // Resets the OS layer's quit state so that later tests do not start with it.
    os::ClearQuitMessage();
}

TEST_F(OEngineTest, ModelProtosAreSharedByNameIgnoringCase) {
    OEngine* engine = Create();
    TiXmlElement door("dummy");
    door.SetAttribute("id", "door");
    const OXmlDataElement element("test.model", &door);

    OIdx first, again, other;
    // With the last argument true, names are matched without regard to case, so "dOOR" finds
    // "Door" and gets the same index.
    engine->CreateModelProto(first, element, "Door", true);
    engine->CreateModelProto(again, element, "dOOR", true);
    ASSERT_TRUE(first.IsValid());
    EXPECT_EQ(int32_t(again), int32_t(first));
    engine->ReleaseModelProto(again);
    // Releasing sets the caller's index to -1 and drops one reference.
    EXPECT_EQ(int32_t(again), -1);
    EXPECT_NE(engine->GetModelProto(first), nullptr);  // one reference left

    // With the last argument false, the name is not shared and a new prototype is made.
    engine->CreateModelProto(other, element, "Door", false);
    EXPECT_NE(int32_t(other), int32_t(first));

    const OIdx freed = first;
    // Releasing the last reference frees the prototype, so its old index no longer resolves.
    engine->ReleaseModelProto(first);
    EXPECT_EQ(engine->GetModelProto(freed), nullptr);
    // Leaves the collection empty; Delete asserts that it is, as the death test below shows.
    engine->ReleaseModelProto(other);
}

TEST_F(OEngineTest, ReleasingNothingIsSilentAndAFreedIndexWarns) {
    OEngine* engine = Create();
    const size_t lines = setup.log.Lines().size();
    OIdx none;
    // A default OIdx is -1, and releasing it writes nothing to the log.
    engine->ReleaseModelProto(none);
    EXPECT_EQ(int32_t(none), -1);
    EXPECT_EQ(setup.log.Lines().size(), lines);

    // An index that was never handed out.
    OIdx freed = 3;
    engine->ReleaseModelProto(freed);
    EXPECT_EQ(int32_t(freed), -1);
    // A warning is logged and the index is still reset to -1.
    EXPECT_TRUE(setup.log.Contains("# WARNING # OEngine::ReleaseModelProto() - Invalid ModelProtoCollection idx: 3"));
    EXPECT_EQ(engine->GetModelProto(3), nullptr);
}

TEST_F(OEngineTest, DeletersFreeTheObjectAndNullThePointer) {
    OEngine* engine = Create();
    IImage* image = engine->CreateImage();
    IVectorFont* font = engine->CreateVectorFont(24);
    EXPECT_EQ(font->GetSize(), 24);
    IScene* kept = engine->CreateScene();
    IScene* scene = engine->CreateScene();
    // Each deleter takes the pointer by reference, frees the object and sets the caller's pointer
    // to null.
    engine->DeleteImage(image);
    engine->DeleteVectorFont(font);
    engine->DeleteScene(scene);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(font, nullptr);
    EXPECT_EQ(scene, nullptr);
    // Only the kept scene is still in the collection.
    EXPECT_EQ(engine->SceneCollection.GetOccupied(), 1);
    engine->DeleteScene(kept);
    IImage* none = nullptr;
    engine->DeleteImage(none);  // null is fine
}

TEST_F(OEngineTest, MediaSystemsLoadAndStartNothing) {
    // The home folder holds no videos, so every load below fails.
    testsupport::TempDir home;  // without the video
    OFileSystem::SetHomePath(home.Path().string());
    OEngine* engine = Create();
    IVideoSystem* video = engine->GetVideoSystem();
    OIdx proto = 4, playing = 4;
    // The failed load and start return -1 in the index instead of the 4 it held before.
    EXPECT_EQ(int32_t(video->LoadInternalVideoProto(proto, "videos/intro.ogv", {}, true)), -1);
    EXPECT_EQ(int32_t(video->StartInternalVideo(playing, proto)), -1);
    EXPECT_TRUE(video->IsInternalVideoFinished(playing));
    EXPECT_EQ(video->GetWidth(proto), -1.0f);
    // A negative index gives a lifetime of 1.0, which reads as finished.
    EXPECT_EQ(video->GetInternalVideoLifeTime(playing), 1.0f);  // the answer for a negative index
    // Resets the file system so the temporary home path does not reach other tests.
    OFileSystem::Reset();
}

// A data folder for the effect files the kit reads.
class OEngineEffectTest : public OEngineTest {
protected:
    OEngineEffectTest() {
        // Starts from a clean file system before pointing it at the temporary home and its data
        // folder.
        OFileSystem::Reset();
        OFileSystem::SetHomePath(Home.Path().string());
        OFileSystem::AddDataDirectory("data");
    }
    ~OEngineEffectTest() override {
        // The engine is deleted before the file system is reset, while its effect files can still
        // be found.
        OEngine::Delete();
        OFileSystem::Reset();
    }

    testsupport::TempDir Home;
    testsupport::FakeParticleTextures textures{true};
};

TEST_F(OEngineEffectTest, TheKitDrawsThroughA512QuadBatchOfTheWindowsKind) {
    Create();
    auto* library = dynamic_cast<ParticleKit::CParticleLibrary*>(OEffectSystem::G()->GetLibrary());
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->GetDevice(), static_cast<ParticleKit::KitGraphics::IDevice*>(OEffectSystem::G()->GetDevice()));
    auto* adaptor = dynamic_cast<ParticleKit::KitGraphics::CVertexBuffer2Adaptor*>(library->GetVertexBuffer());
    ASSERT_NE(adaptor, nullptr);
    auto* buffer = static_cast<ParticleKit::CVertexBuffer_Duvo*>(adaptor->GetBuffer());
    auto* batch = dynamic_cast<testsupport::FakeBatch*>(buffer->GetBatch());
    ASSERT_NE(batch, nullptr);
    // The kit's buffer wraps a batch made by the window's factory, which allocated exactly 512
    // quads and nothing more.
    EXPECT_EQ(batch->calls, std::vector<std::string>{"allocateQuads 512"});
}

TEST_F(OEngineEffectTest, MissingFilesStartNothingAndDeleteFreesEveryLoadedFile) {
    // A minimal effect with one emitter and one layer, whose texture is p.png.
    Home.Write("data/effects/spark.ptk",
               "<particle_effect version=\"1\"><emitter name=\"e\"><layer texture=\"p.png\" rate=\"10\"/>"
               "</emitter></particle_effect>");
    OEngine* engine = Create();
    IEffectSystem* effects = engine->GetEffectSystem();
    OIdx missing = 2, effect = 2;
    // There is no sparks file, so the load gives -1 and the start that uses it gives -1 too.
    EXPECT_EQ(int32_t(effects->LoadInternalEffectProto(missing, "sparks", true)), -1);
    EXPECT_EQ(int32_t(effects->StartInternalEffect(effect, missing, {10, 10}, 1.0f)), -1);
    EXPECT_TRUE(effects->IsInternalEffectFinished(effect));
    // The log names the path built from the effects folder, the name and the .ptk extension.
    EXPECT_TRUE(setup.log.Contains("effects/sparks.ptk"));

    const int pictures = testsupport::FakeGraphic::liveCount;
    OIdx loaded;
    effects->LoadInternalEffectProto(loaded, "spark", true);
    ASSERT_TRUE(loaded.IsValid());
    // Loading the effect made exactly one picture, the layer's texture.
    EXPECT_EQ(testsupport::FakeGraphic::liveCount, pictures + 1);  // the texture
    // The file is still loaded: the engine's end frees it with the library.
    OEngine::Delete();
    // The engine's Delete frees the texture of the effect still loaded.
    EXPECT_EQ(testsupport::FakeGraphic::liveCount, pictures);
}

using OEngineDeathTest = OEngineTest;

TEST_F(OEngineDeathTest, ForeignScenesAndUnreleasedProtosAreFatal) {
    OEngine* engine = Create();
    // Each block runs in its own child process. A scene pointer that the engine did not create
    // panics in DeleteScene.
    EXPECT_PANIC(
        {
            os::SetMessageBoxSink(nullptr);
            IScene* foreign = nullptr;
            engine->DeleteScene(foreign);
        },
        "Invalid IScene pointer");
    // A model prototype that is never released makes Delete fail its assertion that the collection
    // is empty.
    EXPECT_PANIC(
        {
            os::SetMessageBoxSink(nullptr);
            TiXmlElement door("model");
            OIdx idx;
            engine->CreateModelProto(idx, OXmlDataElement("test.model", &door), "door", false);
            OEngine::Delete();
        },
        "Assertion -> ModelProtoCollection.GetOccupied\\(\\) == 0 <- failed");
}

}  // namespace
