/*
 * Fills an image by freeing its old pixels before taking over the new buffer. An image counts as
 * encodable when it has pixels, a positive size, and width x height x 4 within
 * KImage::kMaxPixelBytes, computed in 64 bits.
 */
#include "platform/KImageHandler.h"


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
