/*
 * Wraps process exit, the debugger check, the system clock and the local time of day. Each sits
 * behind a global function pointer that tests may set, and a null pointer means the real system
 * call is used. GetLocalTime reads SystemSeconds, so a replaced seconds source also moves the
 * local time unless a local-time source overrides both.
 */
#include "platform/os/Process.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace os {
namespace {
ExitHook gExitHook = nullptr;
LocalTimeSource gTimeSource = nullptr;
SystemSecondsSource gSecondsSource = nullptr;
DebuggerProbe gDebuggerProbe = nullptr;
}  // namespace

void ExitProcess(int code) {
    // The hook runs before exit and cannot stop it.
    if (gExitHook) gExitHook(code);
    std::exit(code);
}

void SetExitHook(ExitHook hook) { gExitHook = hook; }

void SetDebuggerProbe(DebuggerProbe probe) { gDebuggerProbe = probe; }

bool ReadProcessStatus(const char* name, long long* value) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return false;
    char line[256];
    const size_t nameLength = std::strlen(name);
    bool found = false;
    // Only the first line whose name is followed straight by ':' counts. "VmRSS:   1234 kB" gives
    // 1234, since strtoll skips the spaces and stops at " kB", while asking for "Vm" matches
    // nothing.
    while (!found && std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, name, nameLength) == 0 && line[nameLength] == ':') {
            *value = std::strtoll(line + nameLength + 1, nullptr, 10);
            found = true;
        }
    }
    std::fclose(f);
    return found;
}

bool IsDebuggerPresent() {
    if (gDebuggerProbe) return gDebuggerProbe();
    long long pid = 0;
    // TracerPid is 0 when nothing traces the process; a missing file or line also counts as no
    // debugger.
    return ReadProcessStatus("TracerPid", &pid) && pid != 0;
}

void DebugBreak() { std::raise(SIGTRAP); }

std::time_t SystemSeconds() { return gSecondsSource ? gSecondsSource() : std::time(nullptr); }

void SetSystemSecondsSource(SystemSecondsSource source) { gSecondsSource = source; }

LocalTime GetLocalTime() {
    if (gTimeSource) return gTimeSource();
    std::time_t now = SystemSeconds();
    std::tm parts{};
    localtime_r(&now, &parts);
    return {static_cast<uint32_t>(parts.tm_hour), static_cast<uint32_t>(parts.tm_min),
            static_cast<uint32_t>(parts.tm_sec)};
}

void SetLocalTimeSource(LocalTimeSource source) { gTimeSource = source; }

LocalTimeSource GetLocalTimeSource() { return gTimeSource; }

}  // namespace os
