#pragma once

class OWidget;

// What every screen of the main menu shares.
namespace menuscreen {

// The screen under the view at the window's size, reaching as far below as
// the view reaches above the window, so the layouts' coordinates are the
// world's.
void Open(OWidget* screen, OWidget* parent);

}  // namespace menuscreen
