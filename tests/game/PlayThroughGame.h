#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/PlayThroughLayout.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GameWindowCloser.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualScreen.h"
#include "tests/support/XTestInput.h"

class KImage;

namespace playthrough {

// One picture of the window read back, rows top to bottom, 0xRRGGBB.
struct sFrame {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

// The built game program played as a user plays it: started from a copy of
// the demo's home folder with a user folder of its own, on an X screen of
// its own, given only pointer and key input through XTest. Each step waits,
// with a bound, for what a player would wait for: a picture on the screen
// or a line in game.log. Report() tells the step that failed, the last
// screenshot's path and the log's tail.
class PlayThroughGame {
public:
    PlayThroughGame();
    ~PlayThroughGame();

    const DemoLayout& Layout() const { return Data; }
    // The game's user folder (profiles, saves, game.log).
    std::filesystem::path UserFolder() const;

    // Starts the program and waits for its window.
    bool Start();
    // Asks the window to close as a window manager's close button does and
    // waits for the program to end; true when it ended with code 0 and
    // the sanitizers reported nothing.
    bool CloseAndWait();

    void Click(sPoint at);
    // Presses the button at `from`, moves in a few steps and lets go at `to`.
    void Drag(sPoint from, sPoint to);
    bool Key(const char* name);

    using Condition = std::function<bool(const sFrame&)>;
    // Reads the window back until `shown` answers true, the program ends or
    // `bound` passes; the step is named for the report.
    bool WaitFor(const std::string& step, const Condition& shown,
                 std::chrono::seconds bound = std::chrono::seconds(60));
    // The window shows `picture` (its opaque part inside `clip`).
    Condition Showing(const sPicture& picture,
                      sRect clip = {0, 0, DemoLayout::kWindowWidth, DemoLayout::kWindowHeight});
    Condition NotShowing(const sPicture& picture,
                         sRect clip = {0, 0, DemoLayout::kWindowWidth, DemoLayout::kWindowHeight});
    bool WaitForLogLine(const std::string& step, const std::string& text,
                        std::chrono::seconds bound = std::chrono::seconds(60));

    std::vector<std::string> LogLines() const;
    // The failed step, the last screenshot and the log's tail.
    std::string Report() const;

private:
    bool Shows(const sFrame& frame, const sPicture& picture, sRect clip);
    const KImage& Picture(const std::string& file);
    void MoveTo(sPoint at);
    void SaveScreenshot(const sFrame& frame);

    testsupport::TempDir Temp;
    DemoLayout Data;
    testsupport::VirtualScreen Screen;
    testsupport::GameWindowCloser Window;
    std::unique_ptr<testsupport::ChildProcess> Game;
    std::unique_ptr<testsupport::XTestInput> Input;
    unsigned long WindowID = 0;
    std::string Step;
    std::string Screenshot;
    std::string ProgramErrors;
    std::map<std::string, std::unique_ptr<KImage>> Pictures;
};

}  // namespace playthrough
