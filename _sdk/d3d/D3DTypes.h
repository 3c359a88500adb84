/*
 * Holds the plain numbers and records that the device, its two call-form facades and the backends
 * pass between them. Format values are sorted into colour and depth groups by switches in
 * BytesPerPixel and DepthBits, not by range. Layout bits are summed by VertexSize. Render and
 * stage state numbers index tables of kRenderStateCount and kStageStateCount entries. Renumbering
 * a value therefore changes which slot or case it lands in.
 */
#pragma once

#include <cstdint>

// The vocabulary of the Direct3D-like device: result codes, formats, vertex
// layouts, pools, usages, lock flags and state numbers carry the values the
// backends were written against, so their code reads as it always did.
namespace d3d {

using HRESULT = int32_t;
using DWORD = uint32_t;

// Success values are zero or positive. Each failure code is an unsigned constant cast to the
// signed 32-bit HRESULT, and its high bit makes it negative.
constexpr HRESULT OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT ERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);
constexpr HRESULT ERR_WASSTILLDRAWING = static_cast<HRESULT>(0x8876021Cu);
constexpr HRESULT ERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);
constexpr HRESULT ERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760869u);
constexpr HRESULT ERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
constexpr HRESULT ERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);

// Colour formats run from 20 to 26 and depth formats from 71 to 80. The helpers below recognise
// each one by an explicit case, so a new format needs a case there too.
enum Format : DWORD {
    FMT_UNKNOWN = 0,
    FMT_R8G8B8 = 20,
    FMT_A8R8G8B8 = 21,
    FMT_X8R8G8B8 = 22,
    FMT_R5G6B5 = 23,
    FMT_X1R5G5B5 = 24,
    FMT_A1R5G5B5 = 25,
    FMT_A4R4G4B4 = 26,
    FMT_D32 = 71,
    FMT_D15S1 = 73,
    FMT_D24S8 = 75,
    FMT_D24X8 = 77,
    FMT_D24X4S4 = 79,
    FMT_D16 = 80,
};

// Bytes per pixel of the colour formats 20 to 26; 0 for any other.
int BytesPerPixel(DWORD format);
// Depth formats answer with their bit count, 0 for any other format.
int DepthBits(DWORD format);

// Vertex layouts: the bits and the four layouts in use.
constexpr DWORD FVF_XYZ = 0x002;
constexpr DWORD FVF_XYZRHW = 0x004;
constexpr DWORD FVF_NORMAL = 0x010;
constexpr DWORD FVF_DIFFUSE = 0x040;
constexpr DWORD FVF_TEX1 = 0x100;
constexpr DWORD FVF_TEX2 = 0x200;
// Each hex note is the OR of the bits. For example, 0x002 | 0x040 | 0x100 = 0x142 for FVF_COLORED.
// By VertexSize the four layouts take 32, 24, 28 and 32 bytes: LIT 12+12+8, COLORED 12+4+8, SCREEN
// 16+4+8, TWO_TEX 12+4+16.
constexpr DWORD FVF_LIT = FVF_XYZ | FVF_NORMAL | FVF_TEX1;          // 0x112
constexpr DWORD FVF_COLORED = FVF_XYZ | FVF_DIFFUSE | FVF_TEX1;     // 0x142
constexpr DWORD FVF_SCREEN = FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1;   // 0x144
constexpr DWORD FVF_TWO_TEX = FVF_XYZ | FVF_DIFFUSE | FVF_TEX2;     // 0x242
// Bytes of one vertex of a layout; 0 for a layout the device cannot read.
int VertexSize(DWORD fvf);

// The pools are numbered in a row, so the device refuses any pool above POOL_SYSTEMMEM with one
// comparison.
enum Pool : DWORD { POOL_DEFAULT = 0, POOL_MANAGED = 1, POOL_SYSTEMMEM = 2 };

// Usage, lock, creation and clear values are single bits meant to be ORed together.
constexpr DWORD USAGE_RENDERTARGET = 0x1;
constexpr DWORD USAGE_DEPTHSTENCIL = 0x2;
constexpr DWORD USAGE_WRITEONLY = 0x8;
constexpr DWORD USAGE_DYNAMIC = 0x200;

constexpr DWORD LOCK_READONLY = 0x10;
constexpr DWORD LOCK_NOOVERWRITE = 0x1000;
constexpr DWORD LOCK_DISCARD = 0x2000;
constexpr DWORD LOCK_NO_DIRTY_UPDATE = 0x8000;

enum ResourceType : DWORD { RTYPE_SURFACE = 1, RTYPE_TEXTURE = 3 };
enum DeviceType : DWORD { DEVTYPE_HAL = 1 };

constexpr DWORD CREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr DWORD CREATE_HARDWARE_VERTEXPROCESSING = 0x40;

constexpr DWORD CLEAR_TARGET = 0x1;
constexpr DWORD CLEAR_ZBUFFER = 0x2;
constexpr DWORD CLEAR_STENCIL = 0x4;

// Lists, strips and fans are all named here, though a DrawBatch carries only the three list kinds.
enum PrimitiveType : DWORD {
    PT_POINTLIST = 1,
    PT_LINELIST = 2,
    PT_LINESTRIP = 3,
    PT_TRIANGLELIST = 4,
    PT_TRIANGLESTRIP = 5,
    PT_TRIANGLEFAN = 6,
};

// World sits at 256, apart from view and projection. The device keeps one matrix slot for each of
// the three and refuses any other number.
enum TransformType : DWORD { TS_VIEW = 2, TS_PROJECTION = 3, TS_WORLD = 256 };

enum RenderState : DWORD {
    RS_ZENABLE = 7,
    RS_ZWRITEENABLE = 14,
    RS_ALPHATESTENABLE = 15,
    RS_SRCBLEND = 19,
    RS_DESTBLEND = 20,
    RS_CULLMODE = 22,
    RS_DITHERENABLE = 26,
    RS_ALPHABLENDENABLE = 27,
    RS_SPECULARENABLE = 29,
    RS_TEXTUREFACTOR = 60,
    RS_LIGHTING = 137,
    RS_AMBIENT = 139,
    RS_COLORVERTEX = 141,
};
// Size of the device's render-state table: any state number below it is stored, whether named here
// or not.
constexpr DWORD kRenderStateCount = 256;

enum Cull : DWORD { CULL_NONE = 1, CULL_CW = 2, CULL_CCW = 3 };

enum Blend : DWORD {
    BLEND_ZERO = 1,
    BLEND_ONE = 2,
    BLEND_SRCCOLOR = 3,
    BLEND_INVSRCCOLOR = 4,
    BLEND_SRCALPHA = 5,
    BLEND_INVSRCALPHA = 6,
    BLEND_DESTALPHA = 7,
    BLEND_INVDESTALPHA = 8,
    BLEND_DESTCOLOR = 9,
    BLEND_INVDESTCOLOR = 10,
    BLEND_SRCALPHASAT = 11,
};

// Texture stage states; Direct3D 8 keeps addressing and filtering here too.
enum StageState : DWORD {
    TSS_COLOROP = 1,
    TSS_COLORARG1 = 2,
    TSS_COLORARG2 = 3,
    TSS_ALPHAOP = 4,
    TSS_ALPHAARG1 = 5,
    TSS_ALPHAARG2 = 6,
    TSS_TEXCOORDINDEX = 11,
    TSS_ADDRESSU = 13,
    TSS_ADDRESSV = 14,
    TSS_MAGFILTER = 16,
    TSS_MINFILTER = 17,
    TSS_MIPFILTER = 18,
};
// Size of each stage's state table; the named stage states reach only up to 18.
constexpr DWORD kStageStateCount = 32;

// Direct3D 9's sampler states.
enum SamplerState : DWORD {
    // Device9 turns each of these into the TSS_ state with the same meaning and refuses every
    // other sampler state.
    SAMP_ADDRESSU = 1,
    SAMP_ADDRESSV = 2,
    SAMP_MAGFILTER = 5,
    SAMP_MINFILTER = 6,
    SAMP_MIPFILTER = 7,
};

enum TextureOp : DWORD { TOP_DISABLE = 1, TOP_SELECTARG1 = 2, TOP_SELECTARG2 = 3, TOP_MODULATE = 4 };
enum TextureArg : DWORD { TA_DIFFUSE = 0, TA_CURRENT = 1, TA_TEXTURE = 2, TA_TFACTOR = 3 };
enum TextureAddress : DWORD { TADDRESS_WRAP = 1, TADDRESS_MIRROR = 2, TADDRESS_CLAMP = 3 };
enum TextureFilter : DWORD { TEXF_NONE = 0, TEXF_POINT = 1, TEXF_LINEAR = 2 };

enum SwapEffect : DWORD { SWAPEFFECT_DISCARD = 1, SWAPEFFECT_FLIP = 2, SWAPEFFECT_COPY = 3 };
// IMMEDIATE sets only the top bit, far from the small interval counts.
constexpr DWORD PRESENT_INTERVAL_DEFAULT = 0;
constexpr DWORD PRESENT_INTERVAL_ONE = 1;
constexpr DWORD PRESENT_INTERVAL_IMMEDIATE = 0x80000000u;
constexpr DWORD PRESENTFLAG_LOCKABLE_BACKBUFFER = 0x1;

// Only the SquareOnly profile sets these in Caps::textureCaps, and TextureSizeAllowed tests each
// bit on its own.
constexpr DWORD PTEXTURECAPS_POW2 = 0x2;
constexpr DWORD PTEXTURECAPS_SQUAREONLY = 0x20;

enum LightType : DWORD { LIGHT_POINT = 1, LIGHT_SPOT = 2, LIGHT_DIRECTIONAL = 3 };

enum QueryType : DWORD { QUERYTYPE_EVENT = 8 };
constexpr DWORD ISSUE_END = 0x1;
constexpr DWORD GETDATA_FLUSH = 0x1;

enum BackBufferType : DWORD { BACKBUFFER_TYPE_MONO = 0 };

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct Point {
    int32_t x = 0, y = 0;
};

struct DisplayMode {
    uint32_t width = 0, height = 0, refreshRate = 0;
    DWORD format = FMT_UNKNOWN;
};

// Fixed 512-character buffers for the driver and description text.
struct AdapterIdentifier {
    char driver[512] = {};
    char description[512] = {};
    DWORD vendorId = 0, deviceId = 0, subSysId = 0;
};

// By default it allows eight lights and two texture stages; CapsFor fills the texture and
// processing fields per profile.
struct Caps {
    DWORD textureCaps = 0;
    DWORD maxTextureWidth = 0, maxTextureHeight = 0;
    DWORD vertexProcessingCaps = 0;
    DWORD maxActiveLights = 8;
    DWORD maxSimultaneousTextures = 2;
    DWORD pixelShaderVersion = 0;  // 0xFFFF0000 | major << 8 | minor
};

struct PresentParameters {
    uint32_t backBufferWidth = 0, backBufferHeight = 0;
    DWORD backBufferFormat = FMT_UNKNOWN;
    uint32_t backBufferCount = 0;
    DWORD swapEffect = 0;
    void* deviceWindow = nullptr;
    bool windowed = false;
    bool enableAutoDepthStencil = false;
    DWORD autoDepthStencilFormat = FMT_UNKNOWN;
    DWORD flags = 0;
    uint32_t fullScreenRefreshRate = 0;
    DWORD presentationInterval = 0;
};

struct CreationParameters {
    DWORD behaviorFlags = 0;
};

// The device compares viewports bytewise, so all six fields decide whether a set counts as a
// change.
struct Viewport {
    DWORD x = 0, y = 0, width = 0, height = 0;
    float minZ = 0, maxZ = 1;
};

struct ColorValue {
    float r = 0, g = 0, b = 0, a = 0;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
};

// Compared bytewise by the device, like Viewport.
struct Material {
    ColorValue diffuse, ambient, specular, emissive;
    float power = 0;
};

struct Light {
    DWORD type = LIGHT_POINT;
    ColorValue diffuse, specular, ambient;
    Vector3 position, direction;
    float range = 0, falloff = 0;
    float attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
    float theta = 0, phi = 0;
};

// Row-major, for row vectors: translations in the fourth row.
struct Matrix {
    // Default-constructs to the identity, which is what the device restores each transform to on
    // attach and reset.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

struct SurfaceDesc {
    DWORD format = FMT_UNKNOWN;
    DWORD usage = 0;
    DWORD pool = POOL_DEFAULT;
    uint32_t width = 0, height = 0;
};

struct LockedRect {
    int32_t pitch = 0;
    void* bits = nullptr;
};

// Packs a colour with each component truncated from x 255, low 8 bits.
constexpr DWORD ColorArgb(float r, float g, float b, float a) {
    // Each channel is scaled by 255, truncated toward zero and masked, so out-of-range input wraps
    // instead of clamping. For example, ColorArgb(1, 0.5, 0, 1) gives 0xFF7F0000 because 127.5
    // becomes 0x7F, and a channel of 1.5 gives 382 & 0xFF = 0x7E.
    return (static_cast<DWORD>(static_cast<int32_t>(a * 255)) & 0xFF) << 24 |
           (static_cast<DWORD>(static_cast<int32_t>(r * 255)) & 0xFF) << 16 |
           (static_cast<DWORD>(static_cast<int32_t>(g * 255)) & 0xFF) << 8 |
           (static_cast<DWORD>(static_cast<int32_t>(b * 255)) & 0xFF);
}

}  // namespace d3d
