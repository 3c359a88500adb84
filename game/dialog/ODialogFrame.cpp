/*
 * Every dialog opens in the same steps. OpenFrame makes and references a drawing image, attaches
 * the widget under its parent, takes the modal state, sets the rectangle and loads the layout. The
 * subclass's Create builds its children from that layout and gives it back with CloseLayout. Each
 * frame, Render draws the darkening through the image, scaled by the fade's alpha. The destructor
 * undoes the modal state and the image reference, and the static helpers pair each fade with its
 * sound.
 */
#include "game/dialog/ODialogFrame.h"

#include "engine/_include/IImage.h"
#include "engine/core/resourcemanager/OResourceManager.h"
#include "engine/core/sColor.h"
#include "engine/core/xmldata/OXmlDataCache.h"
#include "engine/main/Logger/ILogger.h"
#include "engine/widget/OGuiDescription.h"
#include "engine/widget/OMessageWindow.h"
#include "game/main/OSoundManager.h"

ODialogFrame::~ODialogFrame() {
    OMessageWindow* window = GetMessageWindow();
    // Only while it holds the modal state: another dialog's is never taken.
    if (window && window->ModalWidget == this) window->UnsetModalWidget(this);
    // The image is released only for a valid index, so a dialog that never went through OpenFrame
    // skips the release.
    if (ImageIdx.IsValid()) OResourceManager::G()->ReleaseImage(ImageIdx);
}

OXmlData* ODialogFrame::OpenFrame(OWidget* parent, const sFrame& frame) {
    OResourceManager* resources = OResourceManager::G();
    ImageIdx = resources->CreateDrawingImage();
    O_ASSERT_NAMED(ImageIdx.IsValid(), "ImageIdx.IsValid()", __FILE__, __LINE__, "ODialogFrame::OpenFrame");
    // This reference is the one the destructor releases.
    resources->AddRefImage(ImageIdx);
    OWidget::Create(parent);
    GetMessageWindow()->SetModalWidget(frame.ModalId, this);
    OWidget::SetPosSize(frame.X, frame.Y, frame.Width, frame.Height);
    // Each Load from the shared cache here is matched by CloseLayout in the subclass's Create.
    return OXmlDataCache::G()->Load(frame.LayoutFile, true, OGuiDescription::kRootName, true);
}

void ODialogFrame::CloseLayout(OXmlData*& layout) {
    if (layout) OXmlDataCache::G()->Release(layout);
}

void ODialogFrame::FadeInWithSound(OWidget* dialog) {
    dialog->OWidget::FadeIn(kFadeSeconds);
    OSoundManager::G()->PlaySfxAtPosition(kOpenSound, dialog->GetAbsoluteCenterPos(), false);
}

void ODialogFrame::FadeOutWithSound(OWidget* dialog, int32_t answer) {
    OSoundManager::G()->PlaySfxAtPosition(kCloseSound, dialog->GetAbsoluteCenterPos(), false);
    dialog->OWidget::FadeOut(answer);
}

void ODialogFrame::Render() {
    O_ASSERT_NAMED(ImageIdx.IsValid(), "ImageIdx.IsValid()", __FILE__, __LINE__, "ODialogFrame::Render");
    // Apart from the assertion, an invalid index makes Render return without drawing anything.
    if (ImageIdx.IsNotValid()) return;
    IImage* image = OResourceManager::G()->GetImage(ImageIdx);
    sColor black{0.0f, 0.0f, 0.0f, 1.0f};
    black.Clamp();
    // The whole logical screen is covered, not just the dialog's rectangle. At fade alpha 1 the
    // black is drawn at 0.85, and at alpha 0.5 at 0.425.
    if (image) image->DrawRect(0.0f, 0.0f, kScreenWidth, kScreenHeight, black, FadeData.Alpha * kDarkening);
}

// Going through the static helper gives this dialog's FadeOut the closing sound before the fade.
void ODialogFrame::FadeOut(int32_t answer) { FadeOutWithSound(this, answer); }
