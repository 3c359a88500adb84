/*
 * Cuts a picture into rectangles (splices) placed in square textures, and turns a splice list into
 * drawing pieces. split returns fixed layouts for 800 x 600 and 1024 x 768; other sizes go to
 * pack, which grows two binary trees in static arrays: image nodes are parts of the picture,
 * texture nodes are free rectangles in textures of side TextureSize. Each round takes the first
 * unplaced image leaf and the largest free texture leaf and splits one of them until they match
 * exactly, then emit records a splice plus one-pixel border copies. On any overflow restart
 * rebuilds everything with one more texture.
 */
#include "platform/image/KImageSplitter.h"

#include <algorithm>
#include <mutex>

const char* KImageSplitter::lastError = "";
int32_t KImageSplitter::TextureSize = 0;
KImageSplitter::ImageNode KImageSplitter::ImageNodes[kMaxImageNodes] = {};
int32_t KImageSplitter::ImageNodeCount = 0;
KImageSplitter::TextureNode KImageSplitter::TextureNodes[kMaxTextureNodes] = {};
int32_t KImageSplitter::TextureNodeCount = 0;
int32_t KImageSplitter::TextureRoots[kMaxTextures] = {};
int32_t KImageSplitter::TextureCount = 0;
KSplice KImageSplitter::Splices[kMaxSplices] = {};
int32_t KImageSplitter::SpliceCount = 0;

namespace {

// split holds it around pack and the copy of the results.
std::recursive_mutex& WorkLock() {
    // A function-local static is built once on first use; it is recursive because split holds it
    // and then calls pack, which locks it again.
    static std::recursive_mutex lock;
    return lock;
}

KSplice Splice(float sx1, float sy1, float sx2, float sy2, int texture, float tx, float ty) {
    KSplice s;
    s.sx1 = sx1;
    s.sy1 = sy1;
    s.sx2 = sx2;
    s.sy2 = sy2;
    s.texture = texture;
    s.tx = tx;
    s.ty = ty;
    return s;
}

// Two 512 x 512 textures; the lower right corner of the second holds the
// piece below the right strip, with its border rows.
const KSplice kLayout800x600[] = {
    Splice(0, 0, 512, 512, 0, 0, 0),       Splice(0, 511, 512, 600, 1, 0, 0),
    Splice(511, 0, 800, 422, 1, 0, 90),    Splice(511, 421, 733, 600, 1, 290, 91),
    Splice(511, 421, 733, 422, 1, 290, 90), Splice(732, 421, 800, 600, 1, 290, 272),
    Splice(732, 421, 800, 422, 1, 290, 271),
};

// Four 512 x 512 quadrants on textures 0 to 3; the lower two cover only 256 rows (512 to 768), and
// the pieces meet exactly at 512, so no border copies are listed.
const KSplice kLayout1024x768[] = {
    Splice(0, 0, 512, 512, 0, 0, 0),
    Splice(512, 0, 1024, 512, 1, 0, 0),
    Splice(0, 512, 512, 768, 2, 0, 0),
    Splice(512, 512, 1024, 768, 3, 0, 0),
};

template <size_t N>
int CopyLayout(const KSplice (&layout)[N], KSplice* out) {
    for (size_t i = 0; i < N; ++i) out[i] = layout[i];
    out[N] = KSplice{};
    return static_cast<int>(N);
}

}  // namespace

int KImageSplitter::split(KSplice* out, int width, int height) {
    // The fixed layouts need neither the lock nor the shared work state.
    if (width == 800 && height == 600) return CopyLayout(kLayout800x600, out);
    if (width == 1024 && height == 768) return CopyLayout(kLayout1024x768, out);
    std::lock_guard<std::recursive_mutex> hold(WorkLock());
    int count = 0;
    if (pack(width, height)) {
        count = SpliceCount;
        for (int i = 0; i < count; ++i) out[i] = Splices[i];
    } else {
        // A picture that cannot be packed becomes one splice covering all of it on texture 0.
        out[0] = Splice(0, 0, static_cast<float>(width), static_cast<float>(height), 0, 0, 0);
        count = 1;
    }
    out[count] = KSplice{};
    return count;
}

// Doubles until p reaches n; the cap at 1 << 30 keeps the shift within int. For 600 the result is
// 1024.
int KImageSplitter::nextPowerOfTwo(int n) {
    int p = 1;
    while (p < n && p < (1 << 30)) p <<= 1;
    return p;
}

// Only the counters are cleared; old array entries stay until overwritten as new nodes and splices
// are added.
void KImageSplitter::reset() {
    ImageNodeCount = 0;
    TextureNodeCount = 0;
    TextureCount = 0;
    SpliceCount = 0;
}

void KImageSplitter::addImageRoot(int width, int height) {
    // The root covers the whole picture and asks for border lines on all four sides; emit adds
    // them only where the texture has room.
    ImageNodes[0] = ImageNode{0, 0, width, height, false, -1, -1, true, true, true, true, false};
    ImageNodeCount = 1;
}

bool KImageSplitter::addTexture() {
    if (TextureCount >= kMaxTextures || TextureNodeCount >= kMaxTextureNodes) {
        lastError = "Out of Textures";
        return false;
    }
    // Each new texture starts as one free node covering the whole square, and its index is kept in
    // TextureRoots.
    TextureNodes[TextureNodeCount] = TextureNode{0, 0, TextureSize, TextureSize, false, -1, -1, TextureCount, false};
    TextureRoots[TextureCount++] = TextureNodeCount++;
    return true;
}

// Rebuilds the trees from scratch with one texture more than the failed attempt; with all 32
// textures already open it gives up.
bool KImageSplitter::restart() {
    if (TextureCount >= kMaxTextures) {
        lastError = "Out of Textures";
        return false;
    }
    const int textures = TextureCount + 1;
    // The size must be read before addImageRoot overwrites ImageNodes[0], the root in every
    // attempt.
    const int width = ImageNodes[0].x2, height = ImageNodes[0].y2;
    reset();
    addImageRoot(width, height);
    for (int i = 0; i < textures; ++i)
        if (!addTexture()) return false;
    return true;
}

// Returns the free leaf that is at least as wide and tall as every earlier pick, or -1. A later
// node must win in both sides: after a 100 x 50 pick, a 200 x 40 node is skipped; ties go to the
// later index.
int KImageSplitter::findFreeTextureNode() {
    int best = -1, bestWidth = 0, bestHeight = 0;
    for (int i = 0; i < TextureNodeCount; ++i) {
        const TextureNode& n = TextureNodes[i];
        if (n.split || n.used) continue;
        const int w = n.x2 - n.x1, h = n.y2 - n.y1;
        if (w >= bestWidth && h >= bestHeight) {
            best = i;
            bestWidth = w;
            bestHeight = h;
        }
    }
    return best;
}

// Cuts image leaf node so that its first child is w wide or h tall, along the axis with more
// slack. For an 800 x 600 node and a 512 x 512 room, 600 - 512 = 88 is less than 800 - 512 = 288,
// so the first child spans x 0 to 512 and the second starts at x 511.
bool KImageSplitter::splitImageNode(int node, int w, int h) {
    if (node < 0 || ImageNodes[node].split) {
        lastError = "NULL Node Pointer";
        return false;
    }
    if (ImageNodeCount + 2 > kMaxImageNodes) {
        lastError = "Out of Nodes";
        return false;
    }
    ImageNode& l = ImageNodes[node];
    ImageNode first = l, second = l;
    first.split = second.split = first.placed = second.placed = false;
    first.first = first.second = second.first = second.second = -1;
    // The children overlap by one pixel: that is where the border lines
    // come from.
    if (l.y2 - l.y1 - h < l.x2 - l.x1 - w) {
        first.x2 = l.x1 + w;
        first.right = true;
        second.x1 = l.x1 + w - 1;
        second.left = false;
        // A child that would exceed the texture side drops the shared column.
        if (second.x2 - second.x1 > TextureSize) ++second.x1;
    } else {
        first.y2 = l.y1 + h;
        first.bottom = true;
        second.y1 = l.y1 + h - 1;
        second.top = false;
        // The same rule for the shared row.
        if (second.y2 - second.y1 > TextureSize) ++second.y1;
    }
    l.split = true;
    l.first = ImageNodeCount;
    l.second = ImageNodeCount + 1;
    ImageNodes[ImageNodeCount++] = first;
    ImageNodes[ImageNodeCount++] = second;
    return true;
}

// Cuts a free texture leaf so that its first child is exactly w wide or h tall; in a 512 root cut
// at width 300, the first child spans 0 to 300 and the second starts at 301.
bool KImageSplitter::splitTextureNode(int node, int w, int h) {
    if (node < 0 || TextureNodes[node].split) {
        lastError = "NULL Node Pointer";
        return false;
    }
    if (TextureNodeCount + 2 > kMaxTextureNodes) {
        lastError = "Out of Nodes";
        return false;
    }
    TextureNode& m = TextureNodes[node];
    TextureNode first = m, second = m;
    first.split = second.split = first.used = second.used = false;
    first.first = first.second = second.first = second.second = -1;
    // A one-pixel gap stays between the children.
    if (m.y2 - m.y1 - h < m.x2 - m.x1 - w) {
        first.x2 = m.x1 + w;
        second.x1 = m.x1 + w + 1;
    } else {
        first.y2 = m.y1 + h;
        second.y1 = m.y1 + h + 1;
    }
    m.split = true;
    m.first = TextureNodeCount;
    m.second = TextureNodeCount + 1;
    TextureNodes[TextureNodeCount++] = first;
    TextureNodes[TextureNodeCount++] = second;
    return true;
}

bool KImageSplitter::addSplice(int x1, int y1, int x2, int y2, int texture, int tx, int ty) {
    if (SpliceCount >= kMaxSplices) {
        lastError = "Out of Splices.";
        return false;
    }
    Splices[SpliceCount++] = Splice(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                                    static_cast<float>(y2), texture, static_cast<float>(tx), static_cast<float>(ty));
    return true;
}

bool KImageSplitter::emit(int imageNode, int textureNode) {
    const ImageNode& l = ImageNodes[imageNode];
    const TextureNode& m = TextureNodes[textureNode];
    const int s = TextureSize, t = m.texture;
    const int shiftX = l.left && m.x1 > 0 ? 1 : 0;
    const int shiftY = l.top && m.y2 < s ? 1 : 0;
    if (!addSplice(l.x1, l.y1, l.x2, l.y2, t, m.x1 + shiftX, m.y1 + shiftY)) return false;
    if (l.left && m.x1 > 0 && !addSplice(l.x1, l.y1, l.x1 + 1, l.y2, t, m.x1, m.y1 + shiftY)) return false;
    if (l.top && m.y1 > 0 && !addSplice(l.x1, l.y1, l.x2, l.y1 + 1, t, m.x1 + shiftX, m.y1)) return false;
    if (l.bottom && m.y1 + l.y2 < s && !addSplice(l.x1, l.y2 - 1, l.x2, l.y2, t, m.x1 + shiftX, m.y2 - 1))
        return false;
    if (l.right && m.x1 + l.x2 < s && !addSplice(l.x2 - 1, l.y1, l.x2, l.y2, t, m.x2 - 1, m.y1 + shiftY))
        return false;
    return true;
}

// The public entry takes the lock as well, so pack can be called without split; the recursive
// mutex lets split's call enter again.
bool KImageSplitter::pack(int width, int height) {
    std::lock_guard<std::recursive_mutex> hold(WorkLock());
    return packLocked(width, height);
}

bool KImageSplitter::packLocked(int width, int height) {
    // The texture side is the larger power of two of the two sides, capped at 512: 800 x 600 gives
    // 512 and 200 x 100 gives 256.
    TextureSize = std::max(std::min(nextPowerOfTwo(width), kMaxTextureSize),
                           std::min(nextPowerOfTwo(height), kMaxTextureSize));
    reset();
    addImageRoot(width, height);

    for (;;) {
        int l = 0;
        for (int i = 0; i < ImageNodeCount; ++i)
            if (!ImageNodes[i].split && !ImageNodes[i].placed) {
                l = i;
                break;
            }

        // More picture left than free texture room: open another texture
        // before the free room is cut into slivers.
        if (TextureNodeCount > 0) {
            // Areas are summed in 64 bits over free texture leaves and unplaced image leaves.
            int64_t freeArea = 0, unplacedArea = 0;
            for (int i = 0; i < TextureNodeCount; ++i) {
                const TextureNode& n = TextureNodes[i];
                if (!n.split && !n.used) freeArea += int64_t(n.x2 - n.x1) * (n.y2 - n.y1);
            }
            for (int i = 0; i < ImageNodeCount; ++i) {
                const ImageNode& n = ImageNodes[i];
                if (!n.split && !n.placed) unplacedArea += int64_t(n.x2 - n.x1) * (n.y2 - n.y1);
            }
            // When the unplaced area exceeds the free area, for example 300000 against 200000, one
            // more texture is opened.
            if (freeArea > 0 && static_cast<double>(unplacedArea) / static_cast<double>(freeArea) > 1) addTexture();
        }

        int m = findFreeTextureNode();
        if (m < 0) {
            // With no free leaf left a texture is added; if even that leaves none, packing fails.
            addTexture();
            m = findFreeTextureNode();
            if (m < 0) return false;
        }

        for (;;) {
            const ImageNode& in = ImageNodes[l];
            const TextureNode& tn = TextureNodes[m];
            // The need grows by one row or column for each border line the node wants: top and
            // left only away from the texture's top and left edges, bottom and right only while
            // below the texture side.
            int needWidth = in.x2 - in.x1, needHeight = in.y2 - in.y1;
            if (in.top && tn.y1 > 0) ++needHeight;
            if (in.bottom && needHeight < TextureSize) ++needHeight;
            if (in.left && tn.x1 > 0) ++needWidth;
            if (in.right && needWidth < TextureSize) ++needWidth;
            const int roomWidth = tn.x2 - tn.x1, roomHeight = tn.y2 - tn.y1;

            bool ok;
            // An exact fit is placed; a room too small in either side cuts the image node to the
            // room and descends into its first child; otherwise the texture node is cut to the
            // need. Each pass shrinks one side, so the loop ends at an exact fit or a failure.
            if (roomWidth == needWidth && roomHeight == needHeight) {
                ok = emit(l, m);
                if (ok) {
                    ImageNodes[l].placed = true;
                    TextureNodes[m].used = true;
                    break;
                }
            } else if (roomWidth < needWidth || roomHeight < needHeight) {
                ok = splitImageNode(l, roomWidth, roomHeight);
                if (ok) l = ImageNodes[l].first;
            } else {
                ok = splitTextureNode(m, needWidth, needHeight);
                if (ok) m = TextureNodes[m].first;
            }
            // Any overflow of nodes or splices restarts with one more texture; the outer loop then
            // begins again from the fresh root.
            if (!ok) {
                if (!restart()) return false;
                break;
            }
        }

        // Packing is complete once no image leaf is left unplaced.
        bool done = true;
        for (int i = 0; i < ImageNodeCount && done; ++i)
            if (!ImageNodes[i].split && !ImageNodes[i].placed) done = false;
        if (done) return true;
    }
}

// Walks the picture in horizontal bands from y = 0. In each band it steps x left to right, takes
// the first splice holding (x, y) and emits a piece up to that splice's right and bottom edges;
// the band's height is the smallest piece height in it. For the 1024 x 768 layout the bands are
// 512 and 256 tall, giving 4 pieces.
int KImageSplitter::getPieces(int count, const KSplice* splices, int width, int height, KSplice* out,
                              int capacity) {
    count = std::clamp(count, 0, kMaxSplices);
    float drawnTo[kMaxSplices] = {};  // texture row down to which each splice is covered
    const float right = static_cast<float>(width), bottom = static_cast<float>(height);
    int written = 0;
    float y = 0;
    while (y < bottom) {
        float rowHeight = bottom + 1;
        float x = 0;
        while (x < right) {
            int found = -1;
            for (int i = 0; i < count && found < 0; ++i) {
                const KSplice& s = splices[i];
                if (s.sx1 <= x && x < s.sx2 && s.sy1 <= y && y < s.sy2) found = i;
            }
            // A point no splice covers ends the band.
            if (found < 0) break;
            const KSplice& s = splices[found];
            const float texX = x - s.sx1 + s.tx, texY = y - s.sy1 + s.ty;
            const float pieceWidth = s.sx2 - x, pieceHeight = s.sy2 - y;
            const float pieceBottom = texY + pieceHeight;
            // drawnTo keeps rows a later band would repeat from being emitted again, and skipped
            // trims the part already drawn from the piece's top.
            if (drawnTo[found] < pieceBottom) {
                const float skipped = std::max(0.0f, drawnTo[found] - texY);
                if (pieceWidth > 0 && written < capacity)
                    out[written++] = Splice(x, y + skipped, x + pieceWidth, y + pieceHeight, s.texture, texX,
                                            texY + skipped);
                drawnTo[found] = pieceBottom;
            }
            x += pieceWidth;
            rowHeight = std::min(rowHeight, pieceHeight);
        }
        // If nothing was found at x = 0, rowHeight stays bottom + 1 and y passes the bottom,
        // ending the walk; a height of zero or less would not advance y, so it stops the loop.
        if (rowHeight <= 0) break;
        y += rowHeight;
    }
    return written;
}
