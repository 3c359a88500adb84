/*
 * Formats engine-layer log lines with the local time and appends them to a fixed memory buffer,
 * which getMemoryLog returns without copying.
 */
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <algorithm>

#include "platform/os/Process.h"
#include "platform/resource/KMiscTools.h"

namespace {
// Zero-initialised and only ever filled up to gMemoryLogLength, so it stays NUL-terminated until
// all 8192 bytes are used; read it with the returned length.
char gMemoryLog[8192];
size_t gMemoryLogLength = 0;
}  // namespace

void KMiscTools::log(const char* format, ...) {
    char message[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);

    os::LocalTime now = os::GetLocalTime();
    // 10 bytes of "hh:mm:ss: ", at most 2047 message bytes, the newline and the NUL give 2059.
    char line[2059];
    int length = std::snprintf(line, sizeof line, "%02d:%02d:%02d: %s\n",
                               static_cast<int>(now.hour), static_cast<int>(now.minute),
                               static_cast<int>(now.second), message);
    if (length < 0) return;
    // snprintf reports the untruncated length, so it is clamped to what the line holds.
    size_t size = std::min(static_cast<size_t>(length), sizeof line - 1);
    size_t room = sizeof gMemoryLog - gMemoryLogLength;
    if (size > room) size = room;
    std::memcpy(gMemoryLog + gMemoryLogLength, line, size);
    gMemoryLogLength += size;
}

const char* KMiscTools::getMemoryLog(size_t* length) {
    if (length) *length = gMemoryLogLength;
    return gMemoryLog;
}
