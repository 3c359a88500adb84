/*
 * Two globals carry the measurement. `gAreaRules` holds the window size quads are cut to, and
 * `gDrawnArea` sums the opaque and blended areas. `AreaGraphic` wraps a picture class and tracks
 * its modulate alpha and blend factors. Each of its draw calls turns its arguments into a quad
 * through `AddPlaced`, or passes corners straight to `AddDrawn`, which clips with `AreaInWindow`.
 * `AreaBatch` wraps a batch, keeps the picture that `beginBatch` bound, and asks it whether each
 * added quad is opaque. The `Make` functions build the D3D9 and D3D8 pairs.
 */
#pragma once

// The area the game draws per frame, opaque and blended, in pixels of the
// window: the Direct3D pictures and batches the game makes are replaced by
// ones that add up each quad's area, cut to the window, before drawing it.
// A quad counts as opaque where the renderer draws it unblended: from a
// picture without alpha, at full opacity and colour alpha, with the normal
// blend (or the one that takes the source whole); everything else blends.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/KBatch.h"
#include "platform/KGraphic.h"
#include "platform/KSpriteGeometry.h"
#include "platform/d3d/KBatchD3D.h"
#include "platform/d3d/KBatchD3D9.h"
#include "platform/d3d/KGraphicD3D.h"
#include "platform/d3d/KGraphicD3D9.h"

namespace bench {

// Running sums in square pixels, added to by every counted quad.
struct sDrawnArea {
    double opaque = 0, blended = 0;
};
inline sDrawnArea gDrawnArea;

// The area of a quad (corners in order) inside the width x height window.
inline double AreaInWindow(const float x[4], const float y[4], float width, float height) {
    // Sutherland–Hodgman clipping against the four window edges, then the shoelace formula.
    std::vector<std::pair<double, double>> polygon;
    for (int i = 0; i < 4; ++i) polygon.emplace_back(x[i], y[i]);
    // Cut by each edge of the window in turn.
    auto cut = [&polygon](auto inside, auto cross) {
        std::vector<std::pair<double, double>> kept;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const auto& a = polygon[i];
            const auto& b = polygon[(i + 1) % polygon.size()];
            if (inside(a)) kept.push_back(a);
            // An edge whose ends lie on opposite sides adds its crossing point; a point exactly on
            // the line counts as inside.
            if (inside(a) != inside(b)) kept.push_back(cross(a, b));
        }
        polygon.swap(kept);
    };
    auto at = [](const auto& a, const auto& b, double t) {
        return std::pair<double, double>{a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t};
    };
    // For the left edge, inside means x >= 0; for the right edge, x <= width. The crossing divides
    // by b.x − a.x, which is nonzero because a and b lie on opposite sides.
    for (const double edge : {0.0, static_cast<double>(width)}) {
        const bool left = edge == 0.0;
        cut([&](const auto& p) { return left ? p.first >= edge : p.first <= edge; },
            [&](const auto& a, const auto& b) { return at(a, b, (edge - a.first) / (b.first - a.first)); });
    }
    for (const double edge : {0.0, static_cast<double>(height)}) {
        const bool top = edge == 0.0;
        cut([&](const auto& p) { return top ? p.second >= edge : p.second <= edge; },
            [&](const auto& a, const auto& b) { return at(a, b, (edge - a.second) / (b.second - a.second)); });
    }
    // Twice the signed area, so the corner order only flips the sign, which `abs` removes.
    // Example: (−5,0), (5,0), (5,5), (−5,5) is cut to the part from x 0 to 5, giving area 25. A
    // quad wholly outside keeps no points and gives 0.
    double twice = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const auto& a = polygon[i];
        const auto& b = polygon[(i + 1) % polygon.size()];
        twice += a.first * b.second - b.first * a.second;
    }
    return std::abs(twice) / 2;
}

// The window the areas are cut to, and whether a quad of `picture` (null:
// untextured) at that colour alpha is drawn unblended.
struct sAreaRules {
    float width = 0, height = 0;
};
// Zero by default: until the size is set, every quad clips to zero width and counts 0.
inline sAreaRules gAreaRules;

// Alpha 0.99 with the normal blend counts as blended, as does any blend other than the two listed.
inline bool DrawnOpaque(bool pictureAlpha, float alpha, int source, int destination) {
    const bool takesSource = (source == K_BLEND_SRC_ALPHA && destination == K_BLEND_ONE_MINUS_SRC_ALPHA) ||
                             (source == K_BLEND_ONE && destination == K_BLEND_ZERO);
    return !pictureAlpha && alpha >= 1.0f && takesSource;
}

inline void AddDrawn(const float x[4], const float y[4], bool opaque) {
    const double area = AreaInWindow(x, y, gAreaRules.width, gAreaRules.height);
    (opaque ? gDrawnArea.opaque : gDrawnArea.blended) += area;
}

// A rectangle at (left, top) zoomed by (zoomX, zoomY) about its pivot and
// turned about its centre, as the pictures and batches place sprites.
inline void AddPlaced(float width, float height, float left, float top, float angle, float zoomX, float zoomY,
                      float centreX, float centreY, bool opaque) {
    // x1 = left + halfW·(1 − zoomX): with zoom 1 the corner stays at `left`, and zoom 2 moves it
    // left by halfW.
    const KSpriteGeometry::Pivot p = KSpriteGeometry::pivot(width, height, centreX, centreY);
    const float x1 = left + p.halfW - zoomX * p.halfW, y1 = top + p.halfH - zoomY * p.halfH;
    float x[4], y[4];
    // The zoomed rectangle is turned by `angle`, giving the four corners that are measured.
    KSpriteGeometry::turnAboutCentre({x1, y1, x1 + zoomX * width, y1 + zoomY * height}, angle, x, y);
    AddDrawn(x, y, opaque);
}

// Nested calls (a blit drawn through another of its picture) count once.
inline int gAreaDepth = 0;
// Raises the depth for the call's scope. Only the outermost override (depth 1) records, so a base
// draw that calls back into another override adds nothing more.
struct sAreaCall {
    sAreaCall() { ++gAreaDepth; }
    ~sAreaCall() { --gAreaDepth; }
    bool Outer() const { return gAreaDepth == 1; }
};

// Each override records first, then draws through `Base` with the same arguments.
template <typename Base>
class AreaGraphic : public Base {
public:
    void setModulateColor(float r, float g, float b, float a) override {
        // Only alpha is kept; colour does not change whether a quad is opaque.
        Alpha = a;
        Base::setModulateColor(r, g, b, a);
    }
    void setBlendMode(int mode) override {
        int32_t source = 0, destination = 0;
        // A mode that `KBlendModeFactors` does not know keeps the previous factors.
        if (KBlendModeFactors(mode, &source, &destination)) Source = source, Destination = destination;
        Base::setBlendMode(mode);
    }
    void setBlendFactors(int source, int destination) override {
        Source = source, Destination = destination;
        Base::setBlendFactors(source, destination);
    }
    void fillRectangle(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override {
        // No picture is involved, so only the colour alpha `a`, times the modulate alpha, decides.
        if (sAreaCall call; call.Outer()) AddPlaced(x2 - x1, y2 - y1, x1, y1, 0, 1, 1, 0, 0, Opaque(false, a));
        Base::fillRectangle(x1, y1, x2, y2, r, g, b, a);
    }
    void blitRegionBlendedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                            bool flipY) override {
        // Sized from the source region at zoom 1 with no angle; opacity 1 leaves the modulate
        // alpha alone.
        if (sAreaCall call; call.Outer()) AddPlaced(sx2 - sx1, sy2 - sy1, dx, dy, 0, 1, 1, 0, 0, Opaque(true, 1));
        Base::blitRegionBlendedF(sx1, sy1, sx2, sy2, dx, dy, flipX, flipY);
    }
    void blitRegionBlendedTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                       float zoom, float opacity, bool flipX, bool flipY, float cx,
                                       float cy) override {
        if (sAreaCall call; call.Outer())
            AddPlaced(sx2 - sx1, sy2 - sy1, dx, dy, angle, zoom, zoom, cx, cy, Opaque(true, opacity));
        Base::blitRegionBlendedTransformedF(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, opacity, flipX, flipY, cx, cy);
    }
    void blitRegionScaledXY(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoomX,
                            float zoomY, float opacity, bool flipX, bool flipY, float cx, float cy) override {
        if (sAreaCall call; call.Outer())
            AddPlaced(sx2 - sx1, sy2 - sy1, dx, dy, angle, zoomX, zoomY, cx, cy, Opaque(true, opacity));
        Base::blitRegionScaledXY(sx1, sy1, sx2, sy2, dx, dy, angle, zoomX, zoomY, opacity, flipX, flipY, cx, cy);
    }
    void blitRegionStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2,
                             float opacity, float angle, bool flipX, bool flipY, float cx, float cy) override {
        // Sized from the destination rectangle, not the source region.
        if (sAreaCall call; call.Outer())
            AddPlaced(dx2 - dx1, dy2 - dy1, dx1, dy1, angle, 1, 1, cx, cy, Opaque(true, opacity));
        Base::blitRegionStretched(sx1, sy1, sx2, sy2, dx1, dy1, dx2, dy2, opacity, angle, flipX, flipY, cx, cy);
    }
    void blitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4, float dx1,
                  float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) override {
        if (sAreaCall call; call.Outer()) {
            // Corners are measured as given, with no placement.
            const float x[4] = {dx1, dx2, dx3, dx4}, y[4] = {dy1, dy2, dy3, dy4};
            AddDrawn(x, y, Opaque(true, 1));
        }
        Base::blitQuad(sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4, dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4);
    }

    // Whether a quad of this picture (textured or not) at that opacity
    // draws unblended.
    bool Opaque(bool textured, float opacity) const {
        // The modulate alpha is multiplied by the call's opacity: 0.5 × 1 counts as blended. A
        // textured quad of a picture with alpha is always blended.
        return DrawnOpaque(textured && this->hasAlpha(), Alpha * opacity, Source, Destination);
    }

private:
    float Alpha = 1;
    // Starts at the normal blend.
    int32_t Source = K_BLEND_SRC_ALPHA, Destination = K_BLEND_ONE_MINUS_SRC_ALPHA;
};

template <typename Base, typename Graphic>
class AreaBatch : public Base {
public:
    void beginBatch(KGraphic* graphic) override {
        // Null for a graphic not of the wrapped type; quads then fall back to the default rule.
        Bound = dynamic_cast<Graphic*>(graphic);
        Base::beginBatch(graphic);
    }
    void addColoredRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override {
        // Batch calls have no depth guard, so each added quad is recorded.
        AddPlaced(x2 - x1, y2 - y1, x1, y1, 0, 1, 1, 0, 0, Opaque(false, a));
        Base::addColoredRect(x1, y1, x2, y2, r, g, b, a);
    }
    void addRegion(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) override {
        AddPlaced(sx2 - sx1, sy2 - sy1, dx, dy, 0, 1, 1, 0, 0, Opaque(true, 1));
        Base::addRegion(sx1, sy1, sx2, sy2, dx, dy, flipX, flipY);
    }
    void addRegionTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle, float zoom,
                              float opacity, bool flipX, bool flipY, float centreX, float centreY) override {
        AddPlaced(sx2 - sx1, sy2 - sy1, dx, dy, angle, zoom, zoom, centreX, centreY, Opaque(true, opacity));
        Base::addRegionTransformed(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, opacity, flipX, flipY, centreX, centreY);
    }
    void addRegionScaled(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom, float opacity,
                         float centreX, float centreY) override {
        AddPlaced(sx2 - sx1, sy2 - sy1, dx, dy, 0, zoom, zoom, centreX, centreY, Opaque(true, opacity));
        Base::addRegionScaled(sx1, sy1, sx2, sy2, dx, dy, zoom, opacity, centreX, centreY);
    }
    void addQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4, float dx1,
                 float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) override {
        const float x[4] = {dx1, dx2, dx3, dx4}, y[4] = {dy1, dy2, dy3, dy4};
        AddDrawn(x, y, Opaque(true, 1));
        Base::addQuad(sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4, dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4);
    }

private:
    bool Opaque(bool textured, float opacity) const {
        // With no bound picture, `textured` is ignored: the normal blend and no picture alpha are
        // assumed, so only opacity decides.
        return Bound ? Bound->Opaque(textured, opacity) : DrawnOpaque(false, opacity, K_BLEND_SRC_ALPHA,
                                                                      K_BLEND_ONE_MINUS_SRC_ALPHA);
    }
    Graphic* Bound = nullptr;
};

using AreaGraphicD3D9 = AreaGraphic<KGraphicD3D9>;
using AreaGraphicD3D8 = AreaGraphic<KGraphicD3D>;
inline KGraphic* MakeAreaGraphicD3D9() { return new AreaGraphicD3D9; }
// The batch is paired with the matching wrapped picture type, so `beginBatch` can find the
// picture's alpha and blend state.
inline KBatch* MakeAreaBatchD3D9() { return new AreaBatch<KBatchD3D9, AreaGraphicD3D9>; }
inline KGraphic* MakeAreaGraphicD3D8() { return new AreaGraphicD3D8; }
inline KBatch* MakeAreaBatchD3D8() { return new AreaBatch<KBatchD3D, AreaGraphicD3D8>; }

}  // namespace bench
