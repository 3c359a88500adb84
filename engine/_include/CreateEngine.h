#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The engine's creation parameters: one record per window (the first is the
// main window) and the drawing backend.
struct sEngineParams {
    struct sWindowParams {
        std::string Title = "Game";  // UTF-8
        bool Fullscreen = false;
        int32_t Width = 800;  // logical game size in pixels
        int32_t Height = 600;
        int32_t Depth = 32;  // colour depth in bits
        // In full screen, keep the game's aspect ratio on the desktop.
        bool AspectCorrection = true;
    };

    // Renderer: 0 OpenGL, 2 Direct3D 8, any other value Direct3D 9. Only the
    // default falls back from Direct3D 9 to Direct3D 8.
    static constexpr int32_t RENDERER_OPENGL = 0;
    static constexpr int32_t RENDERER_DIRECTX8 = 2;
    static constexpr int32_t RENDERER_DIRECTX9 = 3;

    std::vector<sWindowParams> WindowParams;
    int32_t Renderer = RENDERER_DIRECTX9;

    // The first record; a panic when there is none.
    sWindowParams& GetMainWindowParams();
    const sWindowParams& GetMainWindowParams() const;
};

// Creates the engine from the parameters and sets gEngine. Called once, after
// the message texts exist (the full-screen warning reads them).
void CreateEngine(sEngineParams params);
