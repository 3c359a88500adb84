// The game's frames on the demo's route: the whole game in this process,
// on the game window (1366 x 854), played along the play-through test's
// route by the same player, its input handed to the main message window
// instead of coming through XTest.
//
//   game_bench [rounds=1]
//
// Build it in Release (with the tests on: it needs their support library)
// and run it from the build folder under a virtual X screen with Mesa's
// software renderer on two cores:
//   LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2
//     xvfb-run -a -s "-screen 0 1920x1080x24" taskset -c 0,1 ./bench/game_bench
// (one command line)
//
// Prints, per screen (the menu, the cut-scene, each location and close-up,
// each dialog), by the screen each frame drew: the frames and the 50th and
// 99th percentile frame times and the worst frame after a screen's first
// (ticking and drawing together: one engine frame); the frames after a
// screen's first (each time it came on) in which the resource manager
// counted a load; the area drawn per frame in full-screen equivalents,
// opaque and blended; the processor time per frame (the renderer's threads
// included) and its worst frame's, beside the floor, a plain OpenGL program
// drawing one opaque full-screen quad and that many blended screens in a
// window of the game's size in the same run, and their ratio. For each
// loading screen and world switch's fade it prints the work done while it
// showed (the sum of its frames, without the waits between them, so without
// its designed fades), and the times from the start to the first drawn
// frame and to the main menu taking input. Each round after the first
// continues the saved game from the menu onto the shore and leaves again;
// then the save is continued to the chapter's end, whose news of the
// extras leads to the bonus chapter, whose map is opened and closed before
// it is left again to the menu.
// It prints the resident memory at the menu before play, the highest seen
// in play, at the menu after each round, after the chapter's end and after
// the bonus chapter, and the peak.
// Fails (exit 1) when the route cannot be played or a target is missed: no
// frame after a screen's first loads anything, each screen's processor time
// per frame within 1.2x its floor, its worst frame after the first within 3x
// its median, the first frame within 0.5 s, the menu within 1.5 s beyond the
// time the splash showed (its designed fades and holds, cut short by the
// route's clicks), loading the shore within 1 s of work each time, the
// menu at the end within 5 % of the menu before play.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchSetup.h"
#include "bench/CpuTime.h"
#include "bench/DrawnArea.h"
#include "bench/PlainLayers.h"
#include "engine/_include/IEngine.h"
#include "engine/core/OFileSystem.h"
#include "engine/graphics/EngineEvent.h"
#include "engine/main/Logger/OLogger.h"
#include "engine/main/OEngine.h"
#include "engine/widget/OMessageWindow.h"
#include "game/main/OGame.h"
#include "game/main/OSoundManager.h"
#include "game/menu/OMenuModule.h"
#include "game/play/OGameManager.h"
#include "platform/KDuvo.h"
#include "platform/os/HeapReuse.h"
#include "platform/os/Process.h"
#include "tests/game/PlayThroughPlayer.h"
#include "tests/game/PlayThroughRoute.h"
#include "tests/game/ShownScreen.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFloorRatioTarget = 1.2;
constexpr double kWorstOverMedianTarget = 3.0;
constexpr double kFirstFrameBudgetMs = 500.0;
constexpr double kMenuBudgetMs = 1500.0;
constexpr double kShoreLoadingBudgetMs = 1000.0;
constexpr double kMenuMemoryGrowthTarget = 1.05;
constexpr auto kStayOnScreen = std::chrono::seconds(3);
constexpr double kScreenArea = double(bench::kGameWidth) * bench::kGameHeight;
// The floor's frames per screen, in each of its rounds.
constexpr int kFloorFrames = 60, kFloorRounds = 2;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A size of the process's status ("VmRSS", "VmHWM") in MB.
double StatusMb(const char* field) {
    long long kilobytes = 0;
    return os::ReadProcessStatus(field, &kilobytes) ? static_cast<double>(kilobytes) / 1024.0 : 0;
}

double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double value : values) sum += value;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// The frames of one screen; the first frame of each of its showings apart.
struct sScreenFrames {
    std::vector<double> ms, cpuMs, opaque, blended;  // every frame after a first
    std::vector<double> firstMs;
    std::vector<double> showingMs;  // each showing's frames together
    double floorCpuMs = 0;
    int floorRounds = 0;
};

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

    // One frame as the game's main loop runs it, noted for the screen it
    // drew.
    void Frame() {
        OEngine::G()->WaitForNextFrame();
        const Clock::time_point begin = Clock::now();
        const double cpu = bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        bench::gDrawnArea = {};
        gEngine->RenderFrame();
        const double ms = MsSince(begin);
        const double cpuMs = 1000.0 * (bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu);
        if (OSoundManager::Exists()) OSoundManager::G()->Update();
        const std::string screen = gametest::ShownScreen();
        Loads.Note(screen);
        Note(screen, ms, cpuMs);
        if (FirstFrameMs < 0) FirstFrameMs = MsSince(Start);
        // The menu takes input from its first frame on, through its fade.
        if (MenuMs < 0 && OMenuModule::Exists()) MenuMs = MsSince(Start);
        if (screen == "splash" && SplashBeginMs < 0)
            SplashBeginMs = std::chrono::duration<double, std::milli>(begin - Start).count();
        if (screen != "splash" && SplashBeginMs >= 0 && SplashEndMs < 0) SplashEndMs = MsSince(Start);
    }

    std::map<std::string, sScreenFrames> Screens;
    gametest::ScreenLoads Loads;
    double FirstFrameMs = -1, MenuMs = -1;
    // While the splash showed: its pictures' designed fades and holds, cut
    // short by the route's clicks.
    double SplashBeginMs = -1, SplashEndMs = -1;

private:
    void Note(const std::string& screen, double ms, double cpuMs) {
        sScreenFrames& frames = Screens[screen];
        if (Loads.WasFirstFrame()) {
            frames.showingMs.push_back(ms);
            frames.firstMs.push_back(ms);
            return;
        }
        frames.showingMs.back() += ms;
        frames.ms.push_back(ms);
        frames.cpuMs.push_back(cpuMs);
        frames.opaque.push_back(bench::gDrawnArea.opaque / kScreenArea);
        frames.blended.push_back(bench::gDrawnArea.blended / kScreenArea);
    }
    static void Send(const sEngineEvent& event) { gEngine->GetMainMessageWindow()->ProcessEvent(event); }
    Clock::time_point Start;
};

double Percentile(std::vector<double> times, double share) {
    std::sort(times.begin(), times.end());
    const size_t at = std::min(times.size() - 1, static_cast<size_t>(share * static_cast<double>(times.size())));
    return times[at];
}

// The floor of every screen played: a plain window of the game's size
// drawing its areas, in rounds over the screens so that a change of the
// machine's load meets them all.
bool MeasureFloors(std::map<std::string, sScreenFrames>& screens) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    bench::PlainWindow window;
    if (!window.Open("Game benchmark, plain window")) {
        window.Close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    bench::PlainLayers layers;
    layers.Prepare();
    layers.SetState();
    for (int round = 0; round < kFloorRounds; ++round)
        for (auto& [screen, frames] : screens) {
            if (gametest::IsTransition(screen) || frames.ms.empty()) continue;
            const double blended = Mean(frames.blended);
            layers.Frame(blended);  // its state set up, outside the timing
            SDL_GL_SwapWindow(window.window);
            const double cpu = bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
            for (int frame = 0; frame < kFloorFrames; ++frame) {
                SDL_Event event;
                while (SDL_PollEvent(&event)) {
                }
                layers.Frame(blended);
                SDL_GL_SwapWindow(window.window);
            }
            frames.floorCpuMs += 1000.0 * (bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) / kFloorFrames;
            ++frames.floorRounds;
        }
    layers.Release();
    window.Close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

// One screen's line, with the files its frames after the first loaded;
// false when it misses a target.
bool ReportScreen(const std::string& screen, const sScreenFrames& frames, const std::vector<std::string>& loaded) {
    std::vector<double> all = frames.ms;
    all.insert(all.end(), frames.firstMs.begin(), frames.firstMs.end());
    if (gametest::IsTransition(screen)) {
        // Each time it showed; the shore's loading against its budget.
        std::string work;
        bool over = false;
        for (double sum : frames.showingMs) {
            work += (work.empty() ? "" : " / ") + std::to_string(static_cast<int>(sum + 0.5));
            over = over || (screen == "loading before game play" && sum > kShoreLoadingBudgetMs);
        }
        std::printf("%-26s %7zu %50s %9s ms of work%s\n", screen.c_str(), all.size(), "", work.c_str(),
                    over ? "  over target" : "");
        return !over;
    }
    if (frames.ms.empty()) {
        std::printf("%-26s %7zu  (no frame after the first)\n", screen.c_str(), all.size());
        return true;
    }
    const double median = Percentile(frames.ms, 0.5);
    const double worst = *std::max_element(frames.ms.begin(), frames.ms.end());
    const double cpu = Mean(frames.cpuMs);
    const double floor = frames.floorRounds > 0 ? frames.floorCpuMs / frames.floorRounds : 0;
    const double ratio = floor > 0 ? cpu / floor : 0;
    const bool loads = !loaded.empty();
    const bool slow = floor > 0 && ratio > kFloorRatioTarget;
    const bool spike = worst > kWorstOverMedianTarget * median;
    const double worstCpu = *std::max_element(frames.cpuMs.begin(), frames.cpuMs.end());
    std::printf("%-26s %7zu %8.2f %8.2f %8.2f %6zu %7.2f %7.2f %8.2f %8.2f %8.2f %6.2f%s%s%s\n", screen.c_str(),
                all.size(), median, Percentile(frames.ms, 0.99), worst, loaded.size(), Mean(frames.opaque),
                Mean(frames.blended), cpu, worstCpu, floor, ratio,
                loads ? "  loads in play" : "", slow ? "  over its floor" : "", spike ? "  worst over 3x median" : "");
    for (const std::string& file : loaded) std::printf("%28s loaded %s\n", "", file.c_str());
    return !loads && !slow && !spike;
}

// Resident memory along the route, in MB.
struct sMemory {
    double menuBefore = 0, inPlay = 0, peak = 0;
    std::vector<double> menuAfter;  // after each round, the chapter's end and the bonus chapter
};

// Notes the resident memory after a step of the route, by what it showed.
void NoteMemory(sMemory& memory, const std::string& screen) {
    const double resident = StatusMb("VmRSS");
    if (screen == "menu") {
        if (memory.menuBefore == 0)
            memory.menuBefore = resident;
        else
            memory.menuAfter.push_back(resident);
    } else if (OGameManager::Exists()) {
        memory.inPlay = std::max(memory.inPlay, resident);
    }
}

// False when the menu at the end holds more than its target.
bool ReportMemory(const sMemory& memory) {
    std::string after;
    for (double resident : memory.menuAfter)
        after += (after.empty() ? "" : " / ") + std::to_string(static_cast<int>(resident + 0.5));
    const bool grew = !memory.menuAfter.empty() &&
                      memory.menuAfter.back() > kMenuMemoryGrowthTarget * memory.menuBefore;
    std::printf("resident memory: menu before play %.0f MB, in play (highest) %.0f MB, menu after play %s MB, "
                "peak %.0f MB%s\n",
                memory.menuBefore, memory.inPlay, after.empty() ? "-" : after.c_str(), memory.peak,
                grew ? "  menu over target" : "");
    return !grew;
}

// Prints the figures; false when a target is missed.
bool Report(const FrameHand& hand, const sMemory& memory) {
    bool met = true;
    std::printf("%-26s %7s %8s %8s %8s %6s %7s %7s %8s %8s %8s %6s\n", "screen", "frames", "p50 ms", "p99 ms",
                "worst", "loads", "opaque", "blended", "cpu ms", "worst", "floor", "ratio");
    static const std::vector<std::string> kNone;
    for (const auto& [screen, frames] : hand.Screens) {
        const auto loaded = hand.Loads.Loading.find(screen);
        met = ReportScreen(screen, frames, loaded == hand.Loads.Loading.end() ? kNone : loaded->second) && met;
    }
    std::printf("(worst: after the screen's first frame; loads: frames after the first that loaded; opaque and "
                "blended: screens drawn per frame; cpu, its worst and floor: processor ms per frame)\n");
    std::printf("start to the first drawn frame: %.0f ms%s\n", hand.FirstFrameMs,
                hand.FirstFrameMs > kFirstFrameBudgetMs ? "  over target" : "");
    const double splash = hand.SplashEndMs - hand.SplashBeginMs;
    const double beyondSplash = hand.MenuMs - splash;
    std::printf(
        "start to the main menu taking input: %.0f ms, of which the splash showed %.0f ms; beyond it %.0f ms%s\n",
        hand.MenuMs, splash, beyondSplash, beyondSplash > kMenuBudgetMs ? "  over target" : "");
    met = ReportMemory(memory) && met;
    return met && hand.FirstFrameMs <= kFirstFrameBudgetMs && hand.MenuMs >= 0 && beyondSplash <= kMenuBudgetMs;
}

// The route's new game up to the menu after its save; each further round
// continues the save onto the shore and goes back to the menu; then the
// save is continued to the chapter's end and the bonus chapter, and the
// game ends through the menu's exit.
std::vector<playthrough::route::Step> Route(int rounds) {
    using namespace playthrough::route;
    std::vector<Step> steps = NewGameToTheSave();
    if (!steps.empty() && steps.back() == QuitThroughTheMainMenu) steps.pop_back();
    for (int round = 1; round < rounds; ++round)
        steps.insert(steps.end(), {ContinueGame, OnTheShoreAsSaved, SaveAndLeaveToTheMainMenu});
    const std::vector<Step>& end = ContinueToTheEnd();
    steps.insert(steps.end(), end.begin(), end.end());
    return steps;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    os::KeepFreedHeapForReuse();  // as the game does
    const std::filesystem::path temp = bench::MakeTempHome("game_bench");
    if (temp.empty()) return 1;
    const std::filesystem::path home = temp / "home";
    std::filesystem::copy(PROJECT_SOURCE_DIR "/demo", home, std::filesystem::copy_options::recursive);
    setenv("XDG_DATA_HOME", (temp / "user").c_str(), 1);
    setenv("GAME_ASSUME_FOREGROUND", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The game starts here: copying its home folder is the bench's own work.
    const Clock::time_point start = Clock::now();
    if (chdir(home.c_str()) != 0) return 1;
    OFileSystem::SetHomePath(OFileSystem::GetCurrentPath());
    const char* logPath = OFileSystem::MakeUserPath("game.log");
    const std::filesystem::path log = logPath ? logPath : "";
    gLogger = OLogger::New();
    if (logPath) OLogger::G()->Open(logPath);
    // The game's pictures and batches add up the area they draw.
    bench::gAreaRules = {static_cast<float>(bench::kGameWidth), static_cast<float>(bench::kGameHeight)};
    KDuvo::setMakers(K_RENDERER_DIRECT3D9, bench::MakeAreaGraphicD3D9, bench::MakeAreaBatchD3D9);
    KDuvo::setMakers(K_RENDERER_DIRECT3D8, bench::MakeAreaGraphicD3D8, bench::MakeAreaBatchD3D8);

    OGame::New();
    OGame::G()->SetGameState(OGame::STATE_STARTUP);
    FrameHand hand(start);
    // The game's first frame comes before the player's first look: the
    // player reading the demo's layout is the bench's own work.
    if (gEngine) hand.Frame();
    playthrough::PlayThroughPlayer player(home, log, std::getenv("DISPLAY"));
    bool played = gEngine && player.FindWindow(
                                 getpid(), [] { return true; }, std::chrono::seconds(10));
    sMemory memory;
    if (played) {
        player.SetHand(&hand);
        for (playthrough::route::Step step : Route(rounds)) {
            // The player's pictures of the steps before go: they would
            // count as the game's memory.
            player.ForgetPictures();
            if (!(played = step(player))) break;
            // A while on each screen, for the frame times' spread; the last
            // step ends the game.
            if (!hand.GameRunning()) break;
            hand.Pause(kStayOnScreen);
            NoteMemory(memory, gametest::ShownScreen());
        }
    }
    memory.peak = StatusMb("VmHWM");
    if (!played) std::fprintf(stderr, "the route stopped:\n%s\n", player.Report().c_str());
    OGame::Delete();
    KDuvo::setMakers(K_RENDERER_DIRECT3D9, nullptr, nullptr);
    KDuvo::setMakers(K_RENDERER_DIRECT3D8, nullptr, nullptr);
    if (!MeasureFloors(hand.Screens)) std::fprintf(stderr, "cannot open the plain window: %s\n", SDL_GetError());
    const bool met = Report(hand, memory);
    OLogger::Delete();
    gLogger = nullptr;
    std::filesystem::remove_all(temp);
    return played && met ? 0 : 1;
}
