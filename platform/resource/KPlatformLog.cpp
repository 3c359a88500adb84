#include "platform/resource/KPlatformLog.h"

#include <cstdarg>
#include <cstdio>
#include <new>

#include "engine/main/Logger/ILogger.h"
#include "platform/resource/KMiscTools.h"

namespace {
// Where the calling thread's lines go instead of the logs; null: the logs.
thread_local std::vector<std::string>* gCapture = nullptr;
}  // namespace

void platformLog(const char* format, ...) {
    char message[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    if (gCapture) {
        // The codecs call in from C callbacks, which no exception may cross:
        // without memory the line is lost.
        try {
            gCapture->emplace_back(message);
        } catch (const std::bad_alloc&) {
        }
        return;
    }
    KMiscTools::log("%s", message);
    O_LOG(0, "%s", message);
}

KPlatformLogCapture::KPlatformLogCapture(std::vector<std::string>* messages) : Previous(gCapture) {
    gCapture = messages;
}

KPlatformLogCapture::~KPlatformLogCapture() { gCapture = Previous; }
