/*
 * Implements the scene image over a platform KGraphic. Each drawing call first culls against the
 * screen size given at construction. It then either appends to the graphics engine's shared batch,
 * between BeginBatching and EndBatching, or draws straight on the picture. Load, LoadDecoded and
 * CreateImageForDrawing each replace the picture through MakeGraphic, and the shape calls require
 * the last of these. SetBlendFactors also records whether transparent pixels leave what lies under
 * them unchanged.
 */
#include "engine/graphics/OImage.h"

#include "engine/graphics/OGraphicsEngine.h"
#include "engine/main/Logger/ILogger.h"
#include "platform/KBatch.h"
#include "platform/KDuvo.h"
#include "platform/KGraphic.h"

namespace {
// True for a blit with no rotation and no scaling; only then does BlitEx cull with the region's
// unscaled box.
bool IsIdentity(const IImage::sBlitExParameters& parameters) {
    return parameters.Angle == 0.0f && parameters.Zoom == 1.0f && parameters.ScaleX == 1.0f &&
           parameters.ScaleY == 1.0f;
}

// Treats the codes from K_BLEND_ZERO to K_BLEND_ONE_MINUS_SRC_COLOR as one contiguous range.
bool IsBlendFactor(int32_t code) { return code >= K_BLEND_ZERO && code <= K_BLEND_ONE_MINUS_SRC_COLOR; }

// Whether all four values lie below `low` or all lie above `high`.
bool AllOutside(float a, float b, float c, float d, float low, float high) {
    // Example: x values -10, -3, -1 and -20 all lie below 0, so the quad is culled; -5, 10, 20 and
    // 30 are kept.
    return (a < low && b < low && c < low && d < low) || (a > high && b > high && c > high && d > high);
}

// Valid only after OGraphicsEngine::Create has made the batch.
KBatch* SharedBatch() { return OGraphicsEngine::G()->Batch; }
}  // namespace

OImage::OImage(int32_t screenWidth, int32_t screenHeight) : ScreenWidth(screenWidth), ScreenHeight(screenHeight) {}

// A nonzero count is only reported and then dropped; the picture is deleted regardless.
OImage::~OImage() {
    if (GetRefCount() != 0) {
        O_WARNING("RefCount = %u", static_cast<unsigned>(GetRefCount()));
        ForgetRefCount();
    }
    delete Graphic;
}

void OImage::MakeGraphic() {
    // A second Load or CreateImageForDrawing replaces the picture instead of
    // leaking it.
    delete Graphic;
    // A failed createKGraphic ends the program, so the steps after it always have a picture, and
    // every picture made here samples linearly.
    Graphic = KDuvo::createKGraphic();
    if (!Graphic) O_PANIC("KDuvo::createKGraphic Unsuccessful");
    Graphic->setLinearFiltering(true);
}

bool OImage::CreateImageForDrawing() {
    FileName.clear();
    MakeGraphic();
    // This is the flag DrawRect and DrawLine assert on; a later Load does not clear it.
    CreatedWithoutPictureLoading = true;
    return true;
}

bool OImage::Load(const char* fileName) {
    FileName = fileName;
    MakeGraphic();
    if (Graphic->loadPicture(fileName, true, true, false, 0, nullptr)) return true;
    // On failure Graphic is left null while FileName keeps the name, and GetSize then leaves its
    // outputs unchanged.
    delete Graphic;
    Graphic = nullptr;
    return false;
}

bool OImage::LoadDecoded(const char* fileName, KImage* decoded) {
    FileName = fileName;
    MakeGraphic();
    if (Graphic->loadPictureFromImage(fileName, decoded, true, true, false, nullptr)) return true;
    delete Graphic;
    Graphic = nullptr;
    return false;
}

void OImage::GetSize(float& width, float& height) {
    if (!Graphic) return;
    width = Graphic->getWidth();
    height = Graphic->getHeight();
}

// Example: a 64-wide region at x = -64 ends at 0, which is not below 0, so it draws; at x = -65 it
// is skipped. With a width of 800, x = 800 draws and 801 does not.
bool OImage::IsOffScreen(const ORect& source, const OVector2& destination) const {
    const float width = source.BottomRight.x - source.TopLeft.x;
    const float height = source.BottomRight.y - source.TopLeft.y;
    return destination.x + width < 0 || destination.x > ScreenWidth || destination.y + height < 0 ||
           destination.y > ScreenHeight;
}

void OImage::Blit(const ORect& source, const OVector2& destination) {
    if (IsOffScreen(source, destination)) return;
    const ORect& s = source;
    if (BatchingMode)
        SharedBatch()->addRegion(s.TopLeft.x, s.TopLeft.y, s.BottomRight.x, s.BottomRight.y, destination.x,
                                 destination.y, false, false);
    else
        Graphic->blitRegionBlendedF(s.TopLeft.x, s.TopLeft.y, s.BottomRight.x, s.BottomRight.y, destination.x,
                                    destination.y, false, false);
}

void OImage::BlitEx(const ORect& source, const OVector2& destination, const sBlitExParameters& parameters) {
    // A rotated or zoomed region can reach beyond its unscaled box, so culling applies only to the
    // identity transform.
    if (IsIdentity(parameters) && IsOffScreen(source, destination)) return;
    const ORect& s = source;
    const sBlitExParameters& p = parameters;
    // The picture interface turns counter-clockwise, the record clockwise.
    const float angle = -p.Angle;
    if (BatchingMode) {
        // The batch takes only Zoom, with no separate X and Y scale.
        O_ASSERT(parameters.ScaleX == 1.0f && parameters.ScaleY == 1.0f);
        SharedBatch()->addRegionTransformed(s.TopLeft.x, s.TopLeft.y, s.BottomRight.x, s.BottomRight.y,
                                            destination.x, destination.y, angle, p.Zoom, p.Alpha, p.FlipX, p.FlipY,
                                            p.CenterPosDelta.x, p.CenterPosDelta.y);
    } else if (p.ScaleX == 1.0f && p.ScaleY == 1.0f) {
        Graphic->blitRegionBlendedTransformedF(s.TopLeft.x, s.TopLeft.y, s.BottomRight.x, s.BottomRight.y,
                                               destination.x, destination.y, angle, p.Zoom, p.Alpha, p.FlipX,
                                               p.FlipY, p.CenterPosDelta.x, p.CenterPosDelta.y);
    } else {
        // Non-unit scales take the X/Y scaled blit with the same angle, alpha, flips and centre
        // shift; Zoom is not passed on this path.
        Graphic->blitRegionScaledXY(s.TopLeft.x, s.TopLeft.y, s.BottomRight.x, s.BottomRight.y, destination.x,
                                    destination.y, angle, p.ScaleX, p.ScaleY, p.Alpha, p.FlipX, p.FlipY,
                                    p.CenterPosDelta.x, p.CenterPosDelta.y);
    }
}

void OImage::BlitArbitraryQuad(const OVector2& source1, const OVector2& source2, const OVector2& source3,
                               const OVector2& source4, const OVector2& destination1, const OVector2& destination2,
                               const OVector2& destination3, const OVector2& destination4) {
    const OVector2 &s1 = source1, &s2 = source2, &s3 = source3, &s4 = source4;
    const OVector2 &d1 = destination1, &d2 = destination2, &d3 = destination3, &d4 = destination4;
    // Culls only when all four corners lie on one side of the screen; a quad that spans the screen
    // with every corner off it still draws.
    if (AllOutside(d1.x, d2.x, d3.x, d4.x, 0, static_cast<float>(ScreenWidth)) ||
        AllOutside(d1.y, d2.y, d3.y, d4.y, 0, static_cast<float>(ScreenHeight)))
        return;
    if (BatchingMode)
        SharedBatch()->addQuad(s1.x, s1.y, s2.x, s2.y, s3.x, s3.y, s4.x, s4.y, d1.x, d1.y, d2.x, d2.y, d3.x, d3.y,
                               d4.x, d4.y);
    else
        Graphic->blitQuad(s1.x, s1.y, s2.x, s2.y, s3.x, s3.y, s4.x, s4.y, d1.x, d1.y, d2.x, d2.y, d3.x, d3.y, d4.x,
                          d4.y);
}

// A batch of this picture still waiting from the last EndBatching takes the
// new quads into the same draw: nothing drew in between.
void OImage::BeginBatching() {
    O_ASSERT(!BatchingMode);
    if (!SharedBatch()->isCollectingFor(Graphic)) SharedBatch()->beginBatch(Graphic);
    BatchingMode = true;
}

void OImage::EndBatching() {
    O_ASSERT(BatchingMode);
    // The batch is left to be finished later rather than drawn here, so a following BeginBatching
    // on the same picture continues it.
    SharedBatch()->endBatchLater();
    BatchingMode = false;
}

void OImage::SetBlendFactors(int32_t source, int32_t destination) {
    // Example: an out-of-range source with destination K_BLEND_ONE_MINUS_SRC_ALPHA becomes source
    // alpha over one minus source alpha, and KeepsUnderTransparent turns true.
    source = IsBlendFactor(source) ? source : K_BLEND_SRC_ALPHA;
    destination = IsBlendFactor(destination) ? destination : K_BLEND_ONE;
    // With source alpha, a pixel of alpha 0 adds nothing, and a destination factor of ONE or
    // ONE_MINUS_SRC_ALPHA is then 1, so what lies underneath is kept unchanged.
    KeepsUnderTransparent = source == K_BLEND_SRC_ALPHA &&
                            (destination == K_BLEND_ONE || destination == K_BLEND_ONE_MINUS_SRC_ALPHA);
    Graphic->setBlendFactors(source, destination);
}

void OImage::SetBlitColor(const sColor& color) { Graphic->setModulateColor(color.r, color.g, color.b, color.a); }

void OImage::DrawRect(float x1, float y1, float x2, float y2, const sColor& color, float alpha) {
    O_ASSERT(CreatedWithoutPictureLoading);
    // Culls a rectangle wholly left of, right of, above or below the screen; the test reads x1 and
    // y1 as the low corner.
    if (x2 < 0 || x1 > ScreenWidth || y2 < 0 || y1 > ScreenHeight) return;
    if (BatchingMode)
        SharedBatch()->addColoredRect(x1, y1, x2, y2, color.r, color.g, color.b, color.a * alpha);
    else
        Graphic->fillRectangle(x1, y1, x2, y2, color.r, color.g, color.b, color.a * alpha);
}

void OImage::DrawLine(float x1, float y1, float x2, float y2, const sColor& color, float alpha) {
    O_ASSERT(CreatedWithoutPictureLoading);
    // Each endpoint coordinate is passed twice, so AllOutside compares just the two ends.
    if (AllOutside(x1, x2, x1, x2, 0, static_cast<float>(ScreenWidth)) ||
        AllOutside(y1, y2, y1, y2, 0, static_cast<float>(ScreenHeight)))
        return;
    // Lines have no batch path, so drawing one while batching is an error.
    O_ASSERT(!BatchingMode);
    Graphic->drawLineSegment(x1, y1, x2, y2, color.r, color.g, color.b, color.a * alpha);
}
