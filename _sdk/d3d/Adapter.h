#pragma once

#include "_sdk/d3d/D3DTypes.h"
#include "_sdk/d3d/Faults.h"

// What the one adapter offers under a capability profile, shared by the
// runtime's queries and the device's creation checks.
namespace d3d {

// The display format of the desktop.
DWORD DesktopFormat(CapsProfile profile);
// Textures (and back buffers) of the format exist under the profile.
bool ProfileAllowsFormat(CapsProfile profile, DWORD format);
Caps CapsFor(CapsProfile profile, uint32_t backendMaxTexture);
// A texture of that size fits the capabilities.
bool TextureSizeAllowed(const Caps& caps, uint32_t width, uint32_t height);

}  // namespace d3d
