/*
 * Appends a formatted line per call to an installed list; without one, recording costs only a null
 * check.
 */
#include "_sdk/d3d/Recorder.h"

#include <cstdarg>
#include <cstdio>

namespace d3d {

namespace {
std::vector<std::string>* gCalls = nullptr;
}

void SetCallRecorder(std::vector<std::string>* calls) { gCalls = calls; }

bool IsRecording() { return gCalls != nullptr; }

void RecordCall(const char* format, ...) {
    if (gCalls == nullptr) return;
    // vsnprintf truncates anything longer than 511 characters.
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    gCalls->push_back(line);
}

}  // namespace d3d
