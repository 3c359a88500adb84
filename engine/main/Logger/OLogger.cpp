/*
 * Writes the log to a file through a raw POSIX descriptor, one write loop per line with no
 * buffering in the process. Every line is formatted into a fixed kLineSize buffer ending in \r\n.
 * A source context set beforehand is printed with the next written line and then cleared. Open
 * writes a header box and the destructor a footer box. Panic writes its line, syncs and closes the
 * file, shows a message box and ends the process.
 */
#include "engine/main/Logger/OLogger.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/os/MessageBox.h"
#include "platform/os/Process.h"

ILogger* gLogger = nullptr;

namespace {


// The box is drawn with Windows-1252 bytes: A4 is the currency sign, B0 the
// degree sign; every box line is 42 bytes wide.
const char kBorderUnit[] = "\xA4o\xB0\xB0o\xA4";
const char kBoxLeft[] = "\xA4o";
const char kBoxRight[] = "o\xA4";

// Formats "<body>\r\n" into `line`, cutting the body, never the line end.
void FinishLine(char (&line)[OLogger::kLineSize], const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The size passed leaves room, so the body keeps at most kLineSize-3 bytes and \r\n plus the
    // terminator always fit. An encoding error gives an empty body.
    int written = std::vsnprintf(line, OLogger::kLineSize - 2, format, args);
    va_end(args);
    size_t length = written < 0 ? 0 : std::min(static_cast<size_t>(written), OLogger::kLineSize - 3);
    line[length] = '\r';
    line[length + 1] = '\n';
    line[length + 2] = 0;
}

}  // namespace

OLogger::OLogger() = default;

OLogger::~OLogger() {
    Log(0, "");
    WriteBorder();
    WriteBoxLine("", 0);
    // "End Log" is 7 bytes placed 15 spaces in, so 16 spaces follow and the line fills the box's
    // 42 bytes.
    WriteBoxLine("End Log", 15);
    WriteBoxLine("", 0);
    WriteBorder();
    Log(0, "");
    if (File != -1) {
        ::close(File);
        File = -1;
    }
}

void OLogger::Open(const char* fileName) {
    // Reopening closes the previous file first, and O_TRUNC starts each run's log empty. If the
    // open fails, File stays -1 and every later line is dropped.
    if (File != -1) ::close(File);
    File = ::open(fileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (File == -1) return;

    char levelText[64];
    std::snprintf(levelText, sizeof levelText, "Log Level = %u", Level);
    Log(0, "");
    WriteBorder();
    WriteBoxLine("", 0);
    WriteBoxLine("Start Log", 14);
    WriteBoxLine("", 0);
    WriteBoxLine(levelText, 13);
    WriteBoxLine("", 0);
    WriteBoxLine("Release build", 12);
    WriteBoxLine("", 0);
    WriteBorder();
    Log(0, "");
    Log(0, "Log file: %s", fileName);
    Log(0, "");
}

void OLogger::WriteBorder() {
    std::string border;
    // Seven six-byte units make the 42-byte border.
    for (int i = 0; i < 7; ++i) border += kBorderUnit;
    Log(0, "%s", border.c_str());
}

// Places the text in the 38 columns between the box edges, `left` spaces in.
void OLogger::WriteBoxLine(const char* text, int left) {
    const int inner = 38;
    int length = static_cast<int>(std::strlen(text));
    int right = inner - length - left;
    // Text longer than 38 minus left columns clamps the right gap to 0, so that line comes out
    // wider than the box.
    if (right < 0) right = 0;
    Log(0, "%s%*s%s%*s%s", kBoxLeft, left, "", text, right, "", kBoxRight);
}

void OLogger::SetContext(const char* file, int32_t line, const char* function) {
    ContextFile = file;
    ContextLine = line;
    ContextFunction = function;
}

void OLogger::ClearContext() { SetContext(nullptr, 0, nullptr); }

void OLogger::WriteRaw(const char* text, size_t length) {
    if (File == -1) return;
    // write(2) may take less than asked, so the loop resumes after the written part. An
    // interrupted call is retried; any other error drops the rest of the line.
    while (length > 0) {
        ssize_t n = ::write(File, text, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        text += n;
        length -= static_cast<size_t>(n);
    }
}

void OLogger::Log(uint32_t level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogV(level, format, args);
    va_end(args);
}

void OLogger::LogV(uint32_t level, const char* format, va_list args) {
    // Lines above the configured Level are dropped; level 0 passes whenever the file is open.
    if (File == -1 || level > Level) return;

    char message[kMessageSize];
    std::vsnprintf(message, sizeof message, format, args);

    char prefix[32] = "";
    if (ShowTime) {
        os::LocalTime now = os::GetLocalTime();
        std::snprintf(prefix, sizeof prefix, "@ %02u:%02u:%02u - ", now.hour, now.minute,
                      now.second);
    }

    char line[kLineSize];
    // With a context the line reads <level> Function() - message : file(line), with the level tag
    // left out at level 0. The context is cleared once used.
    if (ContextFile) {
        const char* function = ContextFunction ? ContextFunction : "";
        if (level > 0)
            FinishLine(line, "%s<%d> %s() - %s : %s(%d)", prefix, static_cast<int>(level),
                       function, message, ContextFile, ContextLine);
        else
            FinishLine(line, "%s%s() - %s : %s(%d)", prefix, function, message, ContextFile,
                       ContextLine);
        ClearContext();
    } else if (level > 0) {
        FinishLine(line, "%s<%d> %s", prefix, static_cast<int>(level), message);
    } else {
        FinishLine(line, "%s%s", prefix, message);
    }
    WriteRaw(line, std::strlen(line));
}

// "# WARNING # " and "# PANIC # " lines: with a context the function, the
// message, the file and the line; the context is used once.
void OLogger::FormatTagged(char (&line)[kLineSize], const char* tag, const char* message) {
    if (ContextFile) {
        FinishLine(line, "%s%s() - %s : %s(%d)", tag, ContextFunction ? ContextFunction : "",
                   message, ContextFile, ContextLine);
        ClearContext();
    } else {
        FinishLine(line, "%s%s", tag, message);
    }
}

void OLogger::Warning(const char* format, ...) {
    char message[kMessageSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);

    char line[kLineSize];
    FormatTagged(line, "# WARNING # ", message);
    // Each line reaches the kernel with one write(2): nothing is buffered in
    // the process, so the warning is already flushed when this returns.
    WriteRaw(line, std::strlen(line));
}

void OLogger::Panic(const char* format, ...) {
    char message[kMessageSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);

    char boxText[kLineSize];
    if (ContextFile)
        FinishLine(boxText, "%s() - %s", ContextFunction ? ContextFunction : "", message);
    else
        std::snprintf(boxText, sizeof boxText, "%s", message);
    char line[kLineSize];
    FormatTagged(line, "# PANIC # ", message);

    // The line is written before OnPanic, and the descriptor is synced and closed before any
    // dialog, so the message is on disk before the box appears.
    WriteRaw(line, std::strlen(line));
    OnPanic();
    if (File != -1) {
        ::fsync(File);
        ::close(File);
        File = -1;
    }

    // Under a debugger the line also goes to stderr, and answering Yes breaks into the debugger.
    // Either way, the process then exits with status 1.
    if (os::IsDebuggerPresent()) {
        std::fputs(line, stderr);
        std::string text = boxText;
        text += "\n\nDo you want to debug?";
        if (text.size() > kLineSize - 1) text.resize(kLineSize - 1);
        if (os::ShowMessageBox("Error", text.c_str(), os::MessageBoxIcon::Error,
                               os::MessageBoxButtons::YesNo) == os::MessageBoxResult::Yes)
            os::DebugBreak();
    } else {
        os::ShowMessageBox("Error", boxText, os::MessageBoxIcon::Error);
    }
    os::ExitProcess(1);
}

namespace {
// One "Name:  value kB" figure of the process's status, in bytes.
bool ReadStatusBytes(const char* name, long long& bytes) {
    long long kilobytes = 0;
    if (!os::ReadProcessStatus(name, &kilobytes)) return false;
    // A VmRSS of 153600 kB gives 157286400 bytes, which LogMemoryInfo shows as 150 MB.
    bytes = kilobytes * 1024;
    return true;
}

long long ReadPageFaults() {
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return 0;
    char text[1024];
    long long faults = 0;
    if (std::fgets(text, sizeof text, f)) {
        // Fields after the command name's closing parenthesis; minflt is the
        // 10th field, majflt the 12th.
        const char* p = std::strrchr(text, ')');
        unsigned long long minflt = 0, majflt = 0;
        if (p && std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %llu %*u %llu", &minflt,
                             &majflt) == 2)
            faults = static_cast<long long>(minflt + majflt);
    }
    std::fclose(f);
    return faults;
}
}  // namespace

void OLogger::LogMemoryInfo() {
    long long workingSet = 0, peakWorkingSet = 0, commit = 0, peakCommit = 0;
    // Without a readable VmRSS nothing is logged; the other figures default to 0.
    if (!ReadStatusBytes("VmRSS", workingSet)) return;
    ReadStatusBytes("VmHWM", peakWorkingSet);
    ReadStatusBytes("VmSize", commit);
    ReadStatusBytes("VmPeak", peakCommit);
    Log(0, "");
    Log(0, "\tWorkingSetSize: %d MB", static_cast<int>(workingSet >> 20));
    Log(0, "\tPeakWorkingSetSize: %d MB", static_cast<int>(peakWorkingSet >> 20));
    Log(0, "\tPageFaultCount: %d", static_cast<int>(ReadPageFaults()));
    // Linux has no paged/non-paged pool quotas.
    Log(0, "\tQuotaPeakPagedPoolUsage: %d", 0);
    Log(0, "\tQuotaPagedPoolUsage: %d", 0);
    Log(0, "\tQuotaPeakNonPagedPoolUsage: %d", 0);
    Log(0, "\tQuotaNonPagedPoolUsage: %d", 0);
    // These two carry the VmSize and VmPeak byte counts as they are, not shifted to MB.
    Log(0, "\tPagefileUsage: %d", static_cast<int>(commit));
    Log(0, "\tPeakPagefileUsage: %d", static_cast<int>(peakCommit));
}
