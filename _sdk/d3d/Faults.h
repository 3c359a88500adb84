#pragma once

#include <cstdint>

// Faults the device can be told to show, so that the windows' recovery paths
// run without a failing driver. One hook fills the plan of each runtime as it
// opens; without a hook the device behaves.
namespace d3d {

// What the adapter offers besides its faults.
enum class CapsProfile {
    Full,
    Bits16,         // 16-bit display and textures only
    SquareOnly,     // square power-of-two textures only
    SmallTextures,  // at most 256 x 256
    Packed24,       // also offers three-byte R8G8B8 textures
};

struct FaultPlan {
    bool runtimeMissing = false;     // the library cannot be loaded
    bool hardwareRefused = false;    // CreateDevice refuses hardware vertex processing
    bool displayFormatsRefused = false;  // no back-buffer format passes the format check
    CapsProfile profile = CapsProfile::Full;
    uint32_t videoMemoryBytes = 0;   // texture memory budget; 0: the default
    bool shaderCreationFails = false;
    int32_t loseAtPresent = 0;       // the n-th Present loses the device; 0: never
    int32_t lostCalls = 3;           // DEVICELOST answers before DEVICENOTRESET
    const char* adapterDescription = nullptr;  // null: the backend's own
};

constexpr uint32_t kDefaultVideoMemoryBytes = 256u * 1024u * 1024u;

// Fills the plan of a runtime of `version` (9 or 8); null removes the hook.
using FaultHook = void (*)(int version, FaultPlan* plan);
void SetFaultHook(FaultHook hook);
FaultPlan PlanFor(int version);

// Reads GAME_D3D_DISABLE (9 or 8: that runtime is missing) and
// GAME_D3D_LOSE_DEVICE (the Present that loses the device) and installs a
// hook for them when either is set. Test seams of the demo runs, nothing a
// player sets.
void InstallFaultsFromEnvironment();

}  // namespace d3d
