#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/GameWindowCloser.h"
#include "tests/support/VirtualScreen.h"
#include "tests/support/TempDir.h"

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;
using testsupport::ChildProcess;

namespace {

const char kUserFolder[] = "Corvandel/Emberhollow 2 - Wistmere CE/QHO/en/";
// Start-up with the sanitizers and a software renderer can take a while.
constexpr int kWindowTimeoutMs = 60000;

// One run's world: a home folder to start in, a user's HOME and data folder,
// and a runtime folder for the single-instance lock.
class StartupTest : public testsupport::TempDirTest {
protected:
    StartupTest() {
        for (const char* folder : {"cwd", "home", "data", "run"})
            std::filesystem::create_directories(Temp.Path() / folder);
    }

    std::map<std::string, std::string> Environment(const std::string& mode,
                                                   const std::string& data = "data") const {
        return {{"HOME", Temp / "home"},
                {"XDG_DATA_HOME", Temp / data},
                {"XDG_RUNTIME_DIR", Temp / "run"},
                {"GAME_TEST_MODE", mode}};
    }

    // The demo's run as run.sh makes it, on `screen`.
    std::map<std::string, std::string> DemoEnvironment(const testsupport::VirtualScreen& screen) const {
        auto environment = Environment("");
        environment["DISPLAY"] = screen.Name();
        environment["GAME_ASSUME_FOREGROUND"] = "1";  // no window manager hands out the focus
        environment["SDL_AUDIODRIVER"] = "dummy";
        // As in the drawing tests (tests/platform/gl): the leak checker's pass at
        // exit now and then crashes inside its tracer over the thread-local block
        // of the LLVM that Mesa's driver loads.
        const char* options = std::getenv("ASAN_OPTIONS");
        environment["ASAN_OPTIONS"] = std::string(options ? options : "") + (options ? ":" : "") + "detect_leaks=0";
        return environment;
    }

    std::string LogPath(const std::string& data = "data") const {
        return Temp / (data + "/" + kUserFolder + "game.log");
    }

    // The log's lines without CR LF and without the time prefix.
    std::vector<std::string> LogLines(const std::string& data = "data") const {
        std::string text = testsupport::ReadFile(LogPath(data));
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find("\r\n", start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            EXPECT_THAT(line, MatchesRegex("@ [0-9][0-9]:[0-9][0-9]:[0-9][0-9] - .*"));
            lines.push_back(line.size() >= 13 ? line.substr(13) : line);
            start = end + 2;
        }
        return lines;
    }
};

size_t IndexOf(const std::vector<std::string>& lines, const std::string& text) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return i;
    return lines.size();
}

void ExpectNoWarnings(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        EXPECT_THAT(line, Not(HasSubstr("# WARNING #")));
        EXPECT_THAT(line, Not(HasSubstr("# PANIC #")));
    }
}

bool ExitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// The system report's lines, in order, right after the log's start box.
void ExpectSystemReport(const std::vector<std::string>& lines) {
    const size_t report = IndexOf(lines, "Number of processors: ");
    ASSERT_LT(IndexOf(lines, "Start Log"), report);
    ASSERT_LT(report, lines.size());

    const std::vector<const char*> head = {
        "Number of processors: [0-9]+, Processor type: [0-9]+",
        "Processor: [^ ].* / .* / .* / .*",
        "Available Physical Memory: [0-9]+ MB, Total Physical Memory: [1-9][0-9]* MB",
        "Operating System: [^ ].*",
        "Date: Year:20[0-9][0-9], Month:[0-9]+, Day:[0-9]+",
        "Number of Display Devices: [0-9]+",
    };
    size_t at = report;
    for (const char* pattern : head) {
        ASSERT_LT(at, lines.size());
        EXPECT_THAT(lines[at++], MatchesRegex(pattern));
    }
    const int devices = std::stoi(lines[at - 1].substr(lines[at - 1].rfind(' ')));
    for (int i = 0; i < devices; ++i) {
        ASSERT_LT(at, lines.size());
        EXPECT_THAT(lines[at++], MatchesRegex("(Not )?Primary Device: [0-9]+ x [0-9]+ , [0-9]+ "
                                              "bit / [0-9]+ Hz"));
    }
    const std::vector<const char*> tail = {
        "Primary Desktop: [0-9]+ x [0-9]+",
        "Scaled Primary Desktop: -?[0-9]+ x -?[0-9]+",
        "DPI: x: [0-9]+, y: [0-9]+",
        "",
    };
    for (const char* pattern : tail) {
        ASSERT_LT(at, lines.size());
        EXPECT_THAT(lines[at++], MatchesRegex(pattern));
    }
    if (devices == 0) {
        EXPECT_EQ(lines[at - 2], "DPI: x: 96, y: 96");
    }
    EXPECT_LT(at, IndexOf(lines, "End Log"));
}

// Three points of each of the demo's splash pictures that lie in flat
// patches, in picture pixels, and their colours as 0xRRGGBB: the list in the
// notes of tools/demo_pictures/splash.py. The studio's card comes first (its
// night-blue ground and its emblem), then the title card (sky, sea, sand).
using Bands = std::array<unsigned long, 3>;
using Points = std::array<std::array<int, 2>, 3>;
constexpr Points kSplashPoints[] = {
    {{{160, 200}, {625, 380}, {1150, 740}}},
    {{{160, 330}, {560, 640}, {480, 800}}},
};
constexpr Bands kSplashBands[] = {
    {0x0B1228, 0xE6D9B7, 0x17274A},
    {0x48274C, 0x245B68, 0x947A55},
};
// The pictures are 1366 x 939: the window of 1366 x 854 and the 85 rows the
// screens reach above it.
constexpr int kSplashWidth = 1366, kSplashTop = 85, kSplashWindowHeight = 854;
// How far a channel may be off after the renderer's filtering and rounding.
constexpr int kChannelTolerance = 8;
constexpr auto kSplashTimeout = std::chrono::seconds(60);

bool Near(unsigned long seen, unsigned long expected) {
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((seen >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > kChannelTolerance) return false;
    }
    return true;
}

std::string Hex(const Bands& colours) {
    char text[40];
    std::snprintf(text, sizeof text, "%06lX %06lX %06lX", colours[0], colours[1], colours[2]);
    return text;
}

// The window's colours at three points of a splash picture, as WaitForColours
// reads them; false when the window cannot be read.
bool ReadBands(testsupport::GameWindowCloser& reader, unsigned long window, const Points& points, Bands& colours) {
    int width = 0, height = 0;
    bool read = reader.GetSize(window, width, height);
    for (int i = 0; read && i < 3; ++i)
        read = reader.ReadPixel(window, points[i][0] * width / kSplashWidth,
                                (points[i][1] - kSplashTop) * height / kSplashWindowHeight, colours[i]);
    return read;
}

// Reads the window at the three points of a splash picture until their
// colours `match` or the time is up; `seen` collects the sets of colours on
// the way (the first few hundred changes).
bool WaitForColours(testsupport::GameWindowCloser& reader, unsigned long window, const Points& points,
                    const std::function<bool(const Bands&)>& match, std::chrono::steady_clock::time_point end,
                    std::vector<std::string>& seen) {
    while (std::chrono::steady_clock::now() < end) {
        Bands colours = {};
        if (ReadBands(reader, window, points, colours)) {
            if (seen.size() < 300 && (seen.empty() || seen.back() != Hex(colours))) seen.push_back(Hex(colours));
            if (match(colours)) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Waits until the three points show `expected`.
bool WaitForBands(testsupport::GameWindowCloser& reader, unsigned long window, const Points& points,
                  const Bands& expected, std::chrono::steady_clock::time_point end, std::vector<std::string>& seen) {
    const auto near = [&](const Bands& colours) {
        return Near(colours[0], expected[0]) && Near(colours[1], expected[1]) && Near(colours[2], expected[2]);
    };
    return WaitForColours(reader, window, points, near, end, seen);
}

// The lowest brightness at which a faded copy of a picture still tells it
// from another one.
constexpr float kLeastFade = 0.3f;

// Whether `seen` is `shown` at one brightness for all channels, as a fade
// draws it, and not darker than kLeastFade.
bool SamePictureFaded(const Bands& seen, const Bands& shown) {
    float fade = 0;
    int brightest = 0;
    for (int i = 0; i < 3; ++i)
        for (int shift : {16, 8, 0}) {
            const int channel = static_cast<int>((shown[i] >> shift) & 0xFF);
            if (channel <= brightest) continue;
            brightest = channel;
            fade = static_cast<float>((seen[i] >> shift) & 0xFF) / static_cast<float>(channel);
        }
    if (fade < kLeastFade) return false;
    for (int i = 0; i < 3; ++i)
        for (int shift : {16, 8, 0}) {
            const float expected = fade * static_cast<float>((shown[i] >> shift) & 0xFF);
            if (std::abs(static_cast<float>((seen[i] >> shift) & 0xFF) - expected) > kChannelTolerance) return false;
        }
    return true;
}

// The game itself, run as run.sh runs it: its home folder demo/, a virtual
// screen without a window manager, sound on the null device. The splash
// pictures show one after the other; then its window's close request ends it.
// The screen is the test's own: on the screen the other tests share, their
// windows open over the middle of the game's and hide what it draws there.
TEST_F(StartupTest, GameRunsFromTheDemoHomeUntilItsWindowIsClosed) {
    testsupport::VirtualScreen screen(1920, 1080);
    ASSERT_FALSE(screen.Name().empty()) << "no virtual X screen: " << screen.ErrorText();
    testsupport::GameWindowCloser closer(screen.Name().c_str());
    ASSERT_TRUE(closer.IsOpen());
    // The pointer starts in the middle of the screen, over the window's
    // middle; the game's own cursor would be drawn there.
    closer.MovePointer(0, 0);

    ChildProcess game(GAME_PATH, DEMO_HOME, DemoEnvironment(screen));
    const unsigned long window = closer.WaitForWindow(game.GetPid(), kWindowTimeoutMs, [&] { return !game.HasEnded(); });
    ASSERT_NE(window, 0u) << game.ErrorText();

    const auto end = std::chrono::steady_clock::now() + kSplashTimeout;
    for (size_t picture = 0; picture < std::size(kSplashBands); ++picture) {
        std::vector<std::string> seen;
        const bool shown = WaitForBands(closer, window, kSplashPoints[picture], kSplashBands[picture], end, seen);
        std::string colours;
        for (const std::string& line : seen) colours += "\n  " + line;
        EXPECT_TRUE(shown) << "splash picture " << picture + 1 << " (" << Hex(kSplashBands[picture])
                           << ") not seen; colours seen:" << colours;
        if (!shown) break;
    }
    closer.Close(window);
    const int status = game.Wait();
    ASSERT_TRUE(ExitedWith(status, 0)) << "status " << status << "\n" << game.ErrorText();

    const std::vector<std::string> lines = LogLines();
    ASSERT_LT(IndexOf(lines, "Start Log"), lines.size());
    EXPECT_LT(IndexOf(lines, "Log file: "), lines.size());
    EXPECT_EQ(lines[IndexOf(lines, "Log file: ")], "Log file: " + LogPath());
    ExpectSystemReport(lines);
    const size_t mode = IndexOf(lines, "OGraphicsEngine is in ");
    ASSERT_LT(mode, lines.size());
    EXPECT_THAT(lines[mode], MatchesRegex("OGraphicsEngine is in (openGL|directX8|directX9) mode"));
    EXPECT_LT(mode, IndexOf(lines, "End Log"));
    EXPECT_LT(IndexOf(lines, "End Log"), lines.size());
    ExpectNoWarnings(lines);
}

// The demo through the Direct3D 9 window over our device, its device lost
// at the Present of kLossFrame: the first splash picture, read back before
// the loss, shows again after it (one black frame between), and the second
// follows. The loss falls in the picture's steady second or so after its
// fade-in, where the frame after it reads back equal to the one before; on
// a loaded machine the frames come slower and the loss may fall in the
// fade-out, so the picture after it may be a darker copy of the one before.
// The menu that follows the splashes draws nothing yet that could tell a
// restored frame from a lost one.
TEST_F(StartupTest, Direct3DGameShowsTheSameFrameAgainAfterADeviceLoss) {
    constexpr int kLossFrame = 80;
    constexpr char kLossLine[] = "D3D9: device lost, resetting";
    testsupport::VirtualScreen screen(1920, 1080);
    ASSERT_FALSE(screen.Name().empty()) << "no virtual X screen: " << screen.ErrorText();
    testsupport::GameWindowCloser reader(screen.Name().c_str());
    ASSERT_TRUE(reader.IsOpen());
    reader.MovePointer(0, 0);

    auto environment = DemoEnvironment(screen);
    environment["GAME_D3D_LOSE_DEVICE"] = std::to_string(kLossFrame);
    ChildProcess game(GAME_PATH, DEMO_HOME, environment);
    const unsigned long window =
        reader.WaitForWindow(game.GetPid(), kWindowTimeoutMs, [&] { return !game.HasEnded(); });
    ASSERT_NE(window, 0u) << game.ErrorText();

    const auto end = std::chrono::steady_clock::now() + kSplashTimeout;
    std::vector<std::string> seen;
    Bands before = {};
    ASSERT_TRUE(WaitForBands(reader, window, kSplashPoints[0], kSplashBands[0], end, seen) &&
                ReadBands(reader, window, kSplashPoints[0], before));
    ASSERT_EQ(IndexOf(LogLines(), kLossLine), LogLines().size())
        << "the device was lost before the first splash picture was read back";

    while (IndexOf(LogLines(), kLossLine) == LogLines().size() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    seen.clear();
    const bool again = WaitForColours(
        reader, window, kSplashPoints[0], [&](const Bands& colours) { return SamePictureFaded(colours, before); }, end,
        seen);
    std::string colours;
    for (const std::string& line : seen) colours += "\n  " + line;
    EXPECT_TRUE(again) << "before the loss " << Hex(before) << "; colours seen after it:" << colours;
    // A window that stopped presenting would still hold the frame before the
    // loss: the next picture shows that frames come after it.
    EXPECT_TRUE(WaitForBands(reader, window, kSplashPoints[1], kSplashBands[1], end, seen))
        << "the second splash picture did not follow the loss";

    reader.Close(window);
    const int status = game.Wait();
    ASSERT_TRUE(ExitedWith(status, 0)) << "status " << status << "\n" << game.ErrorText();
    const std::vector<std::string> lines = LogLines();
    EXPECT_LT(IndexOf(lines, kLossLine), lines.size());
    EXPECT_EQ(IndexOf(lines, "Reset returned"), lines.size());
    ExpectNoWarnings(lines);
}

TEST_F(StartupTest, GameRunsInOrderWithTheCurrentFolderAsHome) {
    ChildProcess game(TEST_GAME_PATH, Temp / "cwd", Environment(""));
    EXPECT_EQ(game.ReadLine(), "MainLoop\n");
    ASSERT_TRUE(ExitedWith(game.Wait(), 0)) << game.ErrorText();

    const std::vector<std::string> lines = LogLines();
    const std::string home = std::filesystem::canonical(Temp.Path() / "cwd").string() + "/";
    const std::vector<std::string> steps = {
        "DPI: x: ",
        "TestGame: New",
        "TestGame: SetGameState 1",
        "TestGame: MainLoop home " + home,
        "TestGame: Delete",
        "End Log",
    };
    size_t previous = 0;
    for (const std::string& step : steps) {
        const size_t at = IndexOf(lines, step);
        ASSERT_LT(at, lines.size()) << step;
        EXPECT_GE(at, previous) << step;
        previous = at;
    }
    EXPECT_EQ(lines[IndexOf(lines, "TestGame: MainLoop")], "TestGame: MainLoop home " + home);
}

TEST_F(StartupTest, SecondCopyIsRefusedAndTheFirstRunsOn) {
    ChildProcess first(TEST_GAME_PATH, Temp / "cwd", Environment("wait"));
    ASSERT_EQ(first.ReadLine(), "MainLoop\n");  // the first holds the lock now

    ChildProcess second(TEST_GAME_PATH, Temp / "cwd", Environment("", "data2"));
    EXPECT_TRUE(ExitedWith(second.Wait(), 1));
    EXPECT_THAT(second.ErrorText(),
                HasSubstr("[Error] Another instance of this game is already running"));
    // Nothing else started: no user folder, no log.
    EXPECT_FALSE(std::filesystem::exists(Temp.Path() / "data2/Corvandel"));

    first.CloseInput();
    ASSERT_TRUE(ExitedWith(first.Wait(), 0)) << first.ErrorText();
    const std::vector<std::string> lines = LogLines();
    EXPECT_LT(IndexOf(lines, "TestGame: Delete"), IndexOf(lines, "End Log"));
    EXPECT_LT(IndexOf(lines, "End Log"), lines.size());

    // Once the first has ended, a new copy starts.
    ChildProcess third(TEST_GAME_PATH, Temp / "cwd", Environment("", "data3"));
    EXPECT_TRUE(ExitedWith(third.Wait(), 0)) << third.ErrorText();
}

TEST_F(StartupTest, WithoutADisplayTheReportHasNoDevicesAnd96Dpi) {
    auto environment = Environment("");
    environment["DISPLAY"] = "";
    environment["SDL_VIDEODRIVER"] = "offscreen";  // SDL's stand-in screen is no display
    ChildProcess game(TEST_GAME_PATH, Temp / "cwd", environment);
    ASSERT_TRUE(ExitedWith(game.Wait(), 0)) << game.ErrorText();
    const std::vector<std::string> lines = LogLines();
    const size_t at = IndexOf(lines, "Number of Display Devices: ");
    ASSERT_LT(at + 4, lines.size());
    const std::vector<std::string> expected = {
        "Number of Display Devices: 0", "Primary Desktop: 0 x 0",
        "Scaled Primary Desktop: 0 x 0", "DPI: x: 96, y: 96", ""};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + at, lines.begin() + at + 5), expected);
}

TEST_F(StartupTest, UnwritableUserFolderRunsWithoutALog) {
    Temp.Write("data/Corvandel", "a file where the folder should be");
    ChildProcess game(TEST_GAME_PATH, Temp / "cwd", Environment(""));
    EXPECT_EQ(game.ReadLine(), "MainLoop\n");
    EXPECT_TRUE(ExitedWith(game.Wait(), 0)) << game.ErrorText();
    EXPECT_FALSE(std::filesystem::exists(LogPath()));
}

struct CrashCase {
    const char* mode;
    int signal;
    std::vector<std::string> named;  // name and description lines, or "Unknown exception."
    const char* address;             // pattern of the address
};

TEST_F(StartupTest, CrashEndsTheLogWithTheExceptionBlock) {
    const CrashCase cases[] = {
        {"segv", SIGSEGV,
         {"ACCESS_VIOLATION",
          "The thread tried to read from or write to a virtual address for which it does not "
          "have the appropriate access."},
         "[0-9A-F]{8,16}"},
        {"fpe", SIGFPE,
         {"INT_DIVIDE_BY_ZERO",
          "The thread tried to divide an integer value by an integer divisor of zero."},
         "[0-9A-F]{8,16}"},
        {"stack", SIGSEGV, {"STACK_OVERFLOW", "The thread used up its stack."}, "[0-9A-F]{8,16}"},
        {"signal", SIGBUS, {"Unknown exception."}, "[0-9A-F]{8,16}"},
        {"throw", SIGABRT, {"Unknown exception."}, "00000000"},
    };
    for (const CrashCase& c : cases) {
        SCOPED_TRACE(c.mode);
        std::filesystem::remove_all(Temp.Path() / "data");
        ChildProcess game(TEST_GAME_PATH, Temp / "cwd", Environment(c.mode));
        EXPECT_EQ(game.ReadLine(), "MainLoop\n");
        const int status = game.Wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
            << "status " << status << "\n" << game.ErrorText();

        std::vector<std::string> expected = {"###########################",
                                             "### Unhandled Exception ###"};
        expected.insert(expected.end(), c.named.begin(), c.named.end());
        const std::vector<std::string> lines = LogLines();
        ASSERT_GE(lines.size(), expected.size() + 2);
        const size_t start = lines.size() - expected.size() - 2;
        EXPECT_THAT(lines[start - 1], HasSubstr("TestGame: MainLoop"));
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[start + i], expected[i]);
        EXPECT_THAT(lines[lines.size() - 2],
                    MatchesRegex(std::string("Address of Exception: \\(") + c.address + "\\)"));
        EXPECT_EQ(lines.back(), "###########################");
    }
}

}  // namespace
