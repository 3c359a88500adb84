#include "platform/KImageHandler.h"

#include <cstdarg>
#include <cstdio>

#include "engine/main/Logger/ILogger.h"
#include "platform/resource/KMiscTools.h"

void KImageHandler::log(const char* format, ...) {
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    O_LOG(0, "%s", message);
    KMiscTools::log("%s", message);
}

void KImageHandler::fill(KImage* out, int32_t width, int32_t height, bool alpha, uint32_t* pixels) {
    KImage::freePixels(out);
    out->width = width;
    out->height = height;
    out->alpha = alpha;
    out->pixels = pixels;
}

bool KImageHandler::encodable(const KImage* image) {
    return image && image->pixels && image->width > 0 && image->height > 0 &&
           static_cast<int64_t>(image->width) * image->height * 4 <= KImage::kMaxPixelBytes;
}
