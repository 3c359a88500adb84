/*
 * Shared helpers of the menu screens: OpenScreen sizes a new screen, and FollowWay turns a button
 * release into a posted event.
 */
#include "game/menu/OMenuScreen.h"

#include "engine/widget/OButton.h"
#include "game/menu/OMenuView.h"

void OMenuScreen::OpenScreen(OWidget* parent) {
    OWidget::Create(parent);
    // The height grows by the view's top overhang.
    SetSize(GetWidth(), static_cast<int32_t>(GetHeight() + OMenuView::kTopOverhang));
}

bool OMenuScreen::FollowWay(OWidget* sender, std::initializer_list<sWay> ways) {
    for (const sWay& way : ways) {
        if (sender != way.Button) continue;
        if (way.Check) way.Button->SetChecked(true);
        Post(way.Event);
        return true;
    }
    return false;
}
