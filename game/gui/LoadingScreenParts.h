#pragma once

#include <cstdint>

class OFadeWidget;
class OPicture;
class OWidget;
class OXmlData;

// What both loading screens share: their place above the window, their
// layout pictures, their black overlay and the share of one unit of work.
namespace loadingscreen {

// The screens reach this far above the window, as the splash does.
constexpr int32_t kTopOverhang = 85;
constexpr float kBigFadeSeconds = 0.3333f;
constexpr float kSmallFadeSeconds = 0.1667f;
// The overlay's fade-in parameter that ends a screen.
constexpr int32_t kFadedToBlack = 1;

// Creates the screen under parent, 85 pixels higher and taller than it.
void PlaceScreen(OWidget* screen, OWidget* parent);
// "gui" layout of the data folder; null when missing.
OXmlData* LoadLayout(const char* file);
void ReleaseLayout(OXmlData*& layout);
// The layout's picture `id` under parent, which does not keep the layout.
void CreatePicture(OPicture& picture, OWidget* parent, OXmlData* layout, const char* file, const char* id);
// An opaque black overlay over the whole screen that fades away over seconds.
void CreateOverlay(OFadeWidget& overlay, OWidget* screen, float seconds);
// 100 / totalSteps / divisor as a float; nothing when there are no steps.
float StepShare(int32_t totalSteps, float divisor);

}  // namespace loadingscreen
