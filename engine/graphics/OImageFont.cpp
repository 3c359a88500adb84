/*
 * Loads a bitmap font by its file's extension, then draws and measures text through whichever
 * backend it loaded. The png path holds a Sorvik::ImageFont and a referenced picture from the
 * resource manager, while the xml and fnt paths hold a KText over held page pictures. Draw,
 * GetWidth and GetHeight try PellorFont first and then Text; with neither loaded, they draw
 * nothing and return 0. The destructor releases the parts in a fixed order.
 */
#include "engine/graphics/OImageFont.h"

#include <strings.h>

#include <string>

#include "_sdk/Pellor/Pellor_ImageFont.h"
#include "engine/_include/IImage.h"
#include "engine/core/StringTools.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/graphics/OPictureFile.h"
#include "engine/main/Logger/ILogger.h"
#include "platform/KGraphic.h"
#include "platform/image/KImage.h"

namespace {
constexpr float kNoSpacing = 0.0f;
constexpr float kNoScale = 1.0f;
constexpr int kDefaultEncoding = -1;
}  // namespace

// File names compare case-insensitively, so a request in another case still matches the loaded
// picture.
bool OImageFont::IsImageOf(OIdx imageIdx, const std::string& file) {
    if (imageIdx.IsNotValid()) return false;
    IImage* image = OResourceManager::G()->GetImage(imageIdx);
    return image && strcasecmp(image->GetFileName(), file.c_str()) == 0;
}

// -1 marks an empty page slot; the destructor releases only valid ones.
OImageFont::OImageFont() { PageImageIdx.fill(-1); }

OImageFont::~OImageFont() {
    // Text indexes the glyph table and the page pictures, so it goes between
    // them, as the fonts always let go of their parts.
    PellorFont.reset();
    OResourceManager* manager = OResourceManager::G();
    if (ImageIdx.IsValid()) manager->ReleaseImage(ImageIdx);
    VantikGlyphsArray.reset();
    Text.reset();
    for (OIdx page : PageImageIdx)
        if (page.IsValid()) manager->ReleaseImage(page);
}

bool OImageFont::Load(const char* fileName) {
    FileName = fileName ? fileName : "";
    const std::string extension = String_GetExtension(FileName);
    if (extension == "xml")
        LoadSorvikVantikFont();
    else if (extension == "fnt")
        LoadAngelCodeFont();
    else if (extension == "png")
        LoadPellorFont();
    else {
        O_DATA_FAULT(FileName.c_str(), "");
        O_PANIC("Invalid extension in font filename: %s", FileName.c_str());
    }
    return true;
}

void OImageFont::LoadPellorFont() {
    O_ASSERT(!FileName.empty());
    OResourceManager* manager = OResourceManager::G();
    ImageIdx = manager->GetImageIdx(FileName.c_str());
    if (!IsImageOf(ImageIdx, FileName)) {
        // Reset so that the destructor does not release a picture this font never took a reference
        // to.
        ImageIdx = -1;
        O_DATA_FAULT(FileName.c_str(), "");
        O_PANIC("Missing file: %s", FileName.c_str());
        return;
    }
    // This reference is the one the destructor's ReleaseImage gives back.
    manager->AddRefImage(ImageIdx);
    const std::string descriptor = String_RemoveExtension(FileName) + ".txt";
    PellorFont = std::make_unique<Sorvik::ImageFont>(descriptor.c_str());
    // Glyph cells mostly hold transparent rows and columns: drawing only
    // their ink saves the renderer filling them, with the same pixels.
    KImage picture;
    IImage* image = manager->GetImage(ImageIdx);
    // The file is decoded again only to find the ink. When decoding fails or the size differs from
    // the loaded picture, the font still draws, just without the ink trimming.
    if (DecodePictureFile(FileName, &picture) && float(picture.width) == image->GetKGraphic()->getWidth() &&
        float(picture.height) == image->GetKGraphic()->getHeight()) {
        PellorFont->FindInk(picture.pixels, picture.width, picture.height);
    }
}

void OImageFont::Draw(const char* text, const OVector2& position, float r, float g, float b, float a,
                      float alphaMultiplier) {
    const float alpha = a * alphaMultiplier;
    if (PellorFont) {
        if (ImageIdx.IsNotValid()) return;
        Sorvik::DrawStringWithImage(text, *PellorFont, ImageIdx, static_cast<int>(position.x),
                                    static_cast<int>(position.y), r, g, b, alpha);
    } else if (Text) {
        Text->setTextColor(r, g, b, alpha);
        Text->drawTextF(text, position.x, position.y, kNoSpacing, kNoScale, kDefaultEncoding);
    }
}

int32_t OImageFont::GetWidth(const char* text) {
    if (PellorFont) return PellorFont->MeasureText(Sorvik::NarrowToWide(text));
    if (Text) return static_cast<int32_t>(Text->measureText(text, kNoSpacing, kNoScale, kDefaultEncoding));
    return 0;
}

int32_t OImageFont::GetHeight() {
    if (PellorFont) return PellorFont->GetHeightMetric();
    if (Text) {
        // Example: a Height of 18.7 truncates to 18, so against a font height of 20 the result is
        // 20.
        const auto height = static_cast<int32_t>(Height);
        const int32_t fontHeight = Text->getFontHeight();
        return height > fontHeight ? height : fontHeight;
    }
    return 0;
}
