/*
 * Builds the parts of the loading screens. It places a screen above its parent's top, loads and
 * returns cached layouts, creates pictures that keep no hold on their layout, and adds a black
 * overlay that fades out to reveal the screen. It also works out each loading step's share of the
 * progress bar.
 */
#include "game/gui/LoadingScreenParts.h"

#include "engine/core/OFileSystem.h"
#include "engine/core/sColor.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/widget/OFadeWidget.h"
#include "engine/widget/OGuiDescription.h"
#include "engine/widget/OPicture.h"

namespace loadingscreen {

void PlaceScreen(OWidget* screen, OWidget* parent) {
    // The screen is stretched upward by kTopOverhang: moved up by that much and made that much
    // taller, so its bottom edge stays put.
    screen->OWidget::Create(parent);
    screen->SetPosSize(0.0f, -static_cast<float>(kTopOverhang), screen->GetWidth(),
                       screen->GetHeight() + kTopOverhang);
}

OXmlData* LoadLayout(const char* file) {
    return OXmlDataCache::G()->Load(file, true, OGuiDescription::kRootName, true);
}

void ReleaseLayout(OXmlData*& layout) {
    // A null layout is skipped.
    if (layout) OXmlDataCache::G()->Release(layout);
}

void CreatePicture(OPicture& picture, OWidget* parent, OXmlData* layout, const char* file, const char* id) {
    picture.Create(parent, layout, file, id, nullptr);
    // The layout is given back once the screen is built.
    picture.GuiData = nullptr;
}

void CreateOverlay(OFadeWidget& overlay, OWidget* screen, float seconds) {
    float x = 0.0f;
    float y = 0.0f;
    screen->GetAbsolutePos(x, y);
    // The overlay covers the screen's absolute rectangle in opaque black.
    overlay.Create(screen, sRect{x, y, x + static_cast<float>(screen->GetWidth()), y + static_cast<float>(screen->GetHeight())},
                   sColor{0.0f, 0.0f, 0.0f, 1.0f});
    overlay.SetVisible(true);
    overlay.StartFadeOut(seconds);
}

float StepShare(int32_t totalSteps, float divisor) {
    // No steps gives no share rather than a division by zero.
    if (totalSteps <= 0) return 0.0f;
    // Example: 50 steps with divisor 2 gives 100 / 50 / 2 = 1 per step.
    return 100.0f / static_cast<float>(totalSteps) / divisor;
}

}  // namespace loadingscreen
