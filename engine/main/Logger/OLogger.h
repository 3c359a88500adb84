#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "engine/core/Singleton.h"
#include "engine/main/Logger/ILogger.h"

// The game log "game.log": CR LF lines, each written to the file with one
// system call, so every line survives a crash of the process.
class OLogger : public ILogger {
    O_SINGLETON(OLogger);

public:
    OLogger();
    ~OLogger() override;

    // Creates (replaces) the log file and writes the "Start Log" box. On
    // failure the logger stays without a file and every write is skipped.
    void Open(const char* fileName);

    void SetContext(const char* file, int32_t line, const char* function) override;
    void Log(uint32_t level, const char* format, ...) override;
    void Warning(const char* format, ...) override;
    void Panic(const char* format, ...) override;
    void OnPanic() override {}
    void LogMemoryInfo() override;

    void SetShowTime(bool show) { ShowTime = show; }
    bool GetShowTime() const { return ShowTime; }
    uint32_t GetLevel() const { return Level; }
    // The program keeps level 0; tests raise it to see the higher levels' lines.
    void SetLevel(uint32_t level) { Level = level; }
    // The open file descriptor, -1 without a file; the crash guard writes
    // straight to it from a signal handler.
    int GetFileDescriptor() const { return File; }

    static constexpr size_t kMessageSize = 512;  // messages are cut at 511 bytes
    static constexpr size_t kLineSize = 1024;    // lines are at most 1023 bytes

private:
    void LogV(uint32_t level, const char* format, va_list args);
    void WriteRaw(const char* text, size_t length);
    void WriteBoxLine(const char* text, int left);
    void WriteBorder();
    void ClearContext();
    void FormatTagged(char (&line)[kLineSize], const char* tag, const char* message);

    int File = -1;
    uint32_t Level = 0;
    bool ShowTime = true;
    const char* ContextFile = nullptr;
    int32_t ContextLine = 0;
    const char* ContextFunction = nullptr;
};
