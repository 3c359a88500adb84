#include "platform/resource/KPlatformLog.h"

#include <cstdarg>
#include <cstdio>

#include "engine/main/Logger/ILogger.h"
#include "platform/resource/KMiscTools.h"

void platformLog(const char* format, ...) {
    char message[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    KMiscTools::log("%s", message);
    O_LOG(0, "%s", message);
}
