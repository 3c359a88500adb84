#include "tests/game/PlayThroughGame.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/XTestInput.h"

namespace playthrough {

namespace {

constexpr char kUserFolder[] = "Corvandel/Emberhollow 2 - Wistmere CE/QHO/en";
// Start-up with the sanitizers and a software renderer can take a while.
constexpr auto kWindowTimeout = std::chrono::seconds(60);

// The processor time of process `pid`, all its threads, from
// /proc/<pid>/stat (user and system time, the 14th and 15th fields); none
// once it is gone.
std::optional<std::chrono::milliseconds> ProcessorTime(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return std::nullopt;
    // The name in brackets may hold spaces: the fields count from its end.
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int skipped = 3; skipped < 14; ++skipped) fields >> field;
    if (!(fields >> user >> system)) return std::nullopt;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    return std::chrono::milliseconds((user + system) * 1000 / static_cast<unsigned long long>(ticksPerSecond));
}

}  // namespace

// The program runs on its own: the hand waits in real time.
class PlayThroughGame::XTestHand : public IPlayerHand {
public:
    XTestHand(const char* displayName, unsigned long window, testsupport::ChildProcess& game)
        : Input(displayName, window), Game(game) {}
    bool Usable() const { return Input.Usable(); }
    void Focus() { Input.Focus(); }
    void TakeFocusAway() { Input.TakeFocusAway(); }

    void MoveTo(int x, int y) override { Input.MoveTo(x, y); }
    void LeftButton(bool down) override { Input.LeftButton(down); }
    bool Key(const char* name) override { return Input.Key(name); }
    bool KeyWith(const char* modifier, const char* name) { return Input.KeyWith(modifier, name); }
    void Pause(std::chrono::milliseconds time) override { std::this_thread::sleep_for(time); }
    bool GameRunning() override { return !Game.HasEnded(); }
    // The program's own: a busy machine gives it less than the wall clock.
    // One that is gone has run for ever, so that no bound waits on it.
    std::chrono::milliseconds GameProcessorTime() override {
        return ProcessorTime(Game.GetPid()).value_or(std::chrono::milliseconds::max());
    }

private:
    testsupport::XTestInput Input;
    testsupport::ChildProcess& Game;
};

PlayThroughGame::PlayThroughGame() : Screen(1920, 1080) {
    std::filesystem::copy(PROJECT_SOURCE_DIR "/demo", Home(), std::filesystem::copy_options::recursive);
    for (const char* folder : {"user", "run", "profile"}) std::filesystem::create_directories(Temp.Path() / folder);
    User = std::make_unique<PlayThroughPlayer>(Home(), UserFolder() / "game.log",
                                               Screen.Name().empty() ? ":-1" : Screen.Name().c_str());
}

PlayThroughGame::~PlayThroughGame() = default;

std::filesystem::path PlayThroughGame::UserFolder() const { return Temp.Path() / "user" / kUserFolder; }

bool PlayThroughGame::Start() {
    User->SetStep("start");
    if (Screen.Name().empty() || !User->Windows().IsOpen()) {
        User->SetProgramErrors("no virtual X screen: " + Screen.ErrorText());
        return false;
    }
    // The pointer waits in the screen's corner, away from where the window
    // opens (a start after another left it over the last window).
    User->Windows().MovePointer(0, 0);
    // As in the drawing tests (tests/platform/gl): the leak checker's pass at
    // exit now and then crashes inside its tracer over the thread-local block
    // of the LLVM that Mesa's driver loads.
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::map<std::string, std::string> environment = {
        {"HOME", Temp / "profile"},
        {"XDG_DATA_HOME", Temp / "user"},
        {"XDG_RUNTIME_DIR", Temp / "run"},
        {"DISPLAY", Screen.Name()},
        {"GAME_ASSUME_FOREGROUND", "1"},  // no window manager hands out the focus
        {"SDL_AUDIODRIVER", "dummy"},
        // Two drawing threads, as on the smallest machine the game targets;
        // the other tests keep the rest of the cores.
        {"LP_NUM_THREADS", "2"},
        {"ASAN_OPTIONS", std::string(options ? options : "") + (options ? ":" : "") + "detect_leaks=0"},
    };
    Game = std::make_unique<testsupport::ChildProcess>(GAME_PATH, Home().string(), environment);
    if (!User->FindWindow(
            Game->GetPid(), [this] { return !Game->HasEnded(); }, kWindowTimeout))
        return false;
    Hand = std::make_unique<XTestHand>(Screen.Name().c_str(), User->Window(), *Game);
    if (!Hand->Usable()) return false;
    Hand->Focus();
    User->SetHand(Hand.get());
    return true;
}

void PlayThroughGame::CloseWindow() {
    if (Game && User->Window() != 0) User->Windows().Close(User->Window());
}

void PlayThroughGame::TakeTheFocusAway() {
    if (Hand) Hand->TakeFocusAway();
}

void PlayThroughGame::GiveTheFocusBack() {
    if (Hand) Hand->Focus();
}

bool PlayThroughGame::KeyWith(const char* modifier, const char* name) {
    return Hand && Hand->KeyWith(modifier, name);
}

bool PlayThroughGame::Wait() {
    User->SetStep("the program's end");
    if (!Game) return false;
    const int status = Game->Wait();
    const std::string errors = Game->ErrorText();
    User->SetProgramErrors(errors);
    User->SetHand(nullptr);
    Hand.reset();
    Game.reset();
    const bool reported =
        errors.find("runtime error:") != std::string::npos || errors.find("Sanitizer") != std::string::npos;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && !reported;
}

}  // namespace playthrough
