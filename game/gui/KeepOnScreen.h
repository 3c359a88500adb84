#pragma once

class OWidget;

// Moves a widget whose rectangle sticks out of its message window back
// inside, its top-left corner at least at (0, 0); a moved widget is then
// anchored by its top-left corner.
void KeepOnScreen(OWidget& widget);
