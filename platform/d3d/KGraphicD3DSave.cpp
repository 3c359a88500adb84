// Reading the Direct3D pictures back: the back buffer copied into a
// picture, tiles read into pixel words and a picture saved as an image file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/d3d/KGraphicD3DT.h"

namespace {

// A texel of a readable format as a pixel word (alpha, blue, green, red
// from the top byte down); false for a format that is not read.
bool ReadTexel(d3d::DWORD format, const uint8_t* at, uint32_t* out) {
    uint32_t t = 0;
    switch (format) {
        case d3d::FMT_X8R8G8B8:
        case d3d::FMT_A8R8G8B8: {
            // memcpy reads the texel without requiring the row pointer to be aligned for a 32-bit
            // load.
            std::memcpy(&t, at, 4);
            // X8R8G8B8 has no alpha, so its top byte is ignored and alpha is forced to 0xFF. The
            // swap moves the low byte to bits 16 to 23 and bits 16 to 23 to the low byte; for
            // example, A8R8G8B8 with t = 0x80112233 gives 0x80332211.
            const uint32_t a = format == d3d::FMT_A8R8G8B8 ? t >> 24 : 0xFF;
            *out = a << 24 | (t & 0xFF) << 16 | (t >> 8 & 0xFF) << 8 | (t >> 16 & 0xFF);
            return true;
        }
        // Each channel is left-aligned in its byte with its low bits zero, so alpha is always 0xFF
        // and white 0xFFFF becomes 0xFFF8FCF8, not 0xFFFFFFFF.
        case d3d::FMT_R5G6B5: {
            uint16_t w;
            std::memcpy(&w, at, 2);
            *out = 0xFF000000u | uint32_t(w & 0x1F) << 19 | uint32_t(w >> 5 & 0x3F) << 10 | uint32_t(w >> 11) << 3;
            return true;
        }
        // The single alpha bit of A1R5G5B5 is dropped and alpha is forced to 0xFF, as for
        // X1R5G5B5. The three 5-bit channels are shifted to the top of their bytes, so 0x7FFF
        // gives 0xFFF8F8F8.
        case d3d::FMT_X1R5G5B5:
        case d3d::FMT_A1R5G5B5: {
            uint16_t w;
            std::memcpy(&w, at, 2);
            *out = 0xFF000000u | uint32_t(w & 0x1F) << 19 | uint32_t(w >> 5 & 0x1F) << 11 |
                   uint32_t(w >> 10 & 0x1F) << 3;
            return true;
        }
        // getPixels relies on this false to reject a format before writing any destination pixel.
        default: return false;
    }
}

// Chosen at compile time by device type: a version 8 device copies the whole surface with
// CopyRects (no rectangle lists), and a later one uses GetRenderTargetData.
template <typename Device>
d3d::HRESULT CopyTarget(Device* device, d3d::Surface* from, d3d::Surface* to) {
    if constexpr (std::is_same_v<Device, d3d::Device8>)
        return device->CopyRects(from, nullptr, 0, to, nullptr);
    else
        return device->GetRenderTargetData(from, to);
}

}  // namespace

template <typename Traits>
void KGraphicD3DT<Traits>::getPixels(d3d::Texture* texture, int x1, int y1, int x2, int y2, uint32_t* destination,
                                     int destX, int destY, int destStride) {
    // A null texture or destination writes nothing and logs nothing.
    if (texture == nullptr || destination == nullptr) return;
    d3d::SurfaceDesc desc;
    d3d::HRESULT result = texture->GetLevelDesc(0, &desc);
    if (result != d3d::OK) {
        log("GetLevelDesc returned 0x%X for getPixels, ERROR", static_cast<unsigned>(result));
        return;
    }
    d3d::Texture* copy = nullptr;
    // A default-pool texture is not read by locking it directly. Its level 0 is first copied into
    // a new one-level system-memory texture of the same size and format, and that copy is what
    // gets locked.
    if (desc.pool == d3d::POOL_DEFAULT) {
        Device* device = cache().device;
        if (device == nullptr) return;
        result = Traits::createTexture(device, desc.width, desc.height, 1, 0, desc.format, d3d::POOL_SYSTEMMEM, &copy);
        if (result != d3d::OK || copy == nullptr) {
            log("CreateTexture returned 0x%X for getPixels, ERROR", static_cast<unsigned>(result));
            return;
        }
        d3d::Surface *from = nullptr, *to = nullptr;
        texture->GetSurfaceLevel(0, &from);
        copy->GetSurfaceLevel(0, &to);
        result = CopyTarget(device, from, to);
        // GetSurfaceLevel hands out references, so both surfaces are released whether or not the
        // copy worked.
        if (from != nullptr) from->Release();
        if (to != nullptr) to->Release();
        if (result != d3d::OK) {
            if constexpr (Traits::kVersion == 8)
                log("CopyRects returned 0x%X for getPixels, ERROR", static_cast<unsigned>(result));
            else
                log("GetRenderTargetData returned 0x%X for getPixels, ERROR", static_cast<unsigned>(result));
            copy->Release();
            return;
        }
        // From here on the copy stands in for the texture; it is released at the end on every
        // path, including a failed read.
        texture = copy;
    }
    // The description is read again from the texture that is actually locked.
    result = texture->GetLevelDesc(0, &desc);
    d3d::LockedRect locked;
    if (result != d3d::OK) {
        log("GetLevelDesc returned 0x%X for getPixels, ERROR", static_cast<unsigned>(result));
    } else if ((result = texture->LockRect(0, &locked, nullptr, d3d::LOCK_READONLY | d3d::LOCK_NO_DIRTY_UPDATE)) !=
               d3d::OK) {
        log("LockRect returned 0x%X for getPixels, ERROR", static_cast<unsigned>(result));
    } else {
        // A zeroed texel probes whether the format is readable at all, and the result is
        // discarded. An unreadable format therefore leaves the destination untouched rather than
        // partly written.
        uint32_t probe;
        const uint8_t zero[4] = {};
        if (!ReadTexel(desc.format, zero, &probe)) {
            log("unsupported texture format 0x%X in getPixels, ERROR", static_cast<unsigned>(desc.format));
        } else {
            // Only what lies inside the texture is read.
            x1 = std::max(x1, 0);
            y1 = std::max(y1, 0);
            x2 = std::min(x2, static_cast<int>(desc.width));
            y2 = std::min(y2, static_cast<int>(desc.height));
            // Output always starts at (destX, destY), even when x1 or y1 was clamped up from a
            // negative value. When the clamped range is empty, for example x1 at or beyond the
            // texture width, the loops write nothing.
            const int bytes = d3d::BytesPerPixel(desc.format);
            for (int y = y1; y < y2; ++y) {
                // Rows are stepped by the locked pitch, which can be larger than width times bytes
                // per pixel.
                const uint8_t* row = static_cast<const uint8_t*>(locked.bits) + size_t(y) * locked.pitch;
                // The destination row is destY plus the offset from y1, and destStride counts
                // words, not bytes.
                uint32_t* out = destination + size_t(destY + y - y1) * destStride + destX;
                for (int x = x1; x < x2; ++x) ReadTexel(desc.format, row + size_t(x) * bytes, out + (x - x1));
            }
        }
        // Reached only after a successful lock, so every lock is matched by exactly one unlock.
        texture->UnlockRect(0);
    }
    if (copy != nullptr) copy->Release();
}

template <typename Traits>
bool KGraphicD3DT<Traits>::grabBackBuffer(KGrabPixelCallback perPixel, bool allowSplice, const KSplice* splices) {
    Window* window = cache().window;
    // Without a window the picture keeps its previous contents and the grab reports false.
    if (window == nullptr) return false;
    const int width = window->getGameWidth(), height = window->getGameHeight();
    KImage image;
    // The image is freed on every path, including a failed grab or a grab that returned no pixels.
    if (!window->getBackBufferAsImage(width, height, &image) || image.pixels == nullptr) {
        KImage::freePixels(&image);
        return false;
    }
    // The picture takes the grabbed image's size and becomes true-colour without alpha, whatever
    // it held before.
    Width = static_cast<float>(image.width);
    Height = static_cast<float>(image.height);
    Alpha = false;
    TrueColor = true;
    // Copies the pixels before freeing the image, so KeptPixels owns them afterwards.
    KeptPixels.assign(image.pixels, image.pixels + size_t(image.width) * size_t(image.height));
    ArraySource = nullptr;  // rebuilt from the grabbed copy, never from an earlier array
    KImage::freePixels(&image);
    // The interface's per-pixel callback sees every grabbed pixel once.
    if (perPixel != nullptr) {
        for (int y = 0; y < static_cast<int>(Height); ++y) {
            for (int x = 0; x < static_cast<int>(Width); ++x) {
                uint32_t& pixel = KeptPixels[size_t(y) * size_t(Width) + x];
                // Pixel words hold red in the low byte, then green, then blue, with alpha on top.
                // The callback's values are masked to 8 bits, so a red of 300 is stored as 44 and
                // -1 as 255, while alpha stays as grabbed.
                int r = pixel & 0xFF, g = pixel >> 8 & 0xFF, b = pixel >> 16 & 0xFF;
                perPixel(x, y, &r, &g, &b);
                pixel = (pixel & 0xFF000000u) | uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16;
            }
        }
    }
    uploadImage(splices, this, KeptPixels.data(), nullptr, static_cast<int>(Width), static_cast<int>(Height),
                allowSplice);
    return true;
}

template <typename Traits>
bool KGraphicD3DT<Traits>::savePicture(const char* file, int format) {
    if (file == nullptr) return false;
    // The output has the picture's size, not the tile size; a render target's padding beyond Width
    // and Height is not saved.
    const int w = static_cast<int>(Width), h = static_cast<int>(Height);
    KImage image;
    image.pixels = KImage::allocatePixels(w, h);
    if (image.pixels == nullptr) return false;
    // Zeroed so that any area no tile covers is saved as transparent black, since the image is
    // marked as having alpha.
    std::fill_n(image.pixels, size_t(w) * size_t(h), 0u);
    image.width = w;
    image.height = h;
    image.alpha = true;
    // Each splice is read from its tile at (tx, ty) and written to the picture at (sx1, sy1).
    // Splices that name a missing or out-of-range tile are skipped.
    if (SpliceCount > 0) {
        for (int i = 0; i < SpliceCount; ++i) {
            const KSplice& s = Splices[i];
            if (s.texture < 0 || s.texture >= TileCount || Tiles[s.texture] == nullptr) continue;
            const int sx1 = static_cast<int>(s.sx1), sy1 = static_cast<int>(s.sy1);
            const int dx = static_cast<int>(s.tx), dy = static_cast<int>(s.ty);
            // The read is clipped so that it stops at the picture's right edge. For example, with
            // sx1 = 256, sx2 = 400, tx = 0 and w = 300, x2 = 0 + 300 - 256 = 44, so 44 columns
            // fill picture columns 256 to 299.
            const int x2 = dx + std::min(w, static_cast<int>(s.sx2)) - sx1;
            const int y2 = dy + std::min(h, static_cast<int>(s.sy2)) - sy1;
            getPixels(Tiles[s.texture], dx, dy, x2, y2, image.pixels, sx1, sy1, w);
        }
    } else if (TileCount > 0 && Tiles[0] != nullptr && TileWidth[0] > 0 && TileHeight[0] > 0) {
        getPixels(Tiles[0], 0, 0, std::min(w, static_cast<int>(TileWidth[0])),
                  std::min(h, static_cast<int>(TileHeight[0])), image.pixels, 0, 0, w);
    }
    uint8_t* bytes = nullptr;
    int32_t size = 0;
    // An encode counts only when it also returns a non-null buffer and a positive size; otherwise
    // any returned buffer is still deleted.
    const bool encoded = KImage::encodeToMemory(format, &bytes, &size, &image) && bytes != nullptr && size > 0;
    KImage::freePixels(&image);
    if (!encoded) {
        delete[] bytes;
        log("failed to encode image in format %d for savePicture", format);
        return false;
    }
    // A file that cannot be written is a failed save.
    std::FILE* out = std::fopen(file, "wb");
    bool written = false;
    if (out != nullptr) {
        written = std::fwrite(bytes, 1, size_t(size), out) == size_t(size);
        // A failing fclose also fails the save, because buffered data is written out at close.
        written = std::fclose(out) == 0 && written;
    }
    delete[] bytes;
    return written;
}

// Explicit instantiation for both Direct3D versions, so the member bodies defined in this file are
// emitted for each.
template class KGraphicD3DT<KD3D9Traits>;
template class KGraphicD3DT<KD3D8Traits>;
