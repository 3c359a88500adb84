/*
 * Takes one resource-manager reference on each vector and image font that the message resources
 * describe. It records every index it holds, so Release gives back exactly those references and
 * gives each back once.
 */
#include "game/main/OGameFonts.h"

#include <algorithm>

#include "engine/_include/IEngine.h"
#include "engine/core/resourcemanager/OMessageResources.h"
#include "engine/core/resourcemanager/OResourceManager.h"

namespace {

// Adds one hold on the font unless it is held already or is none.
void Hold(std::vector<OIdx>& held, OIdx idx, void (OResourceManager::*addRef)(OIdx)) {
    // Entries that resolve to the same index would otherwise add a second reference that Release
    // gives back only once.
    if (idx.IsNotValid() || std::find(held.begin(), held.end(), idx) != held.end()) return;
    (OResourceManager::G()->*addRef)(idx);
    held.push_back(idx);
}

}  // namespace

void OGameFonts::Load() {
    using sFontProperties = OMessageResources::sFontProperties;
    // Without an engine or message resources, nothing is held and Release has nothing to give
    // back.
    if (!gEngine || !OMessageResources::Exists()) return;
    OResourceManager* manager = OResourceManager::G();
    for (const auto& [id, font] : OMessageResources::G()->FontProperties) {
        // An entry with no file names no font. A type other than vector or image is skipped as
        // well.
        if (font.File.empty()) continue;
        if (font.FontType == sFontProperties::FONTTYPE_VECTOR)
            Hold(VectorFonts, manager->GetVectorFontIdx(font.File.c_str(), font.HeightInPixels),
                 &OResourceManager::AddRefVectorFont);
        else if (font.FontType == sFontProperties::FONTTYPE_IMAGE)
            Hold(ImageFonts, manager->GetImageFontIdx(font.File.c_str()), &OResourceManager::AddRefImageFont);
    }
}

void OGameFonts::Release() {
    if (OResourceManager::Exists()) {
        OResourceManager* manager = OResourceManager::G();
        for (OIdx idx : VectorFonts) manager->ReleaseVectorFont(idx);
        for (OIdx idx : ImageFonts) manager->ReleaseImageFont(idx);
    }
    VectorFonts.clear();
    ImageFonts.clear();
}
