/*
 * Draws a one-colour rectangle whose opacity is the widget's fade alpha, and turns the
 * fade-finished ids it receives into its own events for its ancestors. Create must run before
 * Render: it takes a drawing image from the resource manager and adds a reference to it, and the
 * destructor gives that reference back. The two Start calls make the overlay visible and start the
 * base fade, and OnEvent hides the overlay once a fade out has finished.
 */
#include "engine/widget/OFadeWidget.h"

#include "engine/_include/IImage.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/main/Logger/ILogger.h"

namespace {

// The ids with which the message window reports a finished fade.
constexpr int32_t kFadeInFinished = 1;
constexpr int32_t kFadeOutFinished = 2;

}  // namespace

OFadeWidget::~OFadeWidget() {
    // Released only when valid, which matches the reference Create adds only for a valid index.
    if (ImageIdx.IsValid()) OResourceManager::G()->ReleaseImage(ImageIdx);
}

void OFadeWidget::Create(OWidget* parent, const sRect& r, const sColor& c) {
    Rect = r;
    Color = c;
    // Clamped once here, so Render can pass the colour through as it is.
    Color.Clamp();
    OWidget::Create(parent);
    OResourceManager* manager = OResourceManager::G();
    ImageIdx = manager->CreateDrawingImage();
    O_ASSERT(ImageIdx.IsValid());
    // This is the reference that the destructor releases.
    if (ImageIdx.IsValid()) manager->AddRefImage(ImageIdx);
}

void OFadeWidget::StartFadeIn(int32_t param, float seconds) {
    FadeInParam = param;
    OWidget::SetVisible(true);
    FadeData.FadeTime = seconds;
    OWidget::FadeIn(seconds);
}

void OFadeWidget::StartFadeOut(float seconds) {
    OWidget::SetVisible(true);
    FadeData.FadeTime = seconds;
    OWidget::FadeOut(1);
}

void OFadeWidget::Render() {
    O_ASSERT(ImageIdx.IsValid());
    if (ImageIdx.IsNotValid()) return;
    IImage* image = OResourceManager::G()->GetImage(ImageIdx);
    // A missing image skips the frame without an error.
    if (image) image->DrawRect(Rect.x1, Rect.y1, Rect.x2, Rect.y2, Color, FadeData.Alpha);
}

bool OFadeWidget::OnEvent(OWidget* sender, int32_t id, int32_t param) {
    if (id == kFadeInFinished) {
        SendEvent(this, EVENT_FADE_IN_ENDED, FadeInParam);
        return true;
    }
    if (id == kFadeOutFinished) {
        // Hidden before the event goes out, so its handlers already see the overlay invisible.
        OWidget::SetVisible(false);
        SendEvent(this, EVENT_FADE_OUT_ENDED, 0);
        return true;
    }
    return false;
}
