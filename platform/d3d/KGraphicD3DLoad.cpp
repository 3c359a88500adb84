// The Direct3D pictures' loading, textures and rebuilding.
#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/d3d/KGraphicD3DT.h"
#include "platform/resource/KResource.h"

namespace {

// Decodes a whole file held in memory, the decoder chosen by the name.
// Reads a whole file; the buffer is released by the owner's destructor.
struct FileBytes {
    unsigned char* bytes = nullptr;
    size_t size = 0;
    ~FileBytes() { delete[] bytes; }
    // Fails on a null path or a failed load. It also fails on a file longer than INT_MAX bytes,
    // because length() narrows the size to int for the decoders.
    bool read(const char* path) { return path != nullptr && KResource::loadResource(path, &bytes, &size) && size <= INT_MAX; }
    int length() const { return static_cast<int>(size); }
};

}  // namespace

template <typename Traits>
KList<KGraphicD3DT<Traits>>& KGraphicD3DT<Traits>::list() {
    // A function-local static, so it is built on first use, before any picture's constructor
    // appends itself. Each picture is added on construction and removed in its destructor, and
    // releaseDeviceObjects and restoreRenderTargets walk this list.
    static KList<KGraphicD3DT> pictures;
    return pictures;
}

template <typename Traits>
typename KGraphicD3DT<Traits>::Cache& KGraphicD3DT<Traits>::cache() {
    // State shared by every picture of one instantiation: the window, the device, the bound
    // texture and the target stack.
    static Cache state;
    return state;
}

template <typename Traits>
KGraphicD3DT<Traits>::KGraphicD3DT() {
    // -1 marks a tile with no format, the same value releaseTile leaves behind.
    std::fill_n(TileFormat, kMaxTiles, -1);
    list().append(this);
    ++Count;
}

template <typename Traits>
KGraphicD3DT<Traits>::~KGraphicD3DT() {
    // A deleted target leaves the stack; the drawing stays where it is.
    auto& targets = cache().targets;
    // Every entry of this picture in the target stack is nulled first, so the remove step below
    // drops it along with any other nulls.
    std::replace(std::begin(targets), std::end(targets), this, static_cast<KGraphicD3DT*>(nullptr));
    // Example: {A, this, B} becomes {A, null, B}. The remove step then shifts B down and the fill
    // nulls the tail, giving {A, B, null}.
    std::fill(std::remove(std::begin(targets), std::end(targets), nullptr), std::end(targets), nullptr);
    freePicture();
    KeptPixels.clear();
    ArraySource = nullptr;
    Width = Height = 0;
    // Leaving the list keeps releaseDeviceObjects and restoreRenderTargets from reaching a
    // destroyed picture.
    list().remove(this);
    --Count;
}

template <typename Traits>
void KGraphicD3DT<Traits>::setColorKey(bool enable, int c1, int c2, int c3) {
    ColorKeyEnabled = enable;
    // c1 goes to bits 16–23, c2 to bits 8–15 and c3 to bits 0–7. Convert compares this word with
    // each pixel's low 24 bits, so only an exact match is keyed. Example: (255, 0, 128) packs to
    // 0xFF0080.
    ColorKey = enable ? static_cast<uint32_t>((c1 & 0xFF) << 16 | (c2 & 0xFF) << 8 | (c3 & 0xFF)) : 0;
}

// ---- waiting for the device

template <typename Traits>
void KGraphicD3DT<Traits>::waitForDevice() {
    Window* window = cache().window;
    // With no window or no device yet, there is nothing to wait for.
    if (window == nullptr || window->device() == nullptr) return;
    // Loops until the window no longer reports the device lost and TestCooperativeLevel returns
    // OK, flipping the back buffer on each pass.
    while (window->isDeviceLost() || window->device()->TestCooperativeLevel() != d3d::OK) {
        log("device lost, waiting for reset");
        window->flipBackBuffer(true);
    }
}

// ---- loading

template <typename Traits>
bool KGraphicD3DT<Traits>::loadPicture(const char* file, bool trueColor, bool alpha, bool allowSplice, int stage,
                                       const KSplice* splices) {
    // Stage 0 decodes and uploads. Stage 1 only decodes into Picture. Stage 2 only uploads what an
    // earlier stage 1 left. Any other stage is rejected.
    if (stage < 0 || stage > 2) return false;
    // Stage 2 reads no file, because the decoded pixels are already held in Picture.
    if (stage == 2) return loadPictureFromPtr(file, nullptr, 0, trueColor, alpha, allowSplice, stage, splices);
    FileBytes data;
    if (!data.read(file)) return false;
    // Recorded only after a successful read. restorePicture reloads from this name when the
    // picture must be rebuilt.
    FileName = file;
    // A mask of an earlier load is not this picture's: a rebuild would use it.
    MaskFileName.clear();
    // data owns the file bytes and frees them when this returns, after decoding has finished.
    return loadPictureFromPtr(file, data.bytes, data.length(), trueColor, alpha, allowSplice, stage, splices);
}

template <typename Traits>
bool KGraphicD3DT<Traits>::loadPictureFromImage(const char* file, KImage* decoded, bool trueColor, bool alpha,
                                                bool allowSplice, const KSplice* splices) {
    if (file == nullptr || decoded == nullptr || decoded->pixels == nullptr) return false;
    // What stage 1 of loadPicture leaves, with the pixels taken over.
    freePicture();
    // freePicture runs first, so the old tiles and images are gone before Picture receives the new
    // pixels.
    KImage::takePixels(&Picture, decoded);
    FileName = file;
    MaskFileName.clear();
    TrueColor = trueColor;
    Alpha = alpha;
    Width = static_cast<float>(Picture.width);
    Height = static_cast<float>(Picture.height);
    // Jumps straight to stage 2 and uploads the pixels now held in Picture.
    return loadPictureFromPtr(file, nullptr, 0, trueColor, alpha, allowSplice, 2, splices);
}

template <typename Traits>
bool KGraphicD3DT<Traits>::loadPictureWithMask(const char* file, const char* maskFile, bool trueColor,
                                               bool allowSplice, int stage, const KSplice* splices) {
    if (stage < 0 || stage > 2) return false;
    if (stage == 2)
        return loadPictureWithMaskFromPtr(file, nullptr, 0, maskFile, nullptr, 0, trueColor, allowSplice, stage,
                                          splices);
    FileBytes data, mask;
    // Both files must be read. If only the mask fails, data's destructor frees the picture bytes.
    if (!data.read(file) || !mask.read(maskFile)) return false;
    FileName = file;
    // A non-empty MaskFileName makes restorePicture rebuild through loadPictureWithMask.
    MaskFileName = maskFile;
    return loadPictureWithMaskFromPtr(file, data.bytes, data.length(), maskFile, mask.bytes, mask.length(),
                                      trueColor, allowSplice, stage, splices);
}

template <typename Traits>
bool KGraphicD3DT<Traits>::loadPictureFromPtr(const char* name, const void* data, int size, bool trueColor,
                                              bool alpha, bool allowSplice, int stage, const KSplice* splices) {
    if (stage < 0 || stage > 2) return false;
    if (stage != 2) {
        // Tiles and the splice table are cleared before decoding, so a failed decode leaves an
        // empty picture rather than the old one.
        freePicture();
        if (!KImage::decodeNamedFromMemory(name, data, size, &Picture)) return false;
        TrueColor = trueColor;
        Alpha = alpha;
        Width = static_cast<float>(Picture.width);
        Height = static_cast<float>(Picture.height);
        // Stage 1 stops with the pixels decoded and the sizes set, ready for a later stage 2 call.
        if (stage == 1) return true;
    }
    // Stage 2 uploads what stage 1 decoded; without it there is nothing.
    if (Picture.pixels == nullptr) return false;
    waitForDevice();
    // Alpha is dropped when no source alpha, mask or colour key can make a pixel transparent.
    // chooseFormat then picks an opaque format, and uploadImage ignores any mask.
    if (!Picture.alpha && Mask.pixels == nullptr && !ColorKeyEnabled) Alpha = false;
    const bool uploaded =
        uploadImage(splices, this, Picture.pixels, Mask.pixels, Picture.width, Picture.height, allowSplice);
    // The decoded images are released after the upload even when it fails, so a failed stage 2
    // needs a fresh decode.
    freeDecoded();
    return uploaded;
}

template <typename Traits>
bool KGraphicD3DT<Traits>::loadPictureWithMaskFromPtr(const char* name, const void* data, int size,
                                                      const char* maskName, const void* maskData, int maskSize,
                                                      bool trueColor, bool allowSplice, int stage,
                                                      const KSplice* splices) {
    if (stage < 0 || stage > 2) return false;
    if (stage != 2) {
        freePicture();
        if (!KImage::decodeNamedFromMemory(name, data, size, &Picture)) return false;
        // A failed mask decode also frees the decoded picture, so nothing is left half loaded.
        if (!KImage::decodeNamedFromMemory(maskName, maskData, maskSize, &Mask)) {
            freeDecoded();
            return false;
        }
        // The mask is read at the picture's pixel positions.
        if (Mask.width != Picture.width || Mask.height != Picture.height) {
            log("mask size %dx%d differs from picture size %dx%d, ERROR", Mask.width, Mask.height, Picture.width,
                Picture.height);
            freeDecoded();
            return false;
        }
        TrueColor = trueColor;
        // Forced on so that uploadImage passes the mask through to fill.
        Alpha = true;
        Width = static_cast<float>(Picture.width);
        Height = static_cast<float>(Picture.height);
        if (stage == 1) return true;
    }
    if (Picture.pixels == nullptr || Mask.pixels == nullptr) return false;
    waitForDevice();
    const bool uploaded =
        uploadImage(splices, this, Picture.pixels, Mask.pixels, Picture.width, Picture.height, allowSplice);
    freeDecoded();
    return uploaded;
}

template <typename Traits>
bool KGraphicD3DT<Traits>::makePictureFromArray(const uint32_t* pixels, int width, int height, bool trueColor,
                                                bool alpha, bool allowSplice, const KSplice* splices) {
    // Rejects empty sizes and pictures whose 4-byte pixels exceed KImage::kMaxPixelBytes. The
    // product is taken in 64 bits, so 70000 x 70000 cannot wrap to a small int.
    if (pixels == nullptr || width <= 0 || height <= 0 || int64_t(width) * height > KImage::kMaxPixelBytes / 4)
        return false;
    const size_t words = size_t(width) * size_t(height);
    // The same size keeps its copy, so that a video frame costs no allocation.
    if (KeptPixels.size() != words) KeptPixels.assign(words, 0);
    // The upload and later rebuilds read KeptPixels, not the caller's buffer.
    std::memcpy(KeptPixels.data(), pixels, words * 4);
    waitForDevice();
    Width = static_cast<float>(width);
    Height = static_cast<float>(height);
    TrueColor = trueColor;
    Alpha = alpha;
    if (!uploadImage(splices, this, KeptPixels.data(), nullptr, width, height, allowSplice)) return false;
    // Set only on success. reloadPicture copies from this pointer again, so the caller's buffer
    // has to stay valid at the same size while it is set.
    ArraySource = pixels;
    return true;
}

template <typename Traits>
int KGraphicD3DT<Traits>::copySpliceTable(KSplice* out) const {
    // out needs room for SpliceCount + 1 records. The last one is the empty closing record that
    // ends uploadImage's scan.
    for (int i = 0; i < SpliceCount; ++i) out[i] = Splices[i];
    out[SpliceCount] = KSplice{};
    return SpliceCount;
}

template <typename Traits>
void KGraphicD3DT<Traits>::reloadPicture() {
    // Only pictures made by makePictureFromArray have both a source pointer and a kept copy.
    if (ArraySource == nullptr || KeptPixels.empty()) return;
    std::memcpy(KeptPixels.data(), ArraySource, KeptPixels.size() * 4);
    KSplice table[KImageSplitter::kMaxSplices + 1];
    const int count = copySpliceTable(table);
    // A non-zero count uploads along the same splice table again. A count of zero gives a single
    // texture.
    uploadImage(table, this, KeptPixels.data(), nullptr, static_cast<int>(Width), static_cast<int>(Height),
                count != 0);
}

// ---- freeing

template <typename Traits>
void KGraphicD3DT<Traits>::releaseTile(int index) {
    if (Tiles[index] != nullptr) {
        Cache& state = cache();
        // Forgetting the bound texture keeps a later texture created at the same address from
        // being taken as already bound.
        if (state.boundTexture == Tiles[index]) state.boundTexture = nullptr;
        Tiles[index]->Release();
        Tiles[index] = nullptr;
    }
    // Reset even for an empty slot, so createTileTexture's reuse test cannot match it.
    TileFormat[index] = -1;
    TileBlank[index] = false;
}

template <typename Traits>
void KGraphicD3DT<Traits>::freeDecoded() {
    KImage::freePixels(&Picture);
    KImage::freePixels(&Mask);
}

template <typename Traits>
void KGraphicD3DT<Traits>::freePicture() {
    if (IsRenderTarget) TargetLost = true;
    forgetTarget();
    // Only tiles below TileCount are released. The upload functions release any tiles beyond the
    // count they set.
    for (int i = 0; i < TileCount; ++i) releaseTile(i);
    TileCount = 0;
    SpliceCount = 0;
    // An empty record closes the table, so copySpliceTable and later reads find no splices.
    Splices[0] = KSplice{};
    freeDecoded();
}

// ---- upload

template <typename Traits>
bool KGraphicD3DT<Traits>::uploadImage(const KSplice* splices, KGraphicD3DT* picture, const uint32_t* pixels,
                                       const uint32_t* maskPixels, int width, int height, bool allowSplice) {
    // A mask is applied only when the picture wants alpha. Otherwise fill takes the path without a
    // mask.
    const uint32_t* mask = maskPixels != nullptr && picture->Alpha ? maskPixels : nullptr;
    int count = 0;
    if (allowSplice) {
        KSplice work[KImageSplitter::kMaxSplices + 1];
        if (splices == nullptr) {
            // With no table from the caller, KImageSplitter divides width x height into work. work
            // lives only for this call, because its records are copied into picture->Splices
            // below.
            KImageSplitter::split(work, width, height);
            splices = work;
        }
        // A table ends at its closing record, at the picture's room, or at a
        // record naming a tile the picture cannot have.
        while (count < KImageSplitter::kMaxSplices && splices[count].sx1 < splices[count].sx2 &&
               splices[count].texture >= 0 && splices[count].texture < kMaxTiles) {
            picture->Splices[count] = splices[count];
            ++count;
        }
    }
    picture->SpliceCount = count;
    picture->Splices[count] = KSplice{};
    // Any accepted record selects the split upload. Splicing turned off, or a table that is empty
    // from its first record, gives one texture for the whole picture.
    if (count > 0) return uploadSplit(picture, pixels, mask, width, height);
    return uploadSingle(picture, pixels, mask, width, height);
}

template <typename Traits>
bool KGraphicD3DT<Traits>::uploadSplit(KGraphicD3DT* p, const uint32_t* pixels, const uint32_t* mask, int width,
                                       int height) {
    // For each tile, the width and height its texture needs to hold every splice placed in it.
    int needWidth[kMaxTiles] = {}, needHeight[kMaxTiles] = {};
    int tiles = 0;
    for (int i = 0; i < p->SpliceCount; ++i) {
        const KSplice& s = p->Splices[i];
        // Example: a splice with sx1 0, sx2 200 and tx 4 needs a tile at least 204 wide.
        needWidth[s.texture] = std::max(needWidth[s.texture], static_cast<int>(s.sx2 - s.sx1 + s.tx));
        needHeight[s.texture] = std::max(needHeight[s.texture], static_cast<int>(s.sy2 - s.sy1 + s.ty));
        // The tile count is the highest texture index used plus one. Splices on tiles 0 and 2
        // therefore make three tiles, and tile 1 gets only the minimum size.
        tiles = std::max(tiles, s.texture + 1);
    }
    const bool nonSquare = cache().window != nullptr && cache().window->supportsNonSquareTextures();
    // Releases tiles left over from a larger earlier table.
    for (int i = tiles; i < p->TileCount; ++i) p->releaseTile(i);
    p->TileCount = tiles;
    bool complete = true;
    for (int t = 0; t < tiles; ++t) {
        int w, h;
        if (nonSquare) {
            // With non-square support, each side is rounded and given the minimum on its own.
            // Otherwise both sides take the rounded largest of width, height and the minimum.
            w = std::max(KImageSplitter::nextPowerOfTwo(needWidth[t]), kMinSpliceTexture);
            h = std::max(KImageSplitter::nextPowerOfTwo(needHeight[t]), kMinSpliceTexture);
        } else {
            w = h = KImageSplitter::nextPowerOfTwo(std::max({needWidth[t], needHeight[t], kMinSpliceTexture}));
        }
        const bool made = createTileTexture(p, t, w, h, false, 1);
        // Recorded even when creation fails. createTileTexture compares against these sizes on the
        // next upload.
        p->TileWidth[t] = static_cast<float>(w);
        p->TileHeight[t] = static_cast<float>(h);
        if (!made) {
            log("cannot create a %dx%d texture for tile %d, ERROR", w, h, t);
            complete = false;
            // A failed tile is skipped so the other tiles still fill, and the function returns
            // false.
            continue;
        }
        for (int i = 0; i < p->SpliceCount; ++i) {
            const KSplice& s = p->Splices[i];
            if (s.texture != t) continue;
            // Each splice copies its source rectangle to (tx, ty) of its tile at level 0.
            fill(p, pixels, mask, width, height, p->Tiles[t], static_cast<int>(s.sx1), static_cast<int>(s.sy1),
                 static_cast<int>(s.sx2), static_cast<int>(s.sy2), static_cast<int>(s.tx), static_cast<int>(s.ty),
                 0);
        }
    }
    return complete;
}

template <typename Traits>
bool KGraphicD3DT<Traits>::uploadSingle(KGraphicD3DT* p, const uint32_t* pixels, const uint32_t* mask, int width,
                                        int height) {
    const bool nonSquare = cache().window != nullptr && cache().window->supportsNonSquareTextures();
    int w = KImageSplitter::nextPowerOfTwo(width), h = KImageSplitter::nextPowerOfTwo(height);
    // Mipmapped textures are also made square.
    if (!nonSquare || p->Mipmapping) w = h = std::max(w, h);
    // Only tile 0 is kept, and createTileTexture may reuse it if its size, format and level count
    // match.
    for (int i = 1; i < p->TileCount; ++i) p->releaseTile(i);
    p->TileCount = 1;
    int levels = 1;
    if (p->Mipmapping)
        for (int side = w; side > kMinSpliceTexture; side /= 2) ++levels;
    const bool made = createTileTexture(p, 0, w, h, false, levels);
    p->TileWidth[0] = static_cast<float>(w);
    p->TileHeight[0] = static_cast<float>(h);
    if (!made) {
        log("cannot create a %dx%d texture for tile %d, ERROR", w, h, 0);
        return false;
    }
    if (levels == 1) {
        fill(p, pixels, mask, width, height, p->Tiles[0], 0, 0, width, height, 0, 0, 0);
        return true;
    }
    // Each level is filled from the picture halved once more.
    KImage picture, maskImage;
    // Working copies, because resample changes an image in place and the caller's pixels must stay
    // unchanged.
    auto copy = [width, height](KImage& image, const uint32_t* from) {
        image.pixels = KImage::allocatePixels(width, height);
        if (image.pixels == nullptr) return false;
        std::memcpy(image.pixels, from, size_t(width) * size_t(height) * 4);
        image.width = width;
        image.height = height;
        return true;
    };
    // A failed allocation fails the upload even though the texture was already created.
    if (!copy(picture, pixels) || (mask != nullptr && !copy(maskImage, mask))) return false;
    for (int level = 0; level < levels; ++level) {
        fill(p, picture.pixels, mask ? maskImage.pixels : nullptr, picture.width, picture.height, p->Tiles[0], 0, 0,
             picture.width, picture.height, 0, 0, level);
        if (level + 1 == levels) break;
        // Halves stay at least one pixel: an image cannot be empty.
        const int nw = std::max(1, picture.width / 2), nh = std::max(1, picture.height / 2);
        KImage::resample(&picture, nw, nh);
        // The mask is halved alongside the picture so its alpha stays aligned with the colours.
        if (mask != nullptr) KImage::resample(&maskImage, nw, nh);
    }
    return true;
}

template <typename Traits>
d3d::DWORD KGraphicD3DT<Traits>::chooseFormat(const KGraphicD3DT* p, bool renderTarget) {
    const Window* window = cache().window;
    // A format counts as supported only when the window lists it in kFormats and reports it usable
    // for this use. With no window, no format is supported.
    auto supported = [window, renderTarget](d3d::DWORD format) {
        if (window == nullptr) return false;
        for (int i = 0; i < Window::kFormatCount; ++i)
            if (Window::kFormats[i] == format)
                return renderTarget ? window->renderTargetSupported(i) : window->textureSupported(i);
        return false;
    };
    const bool oneBit = supported(d3d::FMT_A1R5G5B5) && p->PreferOneBitAlpha;
    // Opaque true colour tries R8G8B8, then X8R8G8B8, then R5G6B5, and falls back to X1R5G5B5
    // without checking it.
    if (p->TrueColor && !p->Alpha) {
        for (d3d::DWORD f : {d3d::FMT_R8G8B8, d3d::FMT_X8R8G8B8, d3d::FMT_R5G6B5})
            if (supported(f)) return f;
        return d3d::FMT_X1R5G5B5;
    }
    // True colour otherwise takes A8R8G8B8 when available. With alpha, A1R5G5B5 is used only if it
    // is supported and preferred, otherwise A4R4G4B4. Opaque pictures that are not true colour
    // take R5G6B5 or X1R5G5B5.
    if (p->TrueColor && supported(d3d::FMT_A8R8G8B8)) return d3d::FMT_A8R8G8B8;
    if (p->Alpha) return oneBit ? d3d::FMT_A1R5G5B5 : d3d::FMT_A4R4G4B4;
    return supported(d3d::FMT_R5G6B5) ? d3d::FMT_R5G6B5 : d3d::FMT_X1R5G5B5;
}

template <typename Traits>
bool KGraphicD3DT<Traits>::createTileTexture(KGraphicD3DT* p, int tile, int width, int height, bool renderTarget,
                                             int levels) {
    Device* device = cache().device;
    if (device == nullptr || tile < 0 || tile >= kMaxTiles) return false;
    const d3d::DWORD format = chooseFormat(p, renderTarget);
    d3d::Texture*& slot = p->Tiles[tile];
    // A picture tile with the same format, size and level count is kept, so repeated uploads of
    // one size create no new texture. TileWidth and TileHeight still hold the previous upload's
    // sizes here, because callers set them after this call.
    if (!renderTarget && slot != nullptr && p->TileFormat[tile] == static_cast<int>(format) &&
        p->TileWidth[tile] == static_cast<float>(width) && p->TileHeight[tile] == static_cast<float>(height) &&
        slot->GetLevelCount() == static_cast<uint32_t>(levels))
        return true;
    p->releaseTile(tile);
    d3d::Texture* texture = nullptr;
    // Render targets get one level in the default pool with render-target usage. Picture tiles get
    // the requested levels in the managed pool.
    const d3d::HRESULT made =
        renderTarget ? Traits::createTexture(device, width, height, 1, d3d::USAGE_RENDERTARGET, format,
                                             d3d::POOL_DEFAULT, &texture)
                     : Traits::createTexture(device, width, height, levels, 0, format, d3d::POOL_MANAGED, &texture);
    // On failure the slot stays null, because releaseTile has already cleared it.
    if (made != d3d::OK || texture == nullptr) return false;
    // A picture's tile is zeroed by its first fill; a target has none.
    if (!renderTarget) {
        // TileBlank makes the first level-0 fill zero the whole level, so areas that no splice
        // covers are zero.
        p->TileBlank[tile] = true;
    } else if (d3d::LockedRect locked; texture->LockRect(0, &locked, nullptr, d3d::LOCK_DISCARD) == d3d::OK) {
        // Clears pitch x height bytes. A failed lock leaves the target uncleared, but the creation
        // still counts as done.
        std::memset(locked.bits, 0, size_t(locked.pitch) * size_t(height));
        texture->UnlockRect(0);
    }
    slot = texture;
    p->TileFormat[tile] = static_cast<int>(format);
    return true;
}

// ---- rebuilding

template <typename Traits>
void KGraphicD3DT<Traits>::restorePicture(KGraphicD3DT* p) {
    // Render targets are rebuilt at the same size and options. Their earlier contents are not
    // brought back.
    if (p->IsRenderTarget) {
        buildRenderTarget(p, static_cast<int>(p->Width), static_cast<int>(p->Height), p->TrueColor, p->Alpha,
                          p->WantDepth);
        return;
    }
    KSplice table[KImageSplitter::kMaxSplices + 1];
    // Copied before freePicture, which empties Splices.
    const int count = p->copySpliceTable(table);
    if (!p->KeptPixels.empty()) {
        // Array pictures upload again from KeptPixels, the copy made by makePictureFromArray.
        p->freePicture();
        uploadImage(table, p, p->KeptPixels.data(), nullptr, static_cast<int>(p->Width), static_cast<int>(p->Height),
                    count != 0);
    } else if (!p->FileName.empty()) {
        // Copies, because the loaders assign FileName and MaskFileName from the pointers they
        // receive.
        const std::string file = p->FileName, maskFile = p->MaskFileName;
        p->freePicture();
        if (!maskFile.empty())
            p->loadPictureWithMask(file.c_str(), maskFile.c_str(), p->TrueColor, count != 0, 0, table);
        else
            p->loadPicture(file.c_str(), p->TrueColor, p->Alpha, count != 0, 0, table);
    }
    Cache& state = cache();
    // Unbinds stage 0 and clears the record, so the next draw binds its texture afresh.
    if (state.device != nullptr) state.device->SetTexture(0, nullptr);
    state.boundTexture = nullptr;
}

template <typename Traits>
void KGraphicD3DT<Traits>::releaseDeviceObjects(bool all) {
    // With all false, only render targets are freed, because they live in the default pool.
    // Picture tiles are in the managed pool and stay.
    for (KGraphicD3DT* p : list())
        if (all || p->IsRenderTarget) p->freePicture();
    releaseSavedSurfaces();
    // Every target was freed or is a render target being released, so the whole stack is emptied.
    std::fill(std::begin(cache().targets), std::end(cache().targets), nullptr);
    if (!all) return;
    // The window lets go of its device next.
    Cache& state = cache();
    // After a full release, createTileTexture fails and waitForDevice returns at once until a
    // window and device are set again.
    state.forget();
    state.window = nullptr;
    state.device = nullptr;
}

template <typename Traits>
void KGraphicD3DT<Traits>::restoreRenderTargets() {
    // Rebuilds each render target empty, through restorePicture.
    for (KGraphicD3DT* p : list())
        if (p->IsRenderTarget) restorePicture(p);
}

// Explicit instantiation puts this file's definitions in place for both KD3D9Traits and
// KD3D8Traits.
template class KGraphicD3DT<KD3D9Traits>;
template class KGraphicD3DT<KD3D8Traits>;
