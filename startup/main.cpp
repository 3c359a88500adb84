// The program's entry point. The core's globals are already set up (their
// order lives in engine/core/CoreGlobals.cpp); the single-instance lock comes
// last, then the game starts with the game layer's object.
#include "_sdk/d3d/Faults.h"
#include "platform/os/HeapReuse.h"
#include "startup/IGameObject.h"
#include "startup/WinMain.h"

int main() {
    os::KeepFreedHeapForReuse();
    // Test seams of the demo runs: a missing runtime, a lost device.
    d3d::InstallFaultsFromEnvironment();
    SetGameObject(GetGameLayerObject());
    TakeSingleInstanceLock();
    return WinMain();
}
