#pragma once

// Keeps the display from blanking while the game runs (Windows kept the
// system awake through its execution state); false lets it sleep again.
namespace os {
void SetKeepAwake(bool awake);
}
