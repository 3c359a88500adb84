#pragma once

#include <array>
#include <map>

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
    uint32_t createProgram(const std::string& text) override;
    void deleteProgram(uint32_t program) override;

    void setRenderState(DWORD state, DWORD value) override { RenderStates[state] = value; }
    void setStageState(DWORD stage, DWORD type, DWORD value) override { StageStates[stage][type] = value; }
    void setTransform(DWORD type, const Matrix& matrix) override;
    void setViewport(const Viewport& viewport) override { CurrentViewport = viewport; }
    void setTexture(DWORD stage, uint32_t texture) override { Textures[stage] = texture; }
    void setProgram(uint32_t program) override { Program = program; }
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

    bool resolveProcs();
    void setSwapInterval(DWORD interval);
    bool verticalSync() const override { return VerticalSync; }
    // Size of the target drawn into and whether it is a texture.
    uint32_t targetWidth() const;
    uint32_t targetHeight() const;
    bool drawingIntoTexture() const { return Target != 0; }
    void applyViewport(bool wholeTarget);
    void applyMatrices(DWORD fvf, bool inWorld, bool lit);
    void drawElements(const DrawBatch& batch);
    void applyRenderStates(bool blend);
    bool stageOn(DWORD stage) const;
    bool fragmentsOpaque(const DrawBatch& batch, bool lit) const;
    bool blendNeeded(const DrawBatch& batch, bool lit) const;
    void applyStage(DWORD stage, DWORD fvf);
    void applyLights();
    void applyProgram();
    void bindArrays(const DrawBatch& batch);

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
};

}  // namespace d3d
