/*
 * Checks how os::ExceptionCodeFromSignal turns a POSIX signal and its si_code into an exception
 * code. A table covers each fault kind, and also the codes that mark a signal sent by a process
 * rather than raised by a fault. A second test passes a fault address and a stack bound to tell a
 * stack overflow from other access violations.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include "platform/os/CrashGuard.h"

namespace {

struct SignalCase {
    int signal;
    int code;
    uint32_t expected;
};

TEST(CrashGuard, SignalsMapToExceptionCodes) {
    // Of the process-sent codes, only SIGTRAP with SI_TKILL maps to a known code; on SIGSEGV,
    // SIGFPE and SIGILL such codes give kExceptionUnknown.
    const SignalCase cases[] = {
        {SIGSEGV, SEGV_MAPERR, os::kExceptionAccessViolation},
        {SIGSEGV, SEGV_ACCERR, os::kExceptionAccessViolation},
        {SIGBUS, BUS_ADRALN, os::kExceptionDatatypeMisalignment},
        {SIGBUS, BUS_ADRERR, os::kExceptionInPageError},
        {SIGILL, ILL_ILLOPC, os::kExceptionIllegalInstruction},
        {SIGILL, ILL_PRVOPC, os::kExceptionPrivInstruction},
        {SIGFPE, FPE_INTDIV, os::kExceptionIntDivideByZero},
        {SIGFPE, FPE_INTOVF, os::kExceptionIntOverflow},
        {SIGFPE, FPE_FLTDIV, os::kExceptionFltDivideByZero},
        {SIGFPE, FPE_FLTOVF, os::kExceptionFltOverflow},
        {SIGFPE, FPE_FLTUND, os::kExceptionFltUnderflow},
        {SIGFPE, FPE_FLTRES, os::kExceptionFltInexactResult},
        {SIGFPE, FPE_FLTINV, os::kExceptionFltInvalidOperation},
        {SIGFPE, FPE_FLTSUB, os::kExceptionArrayBoundsExceeded},
        {SIGTRAP, TRAP_BRKPT, os::kExceptionBreakpoint},
        {SIGTRAP, SI_KERNEL, os::kExceptionBreakpoint},  // int3 on x86
        {SIGTRAP, TRAP_TRACE, os::kExceptionSingleStep},
        {SIGTRAP, SI_TKILL, os::kExceptionBreakpoint},   // raise(SIGTRAP), a debug break
        // Sent by a process, not raised by a fault.
        {SIGSEGV, SI_USER, os::kExceptionUnknown},
        {SIGFPE, SI_TKILL, os::kExceptionUnknown},
        {SIGILL, SI_QUEUE, os::kExceptionUnknown},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signal << " code " << c.code);
        EXPECT_EQ(os::ExceptionCodeFromSignal(c.signal, c.code), c.expected);
    }
}

TEST(CrashGuard, FaultJustBelowTheStackIsAStackOverflow) {
    // With the stack's lowest address at low, a missing-page fault 8 bytes below it is a stack
    // overflow. A null address, or one 0x100000 bytes (1 MiB) above the bound, stays an access
    // violation.
    const uintptr_t low = 0x7ff000000000;
    EXPECT_EQ(os::ExceptionCodeFromSignal(SIGSEGV, SEGV_MAPERR, low - 8, low),
              os::kExceptionStackOverflow);
    EXPECT_EQ(os::ExceptionCodeFromSignal(SIGSEGV, SEGV_MAPERR, 0, low),
              os::kExceptionAccessViolation);
    EXPECT_EQ(os::ExceptionCodeFromSignal(SIGSEGV, SEGV_MAPERR, low + 0x100000, low),
              os::kExceptionAccessViolation);
}

}  // namespace
