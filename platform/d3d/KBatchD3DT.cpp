// The Direct3D batches: the CPU arrays, the ring of the vertex buffer and
// every add operation.
#include "platform/d3d/KBatchD3DT.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "platform/KSpriteGeometry.h"
#include "platform/d3d/KGraphicD3DT.h"
#include "platform/d3d/KWindowD3D.h"

namespace {

// Indexed by a batch's Kind; each stride equals the size of the vertex struct that kind stores.
struct Layout {
    int32_t stride;
    d3d::DWORD fvf, usage;
    const char* name;
};
// ScreenVertex is 28 bytes, GameVertex 24 and StaticVertex 32; only the static layout lacks
// USAGE_DYNAMIC, since it is written once and drawn many times.
constexpr Layout kLayouts[3] = {
    {28, d3d::FVF_SCREEN, d3d::USAGE_DYNAMIC | d3d::USAGE_WRITEONLY, "DYNTL"},
    {24, d3d::FVF_COLORED, d3d::USAGE_DYNAMIC | d3d::USAGE_WRITEONLY, "DYNL"},
    {32, d3d::FVF_LIT, d3d::USAGE_WRITEONLY, "STAT3D"},
};

// Components outside 0..1 saturate instead of wrapping round.
d3d::DWORD ClampedArgb(float r, float g, float b, float a) {
    // Each component is clamped before packing, e.g. r 1.5 becomes 1 and a -0.2 becomes 0.
    const auto c = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return d3d::ColorArgb(c(r), c(g), c(b), c(a));
}

// One pair per Traits, so the Direct3D 8 and 9 batches each keep their own window and device, both
// set by bindDevice.
template <typename Traits>
struct BatchDevice {
    static inline KWindowD3DT<Traits>* window = nullptr;
    static inline typename Traits::Device* device = nullptr;
};

// The two device versions take different CreateVertexBuffer and SetStreamSource arguments; the
// overloads let the template call either one the same way.
d3d::HRESULT MakeBuffer(d3d::Device9* device, uint32_t length, d3d::DWORD usage, d3d::DWORD fvf,
                        d3d::VertexBuffer** buffer) {
    return device->CreateVertexBuffer(length, usage, fvf, d3d::POOL_DEFAULT, buffer, nullptr);
}
d3d::HRESULT MakeBuffer(d3d::Device8* device, uint32_t length, d3d::DWORD usage, d3d::DWORD fvf,
                        d3d::VertexBuffer** buffer) {
    return device->CreateVertexBuffer(length, usage, fvf, d3d::POOL_DEFAULT, buffer);
}
void SetStream(d3d::Device9* device, d3d::VertexBuffer* buffer, uint32_t stride) {
    device->SetStreamSource(0, buffer, 0, stride);
}
void SetStream(d3d::Device8* device, d3d::VertexBuffer* buffer, uint32_t stride) {
    device->SetStreamSource(0, buffer, stride);
}

}  // namespace

template <typename Traits>
KList<KBatchD3DT<Traits>>& KBatchD3DT<Traits>::list() {
    // A function-local static exists before the first batch's constructor appends to it.
    static KList<KBatchD3DT> batches;
    return batches;
}

template <typename Traits>
KBatchD3DT<Traits>::KBatchD3DT() {
    list().append(this);
}

template <typename Traits>
KBatchD3DT<Traits>::~KBatchD3DT() {
    freeVertices();
    list().remove(this);
}

template <typename Traits>
bool KBatchD3DT<Traits>::createVertexBuffer(KBatchD3DT* batch) {
    // An unallocated batch has nothing to create and counts as a success.
    if (batch->Capacity == 0) return true;
    // A locked static buffer is unlocked before it is released.
    if (batch->StaticLock != nullptr) {
        batch->Buffer->Unlock();
        batch->StaticLock = nullptr;
    }
    if (batch->Buffer != nullptr) batch->Buffer->Release();
    batch->Buffer = nullptr;
    auto* device = BatchDevice<Traits>::device;
    // Without a bound device the batch keeps no buffer, and beginBatch then leaves it closed.
    if (device == nullptr) return false;
    const Layout& layout = kLayouts[batch->Kind];
    // The byte size is stride times capacity, e.g. 600 DYNL vertices of 24 bytes make 14400 bytes.
    const d3d::HRESULT result = MakeBuffer(device, static_cast<uint32_t>(layout.stride * batch->Capacity),
                                           layout.usage, layout.fvf, &batch->Buffer);
    if (result == d3d::OK) return true;
    batch->Buffer = nullptr;
    KD3DLog<Traits>("CreateVertexBuffer returned 0x%X for %d %s vertices, error", static_cast<unsigned>(result),
                    batch->Capacity, layout.name);
    return false;
}

template <typename Traits>
void KBatchD3DT<Traits>::releaseAll() {
    for (KBatchD3DT* batch : list()) {
        // Capacity, Kind and the CPU arrays survive, so recreateAll can rebuild each buffer. Lost
        // tells the owner, once, that a rebuilt static buffer no longer holds its vertices.
        batch->Lost = true;
        if (batch->StaticLock != nullptr) batch->Buffer->Unlock();
        batch->StaticLock = nullptr;
        if (batch->Buffer != nullptr) batch->Buffer->Release();
        batch->Buffer = nullptr;
    }
}

template <typename Traits>
void KBatchD3DT<Traits>::recreateAll() {
    for (KBatchD3DT* batch : list()) createVertexBuffer(batch);
}

template <typename Traits>
void KBatchD3DT<Traits>::bindDevice(KWindow* window) {
    // Assumes the window is this version's Direct3D window; a null window unbinds both statics.
    auto* w = static_cast<KWindowD3DT<Traits>*>(window);
    BatchDevice<Traits>::window = w;
    BatchDevice<Traits>::device = w != nullptr ? w->device() : nullptr;
}

template <typename Traits>
void KBatchD3DT<Traits>::endFrame() {
    for (KBatchD3DT* batch : list()) {
        // With Start back at 0, the first flush of the next frame locks with DISCARD.
        batch->Start = 0;
        batch->Open = false;
    }
}

template <typename Traits>
bool KBatchD3DT<Traits>::deviceUsable() const {
    const auto* w = BatchDevice<Traits>::window;
    return w != nullptr && BatchDevice<Traits>::device != nullptr && !w->isDeviceLost();
}

template <typename Traits>
bool KBatchD3DT<Traits>::allocateVertices(int count, int kind) {
    // Freeing first means a reallocation drops the old buffer and arrays. A bad kind or negative
    // count leaves the batch empty with Kind -1.
    freeVertices();
    if (kind < DYNTL || kind > STAT3D || count < 0) return false;
    // Only the dynamic kinds keep a CPU array; STAT3D vertices go straight into the locked buffer.
    if (kind == DYNTL) Screen.resize(static_cast<size_t>(count));
    if (kind == DYNL) Game.resize(static_cast<size_t>(count));
    Capacity = count;
    Kind = kind;
    Start = Pending = 0;
    Open = false;
    // The call succeeds even when no buffer could be made; beginBatch then keeps the batch closed,
    // so adds store nothing.
    createVertexBuffer(this);
    return true;
}

template <typename Traits>
void KBatchD3DT<Traits>::freeVertices() {
    if (StaticLock != nullptr) Buffer->Unlock();
    StaticLock = nullptr;
    if (Buffer != nullptr) Buffer->Release();
    Buffer = nullptr;
    Screen.clear();
    Screen.shrink_to_fit();
    Game.clear();
    Game.shrink_to_fit();
    Capacity = 0;
    Kind = -1;
    Open = false;
    Start = Pending = 0;
}

// A picture of another renderer would be read as this one's: a fault of the
// caller that must not draw garbage.
template <typename Traits>
void KBatchD3DT<Traits>::beginBatch(KGraphic* graphic) {
    // Without a buffer the batch stays closed, and every add returns early.
    if (graphic == nullptr || Buffer == nullptr) return;
    auto* picture = dynamic_cast<Picture*>(graphic);
    if (picture == nullptr) {
        KD3DLog<Traits>("beginBatch was given a picture of another renderer (%s), FATAL", typeid(*graphic).name());
        std::fprintf(stderr, "%s: beginBatch was given a picture of another renderer (%s)\n", Traits::kPrefix,
                     typeid(*graphic).name());
        std::abort();
    }
    Bound = picture;
    // Texture size is kept so put can turn source pixels into 0..1 texture coordinates.
    TextureWidth = picture->getTextureWidth();
    TextureHeight = picture->getTextureHeight();
    // Start is kept, so later batches in the frame append after the vertices already drawn.
    Pending = 0;
    Open = true;
}

template <typename Traits>
void KBatchD3DT<Traits>::endBatch() {
    if (!Open || Pending == 0) return;
    auto& cache = Picture::cache();
    auto* device = BatchDevice<Traits>::device;
    // Restores an identity world matrix left changed by earlier drawing before these vertices go
    // through the device.
    if (cache.worldChanged && cache.device != nullptr) {
        cache.device->SetTransform(d3d::TS_WORLD, &cache.identity);
        cache.worldChanged = false;
    }
    Bound->bindTileBlended(0);
    if (Buffer != nullptr && deviceUsable()) {
        const Layout& layout = kLayouts[Kind];
        void* data = nullptr;
        // At the ring's start DISCARD hands back a fresh buffer while the device may still read
        // the old one. After that, NOOVERWRITE promises that vertices already drawn this frame are
        // left untouched.
        Buffer->Lock(0, 0, &data, Start > 0 ? d3d::LOCK_NOOVERWRITE : d3d::LOCK_DISCARD);
        if (data != nullptr) {
            // Only the pending range is copied, at the same offset in both, e.g. Start 60, Pending
            // 12 and stride 24 copy bytes 1440 to 1727.
            const size_t offset = static_cast<size_t>(Start) * layout.stride;
            const size_t bytes = static_cast<size_t>(Pending) * layout.stride;
            const auto* source = Kind == DYNTL ? reinterpret_cast<const uint8_t*>(Screen.data())
                                               : reinterpret_cast<const uint8_t*>(Game.data());
            std::copy(source + offset, source + offset + bytes, static_cast<uint8_t*>(data) + offset);
            Buffer->Unlock();
        }
        // Checked again because the device may have been lost between the first check and the
        // lock.
        if (deviceUsable()) {
            Traits::setVertexFormat(device, layout.fvf);
            SetStream(device, Buffer, static_cast<uint32_t>(layout.stride));
            device->DrawPrimitive(d3d::PT_TRIANGLELIST, static_cast<uint32_t>(Start),
                                  static_cast<uint32_t>(Pending / 3));
            // Start moves past the drawn vertices and wraps to 0 when the ring is exactly full,
            // e.g. capacity 600, Start 594 and Pending 6 give 0.
            Start = (Start + Pending) % Capacity;
            Pending = 0;
        }
    }
    // When the device is unusable nothing is drawn, but the batch still closes; the next
    // beginBatch resets Pending.
    Open = false;
}

// A batch smaller than one primitive stores nothing: the flush would not
// make room and the write would run past the array.
template <typename Traits>
bool KBatchD3DT<Traits>::room(int n) {
    // Static batches never take adds, and a closed batch stores nothing.
    if (!Open || Kind == STAT3D || Capacity < n) return false;
    // E.g. Capacity 600, Start 594, Pending 3 and n 6 need 603, so the pending vertices are drawn
    // and the ring restarts.
    if (Capacity < Start + Pending + n) {
        Picture* picture = Bound;
        endBatch();
        // Start is forced to 0 even if endBatch could not draw, so the restarted ring locks with
        // DISCARD. If beginBatch cannot reopen, room answers false.
        Start = 0;
        beginBatch(picture);
    }
    return Open;
}

template <typename Traits>
void KBatchD3DT<Traits>::put(float x, float y, float z, float w, d3d::DWORD color, float su, float sv) {
    // Source pixels become texture coordinates, e.g. su 64 on a 256-wide texture gives 0.25.
    const float u = su / TextureWidth, v = sv / TextureHeight;
    // The half-pixel shift lines texel centres up with pixel centres under Direct3D 8 and 9
    // rasterisation.
    x -= 0.5f;
    y -= 0.5f;
    const size_t at = static_cast<size_t>(Start + Pending++);
    if (Kind == DYNL) {
        // Game vertices are transformed by the device, so y is negated here and the letterbox is
        // not applied.
        Game[at] = GameVertex{x, -y, 0, color, u, v};
        return;
    }
    const auto& box = Picture::cache().letterbox;
    // Screen vertices are pre-transformed, so the letterbox scale and offset must be applied here.
    if (box.on) {
        x = box.offsetX + box.scaleX * x;
        y = box.offsetY + box.scaleY * y;
    }
    Screen[at] = ScreenVertex{x, y, z, w, color, u, v};
}

// Two triangles: top-left, top-right, bottom-left, top-right, bottom-right,
// bottom-left; corners given as top-left, top-right, bottom-right,
// bottom-left.
template <typename Traits>
void KBatchD3DT<Traits>::putRect(const float x[4], const float y[4], const float u[4], const float v[4],
                                 d3d::DWORD color) {
    // Corners 0, 1, 3 and then 1, 2, 3 make the two triangles described above.
    for (int i : {0, 1, 3, 1, 2, 3}) put(x[i], y[i], 0, 1, color, u[i], v[i]);
}

template <typename Traits>
void KBatchD3DT<Traits>::putRegion(float sx1, float sy1, float sx2, float sy2, const float x[4], const float y[4],
                                   bool flipX, bool flipY, d3d::DWORD color) {
    // Flipping swaps source edges, e.g. flipX with sx1 0 and sx2 32 puts u 32 on the left corner
    // and 0 on the right.
    const float left = flipX ? sx2 : sx1, right = flipX ? sx1 : sx2;
    const float top = flipY ? sy2 : sy1, bottom = flipY ? sy1 : sy2;
    const float u[4] = {left, right, right, left}, v[4] = {top, top, bottom, bottom};
    putRect(x, y, u, v, color);
}

template <typename Traits>
d3d::DWORD KBatchD3DT<Traits>::pictureColor(float opacity) const {
    const float* m = Bound->modulate();
    // Opacity scales only the alpha of the picture's modulate colour.
    return ClampedArgb(m[0], m[1], m[2], m[3] * opacity);
}

template <typename Traits>
d3d::DWORD KBatchD3DT<Traits>::tintedColor(float r, float g, float b) const {
    const float* m = Bound->modulate();
    // The tint multiplies the colour channels only and leaves the picture's alpha unchanged.
    return ClampedArgb(m[0] * r, m[1] * g, m[2] * b, m[3]);
}

template <typename Traits>
void KBatchD3DT<Traits>::addColoredTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float r,
                                            float g, float b, float a) {
    // A fully transparent triangle adds nothing.
    if (a <= 0 || !room(3)) return;
    const d3d::DWORD color = ClampedArgb(r, g, b, a);
    put(x1, y1, 0, 1, color, 0, 0);
    put(x2, y2, 0, 1, color, 0, 0);
    put(x3, y3, 0, 1, color, 0, 0);
}

template <typename Traits>
void KBatchD3DT<Traits>::addColoredRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    if (a <= 0 || !room(6)) return;
    // All texture coordinates are zero, so the rectangle samples a single texel.
    const float x[4] = {x1, x2, x2, x1}, y[4] = {y1, y1, y2, y2}, zero[4] = {};
    putRect(x, y, zero, zero, ClampedArgb(r, g, b, a));
}

template <typename Traits>
void KBatchD3DT<Traits>::addRegion(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                                   bool flipY) {
    if (!room(6)) return;
    // The source region is drawn at its own size, e.g. source 10..42 at dx 100 spans 100..132.
    const float right = dx + (sx2 - sx1), bottom = dy + (sy2 - sy1);
    const float x[4] = {dx, right, right, dx}, y[4] = {dy, dy, bottom, bottom};
    putRegion(sx1, sy1, sx2, sy2, x, y, flipX, flipY, pictureColor(1));
}

template <typename Traits>
void KBatchD3DT<Traits>::addRegionTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                              float angle, float zoom, float opacity, bool flipX, bool flipY,
                                              float centreX, float centreY) {
    // A non-positive zoom or opacity adds nothing.
    if (opacity <= 0 || zoom <= 0 || !room(6)) return;
    const KSpriteGeometry::Rect rect =
        KSpriteGeometry::zoomAboutPivot(dx, dy, sx2 - sx1, sy2 - sy1, zoom, centreX, centreY);
    float x[4], y[4];
    KSpriteGeometry::turnAboutCentre(rect, angle, x, y);
    putRegion(sx1, sy1, sx2, sy2, x, y, flipX, flipY, pictureColor(opacity));
}

template <typename Traits>
void KBatchD3DT<Traits>::addRegionScaled(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom,
                                         float opacity, float centreX, float centreY) {
    addRegionTransformed(sx1, sy1, sx2, sy2, dx, dy, 0, zoom, opacity, false, false, centreX, centreY);
}

template <typename Traits>
void KBatchD3DT<Traits>::addQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                                 float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                                 float dx4, float dy4) {
    if (!room(6)) return;
    const float x[4] = {dx1, dx2, dx3, dx4}, y[4] = {dy1, dy2, dy3, dy4};
    const float u[4] = {sx1, sx2, sx3, sx4}, v[4] = {sy1, sy2, sy3, sy4};
    const d3d::DWORD color = pictureColor(1);
    for (int i : {0, 1, 3, 1, 2, 3}) put(x[i], y[i], 0, 1, color, u[i], v[i]);
}

// s: three source points; p: x, y, z, w per vertex.
template <typename Traits>
void KBatchD3DT<Traits>::putTriangle(const float s[6], const float p[12], const d3d::DWORD color[3]) {
    if (Kind != DYNTL || !room(3)) return;
    // rhw is |1/w|, e.g. w -2 gives 0.5, so a negative w still yields a positive rhw.
    for (int i = 0; i < 3; ++i)
        put(p[4 * i], p[4 * i + 1], p[4 * i + 2], std::fabs(1 / p[4 * i + 3]), color[i], s[2 * i], s[2 * i + 1]);
}

template <typename Traits>
void KBatchD3DT<Traits>::addTriangleUVW(float su1, float sv1, float su2, float sv2, float su3, float sv3, float x1,
                                        float y1, float z1, float w1, float x2, float y2, float z2, float w2,
                                        float x3, float y3, float z3, float w3) {
    // Only screen-layout batches take per-vertex positions with w.
    if (Kind != DYNTL || !Open) return;
    const float s[6] = {su1, sv1, su2, sv2, su3, sv3}, p[12] = {x1, y1, z1, w1, x2, y2, z2, w2, x3, y3, z3, w3};
    const d3d::DWORD color = pictureColor(1), colors[3] = {color, color, color};
    putTriangle(s, p, colors);
}

template <typename Traits>
void KBatchD3DT<Traits>::addShadedTriangle(float su1, float sv1, float su2, float sv2, float su3, float sv3,
                                           float x1, float y1, float z1, float w1, float brightness1, float x2,
                                           float y2, float z2, float w2, float brightness2, float x3, float y3,
                                           float z3, float w3, float brightness3) {
    if (Kind != DYNTL || !Open) return;
    const float s[6] = {su1, sv1, su2, sv2, su3, sv3}, p[12] = {x1, y1, z1, w1, x2, y2, z2, w2, x3, y3, z3, w3};
    // Each brightness tints all three channels equally, giving a grey scale of the picture colour.
    const d3d::DWORD colors[3] = {tintedColor(brightness1, brightness1, brightness1),
                                  tintedColor(brightness2, brightness2, brightness2),
                                  tintedColor(brightness3, brightness3, brightness3)};
    putTriangle(s, p, colors);
}

template <typename Traits>
void KBatchD3DT<Traits>::addTintedTriangle(float su1, float sv1, float su2, float sv2, float su3, float sv3,
                                           float x1, float y1, float z1, float w1, float r1, float g1, float b1,
                                           float x2, float y2, float z2, float w2, float r2, float g2, float b2,
                                           float x3, float y3, float z3, float w3, float r3, float g3, float b3) {
    if (Kind != DYNTL || !Open) return;
    const float s[6] = {su1, sv1, su2, sv2, su3, sv3}, p[12] = {x1, y1, z1, w1, x2, y2, z2, w2, x3, y3, z3, w3};
    const d3d::DWORD colors[3] = {tintedColor(r1, g1, b1), tintedColor(r2, g2, b2), tintedColor(r3, g3, b3)};
    putTriangle(s, p, colors);
}

template <typename Traits>
void KBatchD3DT<Traits>::lockStaticVertices() {
    // Locks only an unlocked static buffer; a second lock call does nothing.
    if (Kind != STAT3D || StaticLock != nullptr || Buffer == nullptr) return;
    void* data = nullptr;
    // Flags 0 lock the whole buffer for writing; a failed lock leaves StaticLock null, so
    // setStaticVertex ignores writes.
    if (Buffer->Lock(0, 0, &data, 0) == d3d::OK) StaticLock = static_cast<StaticVertex*>(data);
}

// The three vertices of each triangle are stored in reverse order, which
// turns the caller's winding into the device's.
template <typename Traits>
void KBatchD3DT<Traits>::setStaticVertex(int index, float x, float y, float z, float nx, float ny, float nz, float u,
                                         float v) {
    if (index < 0 || index >= Capacity || StaticLock == nullptr) return;
    // Reverses the order inside each triangle: index 0 goes to 2, 1 to 1, 2 to 0, 3 to 5 and 5 to
    // 3.
    const int at = 3 * (index / 3) + 2 - index % 3;
    // E.g. with Capacity 4, index 3 maps to 5 and is dropped.
    if (at >= Capacity) return;  // the last, incomplete triangle
    StaticLock[at] = StaticVertex{x, y, z, nx, ny, nz, u, v};
}

template <typename Traits>
void KBatchD3DT<Traits>::unlockStaticVertices() {
    if (StaticLock == nullptr) return;
    Buffer->Unlock();
    StaticLock = nullptr;
}

template <typename Traits>
void KBatchD3DT<Traits>::drawStaticVertices(int first, int count, KGraphic* graphic) {
    first = std::max(first, 0);
    if (first >= Capacity) return;
    // Clamps the range to the buffer, e.g. Capacity 36, first 30 and count 12 give count 6.
    if (first + count >= Capacity) count = Capacity - first;
    // The buffer must be unlocked before it is drawn.
    if (!deviceUsable() || StaticLock != nullptr || count < 1 || Buffer == nullptr) return;
    if (auto* picture = dynamic_cast<Picture*>(graphic)) picture->bindTileBlended(0);
    auto* device = BatchDevice<Traits>::device;
    Traits::setVertexFormat(device, d3d::FVF_LIT);
    // 32 is the stride of StaticVertex.
    SetStream(device, Buffer, 32);
    // Leftover vertices are not drawn, e.g. count 7 draws 2 triangles.
    device->DrawPrimitive(d3d::PT_TRIANGLELIST, static_cast<uint32_t>(first), static_cast<uint32_t>(count / 3));
}

template <typename Traits>
bool KBatchD3DT<Traits>::wasBufferLost() {
    // Reading clears the flag, so each loss is reported once.
    const bool lost = Lost;
    Lost = false;
    return lost;
}

// Explicit instantiation emits both versions here, since the member bodies live only in this file.
template class KBatchD3DT<KD3D9Traits>;
template class KBatchD3DT<KD3D8Traits>;
