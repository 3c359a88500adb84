#include "tests/support/VirtualScreen.h"

#include <SDL2/SDL.h>
#include <stdlib.h>

#include <cctype>

namespace testsupport {

namespace {
std::string ScreenSize(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height) + "x24";
}
}  // namespace

// The server picks a free display number itself and writes it to standard
// output once it listens, so there is neither a race for the number nor a
// wait for the server to come up.
VirtualScreen::VirtualScreen(int width, int height)
    : Server(XVFB_PROGRAM, "/", {},
             {"-displayfd", "1", "-screen", "0", ScreenSize(width, height), "-nolisten", "tcp"}) {
    std::string line = Server.ReadLine();
    if (line.empty() || line.back() != '\n') {
        Server.Wait();
        return;
    }
    line.pop_back();
    for (char c : line)
        if (!std::isdigit(static_cast<unsigned char>(c))) return;
    DisplayName = ":" + line;
}

VirtualScreen::~VirtualScreen() { Server.Terminate(); }

// A window system that an earlier test of the process started stays on the
// screen it found: it is shut down first, and the outer screen is named
// again at the end.
OwnVirtualDisplay::OwnVirtualDisplay(int width, int height) : Screen(width, height) {
    if (!Started()) return;
    SDL_Quit();
    if (const char* outer = getenv("DISPLAY")) OuterDisplay = outer;
    setenv("DISPLAY", Screen.Name().c_str(), 1);
}

OwnVirtualDisplay::~OwnVirtualDisplay() {
    SDL_Quit();
    if (!Started()) return;
    if (OuterDisplay.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", OuterDisplay.c_str(), 1);
}

}  // namespace testsupport
