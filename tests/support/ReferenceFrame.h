#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Read-back frames compared pixel for pixel with a committed PNG drawn
// before a change to the drawing paths. Rasterisation differs between
// drivers, so callers compare only on Mesa's software renderer (llvmpipe),
// the one the references were drawn with. GAME_RECORD_REFERENCE=1 writes
// the frame as the new reference instead.

// True when the current OpenGL context is Mesa's llvmpipe.
bool OnReferenceRenderer();
// True under GAME_RECORD_REFERENCE=1.
bool RecordingReferences();

// Compares `pixels` (rows top to bottom, 0xRRGGBB, alpha ignored) with the
// PNG `file`, or writes them there when recording. Returns the mismatches
// (at most five described in `report`); -1 when the file cannot be read or
// written or has another size.
int CompareWithReferenceFile(const std::vector<uint32_t>& pixels, int width, int height, const std::string& file,
                             std::string* report);

}  // namespace testsupport
