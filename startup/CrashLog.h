#pragma once

#include "platform/os/CrashGuard.h"

// The answer of an exception filter that lets the search for a handler go
// on: the crash is logged, then the system's default handling ends the
// process.
constexpr int kExceptionContinueSearch = 0;

// Writes the crash block to the game log (when there is one):
//   ###########################
//   ### Unhandled Exception ###
//   <name line and description line, or "Unknown exception.">
//   Address of Exception: (<address, at least 8 upper-case hex digits>)
//   ###########################
// Safe to call from a signal handler: it formats by hand and writes each
// line with one write(2).
int LogUnhandledException(const os::ExceptionInformation& information);

// Fixes the local time's offset from UTC for the crash block's time stamps
// (converting a time zone is not safe inside a signal handler).
void PrepareCrashLog();
