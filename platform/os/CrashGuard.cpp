#include "platform/os/CrashGuard.h"

#include <pthread.h>
#include <signal.h>
#include <ucontext.h>

#include <cstddef>

namespace os {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP};
constexpr size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];

// The handler runs here, so a thread that used up its own stack is still
// reported.
alignas(16) char gAlternateStack[64 * 1024];

CrashFilter gFilter = nullptr;
bool gInstalled = false;
struct sigaction gPrevious[kSignalCount];
stack_t gPreviousStack;
uintptr_t gStackLow = 0;

// How far below the stack's lowest address a fault still counts as running
// out of stack (the kernel keeps a guard gap of up to 1 MiB there).
constexpr uintptr_t kStackGuardReach = 1024 * 1024 + 64 * 1024;

uintptr_t InstructionAddress(const siginfo_t* info, void* context) {
    const ucontext_t* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    if (uc) return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    if (uc) return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    if (uc) return static_cast<uintptr_t>(uc->uc_mcontext.pc);
#else
    (void)uc;
#endif
    return reinterpret_cast<uintptr_t>(info->si_addr);
}

void Handler(int signal, siginfo_t* info, void* context) {
    ExceptionInformation information;
    information.code = ExceptionCodeFromSignal(signal, info->si_code,
                                               reinterpret_cast<uintptr_t>(info->si_addr),
                                               gStackLow);
    information.address = InstructionAddress(info, context);
    if (gFilter) gFilter(information);

    // Let the default action end the process: the signal stays blocked
    // until the handler returns, then arrives again with nobody to catch it.
    // (Returning alone would not do for a breakpoint, which resumes after
    // the trap instruction.)
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

uintptr_t CurrentStackLow() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
    void* low = nullptr;
    size_t size = 0;
    int result = pthread_attr_getstack(&attributes, &low, &size);
    pthread_attr_destroy(&attributes);
    return result == 0 ? reinterpret_cast<uintptr_t>(low) : 0;
}

}  // namespace

uint32_t ExceptionCodeFromSignal(int signal, int code, uintptr_t faultAddress,
                                 uintptr_t stackLow) {
    if (signal == SIGTRAP) {
        // A trace trap or a hardware watchpoint is a single step; int3
        // (TRAP_BRKPT, or SI_KERNEL on x86) and raise() are breakpoints.
        return code == TRAP_TRACE || code == TRAP_BRANCH || code == TRAP_HWBKPT
                   ? kExceptionSingleStep
                   : kExceptionBreakpoint;
    }
    // The other signals sent by a process (kill, raise) carry no fault.
    if (code <= 0) return kExceptionUnknown;
    switch (signal) {
        case SIGSEGV:
            if (stackLow != 0 && faultAddress < stackLow + 4096 &&
                faultAddress + kStackGuardReach >= stackLow)
                return kExceptionStackOverflow;
            return kExceptionAccessViolation;
        case SIGBUS:
            return code == BUS_ADRALN ? kExceptionDatatypeMisalignment : kExceptionInPageError;
        case SIGILL:
            return code == ILL_PRVOPC || code == ILL_PRVREG ? kExceptionPrivInstruction
                                                            : kExceptionIllegalInstruction;
        case SIGFPE:
            switch (code) {
                case FPE_INTDIV: return kExceptionIntDivideByZero;
                case FPE_INTOVF: return kExceptionIntOverflow;
                case FPE_FLTDIV: return kExceptionFltDivideByZero;
                case FPE_FLTOVF: return kExceptionFltOverflow;
                case FPE_FLTUND: return kExceptionFltUnderflow;
                case FPE_FLTRES: return kExceptionFltInexactResult;
                case FPE_FLTINV: return kExceptionFltInvalidOperation;
                case FPE_FLTSUB: return kExceptionArrayBoundsExceeded;
                default: return kExceptionUnknown;
            }
        default:
            return kExceptionUnknown;
    }
}

void InstallCrashGuard(CrashFilter filter) {
    gFilter = filter;
    if (gInstalled) return;
    gStackLow = CurrentStackLow();

    stack_t stack = {};
    stack.ss_sp = gAlternateStack;
    stack.ss_size = sizeof gAlternateStack;
    sigaltstack(&stack, &gPreviousStack);

    struct sigaction action = {};
    action.sa_sigaction = Handler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &action, &gPrevious[i]);
    gInstalled = true;
}

void RemoveCrashGuard() {
    if (!gInstalled) return;
    for (size_t i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
    // Put back the stack that was there before (the sanitizers use one too).
    sigaltstack(&gPreviousStack, nullptr);
    gInstalled = false;
    gFilter = nullptr;
}

}  // namespace os
