#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "_sdk/d3d/D3DTypes.h"

namespace d3d {

// Draws queued by the device while the states stayed equal: one vertex
// layout, one kind of primitive (points, lines or triangles), indices into
// the vertices.
struct DrawBatch {
    DWORD fvf = 0;
    DWORD primitive = PT_TRIANGLELIST;  // PT_POINTLIST, PT_LINELIST or PT_TRIANGLELIST
    uint32_t stride = 0;
    // Positions already in world space: the world matrix is not applied.
    bool inWorld = false;
    std::vector<uint8_t> vertices;
    std::vector<uint32_t> indices;
};

// One level of a texture in its own layout, rows `pitch` bytes apart.
struct TextureImage {
    DWORD format = FMT_UNKNOWN;
    uint32_t width = 0, height = 0;
    int32_t pitch = 0;
    const uint8_t* bits = nullptr;
};

// What the device asks of the drawing side. The device keeps every byte and
// every state itself and forwards each change after it has sent the draws
// that came before it; a backend only draws.
class Backend {
public:
    virtual ~Backend() = default;

    // Starts drawing into the window; false when that is impossible.
    virtual bool attach(void* window, const PresentParameters& parameters) = 0;
    virtual void detach() = 0;
    virtual bool reset(const PresentParameters& parameters) = 0;
    virtual std::string adapterName() = 0;
    virtual uint32_t maxTextureSize() = 0;
    // A texture of the format can be drawn into (asked once attached).
    virtual bool canRenderTo(DWORD format) = 0;

    // Handles are never 0; 0 is the back buffer or a failure.
    virtual uint32_t createTexture(DWORD format, uint32_t width, uint32_t height, uint32_t levels,
                                   bool renderTarget) = 0;
    virtual void uploadTexture(uint32_t texture, uint32_t level, const TextureImage& image) = 0;
    virtual void deleteTexture(uint32_t texture) = 0;
    virtual void setRenderTarget(uint32_t texture) = 0;
    // Reads out.width x out.height pixels of the target (0: the back buffer)
    // from (left, top) in the format given, rows top to bottom.
    virtual bool readPixels(uint32_t texture, uint32_t left, uint32_t top, const TextureImage& out) = 0;
    // Reads a whole level of any texture back in the format given. A
    // backend that can keeps the only copy of a managed texture once it is
    // uploaded: the device gives its own bytes up and reads them back when
    // the texture is locked again.
    virtual bool canReadTextures() const { return false; }
    virtual bool readTexture(uint32_t /*texture*/, uint32_t /*level*/, const TextureImage& /*out*/) { return false; }
    // 0 when the program text does not compile.
    virtual uint32_t createProgram(const std::string& text) = 0;
    virtual void deleteProgram(uint32_t program) = 0;

    virtual void setRenderState(DWORD state, DWORD value) = 0;
    virtual void setStageState(DWORD stage, DWORD type, DWORD value) = 0;
    virtual void setTransform(DWORD type, const Matrix& matrix) = 0;
    virtual void setViewport(const Viewport& viewport) = 0;
    virtual void setTexture(DWORD stage, uint32_t texture) = 0;
    virtual void setProgram(uint32_t program) = 0;
    virtual void setProgramConstant(uint32_t index, const float value[4]) = 0;
    virtual void setLight(DWORD index, const Light& light) = 0;
    virtual void enableLight(DWORD index, bool enable) = 0;
    virtual void setMaterial(const Material& material) = 0;
    virtual void clear(DWORD flags, DWORD color, float z) = 0;
    virtual void draw(const DrawBatch& batch) = 0;
    virtual void present() = 0;
    // The driver took a swap interval of one with the last reset: each
    // present waits for the display.
    virtual bool verticalSync() const { return false; }
};

// Makes the backend of each new runtime; null restores OpenGL.
using BackendFactory = std::unique_ptr<Backend> (*)();
void SetBackendFactory(BackendFactory factory);
std::unique_ptr<Backend> MakeBackend();

}  // namespace d3d
