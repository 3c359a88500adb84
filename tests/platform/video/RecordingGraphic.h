#pragma once

#include <cstdint>
#include <vector>

#include "platform/KGraphic.h"

namespace testsupport {

// A picture that only remembers what was uploaded into it: a copy of every
// array given to makePictureFromArray, with its size, and the filtering.
class RecordingGraphic : public KGraphic {
public:
    // One entry per makePictureFromArray call, in call order; pixels holds width*height values
    // copied at call time, so later changes to the caller's buffer do not show here.
    struct Upload {
        std::vector<uint32_t> pixels;
        int width;
        int height;
    };
    // Grows with every frame and is never trimmed: each upload adds a full copy, so a 64x16 frame
    // adds 1024 values.
    std::vector<Upload> uploads;
    // Stays false until setLinearFiltering is called; only the latest value is kept.
    bool linearFiltering = false;

    // trueColor, alpha, split and splices are ignored and the call always succeeds. The size is
    // multiplied in size_t for the copy, and a zero width or height records an empty upload.
    bool makePictureFromArray(const uint32_t* pixels, int width, int height, bool trueColor, bool alpha, bool split,
                              const KSplice* splices) override {
        uploads.push_back({std::vector<uint32_t>(pixels, pixels + static_cast<size_t>(width) * height), width, height});
        return true;
    }
    void setLinearFiltering(bool linear) override { linearFiltering = linear; }

    // Nothing else is used by the player.
    void setColorKey(bool, int, int, int) override {}
    void setPreferOneBitAlpha(bool) override {}
    void setMipmapping(bool) override {}
    // Loading from a file, from memory or with a mask always fails.
    bool loadPicture(const char*, bool, bool, bool, int, const KSplice*) override { return false; }
    bool loadPictureFromPtr(const char*, const void*, int, bool, bool, bool, int, const KSplice*) override {
        return false;
    }
    bool loadPictureWithMask(const char*, const char*, bool, bool, int, const KSplice*) override { return false; }
    bool loadPictureWithMaskFromPtr(const char*, const void*, int, const char*, const void*, int, bool, bool, int,
                                    const KSplice*) override {
        return false;
    }
    void reloadPicture() override {}
    void freePicture() override {}
    // No render target can be made, yet wasTargetLost still reports false.
    bool createRenderTarget(int, int, int, bool, bool) override { return false; }
    void requestTargetClear() override {}
    void beginRenderToTarget() override {}
    void endRenderToTarget() override {}
    bool wasTargetLost() override { return false; }
    bool grabBackBuffer(KGrabPixelCallback, bool, const KSplice*) override { return false; }
    // Sizes stay 0 even after an upload; the uploaded size is only found through uploads.
    float getWidth() override { return 0; }
    float getHeight() override { return 0; }
    float getTextureWidth() override { return 0; }
    float getTextureHeight() override { return 0; }
    // Blend, colour and drawing calls are accepted and dropped, leaving nothing to assert on.
    void setBlendMode(int) override {}
    void setBlendFactors(int, int) override {}
    void setTextureWrap(int) override {}
    void setModulateColor(float, float, float, float) override {}
    void drawPoint(float, float, float, float, float, float) override {}
    void drawLineSegment(float, float, float, float, float, float, float, float) override {}
    void fillRectangle(float, float, float, float, float, float, float, float) override {}
    void fillQuad(float, float, float, float, float, float, float, float, float, float, float, float) override {}
    void blitRegion(float, float, float, float, int, int, bool, bool) override {}
    void blitRegionTransformed(float, float, float, float, int, int, float, float, bool, bool, float, float) override {}
    void blitRegionBlended(float, float, float, float, int, int, bool, bool) override {}
    void blitRegionBlendedTransformed(float, float, float, float, int, int, float, float, float, bool, bool, float,
                                      float) override {}
    void blitQuad(float, float, float, float, float, float, float, float, float, float, float, float, float, float,
                  float, float) override {}
    void blitRegionStretched(float, float, float, float, float, float, float, float, float, float, bool, bool, float,
                             float) override {}
    void blitRegionF(float, float, float, float, float, float, bool, bool) override {}
    void blitRegionTransformedF(float, float, float, float, float, float, float, float, bool, bool, float,
                                float) override {}
    void blitRegionBlendedF(float, float, float, float, float, float, bool, bool) override {}
    void blitRegionBlendedTransformedF(float, float, float, float, float, float, float, float, float, bool, bool, float,
                                       float) override {}
    void blitRegionScaledXY(float, float, float, float, float, float, float, float, float, float, bool, bool, float,
                            float) override {}
    void blitRegionMasked(float, float, float, float, KGraphic*, float, float, float, float, float, float, float, float,
                          bool, bool) override {}
    // Saving always fails and both texture-coordinate divisors are 0.
    bool savePicture(const char*, int) override { return false; }
    float getTexCoordDivisorU() override { return 0; }
    float getTexCoordDivisorV() override { return 0; }
    // Reports the picture as not spliced; the spliced blits below draw nothing either.
    bool isSpliced() override { return false; }
    void blitSplicedTransformedInt(float, float, float, float, int, int, float, float, bool, bool, float,
                                   float) override {}
    void blitSplicedBlendedTransformedInt(float, float, float, float, int, int, float, float, float, bool, bool, float,
                                          float) override {}
    void blitSplicedTransformed(float, float, float, float, float, float, float, float, bool, bool, float,
                                float) override {}
    void blitSplicedBlendedTransformed(float, float, float, float, float, float, float, float, float, bool, bool, float,
                                       float) override {}
};

}  // namespace testsupport
