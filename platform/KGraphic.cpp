/*
 * Holds the renderer-independent parts of pictures: a fallback for loading from already decoded
 * pixels, and the checks that turn blend and wrap codes into factors and wraps the renderers
 * accept.
 */
#include "platform/KGraphic.h"

#include "platform/image/KImage.h"

bool KGraphic::loadPictureFromImage(const char* file, KImage* decoded, bool trueColor, bool alpha, bool split,
                                    const KSplice* splices) {
    // The decoded pixels are freed rather than used, so `decoded` ends empty as promised; the file
    // is then read again at stage 0.
    KImage::freePixels(decoded);
    return loadPicture(file, trueColor, alpha, split, 0, splices);
}

bool KBlendModeFactors(int mode, int32_t* source, int32_t* destination) {
    static const int32_t kFactors[][2] = {
        {K_BLEND_SRC_ALPHA, K_BLEND_ONE},
        {K_BLEND_SRC_ALPHA, K_BLEND_ONE_MINUS_SRC_ALPHA},
        {K_BLEND_ONE, K_BLEND_ONE_MINUS_SRC_ALPHA},
        {K_BLEND_ZERO, K_BLEND_ONE_MINUS_SRC_ALPHA},
        {K_BLEND_SRC_ALPHA, K_BLEND_ONE},
        {K_BLEND_ZERO, K_BLEND_SRC_COLOR},
    };
    // Bounds check against the table's six rows. For example, mode 5 gives zero and source colour,
    // while mode 6 or -1 returns false.
    if (mode < 0 || mode >= static_cast<int>(sizeof(kFactors) / sizeof(kFactors[0]))) return false;
    *source = kFactors[mode][0];
    *destination = kFactors[mode][1];
    return true;
}

int32_t KBlendSourceFactor(int code) {
    // Codes 0 to 10 pass through unchanged; anything else falls back.
    return code >= K_BLEND_ZERO && code <= K_BLEND_ONE_MINUS_SRC_COLOR ? code : K_BLEND_SRC_ALPHA;
}

int32_t KBlendDestinationFactor(int code) {
    return code >= K_BLEND_ZERO && code <= K_BLEND_ONE_MINUS_SRC_COLOR ? code : K_BLEND_ONE;
}

bool KIsTextureWrap(int code) { return code >= K_WRAP_CLAMP && code <= K_WRAP_MIRRORED_REPEAT; }
