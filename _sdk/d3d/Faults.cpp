/*
 * Keeps one global hook that PlanFor lets fill a default plan for each runtime version. The
 * environment installer reads two numbers once into statics, and EnvironmentHook copies them into
 * each plan.
 */
#include "_sdk/d3d/Faults.h"

#include <cstdlib>

namespace d3d {

namespace {

FaultHook gHook = nullptr;
int gDisabledVersion = 0;
int32_t gLoseAtPresent = 0;

void EnvironmentHook(int version, FaultPlan* plan) {
    // Only the version named in the variable is marked missing; 0, the unset value, matches
    // neither 9 nor 8.
    if (version == gDisabledVersion) plan->runtimeMissing = true;
    plan->loseAtPresent = gLoseAtPresent;
}

int ReadNumber(const char* name) {
    const char* text = std::getenv(name);
    // An unset variable and text that atoi cannot read both give 0, which means off.
    return text != nullptr ? std::atoi(text) : 0;
}

}  // namespace

void SetFaultHook(FaultHook hook) { gHook = hook; }

FaultPlan PlanFor(int version) {
    FaultPlan plan;
    if (gHook != nullptr) gHook(version, &plan);
    return plan;
}

void InstallFaultsFromEnvironment() {
    gDisabledVersion = ReadNumber("GAME_D3D_DISABLE");
    gLoseAtPresent = ReadNumber("GAME_D3D_LOSE_DEVICE");
    // A negative or zero device-loss count installs nothing.
    if (gDisabledVersion != 0 || gLoseAtPresent > 0) SetFaultHook(EnvironmentHook);
}

}  // namespace d3d
