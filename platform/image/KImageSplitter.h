#pragma once

#include <cstdint>

// One piece of a spliced picture: the source rectangle (sx2, sy2 exclusive)
// and where its top-left lands in one of the picture's textures. A list of
// splices ends at the first record whose sx1 is not below its sx2.
struct KSplice {
    float sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    int32_t texture = 0;  // 0..31
    float tx = 0, ty = 0;
};

// Cuts a picture that does not suit one texture into splices placed in up
// to 32 square textures, duplicating one-pixel border lines along inner
// edges so that filtered drawing shows no seams. The work state is one
// process-wide record, so packing runs under one lock.
class KImageSplitter {
public:
    static constexpr int kMaxTextures = 32;
    // A picture keeps this many splices; lists carry one more record, the
    // closing all-zero one.
    static constexpr int kMaxSplices = 32;
    static constexpr int kMaxImageNodes = 64;
    static constexpr int kMaxTextureNodes = 96;
    static constexpr int kMaxTextureSize = 512;
    // Every band of getPieces ends at a splice's bottom edge, and no splice
    // gives two pieces in one band.
    static constexpr int kMaxPieces = (kMaxSplices + 1) * kMaxSplices;

    // The smallest power of two not below n (1 for n <= 1).
    static int nextPowerOfTwo(int n);

    // Splices for a picture of width x height into `out`, which holds
    // kMaxSplices + 1 records; the closing record is written too. Returns
    // the count (at least 1: a picture that cannot be packed is one splice).
    static int split(KSplice* out, int width, int height);

    // Packs a picture into the work state; false when it does not fit.
    static bool pack(int width, int height);

    // Non-overlapping pieces covering (0, 0, width, height), in splice form,
    // walked in bands as the spliced drawing does. Writes at most
    // `capacity` pieces and returns the number written.
    static int getPieces(int count, const KSplice* splices, int width, int height, KSplice* out,
                         int capacity = kMaxPieces);

    // Text of the last failure of pack.
    static const char* lastError;

private:
    struct ImageNode {
        int32_t x1, y1, x2, y2;
        bool split;
        int32_t first, second;
        bool top, bottom, left, right;  // wants a duplicated border line there
        bool placed;
    };
    struct TextureNode {
        int32_t x1, y1, x2, y2;
        bool split;
        int32_t first, second;
        int32_t texture;
        bool used;
    };

    static void reset();
    static void addImageRoot(int width, int height);
    static bool addTexture();
    static bool restart();
    static int findFreeTextureNode();
    static bool splitImageNode(int node, int w, int h);
    static bool splitTextureNode(int node, int w, int h);
    static bool emit(int imageNode, int textureNode);
    static bool addSplice(int x1, int y1, int x2, int y2, int texture, int tx, int ty);
    static bool packLocked(int width, int height);

    static int32_t TextureSize;
    static ImageNode ImageNodes[kMaxImageNodes];
    static int32_t ImageNodeCount;
    static TextureNode TextureNodes[kMaxTextureNodes];
    static int32_t TextureNodeCount;
    static int32_t TextureRoots[kMaxTextures];
    static int32_t TextureCount;
    static KSplice Splices[kMaxSplices];
    static int32_t SpliceCount;
};
