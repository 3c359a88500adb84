// The program's entry point. The core's globals are already set up (their
// order lives in engine/core/CoreGlobals.cpp); the single-instance lock comes
// last, then the game starts.
#include "startup/WinMain.h"

int main() {
    TakeSingleInstanceLock();
    return WinMain();
}
