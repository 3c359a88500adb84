/*
 * Exercises the TrueType face against the DejaVu Sans file installed on the system: constructing
 * it, sizing it to build glyph cache pages, then measuring, drawing, locating and hit testing. The
 * tests cast pages and the shared batch to recording types and read back their pixels, calls and
 * quads; Open builds a sized face and clears the batch. Several tests install globals, such as the
 * current window or resource archives, and undo them before returning. Others check how the font
 * file is found through the resource layer and that faces of one file share its bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <zip.h>

#include "engine/core/OFileSystem.h"
#include "platform/resource/KResourceGlobals.h"
#include "platform/text/KTrueText.h"
#include "tests/platform/text/RecordingGraphics.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace texttest;

namespace {

// Every test here needs this file to exist at this path.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class KTrueTextTest : public ::testing::Test {
protected:
    // A face at the given pixel height, drawn through a recording batch.
    std::unique_ptr<KTrueText> Open(int pixels) {
        // These use EXPECT rather than ASSERT because ASSERT cannot be used in a function that
        // returns a value, so the face is returned even if loading fails.
        auto face = std::make_unique<KTrueText>(kFont);
        EXPECT_TRUE(face->isLoaded());
        EXPECT_TRUE(face->setPixelSize(pixels));
        // Clearing here means a test's checks see only what it drew after Open.
        Batch()->Clear();
        return face;
    }
    RecordingBatch* Batch() { return static_cast<RecordingBatch*>(KTextFace::sharedBatch); }

    // Uses the index findGlyph returns, so a code outside the cache yields the replacement
    // character's record.
    const KTrueTextGlyph& Record(KTrueText& face, int code) { return face.getGlyphs()[face.findGlyph(code)]; }

    ScopedRecordingRenderer Renderer;
};

bool Overlap(const KTrueTextGlyph& a, const KTrueTextGlyph& b) {
    // The comparisons are strict, so boxes that only share an edge, or that lie on different
    // pages, do not overlap.
    return a.page == b.page && a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

TEST_F(KTrueTextTest, ConstructionMakesTheSharedBatch) {
    // The test needs no shared batch to exist when it starts; the first face constructed creates
    // it.
    ASSERT_EQ(KTextFace::sharedBatch, nullptr);
    KTrueText face(kFont);
    ASSERT_NE(KTextFace::sharedBatch, nullptr);
    // The batch reserves room for 200 quads when it is made.
    EXPECT_EQ(Batch()->calls, (std::vector<std::string>{"allocateQuads 200"}));
    KBatch* first = KTextFace::sharedBatch;
    // A face with a null path neither loads nor replaces the batch.
    KTrueText second(nullptr);
    EXPECT_EQ(KTextFace::sharedBatch, first);
    EXPECT_FALSE(second.isLoaded());
}

TEST_F(KTrueTextTest, SmallFontLaysEveryCachedCharacterOnOnePage) {
    auto face = Open(16);
    ASSERT_LT(face->getFontHeight(), 20);
    // There are 225 records, followed at index 225 by a record with code 0.
    EXPECT_EQ(face->getGlyphCount(), 225);
    ASSERT_EQ(face->getPageCount(), 1);
    auto* page = static_cast<RecordingGraphic*>(face->getPage(0));
    ASSERT_NE(page, nullptr);
    // At 16 pixels the single page is 256 by 256.
    EXPECT_EQ(page->Width, 256);
    EXPECT_EQ(page->Height, 256);
    // The page's only call turns on linear filtering; no colour is set on it.
    EXPECT_EQ(page->calls, (std::vector<std::string>{"setLinearFiltering 1"}));

    const KTrueTextGlyph* glyphs = face->getGlyphs();
    EXPECT_EQ(glyphs[225].code, 0);
    bool rose = false;
    for (int i = 0; i < 225; ++i) {
        const KTrueTextGlyph& g = glyphs[i];
        // Each glyph box keeps a 2-pixel margin from the left and right edges of the page.
        EXPECT_GE(g.x1, 2);
        EXPECT_LE(g.x2 + 2, 256) << g.code;
        EXPECT_LE(g.y2, 256) << g.code;
        EXPECT_GE(g.top, 0) << g.code;  // extraHeight keeps every glyph below the line's top
        if (g.top == 0) rose = true;
        // This pairwise check over every earlier glyph makes 225 × 224 / 2 = 25200 comparisons.
        for (int j = 0; j < i; ++j) EXPECT_FALSE(Overlap(g, glyphs[j])) << g.code << " " << glyphs[j].code;
    }
    if (face->getExtraHeight() > 0) {
        // When the face adds extra height, at least one glyph must reach the top, with top 0.
        EXPECT_TRUE(rose);
    }

    // White pixels whose alpha is the coverage; the margin stays empty.
    int covered = 0;
    for (uint32_t pixel : page->Pixels) {
        if (pixel == 0) continue;
        // Every non-empty pixel is white; only the top byte, the alpha, varies.
        EXPECT_EQ(pixel & 0x00FFFFFFu, 0x00FFFFFFu);
        if (pixel >> 24) ++covered;
    }
    EXPECT_GT(covered, 1000);
    // The top-left pixel lies in the margin.
    EXPECT_EQ(page->Pixels[0], 0u);
}

TEST_F(KTrueTextTest, LargeFontUsesWiderRows) {
    auto face = Open(40);
    ASSERT_GE(face->getFontHeight(), 20);
    float widest = 0;
    for (int i = 0; i < face->getGlyphCount(); ++i) widest = std::max(widest, face->getGlyphs()[i].x2);
    EXPECT_GT(widest, 256);
    // Rows wider than 256 need the 512 page, which still keeps the 2-pixel margin.
    EXPECT_LE(widest + 2, 512);
    auto* page = static_cast<RecordingGraphic*>(face->getPage(0));
    EXPECT_EQ(page->Width, 512);
}

TEST_F(KTrueTextTest, CharactersOutsideTheCacheDrawAsTheReplacementCharacter) {
    auto face = Open(16);
    // U+0416 is not among the cached codes, so it shares the replacement character's record.
    EXPECT_EQ(face->findGlyph(0x416), face->findGlyph(0xFFFD));
    // The byte order mark has no record at all.
    EXPECT_EQ(face->findGlyph(0xFEFF), -1);
    EXPECT_NE(face->findGlyph('A'), face->findGlyph(0xFFFD));
    // hasGlyph still reports true for a code that falls back.
    EXPECT_TRUE(face->hasGlyph(0x416));
    EXPECT_FALSE(face->hasGlyph(0xFEFF));

    face->drawText("\xD0\x96", 0, 0, 0, KTEXT_ENC_UTF8);  // U+0416
    ASSERT_EQ(Batch()->Quads.size(), 1u);
    const KTrueTextGlyph& replacement = Record(*face, 0xFFFD);
    EXPECT_EQ(Batch()->Quads[0].sx1, replacement.x1);
    EXPECT_EQ(Batch()->Quads[0].sy1, replacement.y1);
    // The record's right and bottom edges are inclusive, so the quad's source rectangle ends one
    // pixel further.
    EXPECT_EQ(Batch()->Quads[0].sx2, replacement.x2 + 1);
    EXPECT_EQ(Batch()->Quads[0].sy2, replacement.y2 + 1);
}

TEST_F(KTrueTextTest, ByteOrderMarkAdvancesNothing) {
    auto face = Open(16);
    const uint32_t withMark[] = {'a', 0xFEFF, 'b', 0};
    const uint32_t plain[] = {'a', 'b', 0};
    // The mark adds no advance, so both measures match.
    EXPECT_EQ(face->measureText(withMark, 0, 1, KTEXT_ENC_UTF32), face->measureText(plain, 0, 1, KTEXT_ENC_UTF32));
    face->drawText(withMark, 0, 0, 0, KTEXT_ENC_UTF32);
    ASSERT_EQ(Batch()->Quads.size(), 2u);
    // The mark draws no quad, and b's quad sits at a's advance plus b's left bearing.
    EXPECT_EQ(Batch()->Quads[1].dx - Record(*face, 'b').left, Record(*face, 'a').advance);
}

// Advances are whole pixels, so a spacing of 0.5 puts every other pen on a
// half pixel.
TEST_F(KTrueTextTest, PensRoundHalfUpAndSpaceExtraOnlyDraws) {
    auto face = Open(16);
    const float a = Record(*face, '1').advance;
    const float left = Record(*face, '1').left;
    ASSERT_EQ(a, std::floor(a));
    face->drawText("111", 10, 0, 0.5f, -1);
    ASSERT_EQ(Batch()->Quads.size(), 3u);
    // Pens 10, 10.5 + a and 11 + 2a.
    const float pens[] = {10, a + 11, 2 * a + 11};
    // Each quad's dx is the pen plus the glyph's left bearing; the pen 10.5 + a is drawn at 11 +
    // a.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Batch()->Quads[i].dx - left, pens[i]) << i;
    // At y 0, the quad's y is the glyph's top offset.
    EXPECT_EQ(Batch()->Quads[0].dy, Record(*face, '1').top);

    // Each space draws 3 pixels wider; measuring ignores the extra.
    const float unspaced = Record(*face, 'a').advance + Record(*face, 'b').advance + Record(*face, 'c').advance +
                           2 * Record(*face, ' ').advance;
    face->setSpaceExtra(3);
    Batch()->Clear();
    face->drawText("a b c|", 0, 0, 0, -1);
    ASSERT_EQ(Batch()->Quads.size(), 6u);
    // '|' is the sixth character, so its pen is the plain sum plus 3 for each of the two spaces.
    EXPECT_EQ(Batch()->Quads[5].dx - Record(*face, '|').left, unspaced + 2 * 3);
    // Unlike the fixed-table face, this measure leaves the space extra out.
    EXPECT_EQ(face->measureText("a b c", 0, 1, -1), unspaced);

    // drawTextRight walks back from its right edge, flooring the pen: pens
    // 99.5 - a and 99 - 2a.
    Batch()->Clear();
    face->drawTextRight("11", 100, 0, 0.5f);
    ASSERT_EQ(Batch()->Quads.size(), 2u);
    EXPECT_EQ(Batch()->Quads[0].dx - left, 99 - a);
    EXPECT_EQ(Batch()->Quads[1].dx - left, 99 - 2 * a);
}

TEST_F(KTrueTextTest, LocatingAndHitTestingUseWholePixelSpans) {
    auto face = Open(16);
    const float a = Record(*face, 'a').advance;
    float x1, x2;
    ASSERT_TRUE(face->locateCharF("ab", 10, 0, 0.25f, 0, 1, &x1, &x2, -1));
    EXPECT_EQ(x1, 10 + a);  // the pen at 10.25 + a, to the nearest pixel
    EXPECT_EQ(x2, x1 + Record(*face, 'b').advance);
    ASSERT_TRUE(face->locateCharF("ab", 10, 0, 0, 0, 2, &x1, &x2, -1));  // the end uses the space record
    EXPECT_EQ(x2 - x1, Record(*face, ' ').advance);
    // Index 3 is past the end of "ab", so the call fails and leaves x1 at the start, 10.
    EXPECT_FALSE(face->locateCharF("ab", 10, 0, 0, 0, 3, &x1, &x2, -1));
    EXPECT_EQ(x1, 10);

    EXPECT_EQ(face->hitTestChar("ab", 10, 0, 0, 0, 5, true, -1), 0);
    // Point 5 is left of the start at 10: the flag turns the miss into 0; without it the result is
    // -1.
    EXPECT_EQ(face->hitTestChar("ab", 10, 0, 0, 0, 5, false, -1), -1);
    // b's span begins at 10 + a, so 11 + a lies inside it.
    EXPECT_EQ(face->hitTestChar("ab", 10, 0, 0, 0, 11 + static_cast<int>(a), false, -1), 1);
    // Past the end, the flag gives the length, 2.
    EXPECT_EQ(face->hitTestChar("ab", 10, 0, 0, 0, 500, true, -1), 2);
}

TEST_F(KTrueTextTest, SameHeightDoesNotRebuildAndColoursReachOnlyExistingPages) {
    auto face = Open(16);
    face->setTextColor(1, 0, 0, 1);
    KGraphic* page = face->getPage(0);
    const int made = RecordingGraphic::Made;
    // Asking for the current height keeps the pages: the pointer is the same and no new graphic is
    // made.
    ASSERT_TRUE(face->setPixelSize(16));
    EXPECT_EQ(face->getPage(0), page);
    EXPECT_EQ(RecordingGraphic::Made, made);

    ASSERT_TRUE(face->setPixelSize(24));
    auto* rebuilt = static_cast<RecordingGraphic*>(face->getPage(0));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_GT(RecordingGraphic::Made, made);
    // A new page takes the colour only when it is set again.
    EXPECT_EQ(rebuilt->calls, (std::vector<std::string>{"setLinearFiltering 1"}));
    // Unlike the fixed-table face, the earlier red was not carried to the new page; only these
    // later calls reach it.
    face->setTextColor(0, 1, 0, 1);
    face->setTextBlendMode(0);
    EXPECT_EQ(rebuilt->calls, (std::vector<std::string>{"setLinearFiltering 1", "setModulateColor 0 1 0 1",
                                                        "setBlendMode 0"}));
}

TEST_F(KTrueTextTest, RunningOutOfPagesWarnsAndKeepsWhatFits) {
    testsupport::LogCapture log;
    // At 300 pixels the glyphs need more than kMaxPages pages, yet setPixelSize still succeeds
    // inside Open.
    auto face = Open(300);
    EXPECT_EQ(face->getPageCount(), KTrueText::kMaxPages);
    // Fewer than 225 characters fit.
    EXPECT_LT(face->getGlyphCount(), 225);
    EXPECT_TRUE(log.Contains(std::string("KTrueText: ") + kFont +
                             ": maximum graphics per font reached, some characters will be missing, WARNING."));
    // Characters that did not fit still draw, as the fallback record.
    face->drawText("\xFF", 0, 0, 0, -1);
    EXPECT_EQ(Batch()->Quads.size(), 1u);
}

TEST_F(KTrueTextTest, PixelSizesOutsideOneTo512AreRefusedBeforeAnyCacheIsBuilt) {
    struct Case {
        int pixels;
        bool accepted;
    } cases[] = {{-1, false}, {0, false}, {513, false}, {100000, false}, {1, true}, {512, true}};
    for (const Case& c : cases) {
        KTrueText face(kFont);
        EXPECT_EQ(face.setPixelSize(c.pixels), c.accepted) << c.pixels;
        // A refused size leaves the face with no pages.
        EXPECT_EQ(face.getPageCount() > 0, c.accepted) << c.pixels;
    }
}

TEST_F(KTrueTextTest, PagesStayWithinTheWindowsLargestTexture) {
    struct Case {
        int maxTexture, side;
    } cases[] = {{64, 64}, {100, 64}, {4096, 512}};
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        testsupport::FakeWindow window;
        window.maxTextureSize = c.maxTexture;
        // The window is set only for Open and cleared right after, so nothing sees this stack
        // object once the iteration destroys it.
        KWindow::currentWindow = &window;
        auto face = Open(40);
        KWindow::currentWindow = nullptr;
        for (int page = 0; page < face->getPageCount(); ++page)
            EXPECT_EQ(static_cast<RecordingGraphic*>(face->getPage(page))->Width, c.side) << c.maxTexture;
        for (int i = 0; i < face->getGlyphCount(); ++i) {
            EXPECT_LE(face->getGlyphs()[i].x2, c.side) << c.maxTexture;
            EXPECT_LE(face->getGlyphs()[i].y2, c.side) << c.maxTexture;
        }
        // Smaller pages hold fewer glyphs each; the rest go on further pages.
        EXPECT_EQ(face->getPageCount() > 1, c.side < 512) << c.maxTexture;
    }
}

// Writes a one-entry deflated zip archive.
bool WriteZip(const std::string& archive, const char* name, const std::string& bytes) {
    // APPEND_STATUS_CREATE makes a new archive file.
    zipFile zip = zipOpen(archive.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    // Each step runs only if the previous one succeeded; the entry is deflated at level 6.
    bool written = zipOpenNewFileInZip(zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6) == ZIP_OK &&
                   zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK &&
                   zipCloseFileInZip(zip) == ZIP_OK;
    // The archive is closed even when writing failed, and the result needs both the entry and the
    // close to succeed.
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

TEST_F(KTrueTextTest, FontIsReadThroughTheResourceLayer) {
    testsupport::TempDir home;
    const std::string font = testsupport::ReadFile(kFont);
    // The file is stored under the data directory with different letter case from the name used
    // below.
    home.Write("data/Fonts/Sans.TTF", font);
    ASSERT_TRUE(WriteZip(home / "fonts.pak", "packed/sans.ttf", font));
    // The home is reset to the temp directory with "data" as a data directory, so the loose name
    // "fonts/sans.ttf" finds data/Fonts/Sans.TTF.
    OFileSystem::Reset();
    OFileSystem::SetHomePath(home.Path().string());
    OFileSystem::AddDataDirectory("data");
    // The resource layer starts empty before fonts.pak is mounted.
    KResource::cleanup();
    ASSERT_EQ(KResource::addArchive((home / "fonts.pak").c_str(), ""), K_RES_OK);

    // A face read straight from the system path gives measures to compare against.
    auto direct = Open(16);
    // A loose file found ignoring case, and a compressed archive entry that
    // the font library reads out of order.
    for (const char* name : {"fonts/sans.ttf", "packed/sans.ttf"}) {
        SCOPED_TRACE(name);
        KTrueText face(name);
        ASSERT_TRUE(face.isLoaded());
        ASSERT_TRUE(face.setPixelSize(16));
        EXPECT_EQ(face.getGlyphCount(), 225);
        // The same bytes must give the same width however they were found.
        EXPECT_EQ(face.measureText("Hello", 0, 1, -1), direct->measureText("Hello", 0, 1, -1));
    }
    // The mount and the file system setup are undone so later tests do not see them.
    KResource::cleanup();
    OFileSystem::Reset();
}

// An archive of one file in memory that counts the opens of the file and the
// bytes read from them.
class CountingArchive : public KResourceArchive {
public:
    // Holds the bytes of a single named file in memory.
    CountingArchive(std::string name, std::string bytes) : Name(std::move(name)), Bytes(std::move(bytes)) {}

    // Mounting always succeeds, listing reports success without entries, and stat reports no file.
    int32_t open(const char*, int32_t, const char*) override { return K_RES_OK; }
    bool enumerate(const char*, EnumerateCallback, void*) override { return true; }
    bool stat(const char*, KResourceStat*) override { return false; }
    KResourceFile* openFile(const char* path) override {
        // Only the one name opens, and each handle handed out counts as one open.
        if (!sameName(Name, path)) return nullptr;
        ++Opens;
        return new File(*this);
    }
    bool loadFile(const char* path, unsigned char** buffer, size_t* size) override {
        if (!sameName(Name, path)) return false;
        ++Opens;
        // A whole-file load counts one open and adds all the bytes at once.
        BytesRead += Bytes.size();
        *buffer = new unsigned char[Bytes.size()];
        std::memcpy(*buffer, Bytes.data(), Bytes.size());
        *size = Bytes.size();
        return true;
    }

    int Opens = 0;
    size_t BytesRead = 0;

private:
    // A handle that reads the owner's bytes from its own position and adds each read to the
    // owner's byte count.
    class File : public KResourceFile {
    public:
        explicit File(CountingArchive& owner) : Owner(owner) {}
        int32_t seek(int32_t origin, int64_t offset) override {
            return seekWithin(Position, static_cast<int64_t>(Owner.Bytes.size()), origin, offset);
        }
        int32_t tell(int64_t* position) override {
            *position = Position;
            return K_RES_OK;
        }
        int32_t read(void* buffer, size_t size) override {
            // A read that runs past the end fails whole and copies nothing.
            if (static_cast<size_t>(Position) + size > Owner.Bytes.size()) return K_RES_IO_ERROR;
            std::memcpy(buffer, Owner.Bytes.data() + Position, size);
            Position += static_cast<int64_t>(size);
            Owner.BytesRead += size;
            return K_RES_OK;
        }

    private:
        // The archive must outlive every handle that refers to it.
        CountingArchive& Owner;
        int64_t Position = 0;
    };

    std::string Name;
    std::string Bytes;
};

// A face at another size, made while the first of the file lives, shares its
// bytes: the file is opened and read once. Once no face holds them, the next
// face reads the file again.
TEST_F(KTrueTextTest, FacesOfOneFontFileAtSeveralSizesReadItOnce) {
    struct Mounted {
        // Its destructor calls KResource::cleanup even when an ASSERT below returns early.
        ~Mounted() { KResource::cleanup(); }
    } mounted;
    const std::string font = testsupport::ReadFile(kFont);
    auto* archive = new CountingArchive("counted/sans.ttf", font);
    gResourceArchives.append(archive);
    {
        KTrueText small("counted/sans.ttf");
        ASSERT_TRUE(small.setPixelSize(16));
        KTrueText large("counted/sans.ttf");
        ASSERT_TRUE(large.setPixelSize(40));
        EXPECT_GT(large.getFontHeight(), small.getFontHeight());
        EXPECT_EQ(large.getGlyphCount(), 225);
        // The second face reuses the bytes the first one loaded, so there is one open.
        EXPECT_EQ(archive->Opens, 1);
        // The whole file was read exactly once across both faces.
        EXPECT_EQ(archive->BytesRead, font.size());
    }
    // small and large are destroyed here, so no face holds the bytes and this one reads the file
    // again.
    KTrueText again("counted/sans.ttf");
    EXPECT_TRUE(again.isLoaded());
    EXPECT_EQ(archive->Opens, 2);
}

TEST_F(KTrueTextTest, MissingFontMeasuresAndDrawsNothing) {
    // Not a font at all: the library refuses it.
    KTrueText notFont(PROJECT_SOURCE_DIR "/CMakeLists.txt");
    EXPECT_FALSE(notFont.isLoaded());
    EXPECT_EQ(notFont.getFontHeight(), 0);

    KTrueText face("/no/such/font.ttf");
    EXPECT_FALSE(face.isLoaded());
    // An unloaded face refuses every size.
    EXPECT_FALSE(face.setPixelSize(16));
    EXPECT_EQ(face.getFontHeight(), 0);
    EXPECT_EQ(face.measureText("abc", 0, 1, -1), 0);
    EXPECT_FALSE(face.hasGlyph('a'));
    face.drawText("abc", 0, 0, 0, -1);
    face.drawParagraph("abc", 0, 100, 0, 0, 0, -1);
    EXPECT_TRUE(Batch()->Quads.empty());
    // Even with the flag set, an unloaded face returns -1.
    EXPECT_EQ(face.hitTestChar("abc", 0, 0, 0, 0, 5, true, -1), -1);
    EXPECT_EQ(face.hitTestParagraph("abc", 0, 0, 100, 100, 0, 0, 0, 0, 5, 5, -1), -1);
    EXPECT_EQ(face.measureParagraphHeight("abc", 0, 100, 0, 0, 0, -1), 0);
}

TEST_F(KTrueTextTest, UnsizedFaceBuildsAtTwelvePoints) {
    KTrueText face(kFont);
    // 12 points at 96 dots per inch are 16 pixels.
    EXPECT_GT(face.measureText("a", 0, 1, -1), 0);
    EXPECT_EQ(face.getGlyphCount(), 225);
    EXPECT_GE(face.getFontHeight(), 16);
    EXPECT_LT(face.getFontHeight(), 24);
}

}  // namespace
