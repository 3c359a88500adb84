/*
 * Implements the recording fakes for pictures, batches, windows and the window system. Each
 * recorded method formats its name and arguments through Text into its object's calls vector, and
 * otherwise answers a constant or stores a field. loadPicture's answer depends on three static
 * switches shared by every FakeGraphic. The window system hands out cursor handles that are their
 * creation numbers, and it installs itself into the OS layer for its lifetime.
 */
#include "tests/support/FakePlatform.h"

#include <cstdarg>
#include <cstdio>

#include "engine/graphics/OPictureFile.h"
#include "platform/image/KImage.h"
#include "platform/resource/KResource.h"

namespace testsupport {

namespace {
// The format attribute lets the compiler check each call's arguments against its printf format
// string.
std::string Text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Text(const char* format, ...) {
    // vsnprintf cuts output longer than 255 characters and always terminates the buffer, so long
    // calls are logged truncated.
    char buffer[256];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}
}  // namespace

// These statics are shared by every FakeGraphic. A value a test sets stays in force for later
// instances until the test sets it back.
int FakeGraphic::liveCount = 0;
bool FakeGraphic::loadPictureFails = false;
bool FakeGraphic::missingFilesFail = false;
bool FakeGraphic::decodeFiles = false;

FakeGraphic::FakeGraphic() { ++liveCount; }
FakeGraphic::~FakeGraphic() { --liveCount; }

// The data itself is neither copied nor read; only its size and the flags are logged.
bool FakeGraphic::loadPictureFromPtr(const char* name, const void*, int size, bool trueColor, bool alpha, bool split,
                                     int stage, const KSplice* splices) {
    // Bools print through %d as 0 or 1. A 100-byte load with trueColor and alpha set logs
    // "loadPictureFromPtr a.png 100 1 1 0 0 null".
    calls.push_back(Text("loadPictureFromPtr %s %d %d %d %d %d %s", name, size, trueColor, alpha, split, stage,
                         splices ? "splices" : "null"));
    return true;
}

bool FakeGraphic::loadPicture(const char* file, bool trueColor, bool alpha, bool split, int stage,
                              const KSplice* splices) {
    calls.push_back(Text("loadPicture %s %d %d %d %d %s", file, trueColor, alpha, split, stage,
                         splices ? "splices" : "null"));
    // Checks run in order: loadPictureFails decides before decodeFiles, which decides before
    // missingFilesFail. The call is logged in every case.
    if (loadPictureFails) return false;
    if (decodeFiles) {
        KImage decoded;
        // Only whether the file decodes matters; the decoded image is not kept.
        return DecodePictureFile(file, &decoded);
    }
    if (!missingFilesFail) return true;
    KResource resource;
    // The file counts as present when open returns 0.
    return resource.open(file) == 0;
}

bool FakeGraphic::loadPictureFromImage(const char* file, KImage* decoded, bool, bool, bool, const KSplice*) {
    // A null pixel array logs the first pixel as 00000000; otherwise the first pixel prints as
    // eight hex digits.
    calls.push_back(Text("loadPictureFromImage %s %dx%d %08x", file, decoded->width, decoded->height,
                         decoded->pixels ? decoded->pixels[0] : 0u));
    // The call takes the pixels over, so they are freed here.
    KImage::freePixels(decoded);
    return true;
}

bool FakeGraphic::makePictureFromArray(const uint32_t* pixels, int width, int height, bool trueColor, bool alpha,
                                       bool split, const KSplice*) {
    // Keeps only the pointer, not a copy, so madeFrom is valid only as long as the caller's array
    // lives.
    madeFrom = pixels;
    // Overwritten by each call. A 64 x 48 true-colour picture with alpha and no split leaves "64
    // 48 1 1 0".
    made = Text("%d %d %d %d %d", width, height, trueColor, alpha, split);
    return true;
}

void FakeGraphic::setLinearFiltering(bool linear) { calls.push_back(Text("setLinearFiltering %d", linear)); }

void FakeGraphic::blitRegionBlended(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX,
                                    bool flipY) {
    calls.push_back(Text("blitRegionBlended %g %g %g %g %d %d %d %d", sx1, sy1, sx2, sy2, dx, dy, flipX, flipY));
}

void FakeGraphic::blitRegionStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                                      float dy2, float opacity, float angle, bool flipX, bool flipY, float centreX,
                                      float centreY) {
    calls.push_back(Text("blitRegionStretched %g %g %g %g %g %g %g %g %g %g %d %d %g %g", sx1, sy1, sx2, sy2, dx1, dy1,
                         dx2, dy2, opacity, angle, flipX, flipY, centreX, centreY));
}

void FakeGraphic::setBlendFactors(int source, int destination) {
    calls.push_back(Text("setBlendFactors %d %d", source, destination));
}

void FakeGraphic::setModulateColor(float r, float g, float b, float a) {
    calls.push_back(Text("setModulateColor %g %g %g %g", r, g, b, a));
}

void FakeGraphic::drawLineSegment(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    calls.push_back(Text("drawLineSegment %g %g %g %g %g %g %g %g", x1, y1, x2, y2, r, g, b, a));
}

void FakeGraphic::fillRectangle(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    calls.push_back(Text("fillRectangle %g %g %g %g %g %g %g %g", x1, y1, x2, y2, r, g, b, a));
}

void FakeGraphic::blitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                           float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) {
    calls.push_back(Text("blitQuad %g %g %g %g %g %g %g %g %g %g %g %g %g %g %g %g", sx1, sy1, sx2, sy2, sx3, sy3, sx4,
                         sy4, dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4));
}

void FakeGraphic::blitRegionBlendedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                                     bool flipY) {
    calls.push_back(Text("blitRegionBlendedF %g %g %g %g %g %g %d %d", sx1, sy1, sx2, sy2, dx, dy, flipX, flipY));
}

void FakeGraphic::blitRegionBlendedTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                                float angle, float zoom, float opacity, bool flipX, bool flipY,
                                                float centreX, float centreY) {
    calls.push_back(Text("blitRegionBlendedTransformedF %g %g %g %g %g %g %g %g %g %d %d %g %g", sx1, sy1, sx2, sy2,
                         dx, dy, angle, zoom, opacity, flipX, flipY, centreX, centreY));
}

void FakeGraphic::blitRegionScaledXY(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                     float zoomX, float zoomY, float opacity, bool flipX, bool flipY, float centreX,
                                     float centreY) {
    calls.push_back(Text("blitRegionScaledXY %g %g %g %g %g %g %g %g %g %g %d %d %g %g", sx1, sy1, sx2, sy2, dx, dy,
                         angle, zoomX, zoomY, opacity, flipX, flipY, centreX, centreY));
}

void FakeBatch::allocateQuads(int quads) { calls.push_back(Text("allocateQuads %d", quads)); }

bool FakeBatch::allocateVertices(int count, int kind) {
    calls.push_back(Text("allocateVertices %d %d", count, kind));
    // Accepts only kinds from DYNTL through STAT3D; the attempt is logged either way.
    return kind >= DYNTL && kind <= STAT3D;
}

void FakeBatch::beginBatch(KGraphic* graphic) {
    // bound still holds this picture after endBatch, until the next beginBatch.
    bound = graphic;
    calls.push_back("beginBatch");
}

void FakeBatch::endBatch() { calls.push_back("endBatch"); }

void FakeBatch::addColoredRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    calls.push_back(Text("addColoredRect %g %g %g %g %g %g %g %g", x1, y1, x2, y2, r, g, b, a));
}

void FakeBatch::addRegion(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) {
    calls.push_back(Text("addRegion %g %g %g %g %g %g %d %d", sx1, sy1, sx2, sy2, dx, dy, flipX, flipY));
}

void FakeBatch::addRegionTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                     float zoom, float opacity, bool flipX, bool flipY, float centreX,
                                     float centreY) {
    calls.push_back(Text("addRegionTransformed %g %g %g %g %g %g %g %g %g %d %d %g %g", sx1, sy1, sx2, sy2, dx, dy,
                         angle, zoom, opacity, flipX, flipY, centreX, centreY));
}

void FakeBatch::addQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                        float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) {
    calls.push_back(Text("addQuad %g %g %g %g %g %g %g %g %g %g %g %g %g %g %g %g", sx1, sy1, sx2, sy2, sx3, sy3, sx4,
                         sy4, dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4));
}

// The destructor installs null rather than any earlier window system, so nested FakeWindowSystems
// do not restore each other.
FakeWindowSystem::FakeWindowSystem() { os::SetWindowSystem(this); }
FakeWindowSystem::~FakeWindowSystem() { os::SetWindowSystem(nullptr); }

os::CursorHandle FakeWindowSystem::createCursor(const os::CursorAnimation& animation) {
    // A failing create leaves created, liveCursors and calls untouched.
    if (cursorsFail) return nullptr;
    created.push_back(animation);
    // Numbering starts at 1 because the count is read after the push, so a handle is never null.
    // The third cursor becomes handle 3.
    const int number = static_cast<int>(created.size());
    liveCursors.insert(number);
    calls.push_back(Text("createCursor #%d images=%d steps=%d", number, static_cast<int>(animation.images.size()),
                         static_cast<int>(animation.steps.size())));
    // The handle is the number itself cast to a pointer; CursorNumber casts it back.
    return reinterpret_cast<os::CursorHandle>(static_cast<uintptr_t>(number));
}

void FakeWindowSystem::setCursor(os::CursorHandle cursor, uint32_t) {
    // A null cursor sets shownCursor to 0 and logs "setCursor none".
    shownCursor = CursorNumber(cursor);
    calls.push_back(cursor ? Text("setCursor #%d", shownCursor) : std::string("setCursor none"));
}

void FakeWindowSystem::destroyCursor(os::CursorHandle cursor) {
    // Destroying null logs nothing.
    if (!cursor) return;
    // Erasing an unknown or already destroyed number leaves liveCursors as it was, but the call is
    // still logged.
    liveCursors.erase(CursorNumber(cursor));
    calls.push_back(Text("destroyCursor #%d", CursorNumber(cursor)));
}

void FakeWindow::setAspectCorrection(bool correct) { calls.push_back(Text("setAspectCorrection %d", correct)); }

bool FakeWindow::openGameWindow(int width, int height, int depth, bool windowed, const char* title, int reserved) {
    calls.push_back(Text("openGameWindow %d %d %d %d %s %d", width, height, depth, windowed, title, reserved));
    // Logs the request, then answers whatever opens holds.
    return opens;
}

bool FakeWindow::toggleFullScreen(bool fullScreen) {
    // this-> picks the member over the parameter of the same name. Switching mode always reports
    // success.
    this->fullScreen = fullScreen;
    calls.push_back(Text("toggleFullScreen %d", fullScreen));
    return true;
}

void FakeWindow::setViewTransform(float dx, float dy, float angle, float zoom, bool clear) {
    calls.push_back(Text("setViewTransform %g %g %g %g %d", dx, dy, angle, zoom, clear));
}

// The coordinates are logged even when enable is false.
void FakeWindow::setClipRegion(bool enable, float x1, float y1, float x2, float y2) {
    calls.push_back(Text("setClipRegion %d %g %g %g %g", enable, x1, y1, x2, y2));
}

void FakeWindow::flipBackBuffer(bool waitWhileInactive) {
    calls.push_back(Text("flipBackBuffer %d", waitWhileInactive));
}

}  // namespace testsupport
