/*
 * Tests KImageSplitter, which divides a picture into splices, each a source rectangle placed at an
 * offset inside one of a limited set of square textures. Split runs split and keeps one record
 * past the returned count, the closing record. ExpectPiecesTile feeds the splices to getPieces and
 * counts how often each pixel is covered. Fixed expectations pin the layouts for a few sizes, and
 * sweeps check texture bounds, full coverage, agreement across threads and nextPowerOfTwo.
 */
#include "platform/image/KImageSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Field order matches the brace lists below: source corners, texture index, then the offset inside
// that texture.
struct Expected {
    float sx1, sy1, sx2, sy2;
    int texture;
    float tx, ty;
};

void ExpectSplices(const KSplice* got, int count, const std::vector<Expected>& want) {
    ASSERT_EQ(count, static_cast<int>(want.size()));
    for (int i = 0; i < count; ++i) {
        const KSplice& s = got[i];
        const Expected& e = want[i];
        // Floats are compared exactly, and every expected coordinate is a whole number.
        EXPECT_TRUE(s.sx1 == e.sx1 && s.sy1 == e.sy1 && s.sx2 == e.sx2 && s.sy2 == e.sy2 && s.texture == e.texture &&
                    s.tx == e.tx && s.ty == e.ty)
            << "splice " << i << ": (" << s.sx1 << ", " << s.sy1 << ", " << s.sx2 << ", " << s.sy2 << ") tex "
            << s.texture << " at (" << s.tx << ", " << s.ty << ")";
    }
}

std::vector<KSplice> Split(int width, int height) {
    // The buffer has room for kMaxSplices plus the closing record. Resizing to the returned count
    // plus one keeps that record as back().
    std::vector<KSplice> out(KImageSplitter::kMaxSplices + 1);
    out.resize(KImageSplitter::split(out.data(), width, height) + 1);
    return out;
}

// Each pixel of the picture must be covered by the pieces exactly once.
void ExpectPiecesTile(const std::vector<KSplice>& splices, int width, int height) {
    std::vector<KSplice> pieces(KImageSplitter::kMaxPieces);
    // The closing record is left out of the count passed in. Coordinates are truncated to int, and
    // a pixel covered zero or two times counts as wrong.
    const int count = KImageSplitter::getPieces(static_cast<int>(splices.size()) - 1, splices.data(), width, height,
                                                pieces.data());
    std::vector<int> cover(size_t(width) * height, 0);
    for (int i = 0; i < count; ++i) {
        const KSplice& p = pieces[i];
        for (int y = static_cast<int>(p.sy1); y < static_cast<int>(p.sy2); ++y)
            for (int x = static_cast<int>(p.sx1); x < static_cast<int>(p.sx2); ++x) ++cover[size_t(y) * width + x];
    }
    int wrong = 0;
    for (int c : cover) wrong += c != 1;
    EXPECT_EQ(wrong, 0) << width << "x" << height << " with " << count << " pieces";
}

}  // namespace

TEST(KImageSplitter, FixedLayoutsWithClosingRecord) {
    // In this layout neighbouring splices share an edge row or column (sy1 511 below a 512 edge),
    // and some splices are only one row high.
    std::vector<KSplice> s = Split(800, 600);
    ExpectSplices(s.data(), static_cast<int>(s.size()) - 1,
                  {{0, 0, 512, 512, 0, 0, 0},
                   {0, 511, 512, 600, 1, 0, 0},
                   {511, 0, 800, 422, 1, 0, 90},
                   {511, 421, 733, 600, 1, 290, 91},
                   {511, 421, 733, 422, 1, 290, 90},
                   {732, 421, 800, 600, 1, 290, 272},
                   {732, 421, 800, 422, 1, 290, 271}});
    EXPECT_EQ(s.back().sx1, 0);
    EXPECT_EQ(s.back().sx2, 0);

    s = Split(1024, 768);
    // Each 512-pixel quarter gets its own texture at offset 0, with no shared edges.
    ExpectSplices(s.data(), static_cast<int>(s.size()) - 1,
                  {{0, 0, 512, 512, 0, 0, 0},
                   {512, 0, 1024, 512, 1, 0, 0},
                   {0, 512, 512, 768, 2, 0, 0},
                   {512, 512, 1024, 768, 3, 0, 0}});
}

TEST(KImageSplitter, PacksTheGameSizeIntoSixTextures) {
    const std::vector<KSplice> s = Split(1366, 854);
    ExpectSplices(s.data(), static_cast<int>(s.size()) - 1,
                  {{0, 0, 512, 512, 5, 0, 0},
                   {512, 0, 1024, 512, 4, 0, 0},
                   {0, 511, 512, 854, 3, 0, 0},
                   {512, 511, 1024, 854, 2, 0, 0},
                   {1023, 0, 1366, 512, 1, 0, 0},
                   {1023, 511, 1366, 854, 0, 0, 0}});
}

TEST(KImageSplitter, PacksWithBorderRows) {
    const std::vector<KSplice> s = Split(640, 480);
    // The 480 rows start at texture row 1, and each strip gets a second one-row splice of row 479
    // placed at texture row 480.
    ExpectSplices(s.data(), static_cast<int>(s.size()) - 1,
                  {{0, 0, 512, 480, 0, 0, 1},
                   {0, 479, 512, 480, 0, 0, 480},
                   {511, 0, 640, 480, 1, 0, 1},
                   {511, 479, 640, 480, 1, 0, 480}});
}

TEST(KImageSplitter, TooLargeEndsAsOneWholeSplice) {
    // lastError is cleared first so the check below can only see a message set by this split.
    KImageSplitter::lastError = "";
    const std::vector<KSplice> s = Split(4000, 3000);
    // Too large for the textures, the picture comes back as one splice covering all of it, and
    // pack refuses the same size.
    ExpectSplices(s.data(), static_cast<int>(s.size()) - 1, {{0, 0, 4000, 3000, 0, 0, 0}});
    EXPECT_STRNE(KImageSplitter::lastError, "");
    EXPECT_FALSE(KImageSplitter::pack(4000, 3000));
}

// Whatever the size: at most 32 splices in textures 0..31, each inside its
// texture, and the pieces walked from them tile the picture.
TEST(KImageSplitter, PackedSplicesFitTheirTexturesAndCoverThePicture) {
    const int sizes[][2] = {{100, 100}, {513, 300}, {300, 513}, {1000, 700}, {1366, 768}, {1920, 1080},
                            {1024, 1024}, {2000, 500}, {1, 1}, {700, 1},
                            {3589, 1548}};  // the last fills all 32 splices
    for (const auto& size : sizes) {
        const int width = size[0], height = size[1];
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const std::vector<KSplice> s = Split(width, height);
        const int count = static_cast<int>(s.size()) - 1;
        ASSERT_GE(count, 1);
        ASSERT_LE(count, KImageSplitter::kMaxSplices);
        // The texture side is the larger of the two axes' powers of two, each capped at 512:
        // 100x100 gives 128 and 513x300 gives 512.
        const int side = std::max(std::min(KImageSplitter::nextPowerOfTwo(width), 512),
                                  std::min(KImageSplitter::nextPowerOfTwo(height), 512));
        // A single splice covering the whole picture at offset 0, as the too-large case returns,
        // is exempt from the texture bounds.
        const bool whole = count == 1 && s[0].sx2 == width && s[0].sy2 == height && s[0].tx == 0;
        for (int i = 0; i < count && !whole; ++i) {
            EXPECT_GE(s[i].texture, 0);
            EXPECT_LT(s[i].texture, KImageSplitter::kMaxTextures);
            EXPECT_LE(s[i].sx2 - s[i].sx1 + s[i].tx, side) << i;
            EXPECT_LE(s[i].sy2 - s[i].sy1 + s[i].ty, side) << i;
        }
        ExpectPiecesTile(s, width, height);
    }
}

TEST(KImageSplitter, PiecesOfTheFixedLayoutSkipRowsAlreadyDrawn) {
    const std::vector<KSplice> s = Split(800, 600);
    KSplice pieces[16];
    // Each piece drops the edge it shares with a neighbour: {511, 421, 733, 600} at (290, 91)
    // becomes {512, 422, 733, 600} at (291, 92). The one-row splices vanish because their rows are
    // already drawn.
    const int count = KImageSplitter::getPieces(7, s.data(), 800, 600, pieces, 16);
    ExpectSplices(pieces, count,
                  {{0, 0, 512, 512, 0, 0, 0},
                   {512, 0, 800, 422, 1, 1, 90},
                   {512, 422, 733, 600, 1, 291, 92},
                   {733, 422, 800, 600, 1, 291, 273},
                   {0, 512, 512, 600, 1, 0, 1}});
    // A short output list is never overrun.
    EXPECT_EQ(KImageSplitter::getPieces(7, s.data(), 800, 600, pieces, 2), 2);
}

TEST(KImageSplitter, ConcurrentSplitsGiveTheSameResults) {
    const int sizes[][2] = {{640, 480}, {1366, 854}, {1000, 700}, {300, 900}};
    std::vector<std::vector<KSplice>> reference;
    for (const auto& size : sizes) reference.push_back(Split(size[0], size[1]));
    // Each thread writes only its own mismatches slot and reads references built before the
    // threads start, so the test needs no lock.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                const std::vector<KSplice> got = Split(sizes[t][0], sizes[t][1]);
                bool same = got.size() == reference[t].size();
                for (size_t i = 0; same && i < got.size(); ++i)
                    same = got[i].sx1 == reference[t][i].sx1 && got[i].sy2 == reference[t][i].sy2 &&
                           got[i].texture == reference[t][i].texture && got[i].ty == reference[t][i].ty;
                mismatches[t] += !same;
            }
        });
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(mismatches[t], 0) << t;
}

TEST(KImageSplitter, NextPowerOfTwo) {
    // Values of 1 or less give 1, and powers of two map to themselves.
    const int cases[][2] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {512, 512}, {513, 1024}, {1366, 2048}};
    for (const auto& c : cases) EXPECT_EQ(KImageSplitter::nextPowerOfTwo(c[0]), c[1]) << c[0];
}
