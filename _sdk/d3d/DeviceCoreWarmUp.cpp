#include <array>

#include "_sdk/d3d/DeviceCore.h"
#include "_sdk/d3d/Recorder.h"

namespace d3d {

namespace {

// Four triangles: two quads, the second in another colour when they differ.
constexpr uint32_t kWarmUpTriangles = 4;
constexpr uint32_t kWarmUpVertices = 3 * kWarmUpTriangles;
constexpr uint32_t kWarmUpTextureSize = 2;

struct WarmUpVertex {
    float x, y, z;
    DWORD colour;
    float u, v;
};

// The render states a 2D draw of the game runs with; the warm-up sets
// them, with the blend of each combination, and puts back the caller's.
constexpr std::array<DWORD, 8> kWarmUpRenderStates = {
    RS_ALPHABLENDENABLE, RS_SRCBLEND, RS_DESTBLEND, RS_LIGHTING, RS_ZENABLE, RS_ZWRITEENABLE, RS_CULLMODE,
    RS_DITHERENABLE};
// The first stage as the game's pictures set it: the texture modulated by
// the vertex colour, clamped and filtered; the second stage off.
struct StageValue {
    DWORD stage, type, value;
};
constexpr std::array<StageValue, 13> kWarmUpStageStates = {{
    {0, TSS_COLOROP, TOP_MODULATE},
    {0, TSS_COLORARG1, TA_TEXTURE},
    {0, TSS_COLORARG2, TA_CURRENT},
    {0, TSS_ALPHAOP, TOP_MODULATE},
    {0, TSS_ALPHAARG1, TA_TEXTURE},
    {0, TSS_ALPHAARG2, TA_CURRENT},
    {0, TSS_ADDRESSU, TADDRESS_CLAMP},
    {0, TSS_ADDRESSV, TADDRESS_CLAMP},
    {0, TSS_MAGFILTER, TEXF_LINEAR},
    {0, TSS_MINFILTER, TEXF_LINEAR},
    {0, TSS_TEXCOORDINDEX, 0},
    {1, TSS_COLOROP, TOP_DISABLE},
    {1, TSS_ALPHAOP, TOP_DISABLE},
}};

}  // namespace

// What the game's drawing sends: pictures with and without alpha and
// untextured fills, blended over or drawn opaque, in one colour or (text,
// particles, batches) a colour per quad; particles also add their light.
const std::vector<DeviceCore::WarmUpState>& DeviceCore::warmUpStates() {
    static const std::vector<WarmUpState> kStates = {
        {FMT_X8R8G8B8, BLEND_SRCALPHA, BLEND_INVSRCALPHA, false, false},
        {FMT_X8R8G8B8, BLEND_SRCALPHA, BLEND_INVSRCALPHA, true, false},
        {FMT_A8R8G8B8, BLEND_SRCALPHA, BLEND_INVSRCALPHA, false, false},
        {FMT_A8R8G8B8, BLEND_SRCALPHA, BLEND_INVSRCALPHA, false, true},
        {FMT_UNKNOWN, BLEND_SRCALPHA, BLEND_INVSRCALPHA, false, false},
        {FMT_UNKNOWN, BLEND_SRCALPHA, BLEND_INVSRCALPHA, true, false},
        {FMT_UNKNOWN, BLEND_SRCALPHA, BLEND_INVSRCALPHA, false, true},
        {FMT_A8R8G8B8, BLEND_SRCALPHA, BLEND_ONE, false, false},
        {FMT_A8R8G8B8, BLEND_SRCALPHA, BLEND_ONE, false, true},
    };
    return kStates;
}

HRESULT DeviceCore::warmUp() {
    RecordCall("WarmUp()");
    if (isLost()) return ERR_DEVICELOST;
    const std::array<DWORD, kRenderStateCount> renderStates = RenderStates;
    const std::array<std::array<DWORD, kStageStateCount>, kStages> stageStates = StageStates;
    const std::array<Texture*, kStages> textures = Textures;
    const Viewport viewport = CurrentViewport;
    PixelShader* const shader = Shader;
    const DWORD fvf = Fvf;

    Texture* alpha = nullptr;
    Texture* opaque = nullptr;
    createTexture(kWarmUpTextureSize, kWarmUpTextureSize, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &alpha);
    createTexture(kWarmUpTextureSize, kWarmUpTextureSize, 1, 0, FMT_X8R8G8B8, POOL_MANAGED, &opaque);
    const Viewport corner{viewport.x, viewport.y, 1, 1, viewport.minZ, viewport.maxZ};
    setViewport(&corner);
    setPixelShader(nullptr);
    setTexture(1, nullptr);
    setRenderState(RS_LIGHTING, 0);
    setRenderState(RS_ZENABLE, 0);
    setRenderState(RS_ZWRITEENABLE, 0);
    setRenderState(RS_CULLMODE, CULL_NONE);
    setRenderState(RS_DITHERENABLE, 0);
    for (const StageValue& s : kWarmUpStageStates) setStageState(s.stage, s.type, s.value);
    for (const WarmUpState& state : warmUpStates()) {
        Texture* texture = state.textureFormat == FMT_A8R8G8B8 ? alpha
                           : state.textureFormat == FMT_X8R8G8B8 ? opaque
                                                                 : nullptr;
        // A texture the device could not make is left out.
        if (state.textureFormat != FMT_UNKNOWN && texture == nullptr) continue;
        drawWarmUpState(state, texture);
    }

    for (DWORD state : kWarmUpRenderStates) setRenderState(state, renderStates[state]);
    for (const StageValue& s : kWarmUpStageStates) setStageState(s.stage, s.type, stageStates[s.stage][s.type]);
    for (DWORD stage = 0; stage < kStages; ++stage) setTexture(stage, textures[stage]);
    setPixelShader(shader);
    setViewport(&viewport);
    Fvf = fvf;
    if (alpha) alpha->Release();
    if (opaque) opaque->Release();
    return OK;
}

void DeviceCore::drawWarmUpState(const WarmUpState& state, Texture* texture) {
    setTexture(0, texture);
    setRenderState(RS_ALPHABLENDENABLE, 1);
    setRenderState(RS_SRCBLEND, state.sourceBlend);
    setRenderState(RS_DESTBLEND, state.destinationBlend);
    // Alpha zero adds nothing and lets the target through under either
    // blend; an opaque draw leaves one pixel that the frame covers.
    const DWORD alphaBits = state.opaque ? 0xFF000000u : 0u;
    std::array<WarmUpVertex, kWarmUpVertices> vertices{};
    for (uint32_t i = 0; i < kWarmUpVertices; ++i) {
        const bool secondQuad = i >= kWarmUpVertices / 2;
        vertices[i] = {static_cast<float>(i % 2), static_cast<float>(i % 3 == 2), 0.0f,
                       alphaBits | (state.perQuad && secondQuad ? 0x000001u : 0u), static_cast<float>(i % 2),
                       static_cast<float>(i % 3 == 2)};
    }
    setFvf(FVF_COLORED);
    drawPrimitiveUP(PT_TRIANGLELIST, kWarmUpTriangles, vertices.data(), sizeof(WarmUpVertex));
    flush();
}

}  // namespace d3d
