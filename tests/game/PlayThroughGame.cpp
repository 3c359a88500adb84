#include "tests/game/PlayThroughGame.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "platform/image/KImage.h"

namespace playthrough {

namespace {

constexpr char kUserFolder[] = "Corvandel/Emberhollow 2 - Wistmere CE/QHO/en";
// Start-up with the sanitizers and a software renderer can take a while.
constexpr auto kWindowTimeout = std::chrono::seconds(60);
// How often the window is read back while a step waits.
constexpr auto kPollInterval = std::chrono::milliseconds(100);
// A hand's pace: between the moves and presses of a click or a drag.
constexpr auto kHandPause = std::chrono::milliseconds(60);
constexpr int kDragSteps = 8;
// A picture counts as shown when this share of its sampled points is
// within kChannelTolerance of it in every channel: moving things (a crab,
// butterflies, glints, rain) cover some of them, and the renderer filters
// and rounds.
constexpr float kShownShare = 0.8f;
constexpr int kChannelTolerance = 24;
constexpr int kSamplesAcross = 16, kSamplesDown = 10;
constexpr int kLogTailLines = 30;

bool Near(uint32_t seen, uint32_t expected) {
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((seen >> shift) & 0xFF), b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > kChannelTolerance) return false;
    }
    return true;
}

sRect Intersect(sRect a, sRect b) {
    const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

}  // namespace

PlayThroughGame::PlayThroughGame()
    : Data(Temp.Path() / "home" / "data"),
      Screen(1920, 1080),
      Window(Screen.Name().empty() ? ":-1" : Screen.Name().c_str()) {
    std::filesystem::copy(PROJECT_SOURCE_DIR "/demo", Temp.Path() / "home", std::filesystem::copy_options::recursive);
    for (const char* folder : {"user", "run", "profile"}) std::filesystem::create_directories(Temp.Path() / folder);
    // The pointer waits in the screen's corner, away from where the window opens.
    Window.MovePointer(0, 0);
}

PlayThroughGame::~PlayThroughGame() = default;

std::filesystem::path PlayThroughGame::UserFolder() const { return Temp.Path() / "user" / kUserFolder; }

bool PlayThroughGame::Start() {
    Step = "start";
    if (Screen.Name().empty() || !Window.IsOpen()) {
        ProgramErrors = "no virtual X screen: " + Screen.ErrorText();
        return false;
    }
    // As in the drawing tests: the leak checker's pass at exit now and then
    // crashes inside its tracer while Mesa's threads wind down.
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::map<std::string, std::string> environment = {
        {"HOME", Temp / "profile"},
        {"XDG_DATA_HOME", Temp / "user"},
        {"XDG_RUNTIME_DIR", Temp / "run"},
        {"DISPLAY", Screen.Name()},
        {"GAME_ASSUME_FOREGROUND", "1"},  // no window manager hands out the focus
        {"SDL_AUDIODRIVER", "dummy"},
        {"ASAN_OPTIONS", std::string(options ? options : "") + (options ? ":" : "") + "detect_leaks=0"},
    };
    Game = std::make_unique<testsupport::ChildProcess>(GAME_PATH, (Temp.Path() / "home").string(), environment);
    WindowID = Window.WaitForWindow(Game->GetPid(), static_cast<int>(kWindowTimeout / std::chrono::milliseconds(1)),
                                    [this] { return !Game->HasEnded(); });
    if (!WindowID) return false;
    Input = std::make_unique<testsupport::XTestInput>(Screen.Name().c_str(), WindowID);
    if (!Input->Usable()) return false;
    Input->Focus();
    return true;
}

bool PlayThroughGame::CloseAndWait() {
    Step = "close the window";
    if (!Game) return false;
    Window.Close(WindowID);
    const int status = Game->Wait();
    ProgramErrors = Game->ErrorText();
    Game.reset();
    Input.reset();
    const bool reported = ProgramErrors.find("runtime error:") != std::string::npos ||
                          ProgramErrors.find("Sanitizer") != std::string::npos;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && !reported;
}

void PlayThroughGame::MoveTo(sPoint at) {
    int width = 0, height = 0;
    if (!Window.GetSize(WindowID, width, height))
        width = static_cast<int>(DemoLayout::kWindowWidth), height = static_cast<int>(DemoLayout::kWindowHeight);
    Input->MoveTo(static_cast<int>(at.x * static_cast<float>(width) / DemoLayout::kWindowWidth),
                  static_cast<int>(at.y * static_cast<float>(height) / DemoLayout::kWindowHeight));
}

void PlayThroughGame::Click(sPoint at) {
    MoveTo(at);
    std::this_thread::sleep_for(kHandPause);
    Input->LeftButton(true);
    std::this_thread::sleep_for(kHandPause);
    Input->LeftButton(false);
}

void PlayThroughGame::Drag(sPoint from, sPoint to) {
    MoveTo(from);
    std::this_thread::sleep_for(kHandPause);
    Input->LeftButton(true);
    for (int i = 1; i <= kDragSteps; ++i) {
        std::this_thread::sleep_for(kHandPause);
        const float t = static_cast<float>(i) / kDragSteps;
        MoveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    std::this_thread::sleep_for(kHandPause);
    Input->LeftButton(false);
}

bool PlayThroughGame::Key(const char* name) { return Input->Key(name); }

bool PlayThroughGame::WaitFor(const std::string& step, const Condition& shown, std::chrono::seconds bound) {
    Step = step;
    const auto end = std::chrono::steady_clock::now() + bound;
    sFrame frame;
    while (Game && !Game->HasEnded()) {
        if (Window.ReadWindow(WindowID, frame.pixels, frame.width, frame.height) && shown(frame)) return true;
        if (std::chrono::steady_clock::now() > end) break;
        std::this_thread::sleep_for(kPollInterval);
    }
    if (!frame.pixels.empty()) SaveScreenshot(frame);
    return false;
}

bool PlayThroughGame::WaitForLogLine(const std::string& step, const std::string& text, std::chrono::seconds bound) {
    const auto inLog = [&] {
        for (const std::string& line : LogLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    };
    return WaitFor(
        step, [&](const sFrame&) { return inLog(); }, bound);
}

PlayThroughGame::Condition PlayThroughGame::Showing(const sPicture& picture, sRect clip) {
    return [this, picture, clip](const sFrame& frame) { return Shows(frame, picture, clip); };
}

PlayThroughGame::Condition PlayThroughGame::NotShowing(const sPicture& picture, sRect clip) {
    return [this, picture, clip](const sFrame& frame) { return !Shows(frame, picture, clip); };
}

const KImage& PlayThroughGame::Picture(const std::string& file) {
    std::unique_ptr<KImage>& image = Pictures[file];
    if (!image) {
        image = std::make_unique<KImage>();
        const std::string bytes = testsupport::ReadFile((Temp.Path() / "home" / "data" / file).string());
        KImage::decodeNamedFromMemory(file.c_str(), bytes.data(), static_cast<int>(bytes.size()), image.get());
    }
    return *image;
}

bool PlayThroughGame::Shows(const sFrame& frame, const sPicture& picture, sRect clip) {
    const KImage& image = Picture(picture.file);
    const sRect area =
        Intersect(Intersect(picture.at, clip), {0, 0, DemoLayout::kWindowWidth, DemoLayout::kWindowHeight});
    if (!image.pixels || area.w < 1 || area.h < 1) return false;
    const float scaleX = static_cast<float>(frame.width) / DemoLayout::kWindowWidth;
    const float scaleY = static_cast<float>(frame.height) / DemoLayout::kWindowHeight;
    int considered = 0, matched = 0;
    for (int row = 0; row < kSamplesDown; ++row)
        for (int column = 0; column < kSamplesAcross; ++column) {
            const float x = area.x + area.w * (static_cast<float>(column) + 0.5f) / kSamplesAcross;
            const float y = area.y + area.h * (static_cast<float>(row) + 0.5f) / kSamplesDown;
            const int sourceX = static_cast<int>(picture.sourceX + x - picture.at.x);
            const int sourceY = static_cast<int>(picture.sourceY + y - picture.at.y);
            if (sourceX < 0 || sourceY < 0 || sourceX >= image.width || sourceY >= image.height) continue;
            const uint32_t rgba = image.pixels[static_cast<size_t>(sourceY) * static_cast<size_t>(image.width) +
                                               static_cast<size_t>(sourceX)];
            if ((rgba >> 24) < 250) continue;  // see-through: shows what lies behind
            const uint32_t expected = ((rgba & 0xFF) << 16) | (rgba & 0xFF00) | ((rgba >> 16) & 0xFF);
            const int frameX = static_cast<int>(x * scaleX), frameY = static_cast<int>(y * scaleY);
            if (frameX >= frame.width || frameY >= frame.height) continue;
            ++considered;
            if (Near(frame.pixels[static_cast<size_t>(frameY) * static_cast<size_t>(frame.width) +
                                  static_cast<size_t>(frameX)],
                     expected))
                ++matched;
        }
    return considered > 0 && static_cast<float>(matched) >= kShownShare * static_cast<float>(considered);
}

void PlayThroughGame::SaveScreenshot(const sFrame& frame) {
    KImage image;
    image.width = frame.width;
    image.height = frame.height;
    image.pixels = KImage::allocatePixels(frame.width, frame.height);
    if (!image.pixels) return;
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        const uint32_t rgb = frame.pixels[i];
        image.pixels[i] = 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    }
    uint8_t* bytes = nullptr;
    int32_t size = 0;
    if (!KImage::encodeToMemory(K_IMAGE_FORMAT_PNG, &bytes, &size, &image)) return;
    std::string name = Step;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    Screenshot = std::string(TEST_BINARY_DIR) + "/playthrough/" + name + ".png";
    testsupport::WriteFile(Screenshot, std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)));
    delete[] bytes;
}

std::vector<std::string> PlayThroughGame::LogLines() const {
    std::vector<std::string> lines;
    std::istringstream text(testsupport::ReadFile((UserFolder() / "game.log").string()));
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string PlayThroughGame::Report() const {
    std::string report =
        "step: " + Step + "\nlast screenshot: " + (Screenshot.empty() ? "none" : Screenshot) + "\ngame.log's tail:\n";
    const std::vector<std::string> lines = LogLines();
    for (size_t i = lines.size() > kLogTailLines ? lines.size() - kLogTailLines : 0; i < lines.size(); ++i)
        report += "  " + lines[i] + "\n";
    if (!ProgramErrors.empty()) report += "the program's errors:\n" + ProgramErrors;
    return report;
}

}  // namespace playthrough
