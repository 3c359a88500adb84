/*
 * Formats into a 2048-byte buffer, which cuts longer lines, then passes the text through "%s" so
 * its percent signs reach both logs unread.
 */
#include "platform/KGLLog.h"

#include <cstdarg>
#include <cstdio>

#include "engine/main/Logger/ILogger.h"
#include "platform/resource/KMiscTools.h"

void KGLLog(const char* format, ...) {
    char line[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    KMiscTools::log("%s", line);
    O_LOG(0, "%s", line);
}
