// Drawing of OpenGL pictures: untextured primitives and blits, in game
// coordinates, through the draw-state cache so that only state that really
// changes reaches the driver. A picture cut into several textures is drawn
// piece by piece so that the pieces meet exactly.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <utility>

#include "platform/gl/KGLCaps.h"
#include "platform/gl/KGLState.h"
#include "platform/gl/KGraphicGL.h"
#include "platform/KQuadClipper.h"
#include "platform/KSpriteGeometry.h"
#include "platform/gl/KWindowGL.h"

namespace {
// Rectangle textures count as available when no window exists yet, so without a window both
// texture targets get disabled.
bool RectangleTexturesOn() { return KGLState::window == nullptr || KGLState::window->caps().rectangleTextures; }

// Switches off both texture targets, so that after the caller's glEnable only the one it names is
// on.
void DisableTextureTargets() {
    glDisable(GL_TEXTURE_2D);
    if (RectangleTexturesOn()) glDisable(GL_TEXTURE_RECTANGLE_ARB);
}

// The placement of the quads drawn by a transformed blit; inactive outside one.
bool gPlacing = false;
// Set by ScopedPlacement and read by drawTileQuadAt, which runs every quad's four corners through
// it while gPlacing is true.
KSpriteGeometry::Placement gPlacement;

// Places the quads drawn in its scope about a pivot.
struct ScopedPlacement {
    // Only one placement can be active at a time, since the destructor just clears the flag
    // instead of restoring an earlier placement.
    ScopedPlacement(float x, float y, float angle, float zoomX, float zoomY) {
        gPlacement = KSpriteGeometry::Placement::make(x, y, angle, zoomX, zoomY);
        gPlacing = true;
    }
    ~ScopedPlacement() { gPlacing = false; }
};
}  // namespace

// --- binding ---------------------------------------------------------------

void KGraphicGL::bindTexture(int n) {
    // Settles the deferred batch before the cache is read, as every entry point here that touches
    // the cache does.
    KGLState::settleDeferredBatch();
    // An index outside the tile table leaves nothing bound, so drawTileQuadAt drops the quads that
    // follow.
    if (n < 0 || n >= kMaxTiles) {
        KGLState::unbindTexture();
        return;
    }
    Tile& t = Tiles[n];
    // Only a real change of texture reaches the driver; the gathered quads are flushed first
    // because they were built for the old texture.
    if (KGLState::boundTexture != t.texture) {
        KGLState::flush();
        // A tile whose texture is -1 holds no texture, and binding it means drawing untextured.
        if (t.texture == -1) {
            KGLState::unbindTexture();
        } else {
            // The coordinate array is switched on only when leaving the unbound state (-1);
            // between two textures it stays on.
            if (KGLState::boundTexture == -1) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            // Moving between the 2D and rectangle targets disables both and enables the new one,
            // and enabledTarget records it for the next comparison.
            if (KGLState::enabledTarget != static_cast<int32_t>(t.target)) {
                DisableTextureTargets();
                glEnable(t.target);
                KGLState::enabledTarget = static_cast<int32_t>(t.target);
            }
            glBindTexture(t.target, static_cast<GLuint>(t.texture));
            KGLState::boundTexture = t.texture;
            // Rectangle textures take coordinates in texels, so the divisors are 1; 2D textures
            // take fractions, e.g. source x 64 on a 256-wide tile gives u 0.25.
            const bool rectangle = t.target == GL_TEXTURE_RECTANGLE_ARB;
            KGLState::divisorU = rectangle ? 1 : t.width;
            KGLState::divisorV = rectangle ? 1 : t.height;
        }
    }
    // Changed filtering or wrapping is applied even when the texture was already bound, after a
    // flush so that queued quads keep their old sampling.
    if (t.texture != -1 && (t.filterDirty || t.wrapDirty)) {
        KGLState::flush();
        applySampling(t);
        t.filterDirty = t.wrapDirty = false;
    }
}

// Blending is switched on, and glBlendFunc is sent only when the picture's factors differ from the
// cached pair.
void KGraphicGL::useBlendFactors() const {
    KGLState::settleDeferredBatch();
    KGLState::setBlending(true);
    if (KGLState::blendSource != BlendSource || KGLState::blendDestination != BlendDestination) {
        KGLState::flush();
        glBlendFunc(static_cast<GLenum>(BlendSource), static_cast<GLenum>(BlendDestination));
        KGLState::blendSource = BlendSource;
        KGLState::blendDestination = BlendDestination;
    }
}

// Opaque binding: blending off and the picture's colour if it has one; otherwise the colour goes
// back to white, once, with colorSet tracking whether the cached colour differs from white.
void KGraphicGL::bindTile(int n) {
    bindTexture(n);
    KGLState::setBlending(false);
    if (ColorSet) {
        KGLState::setColor(Color[0], Color[1], Color[2], Color[3]);
        KGLState::colorSet = true;
    } else if (KGLState::colorSet) {
        KGLState::setColor(1, 1, 1, 1);
        KGLState::colorSet = false;
    }
}

// Opacity multiplies the alpha, e.g. colour alpha 0.8 at opacity 0.5 gives 0.4; with no colour,
// opacity below 1 gives white at that alpha, and full opacity restores white only if needed.
void KGraphicGL::bindTileBlended(int n, float opacity) {
    bindTexture(n);
    useBlendFactors();
    if (ColorSet) {
        KGLState::setColor(Color[0], Color[1], Color[2], Color[3] * opacity);
        KGLState::colorSet = true;
    } else if (opacity < 1) {
        KGLState::setColor(1, 1, 1, opacity);
        KGLState::colorSet = true;
    } else if (KGLState::colorSet) {
        KGLState::setColor(1, 1, 1, 1);
        KGLState::colorSet = false;
    }
}

// Unbinds any texture and sets the flat colour, marking colorSet so that the next tile binding
// resets it to white.
void KGraphicGL::setUntextured(float r, float g, float b, float a) {
    KGLState::settleDeferredBatch();
    if (KGLState::boundTexture != -1) KGLState::unbindTexture();
    useBlendFactors();
    KGLState::setColor(r, g, b, a);
    KGLState::colorSet = true;
}

// --- quads -----------------------------------------------------------------

void KGraphicGL::drawTileQuad(float sx1, float sy1, float sx2, float sy2, float x, float top, bool flipX,
                              bool flipY) {
    // top is already flipped, so the lower edge is top minus the source height; e.g. source rows
    // 10 to 42 drawn at top 500 span 500 down to 468. Flips are done here by swapping edges, and
    // false is passed on.
    float left = x, right = x + (sx2 - sx1);
    float upper = top, lower = top - (sy2 - sy1);
    if (flipX) std::swap(left, right);
    if (flipY) std::swap(upper, lower);
    drawTileQuadAt(sx1, sy1, sx2, sy2, left, upper, right, lower, false, false);
}

void KGraphicGL::drawTileQuadAt(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2, float y2,
                                bool flipX, bool flipY) {
    // With no texture bound, from a bad index or an empty tile, the quad is dropped.
    if (KGLState::boundTexture == -1) return;
    KGLState::useScratchQuad();
    const float du = KGLState::divisorU, dv = KGLState::divisorV;
    // Source pixels become texture coordinates through the divisors that bindTexture set for the
    // bound tile.
    const float u1 = sx1 / du, u2 = sx2 / du, v1 = sy1 / dv, v2 = sy2 / dv;
    if (flipX) std::swap(x1, x2);
    if (flipY) std::swap(y1, y2);
    // Corners in strip order: top-left, top-right, bottom-left, bottom-right, matching the texture
    // coordinates below.
    float p[8] = {x1, y1, x2, y1, x1, y2, x2, y2};
    // Inside a transformed blit the corners are relative to the pivot, and the placement turns,
    // zooms and moves them.
    if (gPlacing) gPlacement.apply(p, 4);
    const float t[8] = {u1, v1, u2, v1, u1, v2, u2, v2};
    // queueQuad hands out four vertices of the gathered batch, which are filled in place.
    KGLState::ScratchVertex* quad = KGLState::queueQuad();
    for (int i = 0; i < 4; ++i) {
        quad[i].x = p[i * 2], quad[i].y = p[i * 2 + 1];
        quad[i].u = t[i * 2], quad[i].v = t[i * 2 + 1];
    }
}

// --- primitives ------------------------------------------------------------

void KGraphicGL::drawUntextured(unsigned mode, const float* screenXY, int vertices, float r, float g, float b,
                                float a) {
    // A fully transparent primitive returns before any state changes.
    if (a <= 0) return;
    setUntextured(r, g, b, a);
    KGLState::useScratchQuad();
    const float flip = KGLState::flipHeight;
    // Room for four vertices; the callers in this file pass 1, 2 or 4.
    float p[8] = {};
    // Each y is mirrored against flipHeight, e.g. with flipHeight 600 a y of 100 becomes 500.
    for (int i = 0; i < vertices; ++i) p[i * 2] = screenXY[i * 2], p[i * 2 + 1] = flip - screenXY[i * 2 + 1];
    KGLState::putPositions(p, vertices);
    // Drawn straight from scratch with the caller's mode instead of being queued as a quad.
    KGLState::drawScratch(mode, vertices);
}

void KGraphicGL::drawPoint(float x, float y, float r, float g, float b, float a) {
    const float xy[2] = {x, y};
    drawUntextured(GL_POINTS, xy, 1, r, g, b, a);
}

void KGraphicGL::drawLineSegment(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    const float xy[4] = {x1, y1, x2, y2};
    drawUntextured(GL_LINES, xy, 2, r, g, b, a);
}

void KGraphicGL::fillRectangle(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    // Corners in strip order top-left, top-right, bottom-left, bottom-right, so the two triangles
    // cover the rectangle.
    const float xy[8] = {x1, y1, x2, y1, x1, y2, x2, y2};
    drawUntextured(GL_TRIANGLE_STRIP, xy, 4, r, g, b, a);
}

void KGraphicGL::fillQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float r,
                          float g, float b, float a) {
    // A strip runs 1, 2, 4, 3 around the quad.
    const float xy[8] = {x1, y1, x2, y2, x4, y4, x3, y3};
    drawUntextured(GL_TRIANGLE_STRIP, xy, 4, r, g, b, a);
}

// --- blits -----------------------------------------------------------------

void KGraphicGL::blitRegion(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX, bool flipY) {
    // Integer destinations pass through KDestination16 and then take the float path.
    blitRegionF(sx1, sy1, sx2, sy2, static_cast<float>(KDestination16(dx)), static_cast<float>(KDestination16(dy)),
                flipX, flipY);
}

void KGraphicGL::blitRegionF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                             bool flipY) {
    // A picture cut into several textures takes the spliced path with angle 0 and zoom 1, so plain
    // blits get the same seam handling.
    if (isSpliced()) {
        blitSplicedTransformed(sx1, sy1, sx2, sy2, dx, dy, 0, 1, flipX, flipY, 0, 0);
        return;
    }
    // One texture: tile 0 drawn with its top edge flipped against flipHeight.
    bindTile(0);
    drawTileQuad(sx1, sy1, sx2, sy2, dx, KGLState::flipHeight - dy, flipX, flipY);
}

void KGraphicGL::blitRegionBlended(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX,
                                   bool flipY) {
    blitRegionBlendedF(sx1, sy1, sx2, sy2, static_cast<float>(KDestination16(dx)),
                       static_cast<float>(KDestination16(dy)), flipX, flipY);
}

void KGraphicGL::blitRegionBlendedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                                    bool flipY) {
    if (isSpliced()) {
        blitSplicedBlendedTransformed(sx1, sy1, sx2, sy2, dx, dy, 0, 1, 1, flipX, flipY, 0, 0);
        return;
    }
    // Opacity 1, so only the picture's colour and blend factors apply.
    bindTileBlended(0, 1);
    drawTileQuad(sx1, sy1, sx2, sy2, dx, KGLState::flipHeight - dy, flipX, flipY);
}

// The source rectangle turned and zoomed about its centre moved by
// (centreX, centreY), its unzoomed top-left at (dx, dy).
void KGraphicGL::drawTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                 float zoomX, float zoomY, bool flipX, bool flipY, float centreX, float centreY) {
    // The quad is built around the origin with its top-left at (-halfW, halfH), and the placement
    // moves that origin to (dx + halfW, flipped dy + halfH).
    const auto [halfW, halfH] = KSpriteGeometry::pivot(sx2 - sx1, sy2 - sy1, centreX, centreY);
    ScopedPlacement placement(dx + halfW, KGLState::flipHeight - dy - halfH, angle, zoomX, zoomY);
    drawTileQuad(sx1, sy1, sx2, sy2, -halfW, halfH, flipX, flipY);
}

void KGraphicGL::blitRegionTransformed(float sx1, float sy1, float sx2, float sy2, int dx, int dy, float angle,
                                       float zoom, bool flipX, bool flipY, float centreX, float centreY) {
    blitRegionTransformedF(sx1, sy1, sx2, sy2, static_cast<float>(KDestination16(dx)),
                           static_cast<float>(KDestination16(dy)), angle, zoom, flipX, flipY, centreX, centreY);
}

void KGraphicGL::blitRegionTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                        float zoom, bool flipX, bool flipY, float centreX, float centreY) {
    // Zero or negative zoom draws nothing.
    if (zoom <= 0) return;
    if (isSpliced()) {
        blitSplicedTransformed(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, centreX, centreY);
        return;
    }
    bindTile(0);
    drawTransformed(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, zoom, flipX, flipY, centreX, centreY);
}

void KGraphicGL::blitRegionBlendedTransformed(float sx1, float sy1, float sx2, float sy2, int dx, int dy,
                                              float angle, float zoom, float opacity, bool flipX, bool flipY,
                                              float centreX, float centreY) {
    blitRegionBlendedTransformedF(sx1, sy1, sx2, sy2, static_cast<float>(KDestination16(dx)),
                                  static_cast<float>(KDestination16(dy)), angle, zoom, opacity, flipX, flipY,
                                  centreX, centreY);
}

void KGraphicGL::blitRegionBlendedTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                               float angle, float zoom, float opacity, bool flipX, bool flipY,
                                               float centreX, float centreY) {
    // Nothing is drawn at zero zoom or zero opacity.
    if (zoom <= 0 || opacity <= 0) return;
    if (isSpliced()) {
        blitSplicedBlendedTransformed(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, opacity, flipX, flipY, centreX,
                                      centreY);
        return;
    }
    bindTileBlended(0, opacity);
    drawTransformed(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, zoom, flipX, flipY, centreX, centreY);
}

void KGraphicGL::blitRegionScaledXY(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                    float zoomX, float zoomY, float opacity, bool flipX, bool flipY, float centreX,
                                    float centreY) {
    // Separate X and Y zooms work only on a single texture; a picture cut into several draws
    // nothing here.
    if (zoomX <= 0 || zoomY <= 0 || opacity <= 0 || isSpliced()) return;
    bindTileBlended(0, opacity);
    drawTransformed(sx1, sy1, sx2, sy2, dx, dy, angle, zoomX, zoomY, flipX, flipY, centreX, centreY);
}

void KGraphicGL::blitRegionStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                                     float dy2, float opacity, float angle, bool flipX, bool flipY, float centreX,
                                     float centreY) {
    if (opacity <= 0) return;
    // Always the first texture, also on a picture cut into several.
    bindTileBlended(0, opacity);
    // The destination size sets the quad directly, so the source is stretched to fit; the
    // placement uses zoom 1 and only turns.
    const float w = dx2 - dx1, h = dy2 - dy1;
    const auto [halfW, halfH] = KSpriteGeometry::pivot(w, h, centreX, centreY);
    ScopedPlacement placement(dx1 + halfW, KGLState::flipHeight - dy1 - halfH, angle, 1, 1);
    // Corners relative to the pivot: x from -halfW to w - halfW, y from halfH to halfH - h; e.g. w
    // 100, h 50, halfW 50, halfH 25 gives x -50 to 50 and y 25 to -25.
    drawTileQuadAt(sx1, sy1, sx2, sy2, -halfW, halfH, w - halfW, halfH - h, flipX, flipY);
}

void KGraphicGL::blitRegionMasked(float sx1, float sy1, float sx2, float sy2, KGraphic* mask, float mx1, float my1,
                                  float mx2, float my2, float dx1, float dy1, float dx2, float dy2, bool flipX,
                                  bool flipY) {
    // Needs a mask, a window, multitexture support and both unit-selecting entry points; without
    // any of them nothing is drawn.
    if (mask == nullptr || KGLState::window == nullptr || !KGLState::window->caps().multitexture ||
        !gKGLProcs.activeTexture || !gKGLProcs.clientActiveTexture)
        return;
    KGraphicGL* m = static_cast<KGraphicGL*>(mask);
    Tile& own = Tiles[0];
    Tile& masking = m->Tiles[0];
    // Only the first tile of each picture is used, and both must hold a texture.
    if (own.texture == -1 || masking.texture == -1) return;
    // Sets up two texture units by hand: the gathered blits go first.
    KGLState::flush();

    // Unit 1 reads its coordinates from here; static, so that the pointer
    // never dangles while the array is switched off.
    static float maskCoords[8];
    // Each picture's own divisors, since the two textures can differ in size and target.
    const float du = getTexCoordDivisorU(), dv = getTexCoordDivisorV();
    const float mu = m->getTexCoordDivisorU(), mv = m->getTexCoordDivisorV();
    const float t[8] = {sx1 / du, sy1 / dv, sx2 / du, sy1 / dv, sx1 / du, sy2 / dv, sx2 / du, sy2 / dv};
    // Unit 0 takes its coordinates from the scratch buffer, the mask's go into maskCoords.
    KGLState::putTexCoords(t, 4);
    maskCoords[0] = mx1 / mu, maskCoords[1] = my1 / mv, maskCoords[2] = mx2 / mu, maskCoords[3] = my1 / mv;
    maskCoords[4] = mx1 / mu, maskCoords[5] = my2 / mv, maskCoords[6] = mx2 / mu, maskCoords[7] = my2 / mv;

    // A horizontal flip swaps the destination edges while the texture coordinates stay.
    if (flipX) std::swap(dx1, dx2);
    const float flip = KGLState::flipHeight;
    // y is flipped against flipHeight; e.g. flipHeight 600, dy1 100 and dy2 300 give upper 500 and
    // lower 300.
    const float upper = flip - (flipY ? dy2 : dy1), lower = flip - (flipY ? dy1 : dy2);
    float p[8] = {};
    p[0] = dx1, p[1] = upper, p[2] = dx2, p[3] = upper, p[4] = dx1, p[5] = lower, p[6] = dx2, p[7] = lower;

    KGLState::useScratchQuad();
    // The cache is written to match the state this method sets, so later bindings compare against
    // what the driver really holds; colorSet is false because the colour ends as white.
    KGLState::boundTexture = own.texture;
    KGLState::enabledTarget = static_cast<int32_t>(own.target);
    KGLState::divisorU = du;
    KGLState::divisorV = dv;
    KGLState::blendSource = BlendSource;
    KGLState::blendDestination = BlendDestination;
    KGLState::colorSet = false;

    // Unit 0: the picture's texture with its sampling, its blend factors and its modulated colour.
    gKGLProcs.activeTexture(GL_TEXTURE0_ARB);
    DisableTextureTargets();
    glEnable(own.target);
    glBindTexture(own.target, static_cast<GLuint>(own.texture));
    applySampling(own);
    own.filterDirty = own.wrapDirty = false;
    KGLState::setBlending(true);
    glBlendFunc(static_cast<GLenum>(BlendSource), static_cast<GLenum>(BlendDestination));
    float rgba[4];
    modulateColor(rgba);
    KGLState::setColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    gKGLProcs.clientActiveTexture(GL_TEXTURE0_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    KGLState::pointTexCoordsAtScratch();

    // Unit 1 keeps the colour of unit 0 and multiplies its alpha by the
    // mask's.
    gKGLProcs.activeTexture(GL_TEXTURE1_ARB);
    // Unit 1 holds the mask's texture with the mask picture's sampling.
    glEnable(masking.target);
    glBindTexture(masking.target, static_cast<GLuint>(masking.texture));
    m->applySampling(masking);
    masking.filterDirty = masking.wrapDirty = false;
    // With the combine mode below, e.g. unit 0 alpha 0.8 and mask alpha 0.5 give 0.4, while the
    // colour passes unchanged.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_PREVIOUS_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA_ARB, GL_PREVIOUS_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA_ARB, GL_SRC_ALPHA);
    gKGLProcs.clientActiveTexture(GL_TEXTURE1_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, maskCoords);

    KGLState::putPositions(p, 4);
    KGLState::drawScratch(GL_TRIANGLE_STRIP, 4);

    // Afterwards unit 1 is switched off and both selectors return to unit 0, so the state written
    // to the cache above holds; the colour goes back to white.
    glDisable(masking.target);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gKGLProcs.activeTexture(GL_TEXTURE0_ARB);
    gKGLProcs.clientActiveTexture(GL_TEXTURE0_ARB);
    KGLState::pointTexCoordsAtScratch();
    KGLState::setColor(1, 1, 1, 1);
}

void KGraphicGL::blitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                          float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) {
    const float flip = KGLState::flipHeight;
    if (!isSpliced()) {
        // One texture: the four corners are queued as one blended quad.
        bindTileBlended(0, 1);
        // Nothing is drawn when tile 0 holds no texture.
        if (KGLState::boundTexture == -1) return;
        KGLState::useScratchQuad();
        const float du = KGLState::divisorU, dv = KGLState::divisorV;
        // Corners 1, 2, 4, 3: the triangles meet along the diagonal 2-4.
        const float src[8] = {sx1, sy1, sx2, sy2, sx4, sy4, sx3, sy3};
        const float dst[8] = {dx1, dy1, dx2, dy2, dx4, dy4, dx3, dy3};
        KGLState::ScratchVertex* quad = KGLState::queueQuad();
        for (int i = 0; i < 4; ++i) {
            quad[i].u = src[i * 2] / du;
            quad[i].v = src[i * 2 + 1] / dv;
            quad[i].x = dst[i * 2];
            quad[i].y = flip - dst[i * 2 + 1];
        }
        return;
    }

    // Main thread only, like all drawing: one piece list for every call.
    static KSplice pieces[KImageSplitter::kMaxPieces];
    // The pieces of the picture come from its splices and size; only the first count entries are
    // filled.
    const int count = KImageSplitter::getPieces(SpliceCount, Splices, static_cast<int>(Width),
                                                static_cast<int>(Height), pieces, KImageSplitter::kMaxPieces);
    using Point = KQuadClipper::Point;
    // The quad is split into triangles 1-2-3 and 1-3-4, the same in source and destination.
    const Point source[2][3] = {{{sx1, sy1}, {sx2, sy2}, {sx3, sy3}}, {{sx1, sy1}, {sx3, sy3}, {sx4, sy4}}};
    const Point destination[2][3] = {{{dx1, dy1}, {dx2, dy2}, {dx3, dy3}}, {{dx1, dy1}, {dx3, dy3}, {dx4, dy4}}};
    // Each triangle's determinant is computed once and reused for every piece.
    const float determinants[2] = {KQuadClipper::determinant(source[0]), KQuadClipper::determinant(source[1])};
    KQuadClipper::Triangle clipped[2][KQuadClipper::kMaxTriangles];
    for (int i = 0; i < count; ++i) {
        const KSplice& piece = pieces[i];
        // Pieces one pixel wide or high, or less, are skipped.
        if (piece.sx2 - piece.sx1 <= 1 || piece.sy2 - piece.sy1 <= 1) continue;
        int found[2];
        for (int s = 0; s < 2; ++s)
            found[s] = KQuadClipper::clipTriangle(source[s], piece.sx1, piece.sy1, piece.sx2, piece.sy2, clipped[s]);
        // A piece that neither triangle reaches binds no texture.
        if (found[0] == 0 && found[1] == 0) continue;
        bindTileBlended(piece.texture, 1);
        if (KGLState::boundTexture == -1) continue;
        KGLState::useScratchQuad();
        // Triangles are drawn one by one from the first scratch vertices.
        KGLState::flush();
        const float du = KGLState::divisorU, dv = KGLState::divisorV;
        for (int s = 0; s < 2; ++s) {
            if (determinants[s] == 0) continue;  // a flat source triangle maps nowhere
            for (int k = 0; k < found[s]; ++k) {
                for (int v = 0; v < 3; ++v) {
                    const Point at = clipped[s][k].p[v];
                    float x = 0, y = 0;
                    // The clipped source point is mapped into the destination triangle, which
                    // gives its screen position.
                    KQuadClipper::interpolateUV(determinants[s], source[s], at, destination[s], &x, &y);
                    // Position inside the piece plus its texel offset, over the divisor; e.g. x
                    // 300 in a piece starting at 256 with tx 0 on a 256-wide 2D tile gives u
                    // 44/256.
                    KGLState::scratch[v].u = (at.x - piece.sx1 + piece.tx) / du;
                    KGLState::scratch[v].v = (at.y - piece.sy1 + piece.ty) / dv;
                    KGLState::scratch[v].x = x;
                    KGLState::scratch[v].y = flip - y;
                }
                // Each clipped triangle is drawn at once from the first three scratch vertices.
                KGLState::drawScratch(GL_TRIANGLES, 3);
            }
        }
    }
}

// --- pictures cut into several textures ---------------------------------------

void KGraphicGL::blitSplicedTransformedInt(float sx1, float sy1, float sx2, float sy2, int dx, int dy, float angle,
                                           float zoom, bool flipX, bool flipY, float centreX, float centreY) {
    blitSplicedTransformed(sx1, sy1, sx2, sy2, static_cast<float>(KDestination16(dx)),
                           static_cast<float>(KDestination16(dy)), angle, zoom, flipX, flipY, centreX, centreY);
}

void KGraphicGL::blitSplicedBlendedTransformedInt(float sx1, float sy1, float sx2, float sy2, int dx, int dy,
                                                  float angle, float zoom, float opacity, bool flipX, bool flipY,
                                                  float centreX, float centreY) {
    blitSplicedBlendedTransformed(sx1, sy1, sx2, sy2, static_cast<float>(KDestination16(dx)),
                                  static_cast<float>(KDestination16(dy)), angle, zoom, opacity, flipX, flipY,
                                  centreX, centreY);
}

void KGraphicGL::blitSplicedTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                        float zoom, bool flipX, bool flipY, float centreX, float centreY) {
    // Opaque: blended false and opacity 1.
    drawSpliced(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, false, 1, flipX, flipY, centreX, centreY);
}

void KGraphicGL::blitSplicedBlendedTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                               float angle, float zoom, float opacity, bool flipX, bool flipY,
                                               float centreX, float centreY) {
    // Blended with the caller's opacity.
    drawSpliced(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, true, opacity, flipX, flipY, centreX, centreY);
}

// Walks the source rectangle in bands from top to bottom; in each band the
// splices are tried left to right. Splices overlap by one pixel where they
// meet, so each splice remembers the texture row down to which it has been
// drawn and skips those rows when a later band reaches it again.
void KGraphicGL::drawSpliced(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                             float zoom, bool blended, float opacity, bool flipX, bool flipY, float centreX,
                             float centreY) {
    // Returns for a picture in one texture or at zero or negative zoom.
    if (!isSpliced() || zoom <= 0) return;
    const float regionW = sx2 - sx1, regionH = sy2 - sy1;
    const auto [halfW, halfH] = KSpriteGeometry::pivot(regionW, regionH, centreX, centreY);
    // One placement for the whole region, so every splice turns and zooms about the same pivot and
    // the pieces stay joined.
    ScopedPlacement placement(dx + halfW, KGLState::flipHeight - dy - halfH, angle, zoom, zoom);

    // A source edge before the picture's is cut there; the drawing moves on
    // by the amount cut.
    float shiftX = 0, shiftY = 0;
    // A negative start is clamped to 0; e.g. sx1 -10 gives shiftX 10, so the first splice lands 10
    // units further right.
    if (sx1 < 0) shiftX = -sx1, sx1 = 0;
    if (sy1 < 0) shiftY = -sy1, sy1 = 0;

    // Indexed by splice; zero means no row drawn yet.
    float drawnTo[KImageSplitter::kMaxSplices + 1] = {};
    float y = sy1;
    while (y < sy2) {
        // Starts above any band height and shrinks to the lowest splice met in the band; if no
        // splice covers the band's start, it stays above the region height and the walk ends.
        float rowHeight = (sy2 - sy1) + 1;
        float x = sx1;
        while (x < sx2) {
            bool advanced = false;
            for (int s = 0; s < SpliceCount; ++s) {
                const KSplice& splice = Splices[s];
                // The first splice containing (x, y) is used.
                if (!(splice.sx1 <= x && x < splice.sx2 && splice.sy1 <= y && y < splice.sy2)) continue;
                // Where the point lies inside the splice's texture.
                const float texX = x - splice.sx1 + splice.tx, texY = y - splice.sy1 + splice.ty;
                // The piece ends at the region's edge or the splice's, whichever comes first.
                const float width = std::min(sx2, splice.sx2) - x;
                const float height = std::min(sy2, splice.sy2) - y;
                float placeX = x - sx1 + shiftX, placeY = y - sy1 + shiftY;
                // Flips mirror the piece inside the region, e.g. regionW 100, placeX 0 and width
                // 40 give placeX 60.
                if (flipX) placeX = regionW - placeX - width;
                if (flipY) placeY = regionH - placeY - height;
                const float bottom = texY + height;
                // Drawn only if the splice has rows below what earlier bands drew from it.
                if (drawnTo[s] < bottom) {
                    // Rows already drawn are cut from the top, e.g. drawnTo 128 and texY 127 skip
                    // one row.
                    const float skipped = drawnTo[s] > texY ? drawnTo[s] - texY : 0;
                    if (blended)
                        bindTileBlended(splice.texture, opacity);
                    else
                        bindTile(splice.texture);
                    // Unflipped, the top edge moves down by the skipped rows; flipped, those rows
                    // lie at the bottom of the mirrored piece, so the top edge stays.
                    const float upper = flipY ? halfH - placeY : halfH - placeY - skipped;
                    drawTileQuad(texX, texY + skipped, texX + width, bottom, -halfW + placeX, upper, flipX, flipY);
                    drawnTo[s] = bottom;
                }
                // x moves on to the piece's right edge for the next splice.
                x += width;
                rowHeight = std::min(rowHeight, height);
                advanced = true;
                break;
            }
            // No splice covers x, so the band ends here.
            if (!advanced) break;
        }
        // A zero band height would never move y on, so the walk stops.
        if (rowHeight <= 0) break;
        y += rowHeight;
    }
}
