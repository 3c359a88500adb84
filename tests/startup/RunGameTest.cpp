#include "startup/RunGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/core/OFileSystem.h"
#include "platform/os/GLWindow.h"
#include "startup/IGameObject.h"
#include "startup/WinMain.h"
#include "tests/support/Death.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UserFolder.h"
#include "tests/support/VirtualScreen.h"

namespace {

// The game object start-up drives, registered while it lives: it records
// what it was asked, and whether SDL's video was up when it was made.
class RecordingGame : public IGameObject {
public:
    RecordingGame() { SetGameObject(this); }
    ~RecordingGame() override { SetGameObject(nullptr); }
    void New() override {
        Calls.push_back("New");
        VideoUpAtNew = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    }
    void SetGameState(int32_t state) override { Calls.push_back("SetGameState " + std::to_string(state)); }
    void MainLoop() override { Calls.push_back("MainLoop"); }
    void Delete() override { Calls.push_back("Delete"); }

    std::vector<std::string> Calls;
    bool VideoUpAtNew = false;
};

// SDL's start reads and writes its hints and the environment without a
// lock; the game's first system, the sound system, starts an audio thread
// that reads them. So video is up before the game object is made.
TEST(RunGame, SdlsVideoIsUpBeforeTheGameObjectIsMade) {
    testsupport::OwnVirtualDisplay display(640, 480);
    ASSERT_TRUE(display.Started()) << display.ErrorText();
    testsupport::LogCapture log;
    RecordingGame game;
    EXPECT_TRUE(RunGame());
    EXPECT_EQ(game.Calls, (std::vector<std::string>{"New", "SetGameState 1", "MainLoop", "Delete"}));
    EXPECT_TRUE(game.VideoUpAtNew);
}

// A display named but not answering, its tries made without waiting.
class UnansweredDisplayStart : public ::testing::Test {
protected:
    UnansweredDisplayStart() {
        SDL_Quit();
        OFileSystem::Reset();
        Waits().clear();
        os::SetVideoRetryWait(&Wait);
    }
    ~UnansweredDisplayStart() override {
        os::SetVideoRetryWait(nullptr);
        OFileSystem::Reset();
        SDL_Quit();
    }
    static std::vector<uint32_t>& Waits() {
        static std::vector<uint32_t> waits;
        return waits;
    }
    static void Wait(uint32_t ms) { Waits().push_back(ms); }

    testsupport::ScopedEnv Display{"DISPLAY", ":-1"};
    testsupport::ScopedEnv NoWayland{"WAYLAND_DISPLAY", nullptr};
    testsupport::ScopedEnv NoDriver{"SDL_VIDEODRIVER", nullptr};
    testsupport::ScopedUserFolder User;
    testsupport::TempDir Runtime;
    testsupport::ScopedEnv RuntimeFolder{"XDG_RUNTIME_DIR", Runtime.Path().c_str()};
};

// The player is told once, in the game's words, and the log says the same;
// nothing speaks of the desktop's size or of graphics drivers, and the game
// ends as a start that cannot open its window: a failure, the log closed.
TEST_F(UnansweredDisplayStart, ThePlayerIsToldOnceAndTheGameEndsWithAFailureAndItsLogsEnd) {
    const std::string text = "The display :-1 does not answer. The game cannot open its window.";
    testsupport::RecordingMessageBoxes boxes;
    testsupport::ScopedExitThrows noPanic;
    RecordingGame game;

    EXPECT_EQ(WinMain(), 1);

    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Error");
    EXPECT_EQ(boxes.Boxes()[0].text, text);
    EXPECT_EQ(boxes.Boxes()[0].icon, os::MessageBoxIcon::Error);
    EXPECT_EQ(Waits(), (std::vector<uint32_t>{50, 100, 200, 400, 800})) << "one start's tries in all";
    EXPECT_TRUE(game.Calls.empty());

    const std::string log =
        testsupport::ReadFile((User.Path() / "Corvandel/Emberhollow 2 - Wistmere CE/QHO/en/game.log").string());
    const size_t line = log.find(" - " + text + "\r\n");
    ASSERT_NE(line, std::string::npos) << log;
    EXPECT_EQ(log.find(text, line + text.size()), std::string::npos) << "said once";
    EXPECT_NE(log.find("End Log", line), std::string::npos);
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("# PANIC #")));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("# WARNING #")));
}

}  // namespace
