#pragma once

#include <cstdint>

// The crash guard of the OS layer: the fault signals (SIGSEGV, SIGBUS,
// SIGILL, SIGFPE, SIGTRAP) run a filter on an alternate stack, so that even
// a stack overflow can still be reported, and then take their default action
// (the process ends). The signal and its si_code are translated to the
// exception codes the game's crash log was written for.
namespace os {

enum ExceptionCode : uint32_t {
    kExceptionUnknown = 0,  // a signal that no hardware fault raised
    kExceptionDatatypeMisalignment = 0x80000002,
    kExceptionBreakpoint = 0x80000003,
    kExceptionSingleStep = 0x80000004,
    kExceptionAccessViolation = 0xC0000005,
    kExceptionInPageError = 0xC0000006,
    kExceptionIllegalInstruction = 0xC000001D,
    kExceptionNoncontinuableException = 0xC0000025,
    kExceptionInvalidDisposition = 0xC0000026,
    kExceptionArrayBoundsExceeded = 0xC000008C,
    kExceptionFltDenormalOperand = 0xC000008D,
    kExceptionFltDivideByZero = 0xC000008E,
    kExceptionFltInexactResult = 0xC000008F,
    kExceptionFltInvalidOperation = 0xC0000090,
    kExceptionFltOverflow = 0xC0000091,
    kExceptionFltStackCheck = 0xC0000092,
    kExceptionFltUnderflow = 0xC0000093,
    kExceptionIntDivideByZero = 0xC0000094,
    kExceptionIntOverflow = 0xC0000095,
    kExceptionPrivInstruction = 0xC0000096,
    kExceptionStackOverflow = 0xC00000FD,
};

struct ExceptionInformation {
    uint32_t code = kExceptionUnknown;
    uintptr_t address = 0;  // the instruction at which the fault occurred
};

// Called from the signal handler: it may only use async-signal-safe calls.
using CrashFilter = void (*)(const ExceptionInformation& information);

// Installs the handlers with `filter` (replacing an earlier installation);
// RemoveCrashGuard restores the handlers that were there before.
void InstallCrashGuard(CrashFilter filter);
void RemoveCrashGuard();

// The exception code of a fault signal. `faultAddress` is si_addr and
// `stackLow` the lowest address of the faulting thread's stack (0 when
// unknown); an access just below it is a stack overflow.
uint32_t ExceptionCodeFromSignal(int signal, int code, uintptr_t faultAddress = 0,
                                 uintptr_t stackLow = 0);

}  // namespace os
