#pragma once

#include <array>
#include <map>
#include <vector>

#include "_sdk/d3d/Backend.h"

namespace d3d {

// Draws the device's work with a GL 2.1 context of its own on the window:
// fixed-function states, textures uploaded with packed types, framebuffer
// objects for render targets, fragment programs for pixel shaders. Direct3D
// puts pixel centres on integer coordinates and its targets' first row at
// the top; the projection and viewports are adjusted so that both hold.
class GLBackend : public Backend {
public:
    static std::unique_ptr<Backend> Make();
    ~GLBackend() override;

    bool attach(void* window, const PresentParameters& parameters) override;
    void detach() override;
    bool reset(const PresentParameters& parameters) override;
    std::string adapterName() override;
    uint32_t maxTextureSize() override;
    bool canRenderTo(DWORD format) override;

    uint32_t createTexture(DWORD format, uint32_t width, uint32_t height, uint32_t levels, bool renderTarget) override;
    void uploadTexture(uint32_t texture, uint32_t level, const TextureImage& image) override;
    void deleteTexture(uint32_t texture) override;
    void setRenderTarget(uint32_t texture) override;
    bool readPixels(uint32_t texture, uint32_t left, uint32_t top, const TextureImage& out) override;
    bool canReadTextures() const override { return Context != nullptr; }
    bool readTexture(uint32_t texture, uint32_t level, const TextureImage& out) override;
    uint32_t createProgram(const std::string& text) override;
    void deleteProgram(uint32_t program) override;

    void setRenderState(DWORD state, DWORD value) override;
    void setStageState(DWORD stage, DWORD type, DWORD value) override;
    void setTransform(DWORD type, const Matrix& matrix) override;
    void setViewport(const Viewport& viewport) override;
    void setTexture(DWORD stage, uint32_t texture) override;
    void setProgram(uint32_t program) override;
    void setProgramConstant(uint32_t index, const float value[4]) override;
    void setLight(DWORD index, const Light& light) override { Lights[index] = light; }
    void enableLight(DWORD index, bool enable) override { LightsOn[index] = enable; }
    void setMaterial(const Material& material) override { CurrentMaterial = material; }
    void clear(DWORD flags, DWORD color, float z) override;
    void draw(const DrawBatch& batch) override;
    void present() override;

private:
    struct TargetTexture {
        DWORD format = FMT_UNKNOWN;
        uint32_t width = 0, height = 0;
        uint32_t framebuffer = 0;  // 0 for a texture that is only read
    };
    struct Procs;
    // Groups of GL state that a draw sets up, each sent again only when one
    // of its inputs changed since the last draw or GL was touched outside
    // a draw.
    enum Dirty : uint32_t {
        kViewport = 1,
        kMatrices = 2,
        kRenderStates = 4,
        kStage0 = 8,
        kStage1 = 16,
        kProgram = 32,
        kArrays = 64,
        kStages = kStage0 | kStage1,
        kAll = ~0u,
    };
    // How a draw's diffuse colours reach GL.
    enum class Colouring {
        White,   // no diffuse colour in the vertices
        One,     // one colour for every vertex: no colour array
        Runs,    // each primitive of one colour, in long runs: one draw per run
        Flat,    // each primitive of one colour: the array, flat-shaded
        Smooth,  // the array, interpolated
    };
    struct ColourScan {
        Colouring colouring = Colouring::White;
        bool opaque = true;  // every diffuse alpha is one
    };
    // What the last draw set that the batch decides rather than the states,
    // per group.
    struct MatricesKey {
        bool screen = false, inWorld = false, lit = false;
        bool operator==(const MatricesKey&) const = default;
    };
    struct SwitchesKey {
        bool blend = false, lighting = false, colourMaterial = false;
        uint32_t shadeModel = 0;  // GL_FLAT or GL_SMOOTH
        bool operator==(const SwitchesKey&) const = default;
    };
    struct ArraysKey {
        const uint8_t* vertices = nullptr;
        DWORD fvf = 0;
        uint32_t stride = 0;
        bool colourArray = false;
        bool operator==(const ArraysKey&) const = default;
    };

    bool resolveProcs();
    void setSwapInterval(DWORD interval);
    bool verticalSync() const override { return VerticalSync; }
    // Size of the target drawn into and whether it is a texture.
    uint32_t targetWidth() const;
    uint32_t targetHeight() const;
    bool drawingIntoTexture() const { return Target != 0; }
    void applyViewport(bool wholeTarget);
    void applyMatrices(DWORD fvf, bool inWorld, bool lit);
    void applyRenderStates(const SwitchesKey& switches);
    bool stageOn(DWORD stage) const;
    // `diffuse`: every vertex's diffuse alpha is one.
    bool fragmentsOpaque(bool diffuse, bool lit) const;
    bool blendNeeded(bool diffuseOpaque, bool lit) const;
    void applyStage(DWORD stage);
    void applyLights();
    void applyProgram();
    void bindArrays(const uint8_t* vertices, DWORD fvf, uint32_t stride, bool colourArray);
    // The colours: one pass over the vertices, one over the primitives
    // when they differ.
    static ColourScan scanColours(const DrawBatch& batch, bool lit);
    void drawColoured(const DrawBatch& batch, Colouring colouring);
    void drawRuns(const DrawBatch& batch);
    void forget(uint32_t groups) { DirtyBits |= groups; }
    // Whether a group must be sent: it was forgotten or its key changed.
    // Either way it counts as sent from here on.
    template <typename Key>
    bool mustSend(uint32_t group, Key& applied, const Key& wanted) {
        if (!(DirtyBits & group) && applied == wanted) return false;
        applied = wanted;
        DirtyBits &= ~group;
        return true;
    }

    void* Window = nullptr;
    bool VerticalSync = false;
    void* Context = nullptr;
    std::unique_ptr<Procs> Gl;
    uint32_t BackWidth = 0, BackHeight = 0;
    std::map<uint32_t, TargetTexture> TexturesMade;
    std::map<DWORD, bool> RenderableFormats;
    uint32_t Target = 0;

    std::array<DWORD, kRenderStateCount> RenderStates{};
    std::array<std::array<DWORD, kStageStateCount>, 2> StageStates{};
    Matrix World, View, Projection;
    Viewport CurrentViewport;
    std::array<uint32_t, 2> Textures{};
    uint32_t Program = 0;
    std::array<std::array<float, 4>, 32> Constants{};
    uint32_t ConstantsSet = 0;  // bit per constant given since start
    std::array<Light, 8> Lights{};
    std::array<bool, 8> LightsOn{};
    Material CurrentMaterial;

    uint32_t DirtyBits = kAll;
    bool AppliedWholeTarget = false;
    MatricesKey AppliedMatrices;
    SwitchesKey AppliedSwitches;
    ArraysKey AppliedArrays;
    std::vector<uint8_t> SwappedColours;  // vertices with colour bytes swapped for GL
};

}  // namespace d3d
