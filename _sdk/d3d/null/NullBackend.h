/*
 * Implements every Backend call as a no-op that reports success, so device code can run with no
 * display or GL context. Texture and program creation hand out distinct handles from one shared
 * counter. Uploads, state changes, draws and presents are dropped.
 */
#pragma once

#include "_sdk/d3d/Backend.h"

namespace d3d {

// Draws nothing: the device keeps its bytes and states, reads back zeros.
// For tests without a display.
class NullBackend : public Backend {
public:
    static std::unique_ptr<Backend> Make();

    bool attach(void*, const PresentParameters&) override { return true; }
    void detach() override {}
    bool reset(const PresentParameters&) override { return true; }
    std::string adapterName() override { return "Null Device"; }
    // A fixed limit, the same whatever format the device asks about.
    uint32_t maxTextureSize() override { return 2048; }
    // Like many adapters: no 24-bit or 4-bit-per-channel targets.
    bool canRenderTo(DWORD format) override { return format != FMT_R8G8B8 && format != FMT_A4R4G4B4; }
    // Handles start at 1 and are shared with createProgram, so no texture or program gets 0 and a
    // deleted handle is never issued again.
    uint32_t createTexture(DWORD, uint32_t, uint32_t, uint32_t, bool) override { return ++LastHandle; }
    void uploadTexture(uint32_t, uint32_t, const TextureImage&) override {}
    void deleteTexture(uint32_t) override {}
    void setRenderTarget(uint32_t) override {}
    // Reports success without writing into the image, so the caller's buffer keeps whatever it
    // already held.
    bool readPixels(uint32_t, uint32_t, uint32_t, const TextureImage&) override { return true; }
    uint32_t createProgram(const std::string&) override { return ++LastHandle; }
    void deleteProgram(uint32_t) override {}
    void setRenderState(DWORD, DWORD) override {}
    void setStageState(DWORD, DWORD, DWORD) override {}
    void setTransform(DWORD, const Matrix&) override {}
    void setViewport(const Viewport&) override {}
    void setTexture(DWORD, uint32_t) override {}
    void setProgram(uint32_t) override {}
    void setProgramConstant(uint32_t, const float[4]) override {}
    void setLight(DWORD, const Light&) override {}
    void enableLight(DWORD, bool) override {}
    void setMaterial(const Material&) override {}
    void clear(DWORD, DWORD, float) override {}
    void draw(const DrawBatch&) override {}
    void present() override {}

private:
    // The last handle issued by createTexture or createProgram; 0 until the first of them is
    // called.
    uint32_t LastHandle = 0;
};

}  // namespace d3d
