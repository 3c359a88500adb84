// The two glyph-table formats of image fonts: our own XML table and the XML
// form of the common bitmap-font format. Both fill a KText with pages and a
// glyph table.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/_include/IImage.h"
#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/xmldata/OXmlData.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/core/xmldata/OXmlDataElement.h"
#include "engine/graphics/OGraphicsEngine.h"
#include "engine/graphics/OImageFont.h"
#include "platform/KWindow.h"
#include "engine/main/Logger/ILogger.h"

namespace {

constexpr const char* kVantikRoot = "VantikFont";
constexpr const char* kAngelCodeRoot = "font";

// Numbers of the files are floats; glyph fields take them truncated toward
// zero. Values beyond the field's range are held at its ends rather than
// converted out of range.
template <typename T>
T Truncate(float value) {
    // NaN maps to 0. For int16_t, -3.7f gives -3, 40000.0f gives 32767 and -1e9f gives -32768. The
    // bounds are compared as floats, so for int32_t any value at or above 2147483648.0f lands on
    // the maximum.
    if (std::isnan(value)) return 0;
    const float low = static_cast<float>(std::numeric_limits<T>::min());
    const float high = static_cast<float>(std::numeric_limits<T>::max());
    if (value <= low) return std::numeric_limits<T>::min();
    if (value >= high) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

// An element the format needs; the data always carry them, so one missing
// ends the program with a message naming it.
OXmlDataElement RequiredElement(const OXmlDataElement& root, const char* name, const std::string& fileName) {
    OXmlDataElement element = root.GetFirstChildElement(name);
    if (!element.GetElement()) {
        O_DATA_FAULT(fileName.c_str(), "");
        O_PANIC("Missing element '%s' in font file: %s", name, fileName.c_str());
    }
    return element;
}

// A child of the root found with the XML layer's missing-element warning.
// The capture's reference goes back at once: the cache's own keeps the data.
OXmlDataElement WarnedElement(OXmlData& xmlData, const char* name) {
    OXmlDataElement element = xmlData.CaptureFirstElementByName(name);
    xmlData.Release();
    return element;
}

// The merged pages stay within the window's largest texture and a size
// every renderer the game runs on takes.
int MaxAtlasSide() {
    // A window reporting 8192 by 16384 gives 4096, and one reporting 2048 by 4096 gives 2048. No
    // graphics engine, no window, or a failed or non-positive report falls back to 4096.
    constexpr int kSafeSide = 4096;
    int width = 0, height = 0;
    const OGraphicsEngine* graphics = OGraphicsEngine::Exists() ? OGraphicsEngine::G() : nullptr;
    if (graphics && graphics->Window && graphics->Window->getMaxTextureSize(&width, &height) && width > 0 &&
        height > 0)
        return std::min({kSafeSide, width, height});
    return kSafeSide;
}

}  // namespace

// Starts a glyph-table load: it sets KText's class-wide flags, gives the font a fresh KText and
// fetches the file from the XML cache under the expected root. The returned data must reach
// FinishGlyphTable, which gives the cache's reference back.
OXmlData* OImageFont::BeginGlyphTable(const char* rootName) {
    O_ASSERT(!FileName.empty());
    // Class-wide: from now on every KText reads UTF-8 and places glyphs from
    // their own pages with their offsets.
    KText::defaultEncoding = KTEXT_ENC_UTF8;
    KText::extendedGlyphs = true;
    Text = std::make_unique<KText>();
    OXmlData* xmlData = OXmlDataCache::G()->Load(FileName.c_str(), true, rootName, true);
    O_ASSERT_DATA(xmlData, FileName.c_str(), "");
    return xmlData;
}

void OImageFont::LoadPage(const OXmlDataElement& pageElement, const char* fileAttribute) {
    // Pages are addressed by their id attribute, not by their order in the file. An id outside
    // 0..KTEXT_MAXPAGES-1 is a data fault, and the page is skipped.
    const int32_t numPage = pageElement.GetInt32("id", 0);
    O_ASSERT_DATA(numPage >= 0 && numPage < KTEXT_MAXPAGES, FileName.c_str(), pageElement.GetId());
    if (numPage < 0 || numPage >= KTEXT_MAXPAGES) return;
    // Page file names are relative to the font file's own directory.
    const std::string path = String_GetPath(FileName) + pageElement.GetString(fileAttribute, "");
    OResourceManager* manager = OResourceManager::G();
    const OIdx imageIdx = manager->GetImageIdx(path.c_str());
    if (!IsImageOf(imageIdx, path)) {
        O_DATA_FAULT(FileName.c_str(), pageElement.GetId());
        O_PANIC("Missing file: %s", path.c_str());
        return;
    }
    // PageImageIdx is what MergePages reads back to find each loaded page's image.
    manager->AddRefImage(imageIdx);
    PageImageIdx[numPage] = imageIdx;
    Text->setPageGraphic(numPage, manager->GetImage(imageIdx)->GetKGraphic());
    KTextFace::createSharedBatch();
    // Kerning must already hold the file's value here. Both loaders read it before their page
    // loops, since each page takes it as its extra advance.
    Text->setPageExtraAdvance(numPage, Kerning);
}

// Tries to join the loaded pages into one OGlyphAtlas texture, all or nothing. If the atlas cannot
// be built within MaxAtlasSide, or any shifted glyph row would leave int16_t, the method returns
// before touching a glyph, and every page keeps its own graphic.
void OImageFont::MergePages() {
    std::array<KGraphic*, KTEXT_MAXPAGES> pages{};
    std::array<std::string, KTEXT_MAXPAGES> files;
    OResourceManager* manager = OResourceManager::G();
    for (int i = 0; i < KTEXT_MAXPAGES; ++i) {
        if (PageImageIdx[size_t(i)].IsNotValid()) continue;
        IImage* image = manager->GetImage(PageImageIdx[size_t(i)]);
        pages[size_t(i)] = image->GetKGraphic();
        files[size_t(i)] = image->GetFileName();
    }
    auto atlas = std::make_unique<OGlyphAtlas>();
    if (!atlas->Build(pages, files, MaxAtlasSide())) return;
    // A page counts as merged when its index is in range and it had a loaded graphic. Glyphs on
    // any other page are left exactly as they are.
    auto merged = [&](int page) { return page >= 0 && page < KTEXT_MAXPAGES && pages[size_t(page)]; };
    constexpr int kLowest = std::numeric_limits<int16_t>::min(), kHighest = std::numeric_limits<int16_t>::max();
    for (const KTextGlyph& glyph : Glyphs) {
        if (!merged(glyph.page)) continue;
        const int top = atlas->GetTop(glyph.page);
        if (glyph.sy1 + top < kLowest || glyph.sy1 + top > kHighest || glyph.sy2 + top < kLowest ||
            glyph.sy2 + top > kHighest)
            return;
    }
    // Every merged page's glyphs go to the slot of the first one; the other
    // slots stay empty, so glyphs naming a page that never loaded still
    // have none.
    int slot = 0;
    while (!merged(slot)) ++slot;
    for (KTextGlyph& glyph : Glyphs) {
        if (!merged(glyph.page)) continue;
        // Only the rows shift, by the page's top in the atlas; columns stay. For a page at top
        // 512, glyph rows 10..30 become 522..542 on the slot page, and the difference between them
        // stays 20.
        const int top = atlas->GetTop(glyph.page);
        glyph.page = slot;
        glyph.sy1 = static_cast<int16_t>(glyph.sy1 + top);
        glyph.sy2 = static_cast<int16_t>(glyph.sy2 + top);
    }
    // The slot page now shows the atlas picture and every other merged page is cleared, so no
    // moved glyph still refers to an old page graphic.
    for (int i = 0; i < KTEXT_MAXPAGES; ++i)
        if (merged(i)) Text->setPageGraphic(i, i == slot ? atlas->GetPicture() : nullptr);
    // Kept on the font; the local unique_ptr would otherwise destroy the atlas at the end of this
    // call.
    Atlas = std::move(atlas);
}

// Closes the load begun by BeginGlyphTable once Glyphs is complete. It runs once per font, as the
// assert on VantikGlyphsArray holds.
void OImageFont::FinishGlyphTable(OXmlData*& xmlData) {
    MergePages();
    // KText gets only a bare pointer with no count, so the table ends in one zeroed glyph.
    Glyphs.push_back(KTextGlyph{});
    O_ASSERT(!VantikGlyphsArray);
    // The array is owned by the font and must outlive Text's use of the pointer. Glyphs is then
    // emptied, serving only as a scratch list.
    VantikGlyphsArray = std::make_unique<KTextGlyph[]>(Glyphs.size());
    for (size_t i = 0; i < Glyphs.size(); ++i) VantikGlyphsArray[i] = Glyphs[i];
    Text->setGlyphTable(VantikGlyphsArray.get());
    Glyphs.clear();
    OXmlDataCache::G()->Release(xmlData);
}

void OImageFont::LoadSorvikVantikFont() {
    OXmlData* xmlData = BeginGlyphTable(kVantikRoot);
    if (!xmlData) return;
    const OXmlDataElement root = xmlData->CaptureRootElement();
    Kerning = root.GetFloat("kerning", 0.0f);
    Height = root.GetFloat("height", 0.0f);

    // Both sections must exist and hold at least one child; either failing is fatal.
    OXmlDataElement planeElement = RequiredElement(root, "ImagePlanes", FileName).GetFirstChildElement();
    O_ASSERT_DATA(planeElement.GetElement(), FileName.c_str(), "");
    for (; planeElement.GetElement(); planeElement = planeElement.GetNextSiblingElement())
        LoadPage(planeElement, "path");

    OXmlDataElement charElement = RequiredElement(root, "FontTable", FileName).GetFirstChildElement();
    O_ASSERT_DATA(charElement.GetElement(), FileName.c_str(), "");
    for (; charElement.GetElement(); charElement = charElement.GetNextSiblingElement()) {
        KTextGlyph glyph{};
        glyph.code = charElement.GetInt32("code", 0);
        glyph.page = charElement.GetInt32("graphic_id", 0);
        glyph.sx1 = Truncate<int16_t>(charElement.GetFloat("sx1", 0.0f));
        glyph.sy1 = Truncate<int16_t>(charElement.GetFloat("sy1", 0.0f));
        glyph.sx2 = Truncate<int16_t>(charElement.GetFloat("sx2", 0.0f));
        glyph.sy2 = Truncate<int16_t>(charElement.GetFloat("sy2", 0.0f));
        glyph.advance = Truncate<int16_t>(charElement.GetFloat("advance", 0.0f));
        glyph.xOffset = Truncate<int32_t>(charElement.GetFloat("x_offset", 0.0f));
        glyph.yOffset = Truncate<int32_t>(charElement.GetFloat("y_offset", 0.0f));
        // Only this format fills height, and it uses the truncated rows: rows 4.9 and 20.2 become
        // 4 and 20, so height is 16.
        glyph.height = static_cast<int16_t>(glyph.sy2 - glyph.sy1);
        Glyphs.push_back(glyph);
    }
    // Gives back the reference CaptureRootElement took; the one from the cache's Load goes back in
    // FinishGlyphTable.
    xmlData->Release();
    FinishGlyphTable(xmlData);
}

// Reads info and common before the pages are loaded. This sets Kerning for LoadPage, Height from
// lineHeight, and the padding that LoadAngelCodeFont adds to each advance.
void OImageFont::LoadAngelCodeInfo(OXmlData& xmlData, int32_t& padding) {
    OXmlDataElement info = WarnedElement(xmlData, "info");
    OXmlDataElement quietInfo = info;
    // The copy reads kerning without the XML layer's report when it is absent; info itself still
    // reports for padding.
    quietInfo.SetReportErrors(false);
    Kerning = quietInfo.GetFloat("kerning", 0.0f);
    // "up,right,down,left": only the first term widens the advance.
    const std::string paddingText = info.GetString("padding", "");
    const size_t comma = paddingText.find(',');
    // For example, "2,3,4,5" gives 2, while a value with no comma, or no attribute at all, gives
    // 0.
    padding = comma == std::string::npos ? 0 : std::atoi(paddingText.substr(0, comma).c_str());

    OXmlDataElement common = WarnedElement(xmlData, "common");
    Height = common.GetFloat("lineHeight", 0.0f);
}

// Kerning pairs are optional: no kernings element means none. A kernings element that is present
// must hold at least one child.
void OImageFont::LoadAngelCodeKernings(const OXmlDataElement& root) {
    const OXmlDataElement kernings = root.GetFirstChildElement("kernings");
    if (!kernings.GetElement()) return;
    OXmlDataElement kerningElement = kernings.GetFirstChildElement();
    O_ASSERT_DATA(kerningElement.GetElement(), FileName.c_str(), "");
    for (; kerningElement.GetElement(); kerningElement = kerningElement.GetNextSiblingElement()) {
        const std::pair<int, int> pair(kerningElement.GetInt32("first", 0), kerningElement.GetInt32("second", 0));
        // A repeated pair keeps its first amount.
        Text->kerningPairs.emplace(pair, kerningElement.GetInt32("amount", 0));
    }
}

void OImageFont::LoadAngelCodeFont() {
    OXmlData* xmlData = BeginGlyphTable(kAngelCodeRoot);
    if (!xmlData) return;
    const OXmlDataElement root = xmlData->CaptureRootElement();
    int32_t padding = 0;
    LoadAngelCodeInfo(*xmlData, padding);

    OXmlDataElement pageElement = RequiredElement(root, "pages", FileName).GetFirstChildElement();
    O_ASSERT_DATA(pageElement.GetElement(), FileName.c_str(), "");
    for (; pageElement.GetElement(); pageElement = pageElement.GetNextSiblingElement())
        LoadPage(pageElement, "file");

    OXmlDataElement charElement = RequiredElement(root, "chars", FileName).GetFirstChildElement();
    O_ASSERT_DATA(charElement.GetElement(), FileName.c_str(), "");
    for (; charElement.GetElement(); charElement = charElement.GetNextSiblingElement()) {
        KTextGlyph glyph{};
        glyph.code = charElement.GetInt32("id", 0);
        glyph.page = charElement.GetInt32("page", 0);
        glyph.sx1 = Truncate<int16_t>(charElement.GetFloat("x", 0.0f));
        glyph.sy1 = Truncate<int16_t>(charElement.GetFloat("y", 0.0f));
        // The size is added to the already truncated corner.
        glyph.sx2 = Truncate<int16_t>(static_cast<float>(glyph.sx1) + charElement.GetFloat("width", 0.0f));
        // With x 10.6 and width 5.6, sx1 is 10 and sx2 is 15 (10 + 5.6 truncated), not the 16 of
        // 16.2. Rows work the same way.
        glyph.sy2 = Truncate<int16_t>(static_cast<float>(glyph.sy1) + charElement.GetFloat("height", 0.0f));
        // Padding is added before truncation: xadvance 12.5 with padding 2 gives 14.
        glyph.advance =
            Truncate<int16_t>(charElement.GetFloat("xadvance", 0.0f) + static_cast<float>(padding));
        glyph.xOffset = Truncate<int32_t>(charElement.GetFloat("xoffset", 0.0f));
        glyph.yOffset = Truncate<int32_t>(charElement.GetFloat("yoffset", 0.0f));
        Glyphs.push_back(glyph);
    }
    LoadAngelCodeKernings(root);
    xmlData->Release();
    FinishGlyphTable(xmlData);
}
