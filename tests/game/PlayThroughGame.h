#pragma once

#include <memory>

#include "tests/game/PlayThroughPlayer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualScreen.h"

namespace playthrough {

// The built game program played as a user plays it: started from a copy of
// the demo's home folder with a user folder of its own, on an X screen of
// its own, given only pointer and key input through XTest.
class PlayThroughGame {
public:
    PlayThroughGame();
    ~PlayThroughGame();

    PlayThroughPlayer& Player() { return *User; }
    // The copy of the demo's home folder the game starts in; a test may
    // change it before Start.
    std::filesystem::path Home() const { return Temp.Path() / "home"; }
    // The game's user folder (profiles, saves, game.log).
    std::filesystem::path UserFolder() const;

    // Starts the program and waits for its window; again once Wait has
    // seen the last start end.
    bool Start();
    // Waits for the program, which the route ends through its main menu;
    // true when it ended with code 0 and the sanitizers reported nothing.
    bool Wait();
    // Asks the game's window to close, as a window manager's close button
    // does; the game then ends from the menu.
    void CloseWindow();
    // The keyboard's focus taken from the game's window, as another program
    // taking it does, and given back, as a click on the window would with a
    // window manager.
    void TakeTheFocusAway();
    void GiveTheFocusBack();
    // `modifier` and `name` pressed and released in that order, all at once,
    // as a key-combination tool sends them; false without such keys.
    bool KeyWith(const char* modifier, const char* name);

private:
    class XTestHand;

    testsupport::TempDir Temp;
    testsupport::VirtualScreen Screen;
    std::unique_ptr<PlayThroughPlayer> User;
    std::unique_ptr<testsupport::ChildProcess> Game;
    std::unique_ptr<XTestHand> Hand;
};

}  // namespace playthrough
