/*
 * Writes a report of an unhandled exception into the game log's own file, using only a fixed line
 * buffer and raw write calls so that it can run inside a signal handler. PrepareCrashLog must be
 * called beforehand, while the C library may still be used, to fix the UTC offset that CrashTime
 * later adds to the system seconds. LogUnhandledException looks the exception code up in a table
 * of known codes and writes framed lines that carry the log's own time stamp, then the exception's
 * name and description, then its address in hexadecimal.
 */
#include "startup/CrashLog.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/main/Logger/OLogger.h"
#include "platform/os/Process.h"

namespace {

// One row of the lookup table: the code compared against the exception information, and the two
// texts written as separate lines.
struct KnownException {
    uint32_t code;
    const char* name;
    const char* description;
};

const KnownException kKnownExceptions[] = {
    {os::kExceptionDatatypeMisalignment, "DATATYPE_MISALIGNMENT",
     "The thread tried to read or write data that is misaligned on hardware that does not "
     "provide alignment. For example, 16-bit values must be aligned on 2-byte boundaries; "
     "32-bit values on 4-byte boundaries, and so on."},
    {os::kExceptionBreakpoint, "BREAKPOINT", "A breakpoint was encountered."},
    {os::kExceptionSingleStep, "SINGLE_STEP",
     "A trace trap or other single-instruction mechanism signaled that one instruction has "
     "been executed."},
    {os::kExceptionAccessViolation, "ACCESS_VIOLATION",
     "The thread tried to read from or write to a virtual address for which it does not "
     "have the appropriate access."},
    {os::kExceptionInPageError, "IN_PAGE_ERROR",
     "The thread tried to access a page that was not present, and the system was unable to "
     "load the page. For example, this exception might occur if a network connection is "
     "lost while running a program over the network."},
    {os::kExceptionIllegalInstruction, "ILLEGAL_INSTRUCTION",
     "The thread tried to execute an invalid instruction."},
    {os::kExceptionNoncontinuableException, "NONCONTINUABLE_EXCEPTION",
     "The thread tried to continue execution after a noncontinuable exception occurred."},
    {os::kExceptionInvalidDisposition, "INVALID_DISPOSITION",
     "An exception handler returned an invalid disposition to the exception dispatcher. "
     "Programmers using a high-level language such as C should never encounter this "
     "exception."},
    {os::kExceptionArrayBoundsExceeded, "ARRAY_BOUNDS_EXCEEDED",
     "The thread tried to access an array element that is out of bounds and the underlying "
     "hardware supports bounds checking."},
    {os::kExceptionFltDenormalOperand, "FLT_DENORMAL_OPERAND",
     "One of the operands in a floating-point operation is denormal. A denormal value is one "
     "that is too small to represent as a standard floating-point value."},
    {os::kExceptionFltDivideByZero, "FLT_DIVIDE_BY_ZERO",
     "The thread tried to divide a floating-point value by a floating-point divisor of zero."},
    {os::kExceptionFltInexactResult, "FLT_INEXACT_RESULT",
     "The result of a floating-point operation cannot be represented exactly as a decimal "
     "fraction."},
    {os::kExceptionFltInvalidOperation, "FLT_INVALID_OPERATION",
     "This exception represents any floating-point exception not included in this list."},
    {os::kExceptionFltOverflow, "FLT_OVERFLOW",
     "The exponent of a floating-point operation is greater than the magnitude allowed by the "
     "corresponding type."},
    {os::kExceptionFltStackCheck, "FLT_STACK_CHECK",
     "The stack overflowed or underflowed as the result of a floating-point operation."},
    {os::kExceptionFltUnderflow, "FLT_UNDERFLOW",
     "The exponent of a floating-point operation is less than the magnitude allowed by the "
     "corresponding type."},
    {os::kExceptionIntDivideByZero, "INT_DIVIDE_BY_ZERO",
     "The thread tried to divide an integer value by an integer divisor of zero."},
    {os::kExceptionIntOverflow, "INT_OVERFLOW",
     "The result of an integer operation caused a carry out of the most significant bit of "
     "the result."},
    {os::kExceptionPrivInstruction, "PRIV_INSTRUCTION",
     "The thread tried to execute an instruction whose operation is not allowed in the "
     "current machine mode."},
    {os::kExceptionStackOverflow, "STACK_OVERFLOW", "The thread used up its stack."},
};

// Seconds east of UTC, set once by PrepareCrashLog; it stays 0 (times in UTC) if that is never
// called or localtime_r fails.
long gUtcOffsetSeconds = 0;

// A line assembled in a fixed buffer without the formatting functions of the
// C library, none of which is safe inside a signal handler.
class CrashLine {
public:
    // Stops two bytes short of the buffer so that WriteTo always has room for "\r\n"; longer text
    // is cut off without notice.
    void Append(const char* text) {
        while (*text && Length < sizeof Text - 2) Text[Length++] = *text++;
    }
    // Only the last two decimal digits are kept: 7 gives "07", 123 gives "23".
    void AppendTwoDigits(long value) {
        char digits[3] = {static_cast<char>('0' + value / 10 % 10),
                          static_cast<char>('0' + value % 10), 0};
        Append(digits);
    }
    // At least eight digits, more when the address needs them.
    void AppendAddress(uintptr_t address) {
        // Sixteen hex digits for a 64-bit address plus the terminating zero.
        char digits[2 * sizeof address + 1];
        int count = 0;
        // Digits are collected lowest first and then padded and reversed: 0x1A2B collects "B2A1",
        // is padded to "B2A10000" and comes out as "00001A2B".
        do {
            digits[count++] = "0123456789ABCDEF"[address & 0xF];
            address >>= 4;
        } while (address != 0);
        while (count < 8) digits[count++] = '0';
        char text[sizeof digits];
        for (int i = 0; i < count; ++i) text[i] = digits[count - 1 - i];
        text[count] = 0;
        Append(text);
    }
    // Ends the line with CR LF and writes until every byte is out; a short write carries on from
    // where it stopped.
    void WriteTo(int file) {
        Text[Length++] = '\r';
        Text[Length++] = '\n';
        const char* next = Text;
        size_t left = Length;
        while (left > 0) {
            ssize_t written = ::write(file, next, left);
            if (written < 0) {
                // An interrupted call is retried; any other error abandons the rest of the line.
                if (errno == EINTR) continue;
                return;
            }
            next += written;
            left -= static_cast<size_t>(written);
        }
    }

private:
    char Text[1024];
    size_t Length = 0;
};

// The time of day as the game log would stamp it now.
os::LocalTime CrashTime() {
    // An installed clock (a test's) is the log's too.
    if (os::LocalTimeSource source = os::GetLocalTimeSource()) return source();
    // The log's own clock, which a signal handler may read: the precise
    // clock runs up to a tick ahead of it and would stamp a crash a second
    // after the log's last line. The log converts with localtime_r, which
    // may take a lock; the offset fixed beforehand stands in for it.
    const std::time_t now = os::SystemSeconds();
    // Seconds since local midnight. For example, a sum of 90061 gives 3661, which is 01:01:01.
    long seconds = static_cast<long>((now + gUtcOffsetSeconds) % 86400);
    // The sum can be negative when the offset is west of UTC and the clock reads near zero; adding
    // one day brings it back into 0..86399.
    if (seconds < 0) seconds += 86400;
    return {static_cast<uint32_t>(seconds / 3600), static_cast<uint32_t>(seconds / 60 % 60),
            static_cast<uint32_t>(seconds % 60)};
}

// Starts a line the way the game log starts one at level 0 without context.
void StartLine(CrashLine& line, bool showTime) {
    // Without the log's time stamps, lines start bare, as the log's own lines do.
    if (!showTime) return;
    const os::LocalTime now = CrashTime();
    line.Append("@ ");
    line.AppendTwoDigits(now.hour);
    line.Append(":");
    line.AppendTwoDigits(now.minute);
    line.Append(":");
    line.AppendTwoDigits(now.second);
    line.Append(" - ");
}

void WriteLine(int file, bool showTime, const char* text) {
    CrashLine line;
    StartLine(line, showTime);
    line.Append(text);
    line.WriteTo(file);
}

}  // namespace

// Each call takes the offset that holds at that moment, so a later daylight-saving change is not
// seen until it is called again.
void PrepareCrashLog() {
    std::time_t now = os::SystemSeconds();
    std::tm parts = {};
    // tm_gmtoff is the offset that localtime_r itself applied to this time.
    if (localtime_r(&now, &parts)) gUtcOffsetSeconds = parts.tm_gmtoff;
}

// Every path returns kExceptionContinueSearch, so writing the report never stops other handlers
// from seeing the exception.
int LogUnhandledException(const os::ExceptionInformation& information) {
    // Only the game log itself has a file to write to.
    if (gLogger == nullptr || !OLogger::Exists() || gLogger != OLogger::G())
        return kExceptionContinueSearch;
    const OLogger* logger = OLogger::G();
    const int file = logger->GetFileDescriptor();
    // -1 means the log has no open file.
    if (file == -1) return kExceptionContinueSearch;
    const bool showTime = logger->GetShowTime();

    WriteLine(file, showTime, "###########################");
    WriteLine(file, showTime, "### Unhandled Exception ###");
    const KnownException* known = nullptr;
    // The whole table is scanned, and if a code appeared twice the last row would win.
    for (const KnownException& candidate : kKnownExceptions)
        if (candidate.code == information.code) known = &candidate;
    if (known) {
        WriteLine(file, showTime, known->name);
        WriteLine(file, showTime, known->description);
    } else {
        WriteLine(file, showTime, "Unknown exception.");
    }
    // This line is assembled by hand because it mixes fixed text with the hex digits, which
    // WriteLine cannot do.
    CrashLine address;
    StartLine(address, showTime);
    address.Append("Address of Exception: (");
    address.AppendAddress(information.address);
    address.Append(")");
    address.WriteTo(file);
    WriteLine(file, showTime, "###########################");
    return kExceptionContinueSearch;
}
