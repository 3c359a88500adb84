// The per-frame half of the OpenGL window: presentation, transforms and the
// 3-D operations.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/gl/KGLState.h"
#include "platform/image/KImage.h"
#include "platform/input/KTouchEmulator.h"
#include "platform/gl/KWindowGL.h"
#include "platform/input/KWindowInput.h"
#include "platform/os/Window.h"
#include "platform/resource/KMiscTools.h"
#include "platform/resource/KPlatformLog.h"

// Finishes a frame in a fixed order. Queued drawing is flushed and the full-screen mouse mapping
// is refreshed. The cursor, margins and fade are drawn over the game without its transform. Then
// the buffers are swapped and messages pumped. After that the frame may wait to come to the front,
// the touch emulator advances, and the frame time is paced and recorded. A pending full-screen
// switch runs last.
void KWindowGL::flipBackBuffer(bool waitWhileInactive) {
    KGLState::flush();
    if (fullScreen) {
        // The cursor position is read before the mapping changes so that, when the mapping does
        // change, the cursor can be put back at the same coordinates.
        const int cursorX = KWindowInput::getCursorX();
        const int cursorY = KWindowInput::getCursorY();
        const KGLLayout::CursorArea area = Layout.cursorArea();
        const bool changed = KWindowInput::setMouseMapping(area.offsetX, area.offsetY, area.scaleX, area.scaleY);
        os::ClipCursor(Window.Handle(), &area.rect);
        if (changed) KWindowInput::warpMouse(cursorX, cursorY);
    }
    // The game's clip region is dropped so the overlays are not cut by it; setClipRegion(false)
    // returns the scissor to the whole game area.
    if (ClipEnabled) setClipRegion(false, 0, 0, 0, 0);
    if (SoftwareCursor && !systemCursorShown && os::IsForegroundWindow(Window.Handle()))
        KWindowInput::drawSoftwareCursor();
    resetViewTransform();
    if (Layout.mapped) drawMargins();
    // FadeLevel 1 draws nothing. Below it, a black rectangle reaching one unit past every edge of
    // the game area darkens the frame: FadeLevel 0.25 gives alpha 0.75.
    if (FadeLevel < 1)
        KGLState::fillRect(-1, -1, static_cast<float>(Layout.gameWidth + 1), static_cast<float>(Layout.gameHeight + 1),
                           0, 0, 0, 1 - FadeLevel);

    KGLState::flush();
    Window.Swap();
    KGLState::endFrame();
    pumpMessages();

    // skipNextWait lets exactly one flip go by without waiting, then is cleared.
    if (waitWhileInactive) {
        if (skipNextWait)
            skipNextWait = false;
        else
            waitUntilInFront();
    }

    uint32_t now = KMiscTools::getMilliseconds();
    // Without a previous frame no time has passed for the touch emulator.
    if (touchEmulation && eventCallback != nullptr)
        KTouchEmulator::tick(Timing.lastFrameTime == -1 ? 0 : Timing.since(now), eventCallback);
    now = Timing.pace(now);
    Timing.record(now);

    // Cleared first: the switch flips too, and a switch that fails must not
    // try again from inside its own flip.
    if (ReenterFullScreen) {
        ReenterFullScreen = false;
        toggleFullScreen(true);
    }
}

// Waits with no timeout for messages while the window is behind another one, and resets the frame
// timing after every wake-up.
void KWindowGL::waitUntilInFront() {
    // A close request ends the wait: the game must see its quit flag without
    // first being brought to the front.
    while (Window.Exists() && !quitFlag && !os::IsForegroundWindow(Window.Handle())) {
        os::WaitAndPumpMessages(Window.Handle(), -1);
        resetFrameTiming();
    }
}

// Edge strips over the half pixel the scaling leaves at the right and
// bottom, and black bars over the margins around an offset game area.
void KWindowGL::drawMargins() {
    // fillRect takes two corners. With gameWidth 800 the right strip spans x 799.5 to 802 over the
    // full height, and the bottom strip does the same at gameHeight.
    const float gw = static_cast<float>(Layout.gameWidth), gh = static_cast<float>(Layout.gameHeight);
    KGLState::fillRect(gw - 0.5f, -1, gw + 2, gh + 1, 0, 0, 0, 1);
    KGLState::fillRect(-1, gh - 0.5f, gw + 1, gh + 2, 0, 0, 0, 1);
    if (Layout.offsetX <= 0 && Layout.offsetY <= 0) return;

    // The bars lie outside the game viewport and scissor, so both are widened to the whole display
    // mode, in window pixels with the origin at the bottom left.
    glViewport(0, 0, Layout.modeWidth, Layout.modeHeight);
    glDisable(GL_SCISSOR_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, Layout.modeWidth, 0, Layout.modeHeight, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    KGLState::flipHeight = static_cast<float>(Layout.modeHeight);
    const float ox = static_cast<float>(Layout.offsetX), oy = static_cast<float>(Layout.offsetY);
    const float aw = static_cast<float>(Layout.actualWidth), ah = static_cast<float>(Layout.actualHeight);
    // An offsetX below 1 means the area spans the full width, so the bars go above and below. A
    // 1920x1200 mode with a 1920x1080 area and offsetY 60 gets bars from y -1 to 60 and from 1140
    // to 1201.
    if (Layout.offsetX < 1) {
        KGLState::fillRect(-1, -1, aw + 1, oy, 0, 0, 0, 1);
        KGLState::fillRect(-1, oy + ah, aw + 1, ah + 2 * oy + 1, 0, 0, 0, 1);
    } else {
        KGLState::fillRect(-1, -1, ox, ah + 1, 0, 0, 0, 1);
        KGLState::fillRect(ox + aw, -1, aw + 2 * ox + 1, ah + 1, 0, 0, 0, 1);
    }
    setGameViewport();
    setScissorOnGameArea();
    resetViewTransform();
    KGLState::flipHeight = gh;
}

// Replaces both matrices. A render target gets a y-down projection, with rotation and zoom about
// the game area's centre, shifted by the target height minus the game height. The window gets a
// y-up projection: it pans by dx, dy, then rotates by angle degrees and zooms about the centre of
// the current size.
void KWindowGL::setViewTransform(float dx, float dy, float angle, float zoom, bool clear) {
    KGLState::flush();
    if (ClipEnabled) setClipRegion(false, 0, 0, 0, 0);
    const int w = CurrentWidth, h = CurrentHeight;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (RenderingToTarget)
        glOrtho(0, w, h, 0, -100, 100);
    else
        glOrtho(0, w, 0, h, -100, 100);
    if (clear) {
        glClearColor(ClearColor[0], ClearColor[1], ClearColor[2], ClearColor[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (RenderingToTarget) {
        const float gw = static_cast<float>(Layout.gameWidth), gh = static_cast<float>(Layout.gameHeight);
        glTranslatef(0, static_cast<float>(h) - gh, 0);
        glTranslatef(dx, dy, 0);
        glTranslatef(gw / 2, gh / 2, 0);
        glRotatef(angle, 0, 0, 1);
        glScalef(zoom, zoom, 1);
        glTranslatef(-gw / 2, -gh / 2, 0);
        glTranslatef(0, gh, 0);
    } else {
        // The pivot uses integer halves: a width of 801 turns about x 400.
        glTranslatef(dx + static_cast<float>(w / 2), dy + static_cast<float>(h / 2), 0);
        glRotatef(angle, 0, 0, 1);
        glScalef(zoom, zoom, 1);
        glTranslatef(-static_cast<float>(w / 2), -static_cast<float>(h / 2), 0);
    }
}

// Turning off restores the game-area scissor, or none inside a render target, and does nothing
// when already off. Turning on clamps the corners to the current size and truncates them. Inside a
// render target they go to glScissor as they are. Otherwise they are scaled to the actual size,
// moved by the layout offset and flipped, since glScissor counts from the bottom.
void KWindowGL::setClipRegion(bool enable, float x1, float y1, float x2, float y2) {
    KGLState::flush();
    if (!enable) {
        if (!ClipEnabled) return;
        // The game area's scissor is in window pixels; a render target is
        // drawn unclipped, as it was begun.
        if (Layout.mapped && !RenderingToTarget)
            setScissorOnGameArea();
        else
            glDisable(GL_SCISSOR_TEST);
        ClipEnabled = false;
        return;
    }
    if (CurrentWidth <= 0 || CurrentHeight <= 0) return;  // nothing open to clip
    const float cw = static_cast<float>(CurrentWidth), ch = static_cast<float>(CurrentHeight);
    const int left = static_cast<int>(std::clamp(x1, 0.0f, cw));
    const int right = static_cast<int>(std::clamp(x2, 0.0f, cw));
    const int top = static_cast<int>(std::clamp(y1, 0.0f, ch));
    const int bottom = static_cast<int>(std::clamp(y2, 0.0f, ch));
    if (RenderingToTarget) {
        glScissor(left, top, right - left, bottom - top);
    } else {
        const int aw = Layout.actualWidth, ah = Layout.actualHeight;
        // Current 800x600 on an actual 1600x1200 area at offset 0: left 100 gives sl 200, and top
        // 0 with bottom 600 gives sb 0 and st 1200.
        const int sl = Layout.offsetX + left * aw / CurrentWidth;
        const int sr = Layout.offsetX + right * aw / CurrentWidth;
        const int sb = Layout.offsetY + ah - bottom * ah / CurrentHeight;
        const int st = Layout.offsetY + ah - top * ah / CurrentHeight;
        glScissor(sl, sb, sr - sl, st - sb);
    }
    glEnable(GL_SCISSOR_TEST);
    ClipEnabled = true;
}

// Loads m as the model-view between shifts of flipHeight, so m acts about y = flipHeight. Inside a
// render target everything first moves up by its height. Any view transform from setViewTransform
// is replaced.
void KWindowGL::setWorldMatrix(const float m[16]) {
    KGLState::flush();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (RenderingToTarget) glTranslatef(0, static_cast<float>(CurrentHeight), 0);
    glTranslatef(0, KGLState::flipHeight, 0);
    glMultMatrixf(m);
    glTranslatef(0, -KGLState::flipHeight, 0);
}

// cullMode 0 turns culling off, 2 makes counter-clockwise faces the front, and any other value
// makes clockwise faces the front. The scissor is switched off without changing ClipEnabled.
void KWindowGL::begin3D(bool clearDepth, bool depthWrite, int cullMode) {
    KGLState::flush();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    if (cullMode == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glFrontFace(cullMode == 2 ? GL_CCW : GL_CW);
    }
    if (clearDepth) {
        glClearDepth(1);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

// Kinds 0 and 1 store the projection or the view and load projection times view into the GL
// projection. Either one can then change alone, and the model-view holds only the kind 2 matrix.
// Other kinds do nothing.
void KWindowGL::set3DMatrix(int kind, const float m[16]) {
    KGLState::flush();
    if (kind == 0 || kind == 1) {
        std::copy(m, m + 16, kind == 0 ? ProjectionMatrix : ViewMatrix);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(ProjectionMatrix);
        glMultMatrixf(ViewMatrix);
        glMatrixMode(GL_MODELVIEW);
    } else if (kind == 2) {
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(m);
    }
}

void KWindowGL::setAmbientLight(float r, float g, float b, float a) {
    KGLState::flush();
    const GLfloat color[4] = {r, g, b, a};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, color);
}

// index counts from GL_LIGHT0, and a null light switches that light off. Kind 1 sends its
// direction with w 0; every other kind is positional with w 1. Front materials are set to white so
// the light's own diffuse colour shows, and lighting as a whole is switched on.
void KWindowGL::setLight(int index, const KLight* light) {
    KGLState::flush();
    const GLenum id = GL_LIGHT0 + static_cast<GLenum>(index);
    if (light == nullptr) {
        glDisable(id);
        return;
    }
    const GLfloat black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
    const GLfloat diffuse[4] = {light->diffuseR, light->diffuseG, light->diffuseB, light->diffuseA};
    glLightfv(id, GL_AMBIENT, black);
    glLightfv(id, GL_DIFFUSE, diffuse);
    glLightfv(id, GL_SPECULAR, white);
    const GLfloat position[4] = {light->kind == 1 ? light->directionX : light->positionX,
                                 light->kind == 1 ? light->directionY : light->positionY,
                                 light->kind == 1 ? light->directionZ : light->positionZ,
                                 light->kind == 1 ? 0.0f : 1.0f};
    // The position is taken through the current model-view: use none.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glLightfv(id, GL_POSITION, position);
    glPopMatrix();
    glLightf(id, GL_CONSTANT_ATTENUATION, light->constantAttenuation);
    glLightf(id, GL_LINEAR_ATTENUATION, light->linearAttenuation);
    glLightf(id, GL_QUADRATIC_ATTENUATION, light->quadraticAttenuation);
    glMaterialfv(GL_FRONT, GL_AMBIENT, white);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
    glEnable(id);
    glEnable(GL_LIGHTING);
}

void KWindowGL::setMaterialColor(float r, float g, float b, float a) {
    KGLState::flush();
    const GLfloat color[4] = {r, g, b, a};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, color);
}

void KWindowGL::end3D() {
    KGLState::flush();
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    const GLfloat black[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
}

// Reads the game area from the back buffer and makes it top down and opaque. It then scales to
// width x height, using the game size when either is 0, and writes the encoded file. It returns
// false on a failed allocation, encoding, open, write or close.
bool KWindowGL::saveBackBuffer(const char* file, int format, int width, int height) {
    if (width == 0 || height == 0) {
        width = Layout.gameWidth;
        height = Layout.gameHeight;
    }
    KGLState::flush();
    const int aw = Layout.actualWidth, ah = Layout.actualHeight;
    std::vector<uint8_t> rgb(static_cast<size_t>(aw) * static_cast<size_t>(ah) * 3);
    // Rows are packed with no padding to match the buffer: at width 1366 a row is 4098 bytes,
    // which 4-byte alignment would pad to 4100.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(Layout.offsetX, Layout.offsetY, aw, ah, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());

    KImage image;
    image.pixels = KImage::allocatePixels(aw, ah);
    if (image.pixels == nullptr) return false;
    image.width = aw;
    image.height = ah;
    image.alpha = false;
    // OpenGL reads rows bottom up; pictures keep them top down.
    for (int y = 0; y < ah; ++y) {
        const uint8_t* src = rgb.data() + static_cast<size_t>(ah - 1 - y) * aw * 3;
        uint32_t* dst = image.pixels + static_cast<size_t>(y) * aw;
        for (int x = 0; x < aw; ++x, src += 3)
            dst[x] = src[0] | (src[1] << 8) | (src[2] << 16) | 0xFF000000u;
    }
    KImage::resample(&image, width, height);

    uint8_t* encoded = nullptr;
    int32_t size = 0;
    if (!KImage::encodeToMemory(format, &encoded, &size, &image)) {
        platformLog("OpenGL: failed to encode image in format %d for saveBackBuffer", format);
        return false;
    }
    // A screenshot that cannot be written is a failure, not a success.
    FILE* f = std::fopen(file, "wb");
    // written needs every byte to go out; closing is checked too because buffered data can fail
    // only there.
    const bool written = f != nullptr && std::fwrite(encoded, 1, static_cast<size_t>(size), f) == static_cast<size_t>(size);
    const bool closed = f != nullptr && std::fclose(f) == 0;
    delete[] encoded;
    if (!written || !closed) {
        platformLog("OpenGL: failed to write '%s' for saveBackBuffer", file ? file : "");
        return false;
    }
    return true;
}
