/*
 * The qualified call runs the base widget's Create, never a screen's own; the height then grows by
 * the view's top overhang.
 */
#include "game/menu/MenuScreen.h"

#include <cstdint>

#include "engine/widget/OWidget.h"
#include "game/menu/OMenuView.h"

namespace menuscreen {

void Open(OWidget* screen, OWidget* parent) {
    screen->OWidget::Create(parent);
    screen->SetSize(screen->GetWidth(), static_cast<int32_t>(screen->GetHeight() + OMenuView::kTopOverhang));
}

}  // namespace menuscreen
