// Render targets of the Direct3D pictures: a default-pool texture drawing
// can be redirected into, a stack of the targets drawn into, and the
// window's own surfaces put back after them.
#include <algorithm>

#include "platform/d3d/KGraphicD3DT.h"

namespace {

// Version 8 sets the target and depth in one call, even when the depth is null. Later versions set
// target slot 0 and change the depth surface only when one is given, otherwise keeping the one
// already bound.
template <typename Device>
void SelectSurfaces(Device* device, d3d::Surface* target, d3d::Surface* depth) {
    if constexpr (std::is_same_v<Device, d3d::Device8>) {
        device->SetRenderTarget(target, depth);
    } else {
        device->SetRenderTarget(0, target);
        if (depth != nullptr) device->SetDepthStencilSurface(depth);
    }
}

}  // namespace

template <typename Traits>
void KGraphicD3DT<Traits>::forgetStates() {
    Cache& state = cache();
    state.forget();
    if (state.device == nullptr) return;
    state.device->SetTexture(0, nullptr);
    state.device->SetRenderState(d3d::RS_ALPHABLENDENABLE, 0);
    state.device->SetTransform(d3d::TS_WORLD, &state.identity);
}

template <typename Traits>
void KGraphicD3DT<Traits>::releaseSavedSurfaces() {
    Cache& state = cache();
    // Each saved surface is released and nulled, so calling this again releases nothing twice.
    for (d3d::Surface** saved : {&state.savedDepth, &state.savedBackBuffer}) {
        if (*saved != nullptr) (*saved)->Release();
        *saved = nullptr;
    }
}

template <typename Traits>
void KGraphicD3DT<Traits>::forgetTarget() {
    // The depth surface is released before the target surface, and both fields are left null.
    for (d3d::Surface** surface : {&DepthSurface, &TargetSurface}) {
        if (*surface != nullptr) (*surface)->Release();
        *surface = nullptr;
    }
}

template <typename Traits>
bool KGraphicD3DT<Traits>::createRenderTarget(int width, int height, int trueColor, bool alpha, bool wantDepth) {
    // Waits for a usable device first, since the target is made in the default pool.
    waitForDevice();
    return buildRenderTarget(this, width, height, trueColor != 0, alpha, wantDepth);
}

template <typename Traits>
bool KGraphicD3DT<Traits>::createTargetTexture(KGraphicD3DT* p, int width, int height) {
    Device* device = cache().device;
    if (device == nullptr) return false;
    const d3d::DWORD format = chooseFormat(p, true);
    d3d::Texture* texture = nullptr;
    d3d::HRESULT made =
        Traits::createTexture(device, width, height, 1, d3d::USAGE_RENDERTARGET, format, d3d::POOL_DEFAULT, &texture);
    // Only an out-of-video-memory result leads to flushing; any other failure returns false at
    // once.
    if (made == d3d::ERR_OUTOFVIDEOMEMORY) {
        log("out of VRAM for render target, size %dx%d, pixel format %d, flushing", width, height,
            static_cast<int>(format));
        const int flushed = flushForTarget(p, width, height);
        // flushForTarget leaves its texture, or null, in tile 0, and that value is taken from
        // there.
        texture = p->Tiles[0];
        made = texture != nullptr ? d3d::OK : d3d::ERR_OUTOFVIDEOMEMORY;
        if (texture == nullptr) {
            log("CreateSurface (render target) returned 0x%X after flushing managed textures, size %dx%d, pixel "
                "format %d, ERROR",
                static_cast<unsigned>(made), width, height, static_cast<int>(format));
            return false;
        }
        log("render target created after flushing %d texture%s", flushed, flushed > 1 ? "s" : "");
    } else if (made != d3d::OK || texture == nullptr) {
        log("CreateSurface returned 0x%08X for a render target, size %dx%d, pixel format %d, ERROR",
            static_cast<unsigned>(made), width, height, static_cast<int>(format));
        return false;
    }
    // Tile 0 and its format are recorded here, while the caller sets TileCount.
    p->Tiles[0] = texture;
    p->TileFormat[0] = static_cast<int>(format);
    return true;
}

// Frees the file-loaded pictures from the oldest until the target fits,
// then loads them again into the managed pool, which the device can page
// out. The target's texture, when made, is left in tile 0.
template <typename Traits>
int KGraphicD3DT<Traits>::flushForTarget(KGraphicD3DT* p, int width, int height) {
    Device* device = cache().device;
    const d3d::DWORD format = chooseFormat(p, true);
    int flushed = 0;
    // Counts every picture visited, skipped ones included, so the restore loop covers the same
    // leading part of the list.
    int walked = 0;
    d3d::Texture* texture = nullptr;
    for (KGraphicD3DT* other : list()) {
        ++walked;
        // The picture being built, other render targets and pictures with no file name are never
        // freed.
        if (other == p || other->IsRenderTarget || other->FileName.empty()) continue;
        other->freePicture();
        ++flushed;
        const d3d::HRESULT made = Traits::createTexture(device, width, height, 1, d3d::USAGE_RENDERTARGET, format,
                                                        d3d::POOL_DEFAULT, &texture);
        // Any result other than out of video memory stops the flushing; an error other than
        // success leaves the texture null.
        if (made != d3d::ERR_OUTOFVIDEOMEMORY) {
            if (made != d3d::OK) texture = nullptr;
            break;
        }
        texture = nullptr;
    }
    for (KGraphicD3DT* other : list()) {
        // Only the pictures visited in the first loop are restored. For example, if the target
        // fits after the third picture, the fourth and later pictures are neither freed nor
        // reloaded.
        if (walked-- <= 0) break;
        if (other == p || other->IsRenderTarget || other->FileName.empty()) continue;
        restorePicture(other);
    }
    // Tile 0 is written even when the texture is null, which createTargetTexture treats as
    // failure.
    p->Tiles[0] = texture;
    return flushed;
}

// The first depth format the device takes, from the smallest.
template <typename Traits>
bool KGraphicD3DT<Traits>::createTargetDepth(KGraphicD3DT* p, int width, int height) {
    // The list is never empty, so the logged result is always that of the last format tried.
    d3d::HRESULT made = d3d::ERR_INVALIDCALL;
    for (d3d::DWORD format :
         {d3d::FMT_D16, d3d::FMT_D15S1, d3d::FMT_D24X8, d3d::FMT_D32, d3d::FMT_D24S8, d3d::FMT_D24X4S4}) {
        made = Traits::createDepthSurface(cache().device, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                          format, &p->DepthSurface);
        if (made == d3d::OK && p->DepthSurface != nullptr) return true;
        // A failed attempt must not leave a pointer behind, since success is judged by
        // DepthSurface being non-null.
        p->DepthSurface = nullptr;
    }
    log("CreateDepthStencilSurface returned 0x%X while creating render target depth buffer, ERROR",
        static_cast<unsigned>(made));
    return false;
}

template <typename Traits>
bool KGraphicD3DT<Traits>::buildRenderTarget(KGraphicD3DT* p, int width, int height, bool trueColor, bool alpha,
                                             bool wantDepth) {
    // The previous contents are freed first, and the picture stays a non-target until every step
    // below has succeeded.
    p->freePicture();
    p->IsRenderTarget = false;
    p->TrueColor = trueColor;
    p->Alpha = alpha;
    p->WantDepth = wantDepth;
    Window* window = cache().window;
    int w, h;
    // Each side is rounded to a power of two of at least 64; otherwise both take the larger one.
    // For example, 100x300 becomes 128x512, or 512x512 when non-square textures are not supported.
    if (window != nullptr && window->supportsNonSquareTextures()) {
        w = std::max(KImageSplitter::nextPowerOfTwo(width), kMinSpliceTexture);
        h = std::max(KImageSplitter::nextPowerOfTwo(height), kMinSpliceTexture);
    } else {
        w = h = KImageSplitter::nextPowerOfTwo(std::max({width, height, kMinSpliceTexture}));
    }
    if (!createTargetTexture(p, w, h)) return false;
    // Set before the checks below, which call freePicture on failure while tile 0 is already held.
    p->TileCount = 1;
    // A target without a surface cannot be drawn into: it fails whole.
    if (p->Tiles[0]->GetSurfaceLevel(0, &p->TargetSurface) != d3d::OK || p->TargetSurface == nullptr) {
        p->TargetSurface = nullptr;
        p->freePicture();
        return false;
    }
    // A depth surface is made only when both the caller and the window want depth; otherwise the
    // target has none.
    if (wantDepth && window != nullptr && window->depthBufferWanted() && !createTargetDepth(p, w, h)) {
        p->freePicture();
        return false;
    }
    p->SpliceCount = 0;
    p->Splices[0] = KSplice{};
    p->IsRenderTarget = true;
    // A new target is cleared the first time it is begun.
    p->ClearRequested = true;
    // Width and Height keep the requested size, while the tile sizes keep the padded texture size.
    p->Width = static_cast<float>(width);
    p->Height = static_cast<float>(height);
    p->TileWidth[0] = static_cast<float>(w);
    p->TileHeight[0] = static_cast<float>(h);
    return true;
}

template <typename Traits>
bool KGraphicD3DT<Traits>::wasTargetLost() {
    if (!IsRenderTarget) return false;
    // The flag is cleared as it is read, so each loss is reported once.
    const bool lost = TargetLost;
    TargetLost = false;
    return lost;
}

template <typename Traits>
void KGraphicD3DT<Traits>::selectTarget() {
    Cache& state = cache();
    Device* device = state.device;
    Window* window = state.window;
    if (device == nullptr || window == nullptr) return;
    // The scene is ended before the surfaces change and begun again afterwards, so drawing never
    // spans the switch.
    device->EndScene();
    SelectSurfaces(device, TargetSurface, DepthSurface);
    // The viewport covers only the picture's own size, not the padded texture.
    const d3d::Viewport viewport{0, 0, static_cast<d3d::DWORD>(Width), static_cast<d3d::DWORD>(Height), 0, 1};
    device->SetViewport(&viewport);
    device->BeginScene();
    // A target is drawn unscaled, so the window's letterbox mapping is cleared until
    // endRenderToTarget restores it.
    state.letterbox = {};
    window->setTargetView(true, static_cast<int>(Width), static_cast<int>(Height), static_cast<int>(TileWidth[0]),
                          static_cast<int>(TileHeight[0]));
    // The clear colour is zeroed only for the view-transform call, so a requested clear leaves the
    // target transparent black. The window's own colour is then put back.
    const d3d::DWORD colour = window->clearColor();
    window->setClearColorWord(0);
    window->setViewTransform(0, 0, 0, 1, ClearRequested);
    window->setClearColorWord(colour);
    ClearRequested = false;
    // The device states changed with the switch, so the cache is reset to match.
    forgetStates();
}

template <typename Traits>
void KGraphicD3DT<Traits>::beginRenderToTarget() {
    if (!IsRenderTarget || TargetSurface == nullptr) return;
    Cache& state = cache();
    // Pushes onto the target stack: every entry moves one place deeper, the deepest one is dropped
    // when the stack is full, and this picture goes on top.
    std::copy_backward(state.targets, state.targets + Cache::kTargetDepth - 1, state.targets + Cache::kTargetDepth);
    state.targets[0] = this;
    selectTarget();
}

template <typename Traits>
void KGraphicD3DT<Traits>::endRenderToTarget() {
    if (!IsRenderTarget) return;
    Cache& state = cache();
    Device* device = state.device;
    Window* window = state.window;
    if (device != nullptr && window != nullptr) {
        // Drawing returns to the saved back buffer, with the viewport and letterbox taken from the
        // window's current layout.
        const KGLLayout& l = window->layout();
        device->EndScene();
        SelectSurfaces(device, state.savedBackBuffer, state.savedDepth);
        const d3d::Viewport viewport{static_cast<d3d::DWORD>(l.offsetX), static_cast<d3d::DWORD>(l.offsetY),
                                     static_cast<d3d::DWORD>(l.actualWidth), static_cast<d3d::DWORD>(l.actualHeight),
                                     0, 1};
        device->SetViewport(&viewport);
        device->BeginScene();
        forgetStates();
        state.letterbox = {l.mapped, l.scaleX, l.scaleY, static_cast<float>(l.offsetX),
                           static_cast<float>(l.offsetY)};
        window->setTargetView(false, l.gameWidth, l.gameHeight, l.gameWidth, l.gameHeight);
        window->setViewTransform(0, 0, 0, 1, false);
    }
    // Pops the top of the stack, which is expected to be this picture.
    std::copy(state.targets + 1, state.targets + Cache::kTargetDepth, state.targets);
    state.targets[Cache::kTargetDepth - 1] = nullptr;
    // Any target underneath is popped too and begun again, which pushes it back. For example,
    // ending B on [B, A] leaves [A] with A selected, after the back buffer has been selected
    // briefly in between.
    if (KGraphicD3DT* previous = state.targets[0]) {
        std::copy(state.targets + 1, state.targets + Cache::kTargetDepth, state.targets);
        state.targets[Cache::kTargetDepth - 1] = nullptr;
        previous->beginRenderToTarget();
    }
}

template <typename Traits>
void KGraphicD3DT<Traits>::closeFrame() {
    Cache& state = cache();
    // Each end shortens the stack by one, even when it re-begins the target underneath, so the
    // loop stops once the stack is empty.
    while (KGraphicD3DT* open = state.targets[0]) {
        log("missing endRenderToTarget");
        open->endRenderToTarget();
    }
    forgetStates();
    // Cleared again, so the next frame starts with an empty stack.
    std::fill(state.targets, state.targets + Cache::kTargetDepth, nullptr);
}

template <typename Traits>
void KGraphicD3DT<Traits>::resetDeviceState(KWindow* window) {
    Cache& state = cache();
    // The window passed in must be this version's window type, since it is cast without a check.
    state.window = static_cast<Window*>(window);
    state.device = state.window != nullptr ? state.window->device() : nullptr;
    state.letterbox = {};
    // Targets are forgotten without being ended, since the device state is rebuilt below.
    std::fill(state.targets, state.targets + Cache::kTargetDepth, nullptr);
    forgetStates();
    // The surfaces saved from the previous device are released before the new ones are fetched.
    releaseSavedSurfaces();
    if (state.window == nullptr || state.device == nullptr) return;
    const KGLLayout& l = state.window->layout();
    state.letterbox = {l.mapped, l.scaleX, l.scaleY, static_cast<float>(l.offsetX), static_cast<float>(l.offsetY)};
    d3d::HRESULT got;
    // Version 8's GetBackBuffer has no swap-chain argument.
    if constexpr (Traits::kVersion == 8)
        got = state.device->GetBackBuffer(0, d3d::BACKBUFFER_TYPE_MONO, &state.savedBackBuffer);
    else
        got = state.device->GetBackBuffer(0, 0, d3d::BACKBUFFER_TYPE_MONO, &state.savedBackBuffer);
    if (got != d3d::OK) {
        state.savedBackBuffer = nullptr;
        log("GetBackBuffer returned 0x%X, ERROR", static_cast<unsigned>(got));
    }
    // Depth is saved only when the window wants a depth buffer; otherwise savedDepth stays null
    // and a later end passes a null depth surface.
    if (!state.window->depthBufferWanted()) return;
    got = state.device->GetDepthStencilSurface(&state.savedDepth);
    if (got != d3d::OK) {
        state.savedDepth = nullptr;
        log("GetStencilDepthBuffer returned 0x%X, ERROR", static_cast<unsigned>(got));
    }
}

// Explicit instantiation for both versions, so these member bodies are emitted for each.
template class KGraphicD3DT<KD3D9Traits>;
template class KGraphicD3DT<KD3D8Traits>;
