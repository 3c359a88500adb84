#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/main/Logger/ILogger.h"

// Stands in for the game log while it lives and keeps every line of every
// level as "<level> <text>", warnings as "W <text>"; a panic fails the test.
class RecordingLogger : public ILogger {
public:
    RecordingLogger() : Previous(gLogger) { gLogger = this; }
    ~RecordingLogger() override { gLogger = Previous; }
    RecordingLogger(const RecordingLogger&) = delete;
    RecordingLogger& operator=(const RecordingLogger&) = delete;

    std::vector<std::string> lines;

    void SetContext(const char*, int32_t, const char*) override {}
    void Log(uint32_t level, const char* format, ...) override {
        va_list args;
        va_start(args, format);
        Add(std::to_string(level), format, args);
        va_end(args);
    }
    void Warning(const char* format, ...) override {
        va_list args;
        va_start(args, format);
        Add("W", format, args);
        va_end(args);
    }
    void Panic(const char*, ...) override { ADD_FAILURE() << "panic"; }
    void OnPanic() override {}
    void LogMemoryInfo() override {}

private:
    void Add(const std::string& tag, const char* format, va_list args) {
        char text[512];
        std::vsnprintf(text, sizeof(text), format, args);
        lines.push_back(tag + " " + text);
    }

    ILogger* Previous;
};
