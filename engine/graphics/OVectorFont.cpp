/*
 * Wraps a KTrueText at the fixed size given to the constructor. Load builds the face; while no
 * face is held, Draw does nothing and GetWidth and GetHeight return 0.
 */
#include "engine/graphics/OVectorFont.h"

#include "platform/text/KTrueText.h"

namespace {
// Spacing and encoding arguments of the single-line calls: no extra space,
// the face class's default encoding.
constexpr float kNoSpacing = 0.0f;
constexpr float kNoScale = 1.0f;
constexpr int kDefaultEncoding = -1;
}  // namespace

OVectorFont::OVectorFont(int32_t size) : Size(size) {}

OVectorFont::~OVectorFont() = default;

bool OVectorFont::Load(const char* fileName) {
    FileName = fileName ? fileName : "";
    // A size outside KTrueText's range fails before any face is made.
    if (Size < KTrueText::kMinPixelSize || Size > KTrueText::kMaxPixelSize) return false;
    TrueText = std::make_unique<KTrueText>(FileName.c_str());
    if (TrueText->isLoaded()) TrueText->setPixelSize(Size);
    // A zero height is taken as failure, whether the face did not open or the size gave nothing.
    // Dropping the face puts the font in its empty state.
    if (TrueText->getFontHeight() != 0) return true;
    TrueText.reset();
    return false;
}

void OVectorFont::Draw(const char* text, const OVector2& position, float r, float g, float b, float a,
                       float alphaMultiplier) {
    if (!TrueText) return;
    TrueText->setTextColor(r, g, b, a * alphaMultiplier);
    TrueText->drawText(text, static_cast<int32_t>(position.x), static_cast<int32_t>(position.y), kNoSpacing,
                       kDefaultEncoding);
}

int32_t OVectorFont::GetWidth(const char* text) {
    if (!TrueText) return 0;
    return static_cast<int32_t>(TrueText->measureText(text, kNoSpacing, kNoScale, kDefaultEncoding));
}

int32_t OVectorFont::GetHeight() { return TrueText ? TrueText->getFontHeight() : 0; }
