// Render targets, back-buffer grabs and saving a picture to a file.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <vector>

#include "platform/gl/KGLCaps.h"
#include "platform/gl/KGLState.h"
#include "platform/gl/KGraphicGL.h"
#include "platform/gl/KWindowGL.h"
#include "platform/resource/KPlatformLog.h"

namespace {

// Depth of the target stack; slot 0 is the target being drawn into.
constexpr int kStackDepth = 4;

// Resets the draw cache for a new drawing surface; unlike a new context,
// the open targets stay on the stack.
void ResetCacheKeepingTargets(KWindowGL* window, float flipHeight) {
    KGraphic* open[kStackDepth];
    for (int i = 0; i < kStackDepth; ++i) open[i] = KGLState::targetStack[i];
    KGLState::reset(window);
    for (int i = 0; i < kStackDepth; ++i) KGLState::targetStack[i] = open[i];
    // Set after the reset: 0 inside a target, the game height on the window.
    KGLState::flipHeight = flipHeight;
}

void PopTarget() {
    // Removes slot 0 by moving the rest up; the last slot becomes empty.
    for (int i = 0; i < kStackDepth - 1; ++i) KGLState::targetStack[i] = KGLState::targetStack[i + 1];
    KGLState::targetStack[kStackDepth - 1] = nullptr;
}

GLuint BoundFramebuffer() {
    GLint bound = 0;
    // The current framebuffer binding, so that callers can restore it.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    return static_cast<GLuint>(bound);
}

}  // namespace

bool KGraphicGL::createRenderTarget(int width, int height, int, bool alpha, bool depth) {
    KWindowGL* window = KGLState::window;
    // Fails without a window, without render-target support, or for a size that is not positive.
    if (window == nullptr || !window->caps().renderTargets || width <= 0 || height <= 0) return false;
    // The old picture is freed first, so a failed creation leaves the picture empty.
    freePicture();
    KGLState::flush();
    const KGLProcs& gl = gKGLProcs;

    // The texture's size is kept in the tile, and Width and Height below keep the requested size
    // apart from it.
    const TextureSize size = spliceTextureSize(width, height, window->caps().rectangleTextures);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(size.target, texture);
    const GLint format = alpha ? GL_RGBA : GL_RGB;
    // Allocated without data; the internal format follows the alpha flag.
    glTexImage2D(size.target, 0, format, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    Tile& t = Tiles[0];
    t.texture = static_cast<int32_t>(texture);
    t.format = format;
    t.width = static_cast<float>(size.width);
    t.height = static_cast<float>(size.height);
    t.target = size.target;
    applySampling(t);
    // Unbinds through the cache and marks sampling dirty, so the next bindTexture applies it
    // again.
    KGLState::unbindTexture();
    t.filterDirty = t.wrapDirty = true;

    // The surface the target draws into; the texture receives the drawing.
    const GLuint previous = BoundFramebuffer();
    GLuint framebuffer = 0;
    gl.genFramebuffers(1, &framebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER_EXT, framebuffer);
    gl.framebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, size.target, texture, 0);
    GLuint depthBuffer = 0;
    if (depth) {
        gl.genRenderbuffers(1, &depthBuffer);
        gl.bindRenderbuffer(GL_RENDERBUFFER_EXT, depthBuffer);
        gl.renderbufferStorage(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT16, size.width, size.height);
        gl.framebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depthBuffer);
    }
    // Completeness is checked while the new framebuffer is still bound.
    const bool complete = gl.checkFramebufferStatus(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
    gl.bindFramebuffer(GL_FRAMEBUFFER_EXT, previous);
    // The handles are stored before the check so that freePicture deletes them on failure.
    Framebuffer = framebuffer;
    DepthBuffer = depthBuffer;
    if (!complete) {
        platformLog("OpenGL: wglCreatePbufferARB ERROR");
        freePicture();
        return false;
    }

    Width = static_cast<float>(width);
    Height = static_cast<float>(height);
    // One tile and no splices, so the single-texture drawing paths are used.
    TileCount = 1;
    SpliceCount = 0;
    Splices[0] = KSplice{};
    // The first begin clears the new texture.
    ClearAtNextBegin = true;
    return true;
}

void KGraphicGL::beginRenderToTarget() {
    KWindowGL* window = KGLState::window;
    // Does nothing for a picture that is not a render target.
    if (Framebuffer == 0 || window == nullptr) return;
    // What was drawn so far belongs to the surface being left.
    KGLState::flush();
    // Four deep: a fifth target pushes the oldest out.
    for (int i = kStackDepth - 1; i > 0; --i) KGLState::targetStack[i] = KGLState::targetStack[i - 1];
    // This picture becomes the target being drawn into.
    KGLState::targetStack[0] = this;

    gKGLProcs.bindFramebuffer(GL_FRAMEBUFFER_EXT, Framebuffer);
    // The viewport covers the whole texture, using the tile's size.
    const int width = static_cast<int>(Tiles[0].width), height = static_cast<int>(Tiles[0].height);
    window->setRenderingToTarget(true, width, height);
    // flipHeight 0 inside a target.
    ResetCacheKeepingTargets(window, 0);
    glViewport(0, 0, width, height);
    window->setViewTransform(0, 0, 0, 1, false);
    glDisable(GL_SCISSOR_TEST);
    // A target clears to transparent black; the window's clear colour stays.
    if (ClearAtNextBegin) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Later begins keep what was drawn before.
    ClearAtNextBegin = false;
}

void KGraphicGL::endRenderToTarget() {
    KWindowGL* window = KGLState::window;
    if (Framebuffer == 0 || window == nullptr) return;
    KGLState::flush();
    glFlush();
    // Back to the window's framebuffer; viewport, scissor and view transform come from the
    // window's layout.
    gKGLProcs.bindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
    const KGLLayout& layout = window->layout();
    window->setRenderingToTarget(false, layout.gameWidth, layout.gameHeight);
    ResetCacheKeepingTargets(window, static_cast<float>(layout.gameHeight));
    glViewport(layout.offsetX, layout.offsetY, layout.actualWidth, layout.actualHeight);
    // With layout.mapped set, drawing is scissored to the game area at its offset.
    if (layout.mapped) {
        glScissor(layout.offsetX, layout.offsetY, layout.actualWidth, layout.actualHeight);
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    window->resetViewTransform();
    // Removes this target from the top of the stack.
    PopTarget();
    // Drawing goes back to the target below, if any.
    if (KGraphic* below = KGLState::targetStack[0]) {
        // Popped first because beginRenderToTarget pushes it again, which keeps it from appearing
        // twice.
        PopTarget();
        below->beginRenderToTarget();
    }
}

void KGraphicGL::leaveTargetStack() {
    if (Framebuffer == 0) return;
    // A target deleted while open must not stay on the stack, where the
    // flip would end it.
    if (KGLState::targetStack[0] == this) endRenderToTarget();
    // Compacts the stack, dropping every entry for this picture, keeping the rest in order and
    // emptying the tail.
    int kept = 0;
    for (int i = 0; i < kStackDepth; ++i)
        if (KGLState::targetStack[i] != this) KGLState::targetStack[kept++] = KGLState::targetStack[i];
    while (kept < kStackDepth) KGLState::targetStack[kept++] = nullptr;
}

void KGraphicGL::freePicture() {
    // A batch waiting to draw this picture draws while it still exists.
    KGLState::settleDeferredBatchOf(this);
    // Target resources exist only when Framebuffer is nonzero; the stack is left before they are
    // deleted.
    if (Framebuffer != 0) {
        leaveTargetStack();
        const GLuint framebuffer = Framebuffer;
        if (gKGLProcs.deleteFramebuffers) gKGLProcs.deleteFramebuffers(1, &framebuffer);
        if (DepthBuffer != 0 && gKGLProcs.deleteRenderbuffers) gKGLProcs.deleteRenderbuffers(1, &DepthBuffer);
        Framebuffer = DepthBuffer = 0;
    }
    // Every tile slot is released, not only the first TileCount.
    for (int i = 0; i < kMaxTiles; ++i) deleteTile(i);
    TileCount = 0;
    SpliceCount = 0;
    // Cleared the same way createRenderTarget leaves it.
    Splices[0] = KSplice{};
    freeKeptImages();
}

bool KGraphicGL::grabBackBuffer(KGrabPixelCallback perPixel, bool split, const KSplice* splices) {
    KWindowGL* window = KGLState::window;
    if (window == nullptr) return false;
    freePicture();
    KGLState::flush();
    const KGLLayout& layout = window->layout();
    // The read covers the window's actual size, not the game size.
    const int width = layout.actualWidth, height = layout.actualHeight;
    KImage image;
    image.pixels = KImage::allocatePixels(width, height);
    if (image.pixels == nullptr) return false;
    image.width = width;
    image.height = height;

    // The window's back buffer, also while a target is being drawn.
    const GLuint framebuffer = window->caps().renderTargets ? BoundFramebuffer() : 0;
    if (framebuffer != 0) gKGLProcs.bindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
    std::vector<unsigned char> rgb(size_t(width) * height * 3);
    glReadBuffer(GL_BACK);
    // Alignment 1 because rows hold 3 bytes per pixel with no padding, e.g. width 101 gives rows
    // of 303 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(layout.offsetX, layout.offsetY, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    if (framebuffer != 0) gKGLProcs.bindFramebuffer(GL_FRAMEBUFFER_EXT, framebuffer);

    for (int y = 0; y < height; ++y) {
        const unsigned char* row = rgb.data() + size_t(height - 1 - y) * width * 3;  // rows come bottom up
        for (int x = 0; x < width; ++x) {
            int r = row[x * 3], g = row[x * 3 + 1], b = row[x * 3 + 2];
            // The callback may change each channel; the results are masked to 8 bits.
            if (perPixel != nullptr) perPixel(x, y, &r, &g, &b);
            // Red in the low byte, then green, then blue, with the top byte set to 0xFF so every
            // pixel is opaque.
            image.pixels[size_t(y) * width + x] =
                uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16 | 0xFF000000u;
        }
    }
    // With a mapped layout the grab is resampled to the game size, so the picture matches game
    // coordinates.
    if (layout.mapped) KImage::resample(&image, layout.gameWidth, layout.gameHeight);
    Width = static_cast<float>(image.width);
    Height = static_cast<float>(image.height);
    TrueColor = true;
    Alpha = false;
    uploadImage(splices, image.pixels, nullptr, image.width, image.height, split);
    return true;
}

bool KGraphicGL::savePicture(const char* file, int format) {
    const int width = static_cast<int>(Width), height = static_cast<int>(Height);
    KImage image;
    image.pixels = KImage::allocatePixels(width, height);
    image.width = width;
    image.height = height;
    image.alpha = true;
    // Zero-filled so that areas no splice covers stay transparent black.
    if (image.pixels != nullptr) std::fill_n(image.pixels, size_t(width) * height, 0u);

    // Copies a rectangle of a texture read back into the picture, clipped
    // to both.
    auto copyFrom = [&](const std::vector<uint32_t>& texels, const Tile& t, int sx1, int sy1, int sx2, int sy2,
                        int tx, int ty) {
        Region r{sx1, sy1, sx2, sy2, 0, 0};
        // Clipped to the picture; nothing is copied when ClipRegion returns false.
        if (!ClipRegion(r, width, height, width, height)) return;
        const int tw = static_cast<int>(t.width), th = static_cast<int>(t.height);
        // The texture origin moves by the amount clipped, e.g. sx1 -5 clipped to 0 moves tx on by
        // 5.
        tx += r.x1 - sx1;
        ty += r.y1 - sy1;
        for (int y = r.y1; y < r.y2; ++y) {
            const int row = ty + y - r.y1;
            // Rows and columns outside the tile's texture are skipped.
            if (row < 0 || row >= th) continue;
            for (int x = r.x1; x < r.x2; ++x) {
                const int column = tx + x - r.x1;
                if (column >= 0 && column < tw) image.pixels[size_t(y) * width + x] = texels[size_t(row) * tw + column];
            }
        }
    };
    auto readTile = [&](int index) {
        const Tile& t = Tiles[index];
        // Sized to the tile's texture and zeroed, which is what an empty tile returns.
        std::vector<uint32_t> texels(size_t(t.width) * size_t(t.height), 0);
        if (t.texture == -1) return texels;
        glBindTexture(t.target, static_cast<GLuint>(t.texture));
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetTexImage(t.target, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    };

    if (image.pixels != nullptr && TileCount > 0) {
        KGLState::flush();
        if (Framebuffer != 0) glFinish();
        if (SpliceCount > 0) {
            // Each tile is read back once, then every splice copies its rectangle from its tile's
            // texels.
            std::vector<std::vector<uint32_t>> texels(TileCount);
            for (int i = 0; i < TileCount; ++i) texels[i] = readTile(i);
            for (int i = 0; i < SpliceCount; ++i) {
                const KSplice& s = Splices[i];
                // Splices that name a tile beyond TileCount are skipped.
                if (s.texture < TileCount)
                    copyFrom(texels[s.texture], Tiles[s.texture], static_cast<int>(s.sx1), static_cast<int>(s.sy1),
                             static_cast<int>(s.sx2), static_cast<int>(s.sy2), static_cast<int>(s.tx),
                             static_cast<int>(s.ty));
            }
        } else {
            copyFrom(readTile(0), Tiles[0], 0, 0, width, height, 0, 0);
        }
        // glBindTexture above bypassed the cache, so the cache is reset to unbound.
        KGLState::unbindTexture();
    }

    uint8_t* encoded = nullptr;
    int32_t encodedSize = 0;
    // Fails when the pixels could not be allocated or encoding fails.
    if (image.pixels == nullptr || !KImage::encodeToMemory(format, &encoded, &encodedSize, &image)) {
        platformLog("OpenGL: failed to encode image in format %d for savePicture", format);
        return false;
    }
    // A file that cannot be written is a failed save.
    bool written = false;
    if (FILE* out = std::fopen(file, "wb")) {
        written = std::fwrite(encoded, 1, size_t(encodedSize), out) == size_t(encodedSize);
        // fclose runs before the && test, so the file is closed even when fwrite fell short.
        written = std::fclose(out) == 0 && written;
    }
    // The encoded buffer is released whether or not the file opened.
    delete[] encoded;
    return written;
}
