// Writes the demo's fonts below a home folder (default: demo/), into
// data/fonts/:
//   DejaVuSans.ttf, DejaVuSans-copyright.txt  the vector font and its licence,
//                              copied from the system's DejaVu fonts
//   demo_layered.png + .txt    a layered font: shadow, outline and fill layers
//                              over one picture, with defines and kerning
//   demo_table.xml + _0/_1.png a glyph-table font of our own format, two pages
//   demo_bmfont.fnt + _0/_1.png the XML form of the common bitmap-font format,
//                              two pages and a few kerning pairs
// Glyphs are rasterised from DejaVu Sans with FreeType. Run by hand; the
// results are committed.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/image/KImage.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSystemCopyright = "/usr/share/doc/fonts-dejavu-core/copyright";
constexpr int kBitmapPixels = 20;  // size of the three bitmap fonts
constexpr int kMargin = 1;         // empty pixels around each glyph, room for the outline
constexpr int kPageWidth = 256;

// Pairs the bitmap fonts tighten, with their amounts.
struct sKerning {
    char first, second;
    int amount;
};
constexpr sKerning kKernings[] = {{'A', 'V', -2}, {'V', 'A', -2}, {'T', 'o', -2}, {'T', 'e', -1}};

// One rendered character: coverage 0-255, rows top to bottom.
struct sGlyph {
    int code = 0;
    int width = 0, height = 0;  // of the bitmap
    int left = 0, top = 0;      // pen to the bitmap's left edge, baseline up to its top
    int advance = 0;
    std::vector<uint8_t> coverage;
};

struct sFace {
    int ascent = 0;
    int descent = 0;
    std::vector<sGlyph> glyphs;  // codes 32-126
};

// A white picture whose alpha is the coverage drawn into it.
struct sCanvas {
    int width, height;
    std::vector<uint8_t> alpha;
    sCanvas(int w, int h) : width(w), height(h), alpha(static_cast<size_t>(w) * h, 0) {}
    void Put(int x, int y, uint8_t value) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t& pixel = alpha[static_cast<size_t>(y) * width + x];
        pixel = std::max(pixel, value);
    }
};

bool LoadFace(sFace& out) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    if (FT_New_Face(library, kSystemFont, 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, kBitmapPixels) != 0) {
        FT_Done_FreeType(library);
        return false;
    }
    out.ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    out.descent = static_cast<int>(-(face->size->metrics.descender >> 6));
    for (int code = 32; code <= 126; ++code) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        sGlyph glyph;
        glyph.code = code;
        glyph.width = static_cast<int>(slot->bitmap.width);
        glyph.height = static_cast<int>(slot->bitmap.rows);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.advance = static_cast<int>(slot->advance.x >> 6);
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x)
                glyph.coverage.push_back(slot->bitmap.buffer[y * slot->bitmap.pitch + x]);
        out.glyphs.push_back(std::move(glyph));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return true;
}

// Draws the glyph with its bitmap's top-left at (x, y); `grow` widens every
// stroke by that many pixels (the outline).
void DrawGlyph(sCanvas& canvas, const sGlyph& glyph, int x, int y, int grow) {
    for (int gy = 0; gy < glyph.height; ++gy)
        for (int gx = 0; gx < glyph.width; ++gx) {
            const uint8_t value = glyph.coverage[static_cast<size_t>(gy) * glyph.width + gx];
            if (!value) continue;
            for (int dy = -grow; dy <= grow; ++dy)
                for (int dx = -grow; dx <= grow; ++dx) canvas.Put(x + gx + dx, y + gy + dy, value);
        }
}

bool WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "make_demo_fonts: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
    return true;
}

bool WritePng(const fs::path& path, const sCanvas& canvas) {
    KImage image;
    image.width = canvas.width;
    image.height = canvas.height;
    image.alpha = true;
    image.pixels = KImage::allocatePixels(canvas.width, canvas.height);
    if (!image.pixels) return false;
    for (size_t i = 0; i < canvas.alpha.size(); ++i)
        image.pixels[i] = 0x00FFFFFFu | (static_cast<uint32_t>(canvas.alpha[i]) << 24);
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    if (!KImage::encodeToMemory(K_IMAGE_FORMAT_PNG, &buffer, &size, &image)) return false;
    const std::string bytes(reinterpret_cast<const char*>(buffer), static_cast<size_t>(size));
    delete[] buffer;
    return WriteBytes(path, bytes);
}

bool CopyFile(const fs::path& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make_demo_fonts: cannot read %s\n", from.c_str());
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return WriteBytes(to, bytes.str());
}

// A cell as wide as the glyph's ink or its advance, whichever reaches
// further, with the margin on both sides.
int CellWidth(const sGlyph& glyph) {
    return std::max(glyph.advance, std::max(glyph.left, 0) + glyph.width) + 2 * kMargin;
}

// ------------------------------------------------------------ layered font

// The descriptor's text for one character: double quotes keep the single
// quote, single quotes everything else. The double quote and the backslash
// are left out of the font.
std::string Quoted(int code) {
    if (code == '\'') return "\"'\"";
    return std::string("'") + static_cast<char>(code) + "'";
}

bool InLayeredFont(int code) { return code != '"' && code != '\\'; }

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : " ") + item;
    return out;
}

bool WriteLayeredFont(const fs::path& folder, const sFace& face) {
    const int lineHeight = face.ascent + face.descent + 2 * kMargin;
    std::vector<const sGlyph*> glyphs;
    int total = 0;
    for (const sGlyph& glyph : face.glyphs)
        if (InLayeredFont(glyph.code)) {
            glyphs.push_back(&glyph);
            total += CellWidth(glyph);
        }
    // Row 0 holds the fills, row 1 the same glyphs grown into outlines.
    sCanvas canvas(total, 2 * lineHeight);
    std::vector<std::string> chars, cellWidths, advances;
    int x = 0;
    for (const sGlyph* glyph : glyphs) {
        const int gx = x + kMargin + glyph->left;
        const int gy = kMargin + face.ascent - glyph->top;
        DrawGlyph(canvas, *glyph, gx, gy, 0);
        DrawGlyph(canvas, *glyph, gx, gy + lineHeight, 1);
        chars.push_back(Quoted(glyph->code));
        cellWidths.push_back(std::to_string(CellWidth(*glyph)));
        advances.push_back(std::to_string(glyph->advance));
        x += CellWidth(*glyph);
    }
    std::string kernPairs, kernAmounts;
    for (const sKerning& kerning : kKernings) {
        kernPairs += std::string(kernPairs.empty() ? "" : " ") + "'" + kerning.first + kerning.second + "'";
        kernAmounts += std::string(kernAmounts.empty() ? "" : " ") + std::to_string(kerning.amount);
    }
    const std::string height = std::to_string(lineHeight);
    std::string text =
        "# The demo's layered font: a soft shadow behind a dark outline behind\n"
        "# the fill, all cut from demo_layered.png (fills in the upper row,\n"
        "# outlines in the lower one).\n"
        "SetDefaultPointSize " + std::to_string(kBitmapPixels) + ";\n"
        "Define Chars (" + Joined(chars) + ");\n"
        "Define Advances (" + Joined(advances) + ");\n"
        "CreateHorzSpanRectList FillCells (0 0 0 " + height + ") (" + Joined(cellWidths) + ");\n"
        "CreateHorzSpanRectList OutlineCells (0 " + height + " 0 " + height + ") (" + Joined(cellWidths) + ");\n"
        "\n"
        "CreateLayer Shadow;\n"
        "LayerSetImage Shadow 'demo_layered.png';\n"
        "LayerSetImageMap Shadow Chars OutlineCells;\n"
        "LayerSetCharWidths Shadow Chars Advances;\n"
        "LayerSetKerningPairs Shadow (" + kernPairs + ") (" + kernAmounts + ");\n"
        "LayerSetAscent Shadow " + std::to_string(face.ascent + kMargin) + ";\n"
        "LayerSetOffset Shadow (2 2);\n"
        "LayerSetColorMult Shadow (0 0 0 0.5);\n"
        "LayerSetBaseOrder Shadow -2;\n"
        "\n"
        "CreateLayerFrom Outline Shadow;\n"
        "LayerSetOffset Outline (0 0);\n"
        "LayerSetColorMult Outline (0.25 0.12 0 1);\n"
        "LayerSetBaseOrder Outline -1;\n"
        "\n"
        "CreateLayerFrom Fill Outline;\n"
        "LayerSetImageMap Fill Chars FillCells;\n"
        "LayerSetColorMult Fill (1 1 1 1);\n"
        "LayerSetBaseOrder Fill 0;\n";
    return WritePng(folder / "demo_layered.png", canvas) && WriteBytes(folder / "demo_layered.txt", text);
}

// ------------------------------------------------------ glyph-table fonts

// Where a glyph lies on its page.
struct sPlaced {
    const sGlyph* glyph;
    int page, x, y, width, height;
};

// Packs the cells (`cell` gives each one's size) in rows onto two pages:
// codes up to 'O' on page 0, the rest on page 1.
template <typename CellSize>
std::vector<sPlaced> Pack(const sFace& face, CellSize cell, std::vector<sCanvas>& pages) {
    std::vector<sPlaced> placed;
    int rowHeight = 0;
    for (int page = 0; page < 2; ++page) {
        int x = 0, y = 0;
        for (const sGlyph& glyph : face.glyphs) {
            if ((glyph.code > 'O') != (page == 1)) continue;
            const auto [width, height] = cell(glyph);
            if (x + width > kPageWidth) {
                x = 0;
                y += rowHeight + 1;
                rowHeight = 0;
            }
            placed.push_back({&glyph, page, x, y, width, height});
            rowHeight = std::max(rowHeight, height);
            x += width + 1;  // one empty column: the formats may read one past the cell
        }
        pages.emplace_back(kPageWidth, y + rowHeight + 1);
        rowHeight = 0;
    }
    return placed;
}

std::string PageName(const char* base, int page) { return std::string(base) + "_" + std::to_string(page) + ".png"; }

bool WritePages(const fs::path& folder, const char* base, const std::vector<sCanvas>& pages) {
    bool ok = true;
    for (size_t page = 0; page < pages.size(); ++page)
        ok = WritePng(folder / PageName(base, static_cast<int>(page)), pages[page]) && ok;
    return ok;
}

// Our own table: every cell a full line high with the glyph on the baseline,
// so no offsets are needed; right and bottom are inclusive.
bool WriteTableFont(const fs::path& folder, const sFace& face) {
    const int lineHeight = face.ascent + face.descent + 2 * kMargin;
    std::vector<sCanvas> pages;
    const std::vector<sPlaced> placed =
        Pack(face, [&](const sGlyph& glyph) { return std::pair(CellWidth(glyph), lineHeight); }, pages);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- The demo's glyph-table font. -->\n";
    xml += "<VantikFont kerning=\"1\" height=\"" + std::to_string(lineHeight + 2) + "\">\n  <ImagePlanes>\n";
    for (size_t page = 0; page < pages.size(); ++page)
        xml += "    <plane id=\"" + std::to_string(page) + "\" path=\"" +
               PageName("demo_table", static_cast<int>(page)) + "\"/>\n";
    xml += "  </ImagePlanes>\n  <FontTable>\n";
    for (const sPlaced& cell : placed) {
        const sGlyph& glyph = *cell.glyph;
        DrawGlyph(pages[cell.page], glyph, cell.x + kMargin + glyph.left, cell.y + kMargin + face.ascent - glyph.top,
                  0);
        char line[256];
        std::snprintf(line, sizeof line,
                      "    <char code=\"%d\" graphic_id=\"%d\" sx1=\"%d\" sy1=\"%d\" sx2=\"%d\" sy2=\"%d\" "
                      "advance=\"%d\" x_offset=\"0\" y_offset=\"0\"/>\n",
                      glyph.code, cell.page, cell.x, cell.y, cell.x + cell.width - 1, cell.y + cell.height - 1,
                      glyph.advance);
        xml += line;
    }
    xml += "  </FontTable>\n</VantikFont>\n";
    return WritePages(folder, "demo_table", pages) && WriteBytes(folder / "demo_table.xml", xml);
}

// The common bitmap-font format: tight cells placed by their offsets.
bool WriteBmFont(const fs::path& folder, const sFace& face) {
    std::vector<sCanvas> pages;
    const std::vector<sPlaced> placed = Pack(
        face, [](const sGlyph& glyph) { return std::pair(std::max(glyph.width, 1), std::max(glyph.height, 1)); },
        pages);
    const int lineHeight = face.ascent + face.descent;
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- The demo's bitmap font. -->\n<font>\n";
    xml += "  <info face=\"DejaVu Sans\" size=\"" + std::to_string(kBitmapPixels) +
           "\" bold=\"0\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\" aa=\"1\" "
           "padding=\"1,0,0,0\" spacing=\"1,1\" outline=\"0\"/>\n";
    xml += "  <common lineHeight=\"" + std::to_string(lineHeight) + "\" base=\"" + std::to_string(face.ascent) +
           "\" scaleW=\"" + std::to_string(kPageWidth) + "\" scaleH=\"" + std::to_string(pages[0].height) +
           "\" pages=\"" + std::to_string(pages.size()) + "\" packed=\"0\"/>\n  <pages>\n";
    for (size_t page = 0; page < pages.size(); ++page)
        xml += "    <page id=\"" + std::to_string(page) + "\" file=\"" +
               PageName("demo_bmfont", static_cast<int>(page)) + "\"/>\n";
    xml += "  </pages>\n  <chars count=\"" + std::to_string(placed.size()) + "\">\n";
    for (const sPlaced& cell : placed) {
        const sGlyph& glyph = *cell.glyph;
        DrawGlyph(pages[cell.page], glyph, cell.x, cell.y, 0);
        char line[256];
        // The padding term of "info" adds one to every advance.
        std::snprintf(line, sizeof line,
                      "    <char id=\"%d\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" xoffset=\"%d\" "
                      "yoffset=\"%d\" xadvance=\"%d\" page=\"%d\" chnl=\"15\"/>\n",
                      glyph.code, cell.x, cell.y, glyph.width, glyph.height, glyph.left, face.ascent - glyph.top,
                      glyph.advance - 1, cell.page);
        xml += line;
    }
    xml += "  </chars>\n  <kernings count=\"" + std::to_string(std::size(kKernings)) + "\">\n";
    for (const sKerning& kerning : kKernings)
        xml += "    <kerning first=\"" + std::to_string(kerning.first) + "\" second=\"" +
               std::to_string(kerning.second) + "\" amount=\"" + std::to_string(kerning.amount) + "\"/>\n";
    xml += "  </kernings>\n</font>\n";
    return WritePages(folder, "demo_bmfont", pages) && WriteBytes(folder / "demo_bmfont.fnt", xml);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path home = argc > 1 ? argv[1] : "demo";
    const fs::path folder = home / "data" / "fonts";
    sFace face;
    if (!LoadFace(face)) {
        std::fprintf(stderr, "make_demo_fonts: cannot open %s\n", kSystemFont);
        return 1;
    }
    bool ok = CopyFile(kSystemFont, folder / "DejaVuSans.ttf");
    ok = CopyFile(kSystemCopyright, folder / "DejaVuSans-copyright.txt") && ok;
    ok = WriteLayeredFont(folder, face) && ok;
    ok = WriteTableFont(folder, face) && ok;
    ok = WriteBmFont(folder, face) && ok;
    return ok ? 0 : 1;
}
