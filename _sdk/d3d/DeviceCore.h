#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "_sdk/d3d/Backend.h"
#include "_sdk/d3d/D3DTypes.h"
#include "_sdk/d3d/Faults.h"
#include "_sdk/d3d/Resources.h"

namespace d3d {

// The device behind both version facades: resources with their bytes, the
// states, the draw queue, the scene and the loss protocol. Draws are queued
// while the states stay equal and sent as one indexed draw at the next
// change, lock, read-back, clear or Present.
class DeviceCore {
public:
    static constexpr DWORD kStages = 2;
    static constexpr DWORD kLights = 8;
    static constexpr DWORD kShaderConstants = 32;

    DeviceCore(std::shared_ptr<Backend> backend, const FaultPlan& plan, DWORD behaviorFlags);
    ~DeviceCore();

    // Starts drawing into the window; the capabilities are known from then on.
    bool attach(void* window, const PresentParameters& parameters);

    HRESULT testCooperativeLevel();
    HRESULT reset(const PresentParameters& parameters);
    HRESULT present();
    HRESULT beginScene();
    HRESULT endScene();
    HRESULT clear(DWORD flags, DWORD color, float z);
    // The device is lost now: `lostCalls` answers of DEVICELOST, then
    // DEVICENOTRESET until a Reset.
    void loseDevice(int32_t lostCalls);
    bool isLost() const { return Status != DeviceStatus::Ok; }

    HRESULT setRenderState(DWORD state, DWORD value);
    HRESULT getRenderState(DWORD state, DWORD* value) const;
    HRESULT setStageState(DWORD stage, DWORD type, DWORD value);
    HRESULT getStageState(DWORD stage, DWORD type, DWORD* value) const;
    HRESULT setTransform(DWORD type, const Matrix* matrix);
    HRESULT getTransform(DWORD type, Matrix* matrix) const;
    HRESULT setViewport(const Viewport* viewport);
    HRESULT getViewport(Viewport* viewport) const;
    HRESULT setTexture(DWORD stage, Texture* texture);
    HRESULT setFvf(DWORD fvf);
    HRESULT setStreamSource(VertexBuffer* buffer, uint32_t offset, uint32_t stride);
    HRESULT drawPrimitive(DWORD type, uint32_t startVertex, uint32_t primitiveCount);
    HRESULT drawPrimitiveUP(DWORD type, uint32_t primitiveCount, const void* data, uint32_t stride);
    HRESULT setLight(DWORD index, const Light* light);
    HRESULT lightEnable(DWORD index, bool enable);
    HRESULT setMaterial(const Material* material);

    HRESULT createTexture(uint32_t width, uint32_t height, uint32_t levels, DWORD usage, DWORD format, DWORD pool,
                          Texture** texture);
    HRESULT createVertexBuffer(uint32_t length, DWORD usage, DWORD fvf, DWORD pool, VertexBuffer** buffer);
    HRESULT createPixelShader(const DWORD* tokens, PixelShader** shader);
    HRESULT setPixelShader(PixelShader* shader);
    HRESULT setPixelShaderConstant(uint32_t start, const float* values, uint32_t count);
    HRESULT createQuery(DWORD type, Query** query);

    HRESULT getBackBuffer(Surface** surface);
    HRESULT setRenderTarget(Surface* surface);
    HRESULT getRenderTarget(Surface** surface);
    HRESULT createDepthStencilSurface(uint32_t width, uint32_t height, DWORD format, Surface** surface);
    HRESULT setDepthStencilSurface(Surface* surface);
    HRESULT getDepthStencilSurface(Surface** surface);
    // Copies a render target (or the back buffer) into a system-memory
    // surface of the same size and format.
    HRESULT getRenderTargetData(Surface* source, Surface* destination);

    HRESULT getDeviceCaps(Caps* caps) const;
    DWORD behaviorFlags() const { return BehaviorFlags; }
    uint32_t availableTextureMem() const;
    const PresentParameters& presentParameters() const { return Parameters; }
    bool verticalSync() const { return Drawing->verticalSync(); }

    // Draws once with each state combination of kWarmUpStates, into the
    // target's top left pixel, and restores every state it changed. A
    // software renderer builds a program for each combination the first
    // time one draws with it: a loading screen calls this so that no frame
    // in play waits for one.
    HRESULT warmUp();

    // Calls of the resources.
    void flush();
    void uploadLevel(Texture* texture, uint32_t level);
    // Before a lock: the texture's bytes, read back if they were given up.
    // They stay until the next Present or until another texture is locked,
    // so that a picture filled in several locks is read back by none.
    bool holdBytes(Texture* texture);
    // The rows of `rect` of the back buffer, `pitch` bytes apart, each from
    // the rectangle's left edge on.
    bool readBackBuffer(const Rect& rect, std::vector<uint8_t>* bytes, int32_t pitch);
    void forget(Resource* resource);

    // One combination the game's pictures, batches and particles draw with.
    struct WarmUpState {
        DWORD textureFormat = FMT_UNKNOWN;  // none: untextured
        DWORD sourceBlend = BLEND_SRCALPHA, destinationBlend = BLEND_INVSRCALPHA;
        bool opaque = false;   // every vertex's alpha is one: drawn unblended where the texture allows
        bool perQuad = false;  // each quad in a colour of its own, else one colour for all
    };
    static const std::vector<WarmUpState>& warmUpStates();

private:
    enum class DeviceStatus { Ok, Lost, NotReset };

    void drawWarmUpState(const WarmUpState& state, Texture* texture);

    void applyDefaultStates();
    // The target holds a reference of its own.
    void retarget(Surface* surface);
    bool queueDraw(DWORD type, uint32_t primitiveCount, const uint8_t* data, uint32_t stride);
    void makeAutoDepth();
    bool fits(uint32_t bytes) const;
    HRESULT readTarget(uint32_t handle, uint32_t left, uint32_t top, const TextureImage& out);
    // The held texture gives its bytes up where the backend keeps it.
    void releaseHeldBytes();
    // A texture's given-up bytes from the backend; false, and none kept,
    // when a level cannot be read.
    bool readBytesBack(Texture* texture);

    std::shared_ptr<Backend> Drawing;
    FaultPlan Plan;
    Caps DeviceCaps;
    DWORD BehaviorFlags;
    PresentParameters Parameters;
    DeviceStatus Status = DeviceStatus::Ok;
    int32_t LostCallsLeft = 0;
    int32_t Presents = 0;
    bool InScene = false;

    std::array<DWORD, kRenderStateCount> RenderStates{};
    std::array<std::array<DWORD, kStageStateCount>, kStages> StageStates{};
    Matrix World, View, Projection;
    Viewport CurrentViewport;
    std::array<Texture*, kStages> Textures{};
    Texture* HeldBytes = nullptr;  // the managed texture locked last
    DWORD Fvf = 0;
    VertexBuffer* Stream = nullptr;
    uint32_t StreamOffset = 0, StreamStride = 0;
    PixelShader* Shader = nullptr;
    std::array<std::array<float, 4>, kShaderConstants> Constants{};
    std::array<Light, kLights> Lights{};
    std::array<bool, kLights> LightsOn{};
    Material CurrentMaterial;
    Surface* BackBuffer = nullptr;
    Surface* Target = nullptr;
    Surface* DepthStencil = nullptr;

    DrawBatch Pending;
    std::set<Resource*> Live;
    uint64_t UsedTextureBytes = 0;
};

}  // namespace d3d
