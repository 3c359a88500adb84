// The game program's start-up with a test game object. GAME_TEST_MODE says
// what its main loop does: nothing (""), "wait" until standard input closes,
// "segv" (a null write), "fpe" (an integer division by zero), "stack" (a
// runaway recursion), "signal" (a fault signal sent by the process itself)
// or "throw" (a C++ exception).
// The main loop writes "MainLoop\n" to standard output when it starts.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/core/OFileSystem.h"
#include "engine/main/Logger/ILogger.h"
#include "startup/IGameObject.h"
#include "startup/WinMain.h"

namespace {

// Recurses until the stack runs out; the frame's array and the use of the
// result keep the compiler from turning it into a loop.
int Deeper(int depth) {
    if (depth < 0) return 0;  // never: the stack runs out long before
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    return Deeper(depth + 1) + frame[0];
}

class TestGame : public IGameObject {
public:
    void New() override { O_LOG(0, "TestGame: New"); }
    void SetGameState(int32_t state) override { O_LOG(0, "TestGame: SetGameState %d", state); }
    void MainLoop() override {
        O_LOG(0, "TestGame: MainLoop home %s", OFileSystem::GetHomePath().c_str());
        (void)!::write(1, "MainLoop\n", 9);
        const char* value = std::getenv("GAME_TEST_MODE");
        const std::string mode = value ? value : "";
        if (mode == "wait") {
            char byte;
            while (::read(0, &byte, 1) > 0) {
            }
        } else if (mode == "segv") {
            // A volatile store to an address the optimiser cannot see.
            int* volatile address = nullptr;
            volatile int* target = address;
            *target = 1;
        } else if (mode == "fpe") {
            // Both operands volatile: "1 / x" is folded into a compare.
            volatile int dividend = 7, zero = 0;
            volatile int quotient = dividend / zero;
            (void)quotient;
        } else if (mode == "stack") {
            Deeper(0);
        } else if (mode == "signal") {
            ::raise(SIGBUS);
        } else if (mode == "throw") {
            throw std::runtime_error("escaped");
        }
    }
    void Delete() override { O_LOG(0, "TestGame: Delete"); }
};

}  // namespace

int main() {
    static TestGame game;
    SetGameObject(&game);
    TakeSingleInstanceLock();
    return WinMain();
}
