// Converting picture pixels into the Direct3D pictures' texture formats.
#include <algorithm>
#include <cstring>

#include "platform/d3d/KGraphicD3DT.h"

namespace {

// Neighbours whose colour a transparent pixel takes, first visible wins:
// below; above, above-left, above-right; below-left, below-right, left,
// right.
constexpr int kBleedOrder[8][2] = {{0, 1}, {0, -1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {-1, 0}, {1, 0}};

// What a format takes from the source: the colour key, bled colours, and
// the top bit of the alpha as bit 15 of a 5-5-5 word.
struct Rule {
    bool supported = false;
    bool key = false;
    bool bleed = false;
    bool alphaBit = false;
};

// With a mask, R5G6B5 and R8G8B8 are refused, X8R8G8B8 also bleeds, and X1R5G5B5 keys, bleeds and
// writes the alpha bit. Formats not listed are unsupported.
Rule RuleFor(d3d::DWORD format, bool withMask) {
    switch (format) {
        case d3d::FMT_A8R8G8B8:
        case d3d::FMT_A4R4G4B4: return {true, true, true, false};
        case d3d::FMT_X8R8G8B8: return {true, true, withMask, false};
        case d3d::FMT_A1R5G5B5: return {true, true, true, true};
        case d3d::FMT_X1R5G5B5: return {true, withMask, withMask, withMask};
        case d3d::FMT_R5G6B5:
        case d3d::FMT_R8G8B8: return {!withMask, false, false, false};
        default: return {};
    }
}

// Writes one pixel (colour in the picture's layout, red low) in the format.
void Encode(d3d::DWORD format, const Rule& rule, uint32_t colour, uint32_t alpha, uint8_t* out) {
    // Red is the low byte of colour and blue is bits 16–23.
    const uint32_t r = colour & 0xFF, g = colour >> 8 & 0xFF, b = colour >> 16 & 0xFF;
    uint16_t word = 0;
    switch (format) {
        case d3d::FMT_A8R8G8B8:
        case d3d::FMT_X8R8G8B8: {
            // X8R8G8B8 also gets the alpha in its unused top byte.
            const uint32_t value = alpha << 24 | r << 16 | g << 8 | b;
            std::memcpy(out, &value, 4);
            return;
        }
        case d3d::FMT_R8G8B8:
            // Written blue, green, red in memory order.
            out[0] = static_cast<uint8_t>(b);
            out[1] = static_cast<uint8_t>(g);
            out[2] = static_cast<uint8_t>(r);
            return;
        // Example: white 0xFFFFFF becomes 31<<11 | 63<<5 | 31 = 0xFFFF.
        case d3d::FMT_R5G6B5: word = static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3); break;
        case d3d::FMT_X1R5G5B5:
        case d3d::FMT_A1R5G5B5:
            word = static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
            // Only the top alpha bit survives: alpha 200 sets bit 15, and alpha 100 leaves it
            // clear.
            if (rule.alphaBit) word = static_cast<uint16_t>(word | (alpha >> 7) << 15);
            break;
        case d3d::FMT_A4R4G4B4:
            // Keeps the top four bits of each channel, so alpha 0x80 becomes 8.
            word = static_cast<uint16_t>((alpha >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4);
            break;
        default: return;
    }
    std::memcpy(out, &word, 2);
}

struct Source {
    const uint32_t* pixels;
    const uint32_t* mask;  // null: alpha from the pixels
    int width, height;
    bool keyOn;
    uint32_t key;

    uint32_t alphaAt(int x, int y) const {
        const size_t at = size_t(y) * width + x;
        // The mask's alpha is bits 8–15 of the mask word. Without a mask, the alpha is the pixel's
        // top byte.
        return mask != nullptr ? (mask[at] >> 8 & 0xFF) : pixels[at] >> 24;
    }
    // The colour of a neighbour shown as stored (without the key), or the
    // pixel's own when none is.
    uint32_t bled(int x, int y) const {
        for (const auto& d : kBleedOrder) {
            const int nx = x + d[0], ny = y + d[1];
            // Neighbours outside the picture and neighbours with zero alpha are skipped. The
            // colour key is not checked here.
            if (nx < 0 || ny < 0 || nx >= width || ny >= height || alphaAt(nx, ny) == 0) continue;
            return pixels[size_t(ny) * width + nx] & 0xFFFFFF;
        }
        return pixels[size_t(y) * width + x] & 0xFFFFFF;
    }
};

// Copies [x1, x2) x [y1, y2) to (dx, dy) of the locked level, cut to the
// picture and to the level.
void Convert(const Source& src, d3d::DWORD format, const Rule& rule, const d3d::SurfaceDesc& desc,
             const d3d::LockedRect& locked, int x1, int y1, int x2, int y2, int dx, int dy) {
    // Example: x1 -3 with dx 5 becomes x1 0 with dx 8, so source column 0 still lands where it
    // would have.
    if (x1 < 0) dx -= x1, x1 = 0;
    if (y1 < 0) dy -= y1, y1 = 0;
    // A negative destination start instead skips source columns, so the first copied column lands
    // at 0.
    if (dx < 0) x1 -= dx, dx = 0;
    if (dy < 0) y1 -= dy, dy = 0;
    // Cuts the end to the picture width and to the room left in the level after dx.
    x2 = std::min({x2, src.width, x1 + static_cast<int>(desc.width) - dx});
    y2 = std::min({y2, src.height, y1 + static_cast<int>(desc.height) - dy});
    const int bytes = d3d::BytesPerPixel(format);
    for (int y = y1; y < y2; ++y) {
        uint8_t* row = static_cast<uint8_t*>(locked.bits) + size_t(dy + y - y1) * locked.pitch;
        for (int x = x1; x < x2; ++x) {
            uint32_t colour = src.pixels[size_t(y) * src.width + x] & 0xFFFFFF;
            uint32_t alpha = src.alphaAt(x, y);
            // A keyed pixel becomes fully transparent only in formats whose rule takes the key.
            if (rule.key && src.keyOn && colour == src.key) alpha = 0;
            // Transparent pixels, keyed or not, store a visible neighbour's colour when the format
            // bleeds.
            if (rule.bleed && alpha == 0) colour = src.bled(x, y);
            Encode(format, rule, colour, alpha, row + size_t(dx + x - x1) * bytes);
        }
    }
}

}  // namespace

template <typename Traits>
void KGraphicD3DT<Traits>::fill(KGraphicD3DT* p, const uint32_t* pixels, const uint32_t* mask, int width,
                                int height, d3d::Texture* texture, int sx1, int sy1, int sx2, int sy2, int dx, int dy,
                                int level) {
    // Dispatches on whether there is a mask. The mask also changes which rules RuleFor chooses.
    if (mask != nullptr)
        preparePixelsWithMask(p, pixels, mask, width, height, texture, sx1, sy1, sx2, sy2, dx, dy, level);
    else
        preparePixels(p, pixels, width, height, texture, sx1, sy1, sx2, sy2, dx, dy, level);
}

template <typename Traits>
void KGraphicD3DT<Traits>::preparePixels(KGraphicD3DT* p, const uint32_t* pixels, int pictureWidth,
                                         int pictureHeight, d3d::Texture* texture, int sx1, int sy1, int sx2, int sy2,
                                         int dx, int dy, int level) {
    // Runs the same path with no mask, so alpha comes from each pixel's top byte.
    preparePixelsWithMask(p, pixels, nullptr, pictureWidth, pictureHeight, texture, sx1, sy1, sx2, sy2, dx, dy,
                          level);
}

template <typename Traits>
void KGraphicD3DT<Traits>::preparePixelsWithMask(KGraphicD3DT* p, const uint32_t* pixels,
                                                 const uint32_t* maskPixels, int pictureWidth, int pictureHeight,
                                                 d3d::Texture* texture, int sx1, int sy1, int sx2, int sy2, int dx,
                                                 int dy, int level) {
    // A missing texture or missing pixels does nothing.
    if (texture == nullptr || pixels == nullptr) return;
    const char* caller = maskPixels != nullptr ? "preparePixelsWithMask" : "preparePixels";
    d3d::SurfaceDesc desc;
    const d3d::HRESULT described = texture->GetLevelDesc(static_cast<uint32_t>(level), &desc);
    if (described != d3d::OK) {
        log("GetLevelDesc returned 0x%X for %s, ERROR", static_cast<unsigned>(described), caller);
        return;
    }
    // The rules follow the level's actual format and whether a mask was given.
    const Rule rule = RuleFor(desc.format, maskPixels != nullptr);
    if (!rule.supported) {
        log("unsupported texture format %d for %s, ERROR", static_cast<int>(desc.format), caller);
        return;
    }
    d3d::LockedRect locked;
    // The whole level is locked with LOCK_DISCARD.
    const d3d::HRESULT lockResult = texture->LockRect(static_cast<uint32_t>(level), &locked, nullptr, d3d::LOCK_DISCARD);
    if (lockResult != d3d::OK) {
        log("LockRect returned 0x%X for %s, ERROR", static_cast<unsigned>(lockResult), caller);
        return;
    }
    // The first level-0 fill of a new tile zeroes the whole level and clears the flag. Later
    // splices into the same tile then keep the earlier copies.
    if (level == 0) {
        for (int t = 0; t < kMaxTiles; ++t)
            if (p->Tiles[t] == texture && p->TileBlank[t]) {
                std::memset(locked.bits, 0, size_t(locked.pitch) * size_t(desc.height));
                p->TileBlank[t] = false;
            }
    }
    // The colour key is read from the picture at the time of the fill.
    const Source source{pixels, maskPixels, pictureWidth, pictureHeight, p->ColorKeyEnabled, p->ColorKey};
    Convert(source, desc.format, rule, desc, locked, sx1, sy1, sx2, sy2, dx, dy);
    texture->UnlockRect(static_cast<uint32_t>(level));
}

// Instantiates the conversion members for both traits types.
template class KGraphicD3DT<KD3D9Traits>;
template class KGraphicD3DT<KD3D8Traits>;
