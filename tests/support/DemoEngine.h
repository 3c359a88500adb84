#pragma once

#include <filesystem>

#include "engine/_include/CreateEngine.h"

namespace testsupport {

// The demo's home and data folder, its XML cache, resources, texts and fonts,
// and an engine with one window of the given size (a real one under Xvfb).
// gEngine stays null when no window opens.
void StartDemoEngine(int width, int height, int32_t renderer = sEngineParams::RENDERER_DIRECTX9);
// The game's files under `home` with the demo's data folder beside the
// home's own "data": a test's files keep their names while the layouts,
// pictures, texts and sounds it does not write come from the demo.
void UseHomeOverDemoData(const std::filesystem::path& home);
// Deletes all of it and puts the renderer and the cursor back.
void StopDemoEngine();

}  // namespace testsupport
