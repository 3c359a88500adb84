#pragma once

// The window follows the active profile's display options: full screen
// (with its aspect-ratio correction) or a window.
void ApplyWindowMode();
