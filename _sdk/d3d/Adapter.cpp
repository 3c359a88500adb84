/*
 * Answers what the single adapter offers under a capability profile: pixel sizes of formats,
 * vertex sizes of layouts, which formats a profile admits, and the caps record with its texture
 * limits. CapsFor builds that record from the profile and the backend's largest texture.
 * TextureSizeAllowed then checks a requested size against the record's maxima and shape flags, so
 * the caps must be built before any size can be judged.
 */
#include "_sdk/d3d/Adapter.h"

#include <algorithm>

namespace d3d {

namespace {

// Ceiling that the SmallTextures profile puts on both texture dimensions.
constexpr uint32_t kSmallTextureSize = 256;
// Vertex processing caps of an adapter that transforms in hardware.
constexpr DWORD kHardwareVertexProcessing = 0x1FF;
// Packed as Caps::pixelShaderVersion describes, 0xFFFF0000 | 2 << 8 | 0, that is version 2.0.
constexpr DWORD kPixelShader20 = 0xFFFF0200u;

// Zero is excluded explicitly because 0 & (0 - 1) is 0. For example, 256 & 255 = 0 passes, while
// 384 & 383 = 256 fails.
bool IsPowerOfTwo(uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

}  // namespace

int BytesPerPixel(DWORD format) {
    switch (format) {
        case FMT_R8G8B8: return 3;
        case FMT_A8R8G8B8:
        case FMT_X8R8G8B8: return 4;
        case FMT_R5G6B5:
        case FMT_X1R5G5B5:
        case FMT_A1R5G5B5:
        case FMT_A4R4G4B4: return 2;
        default: return 0;
    }
}

int DepthBits(DWORD format) {
    switch (format) {
        case FMT_D16: return 16;
        case FMT_D15S1: return 15;
        case FMT_D24X8:
        case FMT_D24S8:
        case FMT_D24X4S4: return 24;
        case FMT_D32: return 32;
        default: return 0;
    }
}

// Adds the bytes of each known component bit. For example, FVF_COLORED (XYZ, DIFFUSE, TEX1) gives
// 12 + 4 + 8 = 24. Bits outside these six add nothing, so a layout made only of unknown bits
// yields 0.
int VertexSize(DWORD fvf) {
    int size = 0;
    if (fvf & FVF_XYZ) size += 12;
    if (fvf & FVF_XYZRHW) size += 16;
    if (fvf & FVF_NORMAL) size += 12;
    if (fvf & FVF_DIFFUSE) size += 4;
    if (fvf & FVF_TEX1) size += 8;
    if (fvf & FVF_TEX2) size += 16;
    return size;
}

DWORD DesktopFormat(CapsProfile profile) { return profile == CapsProfile::Bits16 ? FMT_R5G6B5 : FMT_X8R8G8B8; }

bool ProfileAllowsFormat(CapsProfile profile, DWORD format) {
    // Formats without a colour size pass only as 16- or 24-bit depth formats, so D32, D15S1 and
    // FMT_UNKNOWN are refused under every profile.
    if (BytesPerPixel(format) == 0) return DepthBits(format) == 16 || DepthBits(format) == 24;
    // Under Bits16 only 2-byte colour formats pass; every other profile accepts any colour format
    // with a known pixel size.
    return profile != CapsProfile::Bits16 || BytesPerPixel(format) == 2;
}

Caps CapsFor(CapsProfile profile, uint32_t backendMaxTexture) {
    Caps caps;
    caps.vertexProcessingCaps = kHardwareVertexProcessing;
    caps.pixelShaderVersion = kPixelShader20;
    // Both dimensions start at the backend's limit and SmallTextures then narrows them. For
    // example, a backend of 4096 gives 256, while a backend of 128 stays at 128.
    caps.maxTextureWidth = caps.maxTextureHeight = backendMaxTexture;
    if (profile == CapsProfile::SquareOnly) caps.textureCaps = PTEXTURECAPS_POW2 | PTEXTURECAPS_SQUAREONLY;
    if (profile == CapsProfile::SmallTextures)
        caps.maxTextureWidth = caps.maxTextureHeight = std::min(backendMaxTexture, kSmallTextureSize);
    return caps;
}

bool TextureSizeAllowed(const Caps& caps, uint32_t width, uint32_t height) {
    // Zero sizes and sizes over either maximum are refused before the square and power-of-two
    // flags are looked at.
    if (width == 0 || height == 0 || width > caps.maxTextureWidth || height > caps.maxTextureHeight) return false;
    if ((caps.textureCaps & PTEXTURECAPS_SQUAREONLY) && width != height) return false;
    if ((caps.textureCaps & PTEXTURECAPS_POW2) && !(IsPowerOfTwo(width) && IsPowerOfTwo(height))) return false;
    return true;
}

}  // namespace d3d
