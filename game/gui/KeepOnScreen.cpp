/*
 * Clamps a widget's absolute rectangle into its message window, and re-anchors it top-left only
 * when it actually moved.
 */
#include "game/gui/KeepOnScreen.h"

#include "engine/widget/OMessageWindow.h"
#include "engine/widget/OWidget.h"

void KeepOnScreen(OWidget& widget) {
    float x = 0.0f;
    float y = 0.0f;
    widget.GetAbsolutePos(x, y);
    const float windowWidth = static_cast<float>(widget.MessageWindow->Width);
    const float windowHeight = static_cast<float>(widget.MessageWindow->Height);
    const float width = static_cast<float>(widget.Width);
    const float height = static_cast<float>(widget.Height);
    bool moved = false;
    // Right and bottom are clamped before left and top, so a widget wider than the window ends at
    // 0: width 900 in an 800 window gives -100, then 0.
    if (x + width > windowWidth) x = windowWidth - width, moved = true;
    if (y + height > windowHeight) y = windowHeight - height, moved = true;
    if (x < 0.0f) x = 0.0f, moved = true;
    if (y < 0.0f) y = 0.0f, moved = true;
    if (!moved) return;
    // Qualified calls skip overrides. The align is set first, so the position is taken as the
    // top-left corner.
    widget.OWidget::SetAlign(ALIGN_LEFT | ALIGN_TOP);
    widget.OWidget::SetPos(x, y);
}
