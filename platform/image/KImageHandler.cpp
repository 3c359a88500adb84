/*
 * Shared codec helpers: fill hands a finished block to an image, encodable gates the encoders, and
 * writeBgrRow reorders pixel bytes for file rows.
 */
#include "platform/image/KImageHandler.h"


void KImageHandler::fill(KImage* out, int32_t width, int32_t height, bool alpha, uint32_t* pixels) {
    KImage::freePixels(out);
    out->width = width;
    out->height = height;
    out->alpha = alpha;
    out->pixels = pixels;
}

// The product is taken in 64 bits so large sizes cannot wrap before the comparison.
bool KImageHandler::encodable(const KImage* image) {
    return image && image->pixels && image->width > 0 && image->height > 0 &&
           static_cast<int64_t>(image->width) * image->height * 4 <= KImage::kMaxPixelBytes;
}

uint8_t* KImageHandler::writeBgrRow(const uint32_t* row, size_t width, size_t bytesPerPixel, uint8_t* target) {
    const uint8_t* source = reinterpret_cast<const uint8_t*>(row);
    for (size_t x = 0; x < width; ++x, source += 4, target += bytesPerPixel) {
        target[0] = source[2];
        target[1] = source[1];
        target[2] = source[0];
        if (bytesPerPixel == 4) target[3] = source[3];
    }
    return target;
}
