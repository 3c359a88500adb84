#pragma once

#include <cstdint>
#include <ctime>

// Process-level services of the OS layer: ending the process, the debugger
// check, the system's clock and the local time of day, each with a thin seam
// for tests.
namespace os {

// Ends the process with the given code through the normal exit path (static
// destructors run). Tests may install a hook; when the hook returns, the
// process still ends.
[[noreturn]] void ExitProcess(int code);
using ExitHook = void (*)(int code);
void SetExitHook(ExitHook hook);  // null restores the real exit

// True when a tracer (a debugger) is attached to this process, or what the
// installed probe answers.
bool IsDebuggerPresent();
using DebuggerProbe = bool (*)();
void SetDebuggerProbe(DebuggerProbe probe);  // null restores the real check

// A figure of this process's status (/proc/self/status) as written there,
// e.g. "VmRSS" in kB or "TracerPid"; false when it is not there.
bool ReadProcessStatus(const char* name, long long* value);

// Breaks into an attached debugger.
void DebugBreak();

// The system's clock in whole seconds, as std::time reads it: the local time
// of day below and the crash log's stamps both come from it. The source is a
// plain pointer read, so a signal handler may call SystemSeconds.
using SystemSecondsSource = std::time_t (*)();
std::time_t SystemSeconds();
void SetSystemSecondsSource(SystemSecondsSource source);  // null restores std::time

struct LocalTime {
    uint32_t hour = 0, minute = 0, second = 0;
};
using LocalTimeSource = LocalTime (*)();
LocalTime GetLocalTime();
void SetLocalTimeSource(LocalTimeSource source);  // null restores the system clock
LocalTimeSource GetLocalTimeSource();             // null while the system clock is in use

}  // namespace os
