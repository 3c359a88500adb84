#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/PlayThroughLayout.h"
#include "tests/support/GameWindowCloser.h"

class KImage;

namespace playthrough {

// One picture of the window read back, rows top to bottom, 0xRRGGBB.
struct sFrame {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

// A player's hand on the game, and the time that passes between the
// player's looks at the screen: XTest input to the program's window while
// the program runs on its own, or events handed to the game's message
// window while the caller runs its frames.
class IPlayerHand {
public:
    virtual ~IPlayerHand() = default;
    // Window pixels.
    virtual void MoveTo(int x, int y) = 0;
    virtual void LeftButton(bool down) = 0;
    // An X key name ("Return", "Escape", "c"); false when there is no such key.
    virtual bool Key(const char* name) = 0;
    // Lets the game go on for about `time`.
    virtual void Pause(std::chrono::milliseconds time) = 0;
    virtual bool GameRunning() = 0;
    // The processor time the game has had so far, all its threads; the
    // game runs in this process unless the hand says otherwise.
    virtual std::chrono::milliseconds GameProcessorTime();
};

// The player of the demo's route: clicks and drags where the demo's data
// puts things, and waits, with a bound, for what a player would wait for,
// a picture on the screen (the game's window read back with XGetImage) or
// a line in game.log. Report() tells the step that failed, the last
// screenshot's path and the log's tail.
class PlayThroughPlayer {
public:
    // Where the game's picture lies in a window of `width` x `height`: scaled
    // by `scale` and moved by (x, y), as the game fits it into a full-screen
    // window with its aspect kept and centres it; the whole window when that
    // is the game's size.
    struct sPlacement {
        float scale = 1, x = 0, y = 0;
        sPoint ToWindow(sPoint at) const { return {x + at.x * scale, y + at.y * scale}; }
    };
    static sPlacement Placement(int width, int height);

    // `home`: the game's home folder (its data folder below it); `log`: the
    // game's log file; `displayName`: the X display of the game's window.
    PlayThroughPlayer(const std::filesystem::path& home, std::filesystem::path log, const char* displayName);
    ~PlayThroughPlayer();

    const DemoLayout& Layout() const { return Data; }
    testsupport::GameWindowCloser& Windows() { return Reader; }
    // Finds the window of process `pid` and gives the player `hand`.
    bool FindWindow(pid_t pid, const std::function<bool()>& stillRunning, std::chrono::seconds bound);
    unsigned long Window() const { return WindowID; }
    void SetHand(IPlayerHand* hand) { Hand = hand; }
    // Lets go of the pictures read for the looks so far: played in the
    // game's own process (the benchmark), they would count as its memory.
    void ForgetPictures();
    // Names what is being done for the report, and what the program said.
    void SetStep(std::string step) { Step = std::move(step); }
    void SetProgramErrors(std::string text) { ProgramErrors = std::move(text); }

    // The pointer moved to `at` without a press.
    void PointAt(sPoint at);
    void Click(sPoint at);
    // Presses the button at `from`, moves in a few steps and lets go at `to`.
    void Drag(sPoint from, sPoint to);
    bool Key(const char* name);
    // Letters and digits typed key by key; false at a character the
    // keyboard has no key for.
    bool Type(const std::string& text);

    using Condition = std::function<bool(const sFrame&)>;
    // Reads the window back until `shown` answers true, the game ends or
    // `bound` passes. The bound passes once that much time has gone by and
    // the game has also had that much of the processor, so that a machine
    // busy with other work stretches it with the game's own pace; the
    // window is read once more after it.
    bool WaitFor(const std::string& step, const Condition& shown,
                 std::chrono::seconds bound = std::chrono::seconds(60));
    // Clicks at `at` at each look until `shown` answers true: for a click the
    // game may miss (a fade or a message taking it), where a further click
    // does no harm.
    bool ClickUntil(const std::string& step, sPoint at, const Condition& shown,
                    std::chrono::seconds bound = std::chrono::seconds(60));
    // Clicks at `at` at each look that shows `picture` until it is Taken: a
    // click the game missed, or one whose item something passing only hid,
    // is followed by another once the item shows again.
    bool ClickUntilTaken(const std::string& step, sPoint at, const sPicture& picture, const Condition& arrived = {},
                         std::chrono::seconds bound = std::chrono::seconds(60));
    // The window shows `picture` (its opaque part inside `clip`).
    Condition Showing(const sPicture& picture,
                      sRect clip = {0, 0, DemoLayout::kWindowWidth, DemoLayout::kWindowHeight});
    Condition NotShowing(const sPicture& picture,
                         sRect clip = {0, 0, DemoLayout::kWindowWidth, DemoLayout::kWindowHeight});
    static Condition All(std::vector<Condition> conditions);
    // Looks in a row that outlast whatever passes over a picture for a
    // moment of play: a lightning flash (0.6 s at most), a glint star
    // (1.5 s), a sparkle. A tenth of a second at least lies between two
    // looks, in which the game plays on.
    static constexpr int kLastingLooks = 20;
    // `shown` at each of the last `looks` looks; a look without it starts
    // the count again.
    static Condition Lasting(Condition shown, int looks = kLastingLooks);
    // `picture` taken from where it stood: gone from there, and `arrived`
    // showing it where the taking puts it (a slot, a bar, a button), or,
    // without such a place, gone over Lasting's looks. A look without it
    // alone may be a flash, a glint star or a sparkle over it.
    Condition Taken(const sPicture& picture, const Condition& arrived = {});
    // The window shows `picture` at some places inside `area` (as items in a
    // bar whose slots the program lays out): `found` gets the middle of each,
    // left to right.
    Condition Finding(const sPicture& picture, sRect area, std::vector<sPoint>* found);
    // Always true: `look` keeps the window as this look shows it.
    static Condition Noting(sFrame* look);
    // Inside `area`, nearly every pixel is as `look` showed it (never in a
    // window of another size), or more than a few are not, as where a
    // button's words changed.
    static Condition Like(const sFrame* look, sRect area);
    static Condition Unlike(const sFrame* look, sRect area);
    // Inside `area`, this look shows what the one before it showed: nothing
    // there fades any more, as a world does after a switch.
    static Condition Steady(sRect area);

    // Waits, with a bound, for the program to end on its own.
    bool WaitForTheEnd(const std::string& step, std::chrono::seconds bound = std::chrono::seconds(60));

    std::vector<std::string> LogLines() const;
    // The failed step, the last screenshot and the log's tail.
    std::string Report() const;

private:
    bool Shows(const sFrame& frame, const sPicture& picture, sRect clip);
    // Whether `bound` has passed for a wait that began with the game at
    // `ranBefore` of the processor and ends by the clock at `end`.
    bool Past(std::chrono::steady_clock::time_point end, std::chrono::milliseconds ranBefore,
              std::chrono::seconds bound);
    // The share of the window's pixels inside `area` that differ from `look`.
    static float ChangedShare(const sFrame& frame, const sFrame& look, sRect area);
    const KImage& Picture(const std::string& file);
    void SaveScreenshot(const sFrame& frame);

    DemoLayout Data;
    std::filesystem::path DataFolder;
    std::filesystem::path Log;
    testsupport::GameWindowCloser Reader;
    IPlayerHand* Hand = nullptr;
    unsigned long WindowID = 0;
    std::string Step;
    std::string Screenshot;
    std::string ProgramErrors;
    std::map<std::string, std::unique_ptr<KImage>> Pictures;
};

}  // namespace playthrough
