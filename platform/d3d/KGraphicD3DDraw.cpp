// The Direct3D pictures' drawing: states through the cache, one small
// primitive per draw.
#include <algorithm>
#include <cmath>

#include "platform/KQuadClipper.h"
#include "platform/d3d/KGraphicD3DT.h"

namespace {

// Layout for FVF_COLORED: position, packed ARGB colour and one texture coordinate pair; the field
// order must match that format.
struct Vertex {
    float x, y, z;
    d3d::DWORD colour;
    float u, v;
};

// Two coordinate pairs: pu, pv read the picture on stage 0, and mu, mv read the mask on stage 1,
// for FVF_TWO_TEX.
struct MaskedVertex {
    float x, y, z;
    d3d::DWORD colour;
    float pu, pv, mu, mv;
};

constexpr float kDegrees = 3.1415927f / 180.0f;

// Maps a blend factor index, 0 to 10, to the device's blend value; the table order is the index
// order.
d3d::DWORD DeviceBlend(int32_t factor) {
    static const d3d::DWORD kFactors[] = {d3d::BLEND_ZERO,          d3d::BLEND_ONE,        d3d::BLEND_DESTCOLOR,
                                          d3d::BLEND_INVDESTCOLOR,  d3d::BLEND_SRCALPHA,   d3d::BLEND_INVSRCALPHA,
                                          d3d::BLEND_DESTALPHA,     d3d::BLEND_INVDESTALPHA, d3d::BLEND_SRCALPHASAT,
                                          d3d::BLEND_SRCCOLOR,      d3d::BLEND_INVSRCCOLOR};
    return kFactors[factor];
}

// Copies element by element, keeping KMatrix's row and column layout for SetTransform.
d3d::Matrix ToDevice(const KMatrix& m) {
    d3d::Matrix out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.m[r][c] = m.m[r][c];
    return out;
}

}  // namespace

// ---- picture states

template <typename Traits>
void KGraphicD3DT<Traits>::setBlendMode(int code) {
    int32_t source, destination;
    // When KBlendModeFactors rejects the code, both factors stay as they were.
    if (!KBlendModeFactors(code, &source, &destination)) return;
    // Only the picture's wanted factors change here; the device sees them at the next sendBlend.
    SrcBlend = static_cast<int>(DeviceBlend(source));
    DestBlend = static_cast<int>(DeviceBlend(destination));
}

template <typename Traits>
void KGraphicD3DT<Traits>::setBlendFactors(int source, int destination) {
    SrcBlend = static_cast<int>(DeviceBlend(KBlendSourceFactor(source)));
    DestBlend = static_cast<int>(DeviceBlend(KBlendDestinationFactor(destination)));
}

template <typename Traits>
void KGraphicD3DT<Traits>::setTextureWrap(int code) {
    // Wrap codes 0, 1 and 2 pick clamp, wrap and mirror; a code KIsTextureWrap rejects is ignored.
    static const int kModes[] = {d3d::TADDRESS_CLAMP, d3d::TADDRESS_WRAP, d3d::TADDRESS_MIRROR};
    if (KIsTextureWrap(code)) AddressMode = kModes[code];
}

template <typename Traits>
void KGraphicD3DT<Traits>::setModulateColor(float r, float g, float b, float a) {
    const float in[4] = {r, g, b, a};
    // Each component is held in 0..1, so 1.5 becomes 1 and -0.2 becomes 0.
    for (int i = 0; i < 4; ++i) Modulate[i] = std::clamp(in[i], 0.0f, 1.0f);
}

// ---- binding

template <typename Traits>
void KGraphicD3DT<Traits>::sendBlend() {
    // Turns blending on and sends each factor only when it differs from what the cache says the
    // device holds.
    Cache& c = cache();
    if (!c.blending) {
        c.device->SetRenderState(d3d::RS_ALPHABLENDENABLE, 1);
        c.blending = true;
    }
    if (c.sourceBlend != SrcBlend) {
        c.device->SetRenderState(d3d::RS_SRCBLEND, static_cast<d3d::DWORD>(SrcBlend));
        c.sourceBlend = SrcBlend;
    }
    if (c.destinationBlend != DestBlend) {
        c.device->SetRenderState(d3d::RS_DESTBLEND, static_cast<d3d::DWORD>(DestBlend));
        c.destinationBlend = DestBlend;
    }
}

template <typename Traits>
void KGraphicD3DT<Traits>::bindNoTexture() {
    Cache& c = cache();
    if (c.device == nullptr) return;
    // The cached size goes back to 1 by 1, the same value forget() gives.
    if (c.boundTexture != nullptr) {
        c.device->SetTexture(0, nullptr);
        c.boundTexture = nullptr;
        c.boundWidth = c.boundHeight = 1;
    }
    sendBlend();
}

template <typename Traits>
void KGraphicD3DT<Traits>::bindTile(int tile, bool blended) {
    Cache& c = cache();
    if (c.device == nullptr) return;
    // A tile index outside 0..kMaxTiles-1 binds no texture, so the textured quads that follow see
    // boundTexture null and draw nothing.
    d3d::Texture* texture = tile >= 0 && tile < kMaxTiles ? Tiles[tile] : nullptr;
    if (c.boundTexture != texture) {
        c.device->SetTexture(0, texture);
        c.boundTexture = texture;
    }
    // With no texture the previous size is kept; only a real tile updates the divisors used for
    // texture coordinates.
    if (texture != nullptr) {
        c.boundWidth = TileWidth[tile];
        c.boundHeight = TileHeight[tile];
    }
    // The cache starts at -1, so the first bind after forget() always sends the filter, and the
    // address mode below.
    if (c.filter != Filter) {
        for (KD3DSampler s : {KD3DSampler::MagFilter, KD3DSampler::MinFilter, KD3DSampler::MipFilter})
            Traits::setSampler(c.device, 0, s, static_cast<d3d::DWORD>(Filter));
        c.filter = Filter;
    }
    if (c.addressMode != AddressMode) {
        for (KD3DSampler s : {KD3DSampler::AddressU, KD3DSampler::AddressV})
            Traits::setSampler(c.device, 0, s, static_cast<d3d::DWORD>(AddressMode));
        c.addressMode = AddressMode;
    }
    // An opaque bind switches blending off so the state of an earlier blended draw does not carry
    // into this one.
    if (blended) {
        sendBlend();
    } else if (c.blending) {
        c.device->SetRenderState(d3d::RS_ALPHABLENDENABLE, 0);
        c.blending = false;
    }
}

template <typename Traits>
void KGraphicD3DT<Traits>::bindTileOpaque(int tile) {
    bindTile(tile, false);
}

template <typename Traits>
void KGraphicD3DT<Traits>::bindTileBlended(int tile) {
    bindTile(tile, true);
}

template <typename Traits>
void KGraphicD3DT<Traits>::resetWorld() {
    // Thanks to worldChanged, the identity is sent only after a setWorld, so a run of plain draws
    // costs no transform call.
    Cache& c = cache();
    if (c.device == nullptr || !c.worldChanged) return;
    c.device->SetTransform(d3d::TS_WORLD, &c.identity);
    c.worldChanged = false;
}

template <typename Traits>
void KGraphicD3DT<Traits>::setWorld(const KMatrix& world) {
    Cache& c = cache();
    if (c.device == nullptr) return;
    const d3d::Matrix m = ToDevice(world);
    c.device->SetTransform(d3d::TS_WORLD, &m);
    // The matrix is sent every time, with no compare against the last one; the flag only tells
    // resetWorld to undo it.
    c.worldChanged = true;
}

template <typename Traits>
KMatrix KGraphicD3DT<Traits>::placement(float angle, float zoomX, float zoomY, float x, float y) {
    // The product is scaling × rotation × translation. With Direct3D's row vectors the quad is
    // first zoomed, then turned by angle degrees about its local origin, then moved to (x, y).
    return KMatrix::multiply(KMatrix::multiply(KMatrix::scaling(zoomX, zoomY, 1), KMatrix::rotationZ(angle * kDegrees)),
                             KMatrix::translation(x, y, 0));
}

// ---- sending

template <typename Traits>
bool KGraphicD3DT<Traits>::canDraw() {
    Cache& c = cache();
    if (c.window == nullptr || c.device == nullptr) return false;
    // A device that fails TestCooperativeLevel is marked lost on the window, so later calls stop
    // at the isDeviceLost check.
    if (c.window->isDeviceLost() || c.device->TestCooperativeLevel() != d3d::OK) {
        c.window->markDeviceLost();
        return false;
    }
    return true;
}

template <typename Traits>
void KGraphicD3DT<Traits>::drawStrip(d3d::DWORD type, uint32_t primitives, const void* vertices, uint32_t stride,
                                     d3d::DWORD fvf) {
    if (!canDraw()) return;
    // The vertex format is not cached, so it is set before each draw; plain and masked vertices
    // use different formats.
    Traits::setVertexFormat(cache().device, fvf);
    cache().device->DrawPrimitiveUP(type, primitives, vertices, stride);
}

template <typename Traits>
d3d::DWORD KGraphicD3DT<Traits>::modulateColor(float alpha) const {
    // The picture's modulate alpha is scaled by alpha: 0.5 × 0.5 draws at a quarter opacity.
    return d3d::ColorArgb(Modulate[0], Modulate[1], Modulate[2], Modulate[3] * alpha);
}

// ---- untextured

template <typename Traits>
void KGraphicD3DT<Traits>::drawUntextured(d3d::DWORD type, uint32_t primitives, const float* xy, int count, float r,
                                          float g, float b, float a) {
    if (cache().device == nullptr) return;
    // No texture is bound, but the picture's blend state is still sent, so untextured shapes blend
    // like its textured ones.
    bindNoTexture();
    resetWorld();
    Vertex v[4];
    const d3d::DWORD colour = d3d::ColorArgb(r, g, b, a);
    // Screen y grows downward and device y upward, so y is negated; untextured shapes get no
    // half-pixel shift.
    for (int i = 0; i < count; ++i) v[i] = {xy[2 * i], -xy[2 * i + 1], 0, colour, 0, 0};
    drawStrip(type, primitives, v, sizeof(Vertex), d3d::FVF_COLORED);
}

template <typename Traits>
void KGraphicD3DT<Traits>::drawPoint(float x, float y, float r, float g, float b, float a) {
    const float xy[] = {x, y};
    drawUntextured(d3d::PT_POINTLIST, 1, xy, 1, r, g, b, a);
}

template <typename Traits>
void KGraphicD3DT<Traits>::drawLineSegment(float x1, float y1, float x2, float y2, float r, float g, float b,
                                           float a) {
    const float xy[] = {x1, y1, x2, y2};
    drawUntextured(d3d::PT_LINELIST, 1, xy, 2, r, g, b, a);
}

template <typename Traits>
void KGraphicD3DT<Traits>::fillRectangle(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    // Triangle strip order is top-left, top-right, bottom-left, bottom-right, which covers the
    // rectangle with two triangles.
    const float xy[] = {x1, y1, x2, y1, x1, y2, x2, y2};
    drawUntextured(d3d::PT_TRIANGLESTRIP, 2, xy, 4, r, g, b, a);
}

template <typename Traits>
void KGraphicD3DT<Traits>::fillQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                    float r, float g, float b, float a) {
    // Corners are given in order around the quad, but a strip needs the fourth before the third:
    // 1, 2, 4, 3.
    const float xy[] = {x1, y1, x2, y2, x4, y4, x3, y3};
    drawUntextured(d3d::PT_TRIANGLESTRIP, 2, xy, 4, r, g, b, a);
}

template <typename Traits>
void KGraphicD3DT<Traits>::fillRectangleAlpha(float x1, float y1, float x2, float y2, float r, float g, float b,
                                              float a) {
    Cache& c = cache();
    // Nothing is drawn when a is zero, negative or NaN.
    if (!(a > 0) || c.device == nullptr) return;
    if (c.boundTexture != nullptr) {
        c.device->SetTexture(0, nullptr);
        c.boundTexture = nullptr;
        c.boundWidth = c.boundHeight = 1;
    }
    // Fixed source-alpha-over blending is set straight into the cache. The picture's own SrcBlend
    // and DestBlend are left alone, so the next sendBlend restores them.
    if (!c.blending) c.device->SetRenderState(d3d::RS_ALPHABLENDENABLE, 1);
    if (c.sourceBlend != d3d::BLEND_SRCALPHA) c.device->SetRenderState(d3d::RS_SRCBLEND, d3d::BLEND_SRCALPHA);
    if (c.destinationBlend != d3d::BLEND_INVSRCALPHA)
        c.device->SetRenderState(d3d::RS_DESTBLEND, d3d::BLEND_INVSRCALPHA);
    c.blending = true;
    c.sourceBlend = d3d::BLEND_SRCALPHA;
    c.destinationBlend = d3d::BLEND_INVSRCALPHA;
    resetWorld();
    const d3d::DWORD colour = d3d::ColorArgb(r, g, b, a);
    const Vertex v[4] = {{x1, -y1, 0, colour, 0, 0}, {x2, -y1, 0, colour, 0, 0}, {x1, -y2, 0, colour, 0, 0},
                         {x2, -y2, 0, colour, 0, 0}};
    drawStrip(d3d::PT_TRIANGLESTRIP, 2, v, sizeof(Vertex), d3d::FVF_COLORED);
}

// ---- textured quads

template <typename Traits>
void KGraphicD3DT<Traits>::drawTexturedQuad(float sx1, float sy1, float sx2, float sy2, float x, float y, bool flipX,
                                            bool flipY, float alpha) {
    // The far corner is the near one plus the region's size, with y decreasing downward: a 32×16
    // region at (9.5, -19.5) ends at (41.5, -35.5).
    drawTexturedQuadCorners(sx1, sy1, sx2, sy2, x, y, x + (sx2 - sx1), y - (sy2 - sy1), flipX, flipY, alpha);
}

template <typename Traits>
void KGraphicD3DT<Traits>::drawTexturedQuadCorners(float sx1, float sy1, float sx2, float sy2, float x1, float y1,
                                                   float x2, float y2, bool flipX, bool flipY, float alpha) {
    const Cache& c = cache();
    // A bound texture is needed because its cached size turns source pixels into 0..1 coordinates:
    // sx 16 on a 64-wide tile gives u 0.25.
    if (c.boundTexture == nullptr) return;
    const float uL = sx1 / c.boundWidth, vT = sy1 / c.boundHeight, uR = sx2 / c.boundWidth, vB = sy2 / c.boundHeight;
    // Swapping the corners on screen while the texture coordinates stay mirrors the image.
    if (flipX) std::swap(x1, x2);
    if (flipY) std::swap(y1, y2);
    const d3d::DWORD colour = modulateColor(alpha);
    const Vertex v[4] = {{x1, y1, 0, colour, uL, vT}, {x2, y1, 0, colour, uR, vT}, {x1, y2, 0, colour, uL, vB},
                         {x2, y2, 0, colour, uR, vB}};
    drawStrip(d3d::PT_TRIANGLESTRIP, 2, v, sizeof(Vertex), d3d::FVF_COLORED);
}

template <typename Traits>
void KGraphicD3DT<Traits>::drawPlaced(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                                      bool flipY, bool blended, float alpha) {
    bindTile(0, blended);
    resetWorld();
    // The destination moves by half a pixel so texel centres meet pixel centres, and y is negated:
    // dx 10, dy 20 puts the corner at (9.5, -19.5).
    drawTexturedQuad(sx1, sy1, sx2, sy2, dx - 0.5f, 0.5f - dy, flipX, flipY, alpha);
}

template <typename Traits>
void KGraphicD3DT<Traits>::drawTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                           float angle, float zoomX, float zoomY, bool flipX, bool flipY, float cx,
                                           float cy, bool blended, float alpha) {
    // hw, hh reach from the region's top-left corner to the pivot, which is the centre moved by
    // (cx, cy): a 64×32 region with cx, cy 0 gives 32, 16.
    const float hw = (sx2 - sx1) / 2 + cx, hh = (sy2 - sy1) / 2 + cy;
    bindTile(0, blended);
    // The world matrix moves the pivot to its screen spot. The quad is drawn from (-hw, hh), so
    // the pivot sits at the local origin where rotation and zoom act.
    setWorld(placement(angle, zoomX, zoomY, dx + hw - 0.5f, 0.5f - (dy + hh)));
    drawTexturedQuad(sx1, sy1, sx2, sy2, -hw, hh, flipX, flipY, alpha);
}

// ---- the blit family

template <typename Traits>
void KGraphicD3DT<Traits>::blitRegion(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX,
                                      bool flipY) {
    blitRegionF(sx1, sy1, sx2, sy2, static_cast<float>(dx), static_cast<float>(dy), flipX, flipY);
}

template <typename Traits>
void KGraphicD3DT<Traits>::blitRegionF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                                       bool flipY) {
    // With splices the region may span several tiles, so it goes through the spliced path with
    // angle 0 and zoom 1.
    if (SpliceCount != 0) blitSplicedTransformed(sx1, sy1, sx2, sy2, dx, dy, 0, 1, flipX, flipY, 0, 0);
    else drawPlaced(sx1, sy1, sx2, sy2, dx, dy, flipX, flipY, false, 1);
}

template <typename Traits>
void KGraphicD3DT<Traits>::blitRegionTransformed(float sx1, float sy1, float sx2, float sy2, int dx, int dy,
                                                 float angle, float zoom, bool flipX, bool flipY, float cx, float cy) {
    blitRegionTransformedF(sx1, sy1, sx2, sy2, static_cast<float>(dx), static_cast<float>(dy), angle, zoom, flipX,
                           flipY, cx, cy);
}

template <typename Traits>
void KGraphicD3DT<Traits>::blitRegionTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                                  float angle, float zoom, bool flipX, bool flipY, float cx,
                                                  float cy) {
    // A zoom of zero, below zero or NaN draws nothing.
    if (!(zoom > 0)) return;
    if (SpliceCount != 0) blitSplicedTransformed(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, cx, cy);
    else drawTransformed(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, zoom, flipX, flipY, cx, cy, false, 1);
}

template <typename Traits>
void KGraphicD3DT<Traits>::blitRegionBlended(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX,
                                             bool flipY) {
    blitRegionBlendedF(sx1, sy1, sx2, sy2, static_cast<float>(dx), static_cast<float>(dy), flipX, flipY);
}

template <typename Traits>
void KGraphicD3DT<Traits>::blitRegionBlendedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                              bool flipX, bool flipY) {
    if (SpliceCount != 0) blitSplicedBlendedTransformed(sx1, sy1, sx2, sy2, dx, dy, 0, 1, 1, flipX, flipY, 0, 0);
    else drawPlaced(sx1, sy1, sx2, sy2, dx, dy, flipX, flipY, true, 1);
}

template <typename Traits>
void KGraphicD3DT<Traits>::blitRegionBlendedTransformed(float sx1, float sy1, float sx2, float sy2, int dx, int dy,
                                                        float angle, float zoom, float opacity, bool flipX,
                                                        bool flipY, float cx, float cy) {
    blitRegionBlendedTransformedF(sx1, sy1, sx2, sy2, static_cast<float>(dx), static_cast<float>(dy), angle, zoom,
                                  opacity, flipX, flipY, cx, cy);
}

template <typename Traits>
void KGraphicD3DT<Traits>::blitRegionBlendedTransformedF(float sx1, float sy1, float sx2, float sy2, float dx,
                                                         float dy, float angle, float zoom, float opacity,
                                                         bool flipX, bool flipY, float cx, float cy) {
    // Calls that are fully transparent or have no positive zoom are dropped before any state is
    // sent.
    if (!(zoom > 0) || !(opacity > 0)) return;
    if (SpliceCount != 0)
        blitSplicedBlendedTransformed(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, opacity, flipX, flipY, cx, cy);
    else
        drawTransformed(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, zoom, flipX, flipY, cx, cy, true, opacity);
}

template <typename Traits>
void KGraphicD3DT<Traits>::blitRegionScaledXY(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                              float angle, float zoomX, float zoomY, float opacity, bool flipX,
                                              bool flipY, float cx, float cy) {
    if (!(zoomX > 0) || !(zoomY > 0) || !(opacity > 0)) return;
    if (SpliceCount == 0) {
        drawTransformed(sx1, sy1, sx2, sy2, dx, dy, angle, zoomX, zoomY, flipX, flipY, cx, cy, true, opacity);
        return;
    }
    // Uses the same pivot and placement as drawTransformed, handed to the splice walk with
    // separate X and Y zoom.
    const float hw = (sx2 - sx1) / 2 + cx, hh = (sy2 - sy1) / 2 + cy;
    drawSpliced(sx1, sy1, sx2, sy2, placement(angle, zoomX, zoomY, dx + hw - 0.5f, 0.5f - (dy + hh)), hw, hh, flipX,
                flipY, true, opacity);
}

template <typename Traits>
void KGraphicD3DT<Traits>::blitRegionStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1,
                                               float dx2, float dy2, float opacity, float angle, bool flipX,
                                               bool flipY, float cx, float cy) {
    // Here hw, hh measure the destination rectangle, not the source: a 100×50 target with cx, cy 0
    // puts the pivot 50, 25 from its corner.
    const float w = dx2 - dx1, h = dy2 - dy1, hw = w / 2 + cx, hh = h / 2 + cy;
    // The placement has no zoom; the stretch comes from the corners passed below or from the
    // scaling in the spliced world.
    const KMatrix place = KMatrix::multiply(KMatrix::rotationZ(angle * kDegrees),
                                            KMatrix::translation(dx1 + hw - 0.5f, 0.5f - (dy1 + hh), 0));
    if (SpliceCount == 0) {
        bindTile(0, true);
        setWorld(place);
        // The corners span the target from (-hw, hh) to (w-hw, hh-h) about the pivot, and the
        // source region is stretched onto them.
        drawTexturedQuadCorners(sx1, sy1, sx2, sy2, -hw, hh, w - hw, hh - h, flipX, flipY, opacity);
        return;
    }
    // The walk lays the region out in picture pixels around its own pivot;
    // moved to the stretched rectangle's corner, scaled onto it, then placed.
    const float sw = sx2 - sx1, sh = sy2 - sy1;
    // A zero-sized source would make the scale below divide by zero.
    if (sw == 0 || sh == 0) return;
    const float shw = sw / 2 + cx, shh = sh / 2 + cy;
    KMatrix world = KMatrix::translation(shw, -shh, 0);
    // The scale is target size over source size: a 32-pixel-wide region stretched to 64 gets 2.
    world = KMatrix::multiply(world, KMatrix::scaling(w / sw, h / sh, 1));
    world = KMatrix::multiply(world, KMatrix::translation(-hw, hh, 0));
    drawSpliced(sx1, sy1, sx2, sy2, KMatrix::multiply(world, place), shw, shh, flipX, flipY, true, opacity);
}

template <typename Traits>
void KGraphicD3DT<Traits>::blitSplicedTransformedInt(float sx1, float sy1, float sx2, float sy2, int dx, int dy,
                                                     float angle, float zoom, bool flipX, bool flipY, float cx,
                                                     float cy) {
    blitSplicedTransformed(sx1, sy1, sx2, sy2, static_cast<float>(dx), static_cast<float>(dy), angle, zoom, flipX,
                           flipY, cx, cy);
}

template <typename Traits>
void KGraphicD3DT<Traits>::blitSplicedBlendedTransformedInt(float sx1, float sy1, float sx2, float sy2, int dx,
                                                            int dy, float angle, float zoom, float opacity,
                                                            bool flipX, bool flipY, float cx, float cy) {
    blitSplicedBlendedTransformed(sx1, sy1, sx2, sy2, static_cast<float>(dx), static_cast<float>(dy), angle, zoom,
                                  opacity, flipX, flipY, cx, cy);
}

template <typename Traits>
void KGraphicD3DT<Traits>::blitSplicedTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                                  float angle, float zoom, bool flipX, bool flipY, float cx,
                                                  float cy) {
    if (SpliceCount == 0 || !(zoom > 0)) return;
    const float hw = (sx2 - sx1) / 2 + cx, hh = (sy2 - sy1) / 2 + cy;
    // 0.5f - dy - hh equals the 0.5f - (dy + hh) of the unspliced path, so both place the pivot
    // alike.
    drawSpliced(sx1, sy1, sx2, sy2, placement(angle, zoom, zoom, dx + hw - 0.5f, 0.5f - dy - hh), hw, hh, flipX,
                flipY, false, 1);
}

template <typename Traits>
void KGraphicD3DT<Traits>::blitSplicedBlendedTransformed(float sx1, float sy1, float sx2, float sy2, float dx,
                                                         float dy, float angle, float zoom, float opacity,
                                                         bool flipX, bool flipY, float cx, float cy) {
    if (SpliceCount == 0 || !(zoom > 0)) return;
    const float hw = (sx2 - sx1) / 2 + cx, hh = (sy2 - sy1) / 2 + cy;
    drawSpliced(sx1, sy1, sx2, sy2, placement(angle, zoom, zoom, dx + hw - 0.5f, 0.5f - dy - hh), hw, hh, flipX,
                flipY, true, opacity);
}

// The region is walked in bands of rows; in each band every splice holding
// the current point gives the part of it inside the region, drawn from its
// tile at its place in the region. Rows a splice drew in an earlier band are
// not drawn again.
template <typename Traits>
void KGraphicD3DT<Traits>::drawSpliced(float sx1, float sy1, float sx2, float sy2, const KMatrix& world, float hw,
                                       float hh, bool flipX, bool flipY, bool blended, float alpha) {
    setWorld(world);
    // Local coordinates start at twice the pivot offset back, so adding hw, hh when drawing puts
    // the region's corner at (-hw, hh) with y going down, as for the unspliced quads.
    float x0 = -2 * hw, y0 = -2 * hh;
    // A source start left of or above the picture is cut to 0, and the local origin moves by the
    // same amount, so the visible part stays where it would have been.
    if (sx1 < 0) x0 -= sx1, sx1 = 0;
    if (sy1 < 0) y0 -= sy1, sy1 = 0;
    const float totalHeight = sy2 - sy1;
    if (!(sy2 > sy1)) return;
    // drawnTo[i] is how far down splice i's tile rows have been sent. A splice taller than the
    // band is met again in the next band, and only its undrawn rows are sent then.
    float drawnTo[KImageSplitter::kMaxSplices] = {};
    float y = sy1;
    while (y < sy2) {
        // step becomes the shortest height among the splices met in this band, which is the band's
        // height. Starting above totalHeight lets a band that meets no splice end the walk.
        float step = totalHeight + 1;
        float x = sx1;
        while (x < sx2) {
            bool progress = false;
            for (int i = 0; i < SpliceCount; ++i) {
                const KSplice& s = Splices[i];
                // Only a splice holding the current point (x, y) counts; its right and bottom
                // edges are exclusive.
                if (!(s.sx1 <= x && x < s.sx2 && s.sy1 <= y && y < s.sy2)) continue;
                // tx, ty give the point's place in the splice's tile.
                const float tx = x - s.sx1 + s.tx, ty = y - s.sy1 + s.ty;
                // The part runs to whichever edge comes first, the splice's or the region's.
                const float w = std::min(s.sx2, sx2) - x, h = std::min(s.sy2, sy2) - y;
                float lx = x - sx1, ly = y - sy1;
                // Flipping mirrors the part's place in the region; drawTexturedQuad also swaps its
                // corners, so the image inside each part is mirrored too.
                if (flipX) lx = (sx2 - sx1) - lx - w;
                if (flipY) ly = totalHeight - ly - h;
                lx += x0;
                ly += y0;
                const float bottom = ty + h;
                if (drawnTo[i] < bottom) {
                    // Rows down to drawnTo[i] were sent in an earlier band and are skipped, and
                    // the quad moves down by the same amount.
                    const float skip = drawnTo[i] > ty ? drawnTo[i] - ty : 0;
                    if (w > 0) {
                        bindTile(s.texture, blended);
                        drawTexturedQuad(tx, ty + skip, tx + w, bottom, lx + hw, -(ly + hh + skip), flipX, flipY,
                                         alpha);
                    }
                    drawnTo[i] = bottom;
                }
                // Example: a region 0..100 × 0..50 with splice A over x 0..64 and B over 64..128,
                // both 64 high. At y 0, A gives w 64 and h 50, and x moves to 64. B then gives w
                // 36, and step 50 ends the walk.
                x += w;
                if (w > 0) progress = true;
                step = std::min(step, h);
            }
            // If no splice held the point, the rest of this row is skipped rather than looping
            // forever.
            if (!progress) x = sx2;
        }
        // A step of 0 would never advance, so the walk stops.
        y = step > 0 ? y + step : sy2;
    }
}

// ---- quads and masks

template <typename Traits>
void KGraphicD3DT<Traits>::blitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                                    float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                                    float dx4, float dy4) {
    const float source[8] = {sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4};
    const float destination[8] = {dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4};
    // A spliced picture is cut into pieces and clipped against each tile instead of drawn as one
    // quad.
    if (SpliceCount != 0) {
        blitQuadSplit(source, destination);
        return;
    }
    bindTile(0, true);
    resetWorld();
    const Cache& c = cache();
    if (c.boundTexture == nullptr) return;
    const d3d::DWORD colour = modulateColor(1);
    Vertex v[4];
    // Same corner reorder as fillQuad: the strip goes 1, 2, 4, 3.
    const int order[4] = {0, 1, 3, 2};
    for (int i = 0; i < 4; ++i) {
        const int k = order[i];
        // The destination gets the half-pixel shift and a negated y; source pixels are divided by
        // tile 0's size.
        v[i] = {destination[2 * k] - 0.5f, 0.5f - destination[2 * k + 1], 0, colour, source[2 * k] / c.boundWidth,
                source[2 * k + 1] / c.boundHeight};
    }
    drawStrip(d3d::PT_TRIANGLESTRIP, 2, v, sizeof(Vertex), d3d::FVF_COLORED);
}

template <typename Traits>
void KGraphicD3DT<Traits>::blitQuadSplit(const float* source, const float* destination) {
    Cache& c = cache();
    if (c.window == nullptr || c.window->isDeviceLost()) return;
    // The piece buffer is kept in static storage and shared by every call and every picture.
    static KSplice pieces[KImageSplitter::kMaxPieces];
    const int count = KImageSplitter::getPieces(SpliceCount, Splices, static_cast<int>(Width),
                                                static_cast<int>(Height), pieces);
    using Point = KQuadClipper::Point;
    const Point s[4] = {{source[0], source[1]}, {source[2], source[3]}, {source[4], source[5]}, {source[6], source[7]}};
    const Point q[4] = {{destination[0], destination[1]}, {destination[2], destination[3]},
                        {destination[4], destination[5]}, {destination[6], destination[7]}};
    // The quad is split along its 1-3 diagonal into two triangles, matched corner for corner in
    // source and destination.
    const Point sourceTriangles[2][3] = {{s[0], s[1], s[2]}, {s[0], s[2], s[3]}};
    const Point destinationTriangles[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
    const d3d::DWORD colour = modulateColor(1);
    for (int i = 0; i < count; ++i) {
        const KSplice& piece = pieces[i];
        // Pieces one pixel wide or high, or less, are skipped.
        if (piece.sx2 - piece.sx1 <= 1 || piece.sy2 - piece.sy1 <= 1) continue;
        KQuadClipper::Triangle clipped[2][KQuadClipper::kMaxTriangles];
        int clippedCount[2];
        for (int t = 0; t < 2; ++t)
            clippedCount[t] = KQuadClipper::clipTriangle(sourceTriangles[t], piece.sx1, piece.sy1, piece.sx2,
                                                         piece.sy2, clipped[t]);
        // A piece the quad misses binds nothing.
        if (clippedCount[0] + clippedCount[1] == 0) continue;
        bindTile(piece.texture, true);
        resetWorld();
        if (c.boundTexture == nullptr) continue;
        for (int t = 0; t < 2; ++t) {
            // The source triangle's determinant is taken once and reused for each clipped vertex,
            // which interpolateUV maps from a source point to a destination position.
            const float det = KQuadClipper::determinant(sourceTriangles[t]);
            for (int n = 0; n < clippedCount[t]; ++n) {
                Vertex v[3];
                for (int k = 0; k < 3; ++k) {
                    const Point p = clipped[t][n].p[k];
                    float x, y;
                    KQuadClipper::interpolateUV(det, sourceTriangles[t], p, destinationTriangles[t], &x, &y);
                    // The screen position comes from the destination triangle; the texture
                    // coordinate is the clipped source point moved into the piece's tile.
                    v[k] = {x - 0.5f, 0.5f - y, 0, colour, (p.x - piece.sx1 + piece.tx) / c.boundWidth,
                            (p.y - piece.sy1 + piece.ty) / c.boundHeight};
                }
                drawStrip(d3d::PT_TRIANGLELIST, 1, v, sizeof(Vertex), d3d::FVF_COLORED);
            }
        }
        // If the device is lost partway through, the remaining pieces are not drawn.
        if (c.window->isDeviceLost()) return;
    }
}

template <typename Traits>
void KGraphicD3DT<Traits>::blitRegionMasked(float sx1, float sy1, float sx2, float sy2, KGraphic* mask, float mx1,
                                            float my1, float mx2, float my2, float dx1, float dy1, float dx2,
                                            float dy2, bool flipX, bool flipY) {
    // A mask of another renderer has no tile this device can read.
    auto* m = dynamic_cast<KGraphicD3DT*>(mask);
    Cache& c = cache();
    if (m == nullptr || c.device == nullptr) return;
    // Stage 0 takes the picture's tile 0 with the picture's blend; only tile 0 of the mask is
    // used.
    bindTile(0, true);
    resetWorld();
    if (c.boundTexture == nullptr) return;
    Device* d = c.device;
    d->SetTexture(1, m->Tiles[0]);
    // Stage 1's samplers take the mask's filter and address mode and go straight to the device,
    // since the cache tracks stage 0 only.
    Traits::setSampler(d, 1, KD3DSampler::MagFilter, static_cast<d3d::DWORD>(m->Filter));
    Traits::setSampler(d, 1, KD3DSampler::MinFilter, static_cast<d3d::DWORD>(m->Filter));
    Traits::setSampler(d, 1, KD3DSampler::AddressU, static_cast<d3d::DWORD>(m->AddressMode));
    Traits::setSampler(d, 1, KD3DSampler::AddressV, static_cast<d3d::DWORD>(m->AddressMode));
    // Stage 1 passes stage 0's colour through and multiplies its alpha by the mask's, so the mask
    // only cuts transparency.
    d->SetTextureStageState(1, d3d::TSS_COLOROP, d3d::TOP_SELECTARG1);
    d->SetTextureStageState(1, d3d::TSS_COLORARG1, d3d::TA_CURRENT);
    d->SetTextureStageState(1, d3d::TSS_ALPHAOP, d3d::TOP_MODULATE);
    d->SetTextureStageState(1, d3d::TSS_ALPHAARG1, d3d::TA_TEXTURE);
    d->SetTextureStageState(1, d3d::TSS_ALPHAARG2, d3d::TA_CURRENT);
    // Half-pixel shift and negated y as elsewhere; the corners are the destination rectangle given
    // directly.
    float left = dx1 - 0.5f, right = dx2 - 0.5f, top = 0.5f - dy1, bottom = 0.5f - dy2;
    if (flipX) std::swap(left, right);
    if (flipY) std::swap(top, bottom);
    const float pw = c.boundWidth, ph = c.boundHeight;
    // A zero mask size falls back to 1 so the division stays finite.
    const float mw = m->TileWidth[0] > 0 ? m->TileWidth[0] : 1, mh = m->TileHeight[0] > 0 ? m->TileHeight[0] : 1;
    const d3d::DWORD colour = modulateColor(1);
    const MaskedVertex v[4] = {{left, top, 0, colour, sx1 / pw, sy1 / ph, mx1 / mw, my1 / mh},
                               {right, top, 0, colour, sx2 / pw, sy1 / ph, mx2 / mw, my1 / mh},
                               {left, bottom, 0, colour, sx1 / pw, sy2 / ph, mx1 / mw, my2 / mh},
                               {right, bottom, 0, colour, sx2 / pw, sy2 / ph, mx2 / mw, my2 / mh}};
    drawStrip(d3d::PT_TRIANGLESTRIP, 2, v, sizeof(MaskedVertex), d3d::FVF_TWO_TEX);
    // Stage 1 is unbound and disabled afterwards so later single-texture draws are not masked.
    d->SetTexture(1, nullptr);
    d->SetTextureStageState(1, d3d::TSS_COLOROP, d3d::TOP_DISABLE);
    d->SetTextureStageState(1, d3d::TSS_ALPHAOP, d3d::TOP_DISABLE);
}

// Explicit instantiation for both versions, which other files link against.
template class KGraphicD3DT<KD3D9Traits>;
template class KGraphicD3DT<KD3D8Traits>;
