// The game's frame budget on the demo's route: the whole game in this
// process, on the game window (1366 x 854), played along the play-through
// test's route by the same player, its input handed to the main message
// window instead of coming through XTest.
//
//   game_bench
//
// Build it in Release (with the tests on: it needs their support library)
// and run it from the build folder under a virtual X screen with Mesa's
// software renderer on two cores:
//   LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2
//     xvfb-run -a -s "-screen 0 1920x1080x24" taskset -c 0,1 ./bench/game_bench
// (one command line)
//
// Prints, per screen (the menu, the cut-scene, each location, the journal and
// the map), the frames and the 50th and 99th percentile and worst frame times
// (ticking and drawing together: one engine frame); for each loading screen
// the work done while it showed (the sum of its frames, without the waits
// between them, so without its designed fades); and the times from the start
// to the first drawn frame and to the main menu taking input (from the start
// of main; the menu takes input from its first frame, through its fade).
// Fails (exit 1) when the route cannot be played or a target is missed: 99th
// percentile at most 16.7 ms on every screen, the first frame within 0.5 s,
// the menu within 1.5 s beyond the time the splash showed (its designed fades
// and holds, cut short by the route's clicks), loading the shore within 1 s
// of work.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchSetup.h"
#include "engine/_include/IEngine.h"
#include "engine/core/OFileSystem.h"
#include "engine/graphics/EngineEvent.h"
#include "engine/main/Logger/OLogger.h"
#include "engine/main/OEngine.h"
#include "engine/widget/OMessageWindow.h"
#include "game/cutscene/OCutsceneModule.h"
#include "game/dialog/ODialogBook.h"
#include "game/dialog/ODialogMap.h"
#include "game/gui/OLoadingScreenBig.h"
#include "game/gui/OLoadingScreenSmall.h"
#include "game/gui/OSplashScreen.h"
#include "game/main/OGame.h"
#include "game/main/OSoundManager.h"
#include "game/menu/OMenuModule.h"
#include "game/play/OGameManager.h"
#include "game/world/OGameLogic.h"
#include "platform/os/HeapReuse.h"
#include "tests/game/PlayThroughPlayer.h"
#include "tests/game/PlayThroughRoute.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameBudgetMs = 16.7;
constexpr double kFirstFrameBudgetMs = 500.0;
constexpr double kMenuBudgetMs = 1500.0;
constexpr double kShoreLoadingBudgetMs = 1000.0;
constexpr auto kStayOnScreen = std::chrono::seconds(3);

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What the window shows, by the game's own state.
std::string ScreenName() {
    if (OLoadingScreenSmall::Exists()) return "loading before game play";
    if (OLoadingScreenBig::Exists()) return "loading at start-up";
    if (OSplashScreen::Exists()) return "splash";
    if (OCutsceneModule::Exists()) return "cut-scene";
    if (OMenuModule::Exists()) return "menu";
    if (OGameManager::Exists() && OGameManager::G()->Created) {
        // The journal and the map open over the location as screens of their own.
        OWidget* modal = gEngine->GetMainMessageWindow()->ModalWidget;
        if (dynamic_cast<ODialogBook*>(modal) != nullptr) return "journal";
        if (dynamic_cast<ODialogMap*>(modal) != nullptr) return "map";
        OGameLogic* logic = OGameManager::G()->GetLogic();
        const std::string nook = logic->GetActiveNookID();
        return nook.empty() ? logic->GetActiveWorldID() : nook;
    }
    return "between screens";
}

// The hand of the player in this process: input goes to the main message
// window, and time passes by running the game's frames, each one timed.
class FrameHand : public playthrough::IPlayerHand {
public:
    explicit FrameHand(Clock::time_point start) : Start(start) {}

    void MoveTo(int x, int y) override {
        sEngineEvent event;
        event.Type = ENGINE_EVENT_MOUSE_MOVE;
        event.X = static_cast<float>(x);
        event.Y = static_cast<float>(y);
        Send(event);
    }
    void LeftButton(bool down) override {
        sEngineEvent event;
        event.Type = down ? ENGINE_EVENT_MOUSE_DOWN : ENGINE_EVENT_MOUSE_UP;
        event.MouseButton = MOUSE_BUTTON_LEFT;
        Send(event);
    }
    bool Key(const char* name) override {
        static const std::map<std::string, int32_t> keys = {{"Return", ENGINE_KEY_RETURN}, {"c", ENGINE_KEY_C}};
        const auto key = keys.find(name);
        sEngineEvent event;
        // A letter or digit typed: the character the keyboard gives.
        if (key == keys.end() && std::isalnum(static_cast<unsigned char>(name[0])) && name[1] == '\0') {
            event.Type = ENGINE_EVENT_CHAR;
            event.Char = static_cast<uint8_t>(name[0]);
            Send(event);
            return true;
        }
        if (key == keys.end()) return false;
        event.Type = ENGINE_EVENT_KEY_DOWN;
        event.Key = key->second;
        Send(event);
        event.Type = ENGINE_EVENT_KEY_UP;
        Send(event);
        return true;
    }
    void Pause(std::chrono::milliseconds time) override {
        const Clock::time_point end = Clock::now() + time;
        do Frame();
        while (Clock::now() < end && GameRunning());
    }
    bool GameRunning() override { return gEngine && !gEngine->IsQuitRequested(); }

    // One frame as the game's main loop runs it, its time noted for the
    // screen it began on.
    void Frame() {
        OEngine::G()->WaitForNextFrame();
        const std::string screen = ScreenName();
        const Clock::time_point begin = Clock::now();
        gEngine->RenderFrame();
        Times[screen].push_back(MsSince(begin));
        if (OSoundManager::Exists()) OSoundManager::G()->Update();
        if (FirstFrameMs < 0) FirstFrameMs = MsSince(Start);
        // The menu takes input from its first frame on, through its fade.
        if (MenuMs < 0 && OMenuModule::Exists()) MenuMs = MsSince(Start);
        if (screen == "splash" && SplashBeginMs < 0)
            SplashBeginMs = std::chrono::duration<double, std::milli>(begin - Start).count();
        if (screen != "splash" && SplashBeginMs >= 0 && SplashEndMs < 0) SplashEndMs = MsSince(Start);
    }

    std::map<std::string, std::vector<double>> Times;
    double FirstFrameMs = -1, MenuMs = -1;
    // While the splash showed: its pictures' designed fades and holds, cut
    // short by the route's clicks.
    double SplashBeginMs = -1, SplashEndMs = -1;

private:
    static void Send(const sEngineEvent& event) { gEngine->GetMainMessageWindow()->ProcessEvent(event); }
    Clock::time_point Start;
};

double Percentile(std::vector<double> times, double share) {
    std::sort(times.begin(), times.end());
    const size_t at = std::min(times.size() - 1, static_cast<size_t>(share * static_cast<double>(times.size())));
    return times[at];
}

// Prints the figures; false when a target is missed.
bool Report(const FrameHand& hand) {
    bool met = true;
    std::printf("%-26s %7s %9s %9s %9s %10s\n", "screen", "frames", "p50 ms", "p99 ms", "worst ms", "sum ms");
    for (const auto& [screen, times] : hand.Times) {
        if (times.empty()) continue;
        double sum = 0;
        for (double time : times) sum += time;
        const double p99 = Percentile(times, 0.99);
        const bool loading = screen.rfind("loading", 0) == 0;
        const bool over = loading ? (screen == "loading before game play" && sum > kShoreLoadingBudgetMs)
                                  : (screen != "between screens" && p99 > kFrameBudgetMs);
        met = met && !over;
        std::printf("%-26s %7zu %9.2f %9.2f %9.2f %10.1f%s\n", screen.c_str(), times.size(), Percentile(times, 0.5),
                    p99, *std::max_element(times.begin(), times.end()), sum, over ? "  over target" : "");
    }
    std::printf("start to the first drawn frame: %.0f ms%s\n", hand.FirstFrameMs,
                hand.FirstFrameMs > kFirstFrameBudgetMs ? "  over target" : "");
    const double splash = hand.SplashEndMs - hand.SplashBeginMs;
    const double beyondSplash = hand.MenuMs - splash;
    std::printf(
        "start to the main menu taking input: %.0f ms, of which the splash showed %.0f ms; beyond it %.0f ms%s\n",
        hand.MenuMs, splash, beyondSplash, beyondSplash > kMenuBudgetMs ? "  over target" : "");
    return met && hand.FirstFrameMs <= kFirstFrameBudgetMs && hand.MenuMs >= 0 && beyondSplash <= kMenuBudgetMs;
}

}  // namespace

int main() {
    os::KeepFreedHeapForReuse();  // as the game does
    const Clock::time_point start = Clock::now();
    const std::filesystem::path temp = bench::MakeTempHome("game_bench");
    if (temp.empty()) return 1;
    const std::filesystem::path home = temp / "home";
    std::filesystem::copy(PROJECT_SOURCE_DIR "/demo", home, std::filesystem::copy_options::recursive);
    setenv("XDG_DATA_HOME", (temp / "user").c_str(), 1);
    setenv("GAME_ASSUME_FOREGROUND", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (chdir(home.c_str()) != 0) return 1;
    OFileSystem::SetHomePath(OFileSystem::GetCurrentPath());
    const char* logPath = OFileSystem::MakeUserPath("game.log");
    const std::filesystem::path log = logPath ? logPath : "";
    gLogger = OLogger::New();
    if (logPath) OLogger::G()->Open(logPath);

    OGame::New();
    OGame::G()->SetGameState(OGame::STATE_STARTUP);
    FrameHand hand(start);
    playthrough::PlayThroughPlayer player(home, log, std::getenv("DISPLAY"));
    bool played = gEngine && player.FindWindow(
                                 getpid(), [] { return true; }, std::chrono::seconds(10));
    if (played) {
        player.SetHand(&hand);
        for (playthrough::route::Step step : playthrough::route::NewGameToTheSave()) {
            if (!(played = step(player))) break;
            // A while on each screen, for the frame times' spread; the last
            // step ends the game.
            if (hand.GameRunning()) hand.Pause(kStayOnScreen);
        }
    }
    if (!played) std::fprintf(stderr, "the route stopped:\n%s\n", player.Report().c_str());
    const bool met = Report(hand);
    OGame::Delete();
    OLogger::Delete();
    gLogger = nullptr;
    std::filesystem::remove_all(temp);
    return played && met ? 0 : 1;
}
